// OtherHypertextAddress.h: choosing another hypertext file as a link target,
// the "quor://" address that leads to one of its pages, and new address links
// made from what the user typed.
#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace quor {

class TUVAset;
class TUVAoggetto;

namespace linking {

// Longest address a link record holds.
inline constexpr std::size_t kMaxAddressLength = 127;

// Whether `path` may be another hypertext for a document saved as `openFile`:
// it exists, ends in ".uva" (any case) and is not the open file itself
// (compared by identity on disk, so a name differing only in case is another file).
bool AcceptsOtherHypertext(const std::string& path, const std::string& openFile);

// `path` relative to the folder of `openFile` when the file lies in that
// folder or below it, written with "/"; otherwise `path` as given. Folders
// compare exactly, component by component and by identity on disk: "docs2"
// beside "docs" is outside, and so is "Docs" when it is another folder.
std::string PathFromOpenFolder(const std::string& path, const std::string& openFile);

// "quor://" + PathFromOpenFolder(path) + "|" + page (0 for no page selected).
std::string OtherHypertextAddress(const std::string& path, const std::string& openFile, int page);

// A new, unregistered link object (kind 1) for `address`, its sub-kind 6, 7
// or 8 for "quor:", "http:" or "mailto:". An address over kMaxAddressLength
// characters is refused (null, `error` set), never cut.
std::unique_ptr<TUVAoggetto> NewAddressLink(TUVAset& doc, std::string_view address, std::string& error);

} // namespace linking
} // namespace quor
