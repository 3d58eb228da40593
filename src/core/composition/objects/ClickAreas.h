// ClickAreas.h: the click areas of an image placement (kind 16) as the image
// control keeps them, and their stored form: 30 slots of 16 bytes from record
// offset 73, slot 0 the front-most area.
//
//   slot: i32 link (ObjectRef of the target; -1 marks an empty slot), i32 0,
//         i16 left, i16 top, i16 width, i16 height (pixels of the displayed image)
//
// The control keeps its areas back (first) to front (last). Reading walks the
// slots from 29 down to 0, so the front-most slot ends up last; writing puts
// the front-most area in slot 0. A stored size below 0 reads as 0.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace quor {

class TUVAoggetto;

struct ClickArea {
    std::int32_t link = 0;   // a new area links to page 0 until a link is chosen
    int left = 0;
    int top = 0;
    int width = 30;
    int height = 30;

    bool operator==(const ClickArea&) const = default;
};

inline constexpr int kMaxClickAreas = 30;
inline constexpr std::size_t kClickAreaSize = 16;
inline constexpr std::size_t kPlacementAreas = 73;   // first slot in a placement record
// Shown when an image that has all its areas is given one more.
inline constexpr std::string_view kTooManyClickAreas =
    "An image can hold at most 30 click areas: no area was added.";

// The area in a slot's 16 bytes; nullopt for an empty slot (link -1).
std::optional<ClickArea> DecodeClickArea(std::span<const std::uint8_t, kClickAreaSize> bytes);
std::array<std::uint8_t, kClickAreaSize> EncodeClickArea(const ClickArea& area);

// The areas of a placement, back to front.
std::vector<ClickArea> ReadClickAreas(const TUVAoggetto& placement);
// Writes `backToFront` into the slots, front-most first; the slots left over
// get link -1 and zeros. More than 30 areas are refused: nothing is written
// and false is returned (the control never holds more, see CanAddClickArea).
bool WriteClickAreas(TUVAoggetto& placement, std::span<const ClickArea> backToFront);

// Whether an image holding `count` areas may take one more.
constexpr bool CanAddClickArea(std::size_t count) { return count < static_cast<std::size_t>(kMaxClickAreas); }

// Scales every area by new size / old size, computed in thousandths, in x
// (left and width) and y (top and height). An axis whose old size is 0 (or
// below) has no scale to apply and is left as it is.
void ScaleClickAreas(std::vector<ClickArea>& areas, int oldWidth, int oldHeight, int newWidth, int newHeight);

// A new 30 x 30 area at a pressed point, kept 10 pixels inside an image of
// the given size (an image smaller than that puts it at its top-left corner).
ClickArea NewClickAreaAt(int x, int y, int imageWidth, int imageHeight);

// The clipboard form of one area ("Quor30 zone"): i32 2, then its 16 bytes.
std::vector<std::uint8_t> EncodeZoneStream(const ClickArea& area);
// The area of a zone stream; nullopt for another header, fewer than 20
// bytes or an empty slot. Bytes after the area are ignored.
std::optional<ClickArea> DecodeZoneStream(std::span<const std::uint8_t> bytes);
// A pasted area as an image of the given size takes it: 5 pixels right and
// below its old place, then moved and cut to lie inside the image (at least
// 1 x 1). Its link is kept when it names a page or attached file, or when
// it is a local link of the very page it was copied from (`samePage`);
// any other link means nothing here and becomes page 0, a new area's link.
ClickArea PlacePastedZone(ClickArea area, bool samePage, int imageWidth, int imageHeight);

} // namespace quor
