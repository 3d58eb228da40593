// PageRenumbering.h: how the numbers of a page view change when its page is
// stored and shown again (a save, a commit): local link values and control
// numbers are handed out afresh. Undo records of the page follow the maps
// made here from what the store wrote and what the new showing read.
#pragma once

#include "core/model/ObjectRef.h"
#include "core/textengine/MarkupReader.h"

#include <map>

namespace quor {

struct PageNumbers {
    // Local link index -> document link, control number -> document object
    // (what storing the page made of them, or what opening it read).
    std::map<int, ObjectRef> links;
    std::map<int, ObjectRef> objects;
    int boxNumber = -1;   // the page's text box in the view's registry
    int nextNumber = 0;   // the first number the view never gave out
    int page = -1;        // the page shown
    bool valid = false;
};

class PageRenumbering {
public:
    // The numbers a page view holds now, from its open working copy: the
    // links it localised and the objects it shows.
    static PageNumbers FromOpened(const std::map<ObjectRef, ObjectRef>& openedLinks,
                                  const std::map<int, ObjectRef>& shownSources, int boxNumber, int nextNumber,
                                  int page);
    // Local link values (whole, 0x6F000000 + i) and control numbers before
    // -> after, for every document object both showings name.
    static void Maps(const PageNumbers& before, const PageNumbers& after, RefTranslation& links,
                     RefTranslation& controls);
};

} // namespace quor
