// MediaLayout.h: the size of a multimedia object (kind 24) on the page, where
// its control strip stands and what part shows the video, from its record:
//
//   4 u8 sub-kind: 1, 2 sound; 3, 4 video; 5 Java / ActiveX box; 6 custom instance
//   25 u8 action: 0 the strip's buttons, 1 play in a loop
//   33/35 i16 width/height (pixels, or percent when 37 is 1)
//
// Percent sizes are of the available width (width) and of the page view's
// client height (height). Stored sizes below 0 read as 0.
#pragma once

#include "core/composition/objects/StandardMeasures.h"

namespace quor {

class TUVAoggetto;

// The control strip of sounds and videos.
inline constexpr ObjectSize kMediaStripSize{141, 30};

enum class MediaKind { Sound, Video, Box, Custom, Other };

struct MediaLayout {
    MediaKind kind = MediaKind::Other;
    ObjectSize size;          // the control's size
    bool strip = false;       // the control strip shows (at the top, y 0)
    bool icon = false;        // a looping sound: the 18 x 18 "nota" icon instead
    int displayTop = 0;       // a video's picture: from here to the bottom
    bool resizable = false;   // the handles resize it
};

MediaKind MediaKindOf(int subKind);
bool MediaLoops(const TUVAoggetto& media);

MediaLayout LayOutMedia(const TUVAoggetto& media, int availableWidth, int clientHeight);

// Stores the size the handles gave (videos and boxes): a video's strip height
// is taken off when the strip shows and its width kept at least the strip's;
// with percent sizes the new size is stored as percent of the available width
// and of the client height (either 0 or less keeps that dimension as it is).
void StoreMediaSize(TUVAoggetto& media, ObjectSize shown, int availableWidth, int clientHeight);

} // namespace quor
