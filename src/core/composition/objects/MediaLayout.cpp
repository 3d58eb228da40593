// MediaLayout.cpp: sizes of sounds, videos and boxes.
#include "core/composition/objects/MediaLayout.h"

#include "core/composition/objects/MarkerLooks.h"
#include "core/model/TUVAoggetto.h"
#include "core/model/records/MultimediaRecord.h"

#include <algorithm>
#include <cstdint>

namespace quor {

namespace {

using R = records::MultimediaRecord;

// Clamps to 0..32767, so a negative result is stored as 0. This differs from the Fit16 of click
// areas, which keeps negative values.
std::int16_t Fit16(std::int64_t v) { return static_cast<std::int16_t>(std::clamp<std::int64_t>(v, 0, 32767)); }

// When percent byte 1 is set with an available width of 800, a stored width of 50 gives 400. A
// negative available width or client height counts as 0 and gives a size of 0. Any other percent
// byte means pixels.
ObjectSize StoredSize(const TUVAoggetto& media, int availableWidth, int clientHeight)
{
    const int w = std::max<int>(0, media.I16(R::kWidth));
    const int h = std::max<int>(0, media.I16(R::kHeight));
    if (media.U8(R::kPercent) != 1)
        return {w, h};
    return {Fit16(std::int64_t{std::max(availableWidth, 0)} * w / 100),
            Fit16(std::int64_t{std::max(clientHeight, 0)} * h / 100)};
}

} // namespace

// Sub-kinds 0 and anything above 6 are Other.
MediaKind MediaKindOf(int subKind)
{
    switch (subKind) {
    case 1:
    case 2: return MediaKind::Sound;
    case 3:
    case 4: return MediaKind::Video;
    case 5: return MediaKind::Box;
    case 6: return MediaKind::Custom;
    default: return MediaKind::Other;
    }
}

// Only action byte 1 loops; 0 or any other value shows the strip.
bool MediaLoops(const TUVAoggetto& media) { return media.U8(R::kAction) == 1; }

MediaLayout LayOutMedia(const TUVAoggetto& media, int availableWidth, int clientHeight)
{
    MediaLayout l;
    l.kind = MediaKindOf(media.SubKind());
    const bool loops = MediaLoops(media);
    const ObjectSize stored = StoredSize(media, availableWidth, clientHeight);
    switch (l.kind) {
    case MediaKind::Sound:
        // A looping sound ignores its stored size and shows as a marker-sized icon. A non-looping
        // sound is just the fixed 141 x 30 strip.
        if (loops) {
            l.icon = true;
            l.size = {kMarkerSide, kMarkerSide};
        } else {
            l.strip = true;
            l.size = kMediaStripSize;
        }
        break;
    case MediaKind::Video:
        l.resizable = true;
        if (loops) {
            l.size = stored;
        } else {
            l.strip = true;
            // The strip sits above the picture. A stored 100 x 80 gives a 141 x 110 control with
            // displayTop 30, so the picture fills y 30 to 110.
            l.size = {std::max(stored.width, kMediaStripSize.width), stored.height + kMediaStripSize.height};
            l.displayTop = kMediaStripSize.height;
        }
        break;
    case MediaKind::Box:
        l.resizable = true;
        l.size = stored;
        break;
    case MediaKind::Custom:
    case MediaKind::Other:
        l.size = stored;
        break;
    }
    return l;
}

void StoreMediaSize(TUVAoggetto& media, ObjectSize shown, int availableWidth, int clientHeight)
{
    // The current layout is read before the record changes, because it tells whether the shown
    // size includes a strip. A looping video has no strip, so its whole shown height is stored.
    const MediaLayout now = LayOutMedia(media, availableWidth, clientHeight);
    int w = std::max(shown.width, 0);
    int h = std::max(shown.height, 0);
    if (now.kind == MediaKind::Video && now.strip) {
        // This undoes the stacking done in LayOutMedia: a shown 141 x 110 stores height 80. The
        // width stays 141, because the stored 100 it was widened from cannot be recovered.
        h = std::max(0, h - kMediaStripSize.height);
        w = std::max(w, kMediaStripSize.width);
    }
    // A width of 400 with 800 available is stored as 50. A dimension whose available size is 0 or
    // less keeps its old stored value.
    if (media.U8(R::kPercent) == 1) {
        if (availableWidth > 0)
            media.SetI16(R::kWidth, Fit16(std::int64_t{w} * 100 / availableWidth));
        if (clientHeight > 0)
            media.SetI16(R::kHeight, Fit16(std::int64_t{h} * 100 / clientHeight));
        return;
    }
    media.SetI16(R::kWidth, Fit16(w));
    media.SetI16(R::kHeight, Fit16(h));
}

} // namespace quor
