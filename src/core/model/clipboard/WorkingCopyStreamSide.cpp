// WorkingCopyStreamSide.cpp: the object stream's ends over a page working copy.
#include "core/model/clipboard/WorkingCopyStreamSide.h"

#include "core/model/PageWorkingCopy.h"
#include "core/model/TUVAtesto.h"

namespace quor {

namespace {
// Link values and control numbers have 24 bits.
constexpr std::size_t kMaxLocal = 0xFFFFFF;
} // namespace

// Returns null when there is no copy or `i` falls outside the copy's link list. The object stays
// owned by the copy, so the pointer is valid only while that list entry lives.
TUVAoggetto* WorkingCopyStreamSide::LocalLink(int i)
{
    TUVAtesto* copy = m_copy.Copy();
    if (!copy || i < 0 || static_cast<std::size_t>(i) >= copy->LocalLinks.size())
        return nullptr;
    return copy->LocalLinks[static_cast<std::size_t>(i)].get();
}

TUVAoggetto* WorkingCopyStreamSide::ShownObject(int number) { return m_copy.ShownObject(number); }

ObjectRef WorkingCopyStreamSide::AddLocalLink(std::unique_ptr<TUVAoggetto> link)
{
    TUVAtesto* copy = m_copy.Copy();
    if (!copy || !link || copy->LocalLinks.size() >= kMaxLocal)
        return kNoRef;
    // The reference comes from the link's position before push_back: an empty list gives
    // LocalLinkRef(0), the next link LocalLinkRef(1). The size check above keeps every index under
    // the 24-bit limit.
    const ObjectRef value = LocalLinkRef(static_cast<int>(copy->LocalLinks.size()));
    link->SetOwner(&m_doc);
    link->SetLocalRef(value);
    copy->LocalLinks.push_back(std::move(link));
    return value;
}

int WorkingCopyStreamSide::ShowObject(std::unique_ptr<TUVAoggetto> object)
{
    if (!m_copy.IsOpen() || !object)
        return -1;
    // The number comes from the working copy and is returned to the caller. -1 means refused: the
    // copy is closed, the object is null, or the number has reached the 24-bit limit.
    const int number = m_copy.NextShownNumber();
    if (static_cast<std::size_t>(number) >= kMaxLocal)
        return -1;
    // Owner and local reference are set before the move, because `object` is empty after
    // PutShownObject takes it.
    object->SetOwner(&m_doc);
    object->SetLocalRef(LocalObjectRef(number));
    m_copy.PutShownObject(number, std::move(object));
    return number;
}

} // namespace quor
