// PageStreamSide.h: a page view as both ends of the object stream: copying
// reads its working copy's local links and the objects its controls show
// (each control stores what it shows first); pasting attaches links to the
// working copy and creates controls in a given box for the objects.
#pragma once

#include "core/model/clipboard/IStreamSource.h"
#include "core/model/clipboard/IStreamTarget.h"

class QWidget;

namespace quor {

class TUVAbox;
class TUVApage;

class PageStreamSide : public IStreamSource, public IStreamTarget {
public:
    // `box` receives the controls of pasted objects (the page's box or a cell's).
    PageStreamSide(TUVApage& page, TUVAbox* box);

    TUVAset& Document() override;
    TUVAoggetto* LocalLink(int i) override;
    TUVAoggetto* ShownObject(int number) override;
    ObjectRef AddLocalLink(std::unique_ptr<TUVAoggetto> link) override;
    int ShowObject(std::unique_ptr<TUVAoggetto> object) override;

    // The page view of a box: the box's own, or that of the box it stands in.
    static TUVApage* PageOf(const QWidget* box);

private:
    TUVApage& m_page;
    TUVAbox* m_box;
};

} // namespace quor
