// PageCopy.h: a page's text and background put into a page of a hypertext,
// as a new page or a paste takes them from another page: the links, pictures,
// styles and objects the text uses come along (remapped when the source is
// another hypertext); the source never changes.
#pragma once

#include <string>

namespace quor {

class TUVAset;

struct PageCopyResult {
    bool done = false;         // the target page was stored
    bool textPasted = false;   // the source gave text
    std::string error;         // why nothing was done
};

// Appends the text of page `fromPage` of `source` to page `toPage` of
// `target` (the two may be one hypertext, never one page) and, with
// `withBackground`, gives the target the source's background colour and
// picture. A source without text pastes nothing and still copies the
// background. Nothing changes when either page is missing.
PageCopyResult CopyPageInto(TUVAset& source, int fromPage, TUVAset& target, int toPage, bool withBackground);

} // namespace quor
