// WorkingCopyStreamSide.h: a shown page working copy as both ends of the
// object stream, for work without a page view (the command line, tests):
// local links live in the copy, objects are shown under the next free number.
#pragma once

#include "core/model/clipboard/IStreamSource.h"
#include "core/model/clipboard/IStreamTarget.h"

namespace quor {

class PageWorkingCopy;

class WorkingCopyStreamSide : public IStreamSource, public IStreamTarget {
public:
    WorkingCopyStreamSide(TUVAset& doc, PageWorkingCopy& copy) : m_doc(doc), m_copy(copy) {}

    TUVAset& Document() override { return m_doc; }
    TUVAoggetto* LocalLink(int i) override;
    TUVAoggetto* ShownObject(int number) override;
    ObjectRef AddLocalLink(std::unique_ptr<TUVAoggetto> link) override;
    int ShowObject(std::unique_ptr<TUVAoggetto> object) override;

private:
    TUVAset& m_doc;
    PageWorkingCopy& m_copy;
};

} // namespace quor
