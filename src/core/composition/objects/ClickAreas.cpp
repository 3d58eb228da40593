// ClickAreas.cpp: click areas of image placements.
#include "core/composition/objects/ClickAreas.h"

#include "core/model/TUVAoggetto.h"

#include <algorithm>
#include <limits>

namespace quor {

namespace {

// Assembles four bytes low byte first. The shifts are done on unsigned values and the result is
// cast back, so bytes FF FF FF FF read as -1, the empty-slot mark. The caller keeps `at + 3`
// inside the span.
std::int32_t ReadI32(std::span<const std::uint8_t> b, std::size_t at)
{
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(b[at]) | static_cast<std::uint32_t>(b[at + 1]) << 8 |
                                     static_cast<std::uint32_t>(b[at + 2]) << 16 |
                                     static_cast<std::uint32_t>(b[at + 3]) << 24);
}

// Two bytes, low byte first, sign-extended through int16_t: bytes FF FF read as -1 and 00 80 as
// -32768.
int ReadI16(std::span<const std::uint8_t> b, std::size_t at)
{
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(b[at] | b[at + 1] << 8));
}

// Writes the value low byte first, the same order ReadI32 reads.
void PutI32(std::span<std::uint8_t> b, std::size_t at, std::int32_t v)
{
    const auto u = static_cast<std::uint32_t>(v);
    for (int i = 0; i < 4; ++i)
        b[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(u >> (8 * i));
}

// Values are stored in 16 bits: anything beyond is held at the limit.
std::int16_t Fit16(std::int64_t v)
{
    return static_cast<std::int16_t>(std::clamp<std::int64_t>(v, std::numeric_limits<std::int16_t>::min(),
                                                              std::numeric_limits<std::int16_t>::max()));
}

// The value is clamped by Fit16 before its two bytes are written, so 40000 is stored as 32767
// rather than wrapping round to a negative number.
void PutI16(std::span<std::uint8_t> b, std::size_t at, std::int64_t v)
{
    const auto u = static_cast<std::uint16_t>(Fit16(v));
    b[at] = static_cast<std::uint8_t>(u);
    b[at + 1] = static_cast<std::uint8_t>(u >> 8);
}

// Multiplies before dividing so the fraction is not lost; the division truncates toward zero, e.g.
// 25 at 1500 thousandths gives 37.
std::int64_t Scaled(std::int64_t value, std::int64_t thousandths) { return value * thousandths / 1000; }

} // namespace

// Bytes 4 to 7 are not read.
std::optional<ClickArea> DecodeClickArea(std::span<const std::uint8_t, kClickAreaSize> bytes)
{
    const std::int32_t link = ReadI32(bytes, 0);
    if (link == -1)
        return std::nullopt;
    ClickArea a;
    a.link = link;
    a.left = ReadI16(bytes, 8);
    a.top = ReadI16(bytes, 10);
    a.width = std::max(0, ReadI16(bytes, 12));
    a.height = std::max(0, ReadI16(bytes, 14));
    return a;
}

// Bytes 4 to 7 are always written as zero. Left and top are clamped to the 16-bit range by PutI16.
std::array<std::uint8_t, kClickAreaSize> EncodeClickArea(const ClickArea& area)
{
    std::array<std::uint8_t, kClickAreaSize> out{};
    PutI32(out, 0, area.link);
    PutI32(out, 4, 0);
    PutI16(out, 8, area.left);
    PutI16(out, 10, area.top);
    PutI16(out, 12, std::max(0, area.width));
    PutI16(out, 14, std::max(0, area.height));
    return out;
}

std::vector<ClickArea> ReadClickAreas(const TUVAoggetto& placement)
{
    std::vector<ClickArea> areas;
    // Walking from the last slot down to slot 0 pushes the front-most area last, which gives the
    // back-to-front order. Empty slots anywhere are skipped, so gaps close up and the result can
    // hold fewer than 30 areas.
    for (int slot = kMaxClickAreas - 1; slot >= 0; --slot) {
        const std::size_t at = kPlacementAreas + kClickAreaSize * static_cast<std::size_t>(slot);
        // Copied into a fixed array because DecodeClickArea takes a fixed-extent span.
        std::array<std::uint8_t, kClickAreaSize> bytes{};
        for (std::size_t i = 0; i < kClickAreaSize; ++i)
            bytes[i] = placement.U8(at + i);
        if (auto area = DecodeClickArea(bytes))
            areas.push_back(*area);
    }
    return areas;
}

bool WriteClickAreas(TUVAoggetto& placement, std::span<const ClickArea> backToFront)
{
    // Checked before any slot is touched, so a refused list leaves the placement as it was.
    if (backToFront.size() > static_cast<std::size_t>(kMaxClickAreas))
        return false;
    for (int slot = 0; slot < kMaxClickAreas; ++slot) {
        std::array<std::uint8_t, kClickAreaSize> bytes{};
        if (static_cast<std::size_t>(slot) < backToFront.size()) {
            // Slot 0 takes the last element. With areas A, B, C (back to front), slot 0 gets C,
            // slot 1 gets B, slot 2 gets A and slots 3 to 29 are emptied.
            bytes = EncodeClickArea(backToFront[backToFront.size() - 1 - static_cast<std::size_t>(slot)]);
        } else {
            // An unused slot gets link -1; its other 12 bytes stay zero from the array's
            // value-initialisation.
            PutI32(bytes, 0, -1);
        }
        const std::size_t at = kPlacementAreas + kClickAreaSize * static_cast<std::size_t>(slot);
        // All 30 slots are rewritten on every call, so areas left from an earlier, longer list are
        // cleared.
        for (std::size_t i = 0; i < kClickAreaSize; ++i)
            placement.SetU8(at + i, bytes[i]);
    }
    return true;
}

void ScaleClickAreas(std::vector<ClickArea>& areas, int oldWidth, int oldHeight, int newWidth, int newHeight)
{
    const bool scaleX = oldWidth > 0;
    const bool scaleY = oldHeight > 0;
    // The factor is in thousandths: an old width of 200 and a new one of 300 give 1500, so left 40
    // becomes 60 and width 30 becomes 45. A negative new size counts as 0 and collapses the axis.
    // Because the factor is truncated, old 3 to new 1 gives 333, and a width of 30 becomes 9
    // rather than 10.
    const std::int64_t fx = scaleX ? std::int64_t{std::max(newWidth, 0)} * 1000 / oldWidth : 1000;
    const std::int64_t fy = scaleY ? std::int64_t{std::max(newHeight, 0)} * 1000 / oldHeight : 1000;
    for (ClickArea& a : areas) {
        if (scaleX) {
            a.left = Fit16(Scaled(a.left, fx));
            a.width = Fit16(Scaled(a.width, fx));
        }
        if (scaleY) {
            a.top = Fit16(Scaled(a.top, fy));
            a.height = Fit16(Scaled(a.height, fy));
        }
    }
}

// A default ClickArea is 30 x 30 with link 0, so maxLeft keeps a 10-pixel margin on the right. For
// an image 200 wide and x 190, maxLeft is 160 and the lower bound min(10, 160) is 10, so left is
// 160. For an image 40 wide, maxLeft is 0 and left is 0 whatever x is. The lower bound never
// exceeds maxLeft, as std::clamp needs.
ClickArea NewClickAreaAt(int x, int y, int imageWidth, int imageHeight)
{
    ClickArea a;
    const int maxLeft = std::max(0, imageWidth - 10 - a.width);
    const int maxTop = std::max(0, imageHeight - 10 - a.height);
    a.left = std::clamp(x, std::min(10, maxLeft), maxLeft);
    a.top = std::clamp(y, std::min(10, maxTop), maxTop);
    return a;
}

std::vector<std::uint8_t> EncodeZoneStream(const ClickArea& area)
{
    // The header is the i32 2 written low byte first, so a stream is 20 bytes.
    std::vector<std::uint8_t> out = {2, 0, 0, 0};
    const auto record = EncodeClickArea(area);
    out.insert(out.end(), record.begin(), record.end());
    return out;
}

std::optional<ClickArea> DecodeZoneStream(std::span<const std::uint8_t> bytes)
{
    // The length check comes first so that subspan and first<> below stay inside the bytes.
    if (bytes.size() < 4 + kClickAreaSize || bytes[0] != 2 || bytes[1] != 0 || bytes[2] != 0 || bytes[3] != 0)
        return std::nullopt;
    return DecodeClickArea(bytes.subspan(4).first<kClickAreaSize>());
}

ClickArea PlacePastedZone(ClickArea area, bool samePage, int imageWidth, int imageHeight)
{
    // The kind is the link's top byte: link 0x6F000012 has kind 0x6F. Kinds 0 and 3 are always
    // kept; 0x6F is kept only when pasted on the page it came from.
    const int kind = static_cast<int>(static_cast<std::uint32_t>(area.link) >> 24);
    const bool kept = kind == 0 || kind == 3 || (kind == 0x6F && samePage);
    if (!kept)
        area.link = 0;
    const int w = std::max(imageWidth, 1);
    const int h = std::max(imageHeight, 1);
    // An image size of 0 or less counts as 1, so the bounds 1..w never cross. Example: width 100,
    // area width 30 at left 90 becomes left 95, then is clamped to 70 so its right edge stays
    // inside.
    area.width = std::clamp(area.width, 1, w);
    area.height = std::clamp(area.height, 1, h);
    // Computed wide: a stored place may be anywhere in 16 bits.
    area.left = static_cast<int>(std::clamp<long long>(static_cast<long long>(area.left) + 5, 0, w - area.width));
    area.top = static_cast<int>(std::clamp<long long>(static_cast<long long>(area.top) + 5, 0, h - area.height));
    return area;
}

} // namespace quor
