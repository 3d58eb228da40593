/*
 * Reads, edits and writes back a section's list page, held as a vector of text lines. The
 * constructor splits the text into lines. EndLine finds the first "<!/" line, and FindEntry and
 * Insert work only on the lines before it, so a page without such a line can neither be searched
 * nor extended. An entry is a "<!=" marker line plus the link lines after it, up to the next
 * marker or the end line. Remove deletes that whole run and Insert adds four lines. Text joins the
 * lines with CR LF, so any line ends read in come out as CR LF.
 */
#include "core/network/Quor3ListPage.h"

#include "core/model/AnsiCase.h"
#include "core/network/Quor3Protocol.h"

namespace quor {

namespace {

constexpr std::string_view kMarker = "<!=";
constexpr std::string_view kEnd = "<!/";

// A marker needs something after "<!=", so a bare "<!=" line is not an entry, while IsEnd accepts
// "<!/" on its own. Neither test changes case.
bool IsMarker(std::string_view line) { return line.size() > 3 && line.substr(0, 3) == kMarker; }
bool IsEnd(std::string_view line) { return line.substr(0, 3) == kEnd; }

// Entries go between the "<!listaquortesti>" line and "<!/listaquortesti>". That is the template's
// only line beginning "<!/", because the comment lines begin with blanks or "<!-".
constexpr std::string_view kTemplate =
    "<HEAD><TITLE>List</TITLE></HEAD>\n"
    "<!-- WARNING - ATTENZIONE\n"
    "     Needed for QUOR server extensions.      Don't remove text between:\n"
    "     \"!listaquortesti\" and \"!/listaquortesti\".\n"
    "     You may customize other text.\n"
    "\n"
    "-->\n"
    "<BODY><UL>\n"
    "<!listaquortesti>\n"
    "\n"
    "<!/listaquortesti>\n"
    "</UL>\n"
    "<P>\n";

} // namespace

// For example, size "2048" gives 2048, while "-5", "" or "12k" give 0.
std::int64_t Quor3Entry::Bytes() const
{
    const auto n = ParseQuor3Number(size);
    return n && *n > 0 ? *n : 0;
}

// Text without a double quote is all name, e.g. "guide.uva". Otherwise the first three quotes
// split the fields: `a.uva"123"2"x` gives a.uva, 123, 2 and x. Fewer quotes leave the later fields
// empty: `a"1` gives name "a" and size "1".
Quor3Entry ParseQuor3Entry(std::string_view text)
{
    Quor3Entry e;
    std::size_t q = text.find('"');
    if (q == std::string_view::npos) {
        e.name = std::string(text);
        return e;
    }
    e.fielded = true;
    std::string* fields[] = {&e.name, &e.size, &e.version, &e.date};
    std::size_t start = 0;
    for (int i = 0; i < 4; ++i) {
        // The date field never looks for a quote, so it keeps everything after the third quote,
        // further quotes included.
        q = i < 3 ? text.find('"', start) : std::string_view::npos;
        *fields[i] = std::string(text.substr(start, q == std::string_view::npos ? std::string_view::npos : q - start));
        if (q == std::string_view::npos)
            break;
        start = q + 1;
    }
    return e;
}

// A CR LF pair is one break, and a lone CR or LF is one break each, so "a\n\nb" gives "a", "",
// "b". A final line end adds no empty last line, because the loop stops once start reaches the
// size. Empty text gives no lines.
Quor3ListPage::Quor3ListPage(std::string_view text)
{
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find_first_of("\r\n", start);
        if (end == std::string_view::npos) {
            m_lines.emplace_back(text.substr(start));
            break;
        }
        m_lines.emplace_back(text.substr(start, end - start));
        start = end + 1;
        // Skipping the LF of a CR LF pair keeps it from making an empty line.
        if (text[end] == '\r' && start < text.size() && text[start] == '\n')
            ++start;
    }
}

std::string_view Quor3ListPage::BuiltInTemplate() { return kTemplate; }

int Quor3ListPage::EndLine() const
{
    for (std::size_t i = 0; i < m_lines.size(); ++i)
        if (IsEnd(m_lines[i]))
            return static_cast<int>(i);
    return -1;
}

// Only lines before the first end line are read, and case is left as it stands. For
// `<!=a.uva"10"1"d>` the text is `a.uva"10"1"d`; with no ">" it is the rest of the line.
std::vector<std::string> Quor3ListPage::EntryTexts() const
{
    std::vector<std::string> out;
    for (const auto& line : m_lines) {
        if (IsEnd(line))
            break;
        if (!IsMarker(line))
            continue;
        const std::size_t close = line.find('>', 3);
        out.push_back(line.substr(3, close == std::string::npos ? std::string::npos : close - 3));
    }
    return out;
}

// Both the name and each page line are lower-cased, so case is ignored. A line matches when it is
// exactly "<!=name>" or begins `<!=name"`, which keeps "guide" from matching "guide2.uva". With no
// end line, end is -1 and nothing is found.
int Quor3ListPage::FindEntry(std::string_view name) const
{
    const std::string exact = "<!=" + AnsiLower(name) + ">";
    const std::string fielded = "<!=" + AnsiLower(name) + "\"";
    const int end = EndLine();
    for (int i = 0; i < end; ++i) {
        const std::string line = AnsiLower(m_lines[static_cast<std::size_t>(i)]);
        if (line == exact || line.starts_with(fielded))
            return i;
    }
    return -1;
}

bool Quor3ListPage::Contains(std::string_view name) const { return FindEntry(name) >= 0; }

bool Quor3ListPage::Remove(std::string_view name)
{
    const int first = FindEntry(name);
    if (first < 0)
        return false;
    auto last = static_cast<std::size_t>(first) + 1;
    while (last < m_lines.size() && !IsMarker(m_lines[last]) && !IsEnd(m_lines[last]))
        ++last;
    m_lines.erase(m_lines.begin() + first, m_lines.begin() + static_cast<std::ptrdiff_t>(last));
    return true;
}

bool Quor3ListPage::Insert(std::string_view name, std::int64_t size, int version, std::string_view date,
                           std::string_view title, std::string_view viewerAddress)
{
    const int end = EndLine();
    if (end < 0)
        return false;
    int at = end;
    // A "homepage" name goes in front of the first marker before the end line. With no such marker
    // it stays at the end line, like any other name.
    if (AnsiLower(name).starts_with("homepage")) {
        for (int i = 0; i < end; ++i) {
            if (IsMarker(m_lines[static_cast<std::size_t>(i)])) {
                at = i;
                break;
            }
        }
    }
    // The marker uses the lower-cased name followed by a double quote, which is the fielded prefix
    // that FindEntry looks for later.
    std::string marker = "<!=";
    marker += AnsiLower(name);
    marker += '"';
    marker += std::to_string(size);
    marker += '"';
    marker += std::to_string(version);
    marker += '"';
    marker += date;
    marker += '>';
    // The link item ends in CR LF of its own, so the page holds an empty line after it.
    const std::vector<std::string> lines = {marker, "<LI><A HREF=\"" + std::string(viewerAddress) + "\">",
                                            HtmlEscapeQuor3(title) + "</A>", ""};
    // The four lines go in at `at`, which pushes that line and every later one down, so the end
    // line stays after the new entry.
    m_lines.insert(m_lines.begin() + at, lines.begin(), lines.end());
    return true;
}

std::string Quor3ListPage::Text() const
{
    std::string text;
    for (const auto& line : m_lines) {
        text += line;
        text += "\r\n";
    }
    return text;
}

} // namespace quor
