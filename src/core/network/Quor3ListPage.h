// Quor3ListPage.h: "lista.html", the page of a section that lists its
// published hypertexts. The program keeps it itself: plain text lines that
// are also HTML for browsers.
//
//   <!listaquortesti>                         (anything before the entries)
//   <!=name"size"version"date>                entry marker
//   <LI><A HREF="viewer address">             its link lines, up to the
//   Title</A>                                 next marker or the end
//   (empty line)
//   <!/listaquortesti>                        the first "<!/" line ends the list
//
// Markers are recognised after lower-casing; only lines before the first
// "<!/" line count, and a page without one is not edited at all (entries
// would be inserted nowhere, or a removal would run to the end of the page).
// The page is written back as its lines, each followed by CR LF.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quor {

// The four fields of an entry text (the marker between "<!=" and the first ">").
struct Quor3Entry {
    std::string name;
    std::string size;
    std::string version;
    std::string date;
    bool fielded = false;   // false: the text held no double quote; it is all in `name`

    // The size in bytes; 0 when it is no number of 64 bits or below 0.
    std::int64_t Bytes() const;
};

Quor3Entry ParseQuor3Entry(std::string_view text);

class Quor3ListPage {
public:
    Quor3ListPage() = default;
    // Lines split at CR LF, LF or a lone CR.
    explicit Quor3ListPage(std::string_view text);

    // The page a section starts from when it has none and no template is found.
    static std::string_view BuiltInTemplate();

    // True when a line begins "<!/": only then may the page be edited.
    bool HasEnd() const { return EndLine() >= 0; }
    // The entry texts in page order.
    std::vector<std::string> EntryTexts() const;
    // True when the entry of `name` (lower case) is listed.
    bool Contains(std::string_view name) const;
    // Removes the entry of `name` with its following lines; false when absent.
    bool Remove(std::string_view name);
    // Lists `name` (lower case): before the first entry when it begins
    // "homepage", otherwise last. False, and nothing changed, when the page
    // has no end line.
    bool Insert(std::string_view name, std::int64_t size, int version, std::string_view date,
                std::string_view title, std::string_view viewerAddress);

    const std::vector<std::string>& Lines() const { return m_lines; }
    std::string Text() const;

private:
    int EndLine() const;                 // index of the first "<!/" line, -1 when none
    int FindEntry(std::string_view name) const;

    std::vector<std::string> m_lines;
};

} // namespace quor
