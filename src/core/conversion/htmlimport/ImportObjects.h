// ImportObjects.h: how an import run adds objects to the hypertext.
//
// New objects go into the first free (deleted) slot of their kind, else at
// the end, as TUVAset::RegisterObject places them; the slots below the last
// one taken are remembered per kind, so a run that adds many objects does not
// search each list from the start every time (the run is the only writer of
// the lists while it lasts; a slot it frees itself is reported by Freed).
//
// Address links and keywords reuse an equal live object (the first in index
// order, as TUVAset::FindEqual finds it); automatic-import links are shared by
// every tag of the run that names the same file.
#pragma once

#include "core/model/ObjectRef.h"

#include <array>
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

namespace quor {
class TUVAoggetto;
class TUVAset;
} // namespace quor

namespace quor::htmlimport {

class ImportObjects {
public:
    explicit ImportObjects(TUVAset& doc);

    TUVAset& Document() const { return m_doc; }

    // A new object of `kind`, cleared and in use, not yet registered.
    std::unique_ptr<TUVAoggetto> New(int kind) const;
    // Registers `object` in the first free slot of its kind; null when the
    // document refuses it.
    TUVAoggetto* Register(std::unique_ptr<TUVAoggetto> object);
    // The slot `index` of `kind` has become free.
    void Freed(int kind, int index);

    // An address link (kind 1) for `address` (cut to 127 characters).
    ObjectRef AddressLink(std::string_view address);
    // An automatic-import link (kind 10, sub-kind 6, no anchor) whose content
    // is `path`.
    ObjectRef AutoImportLink(const std::string& path);
    // The index of a keyword object (kind 4) with `text` (cut to 79
    // characters); -1 for an empty text or "-", which marks a deleted keyword.
    int Keyword(std::string_view text);

    // Objects registered by this run so far.
    std::size_t Registered() const { return m_registered; }

private:
    TUVAset& m_doc;
    std::array<std::size_t, 27> m_firstFree{};
    std::unordered_map<std::string, ObjectRef> m_addresses;
    bool m_addressesIndexed = false;
    std::unordered_map<std::string, ObjectRef> m_autoImports;
    std::unordered_map<std::string, int> m_keywords;
    bool m_keywordsIndexed = false;
    std::size_t m_registered = 0;
};

} // namespace quor::htmlimport
