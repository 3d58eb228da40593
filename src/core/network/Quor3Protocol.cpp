/*
 * Builds and parses the texts exchanged with the server extensions as byte strings, with no
 * network and no shared state. Quor3Form writes the CR LF lines that open each request.
 * ParseQuor3Rights reads a rights reply line by line into sections, using ParseQuor3Number for the
 * quota. The name checks, the escapers and the address builder shape names and titles before they
 * go into a form line, a list page, a URL or the redirect page.
 */
#include "core/network/Quor3Protocol.h"

#include <charconv>
#include <limits>

namespace quor {

namespace {

// Only space and tab are blanks, so a CR or other whitespace counts as part of a word.
bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// Bytes 0 to 31 and 127 are control characters; bytes 128 and up, such as Windows-1252 letters,
// are not.
bool IsControl(char c)
{
    const auto b = static_cast<unsigned char>(c);
    return b < 0x20 || b == 0x7F;
}

// Safe inside a form line, an HTML attribute and a URL path.
bool IsSafeWord(std::string_view s)
{
    for (const char c : s)
        if (IsControl(c) || c == '"' || c == '<' || c == '>')
            return false;
    return true;
}

std::string_view TrimBlanks(std::string_view s)
{
    while (!s.empty() && IsBlank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back()))
        s.remove_suffix(1);
    return s;
}

// Skips blanks from pos, returns the run up to the next blank and leaves pos on that blank. For "
// web  x" from 0 it returns "web" with pos 5. It returns empty when only blanks remain.
std::string_view Word(std::string_view line, std::size_t& pos)
{
    while (pos < line.size() && IsBlank(line[pos]))
        ++pos;
    const std::size_t start = pos;
    while (pos < line.size() && !IsBlank(line[pos]))
        ++pos;
    return line.substr(start, pos - start);
}

} // namespace

// Values go in unescaped. For example ("u", "", "", "AUTHINI", "") gives
// "user=u\r\npass=\r\nbase=\r\nactn=AUTHINI\r\ndummy\r\n".
std::string Quor3Form(std::string_view user, std::string_view token, std::string_view base, std::string_view action,
                      std::string_view extra, std::optional<std::int64_t> dataSize)
{
    std::string form;
    const auto line = [&form](std::string_view a, std::string_view b) {
        form += a;
        form += b;
        form += "\r\n";
    };
    line("user=", user);
    line("pass=", token);
    line("base=", base);
    line("actn=", action);
    line(extra.empty() ? std::string_view("dummy") : extra, "");
    // The size line comes after the extra line; TQuor3Comm passes it only for MPUT.
    if (dataSize)
        line(std::to_string(*dataSize), "");
    return form;
}

// Blanks are trimmed before the length check, so " 12 " passes with maxDigits 2. from_chars takes
// a leading minus, so "-5" gives -5 and callers reject it. A plus sign, a decimal point, trailing
// text or a value beyond 64 bits gives nullopt.
std::optional<std::int64_t> ParseQuor3Number(std::string_view text, std::size_t maxDigits)
{
    text = TrimBlanks(text);
    if (text.empty() || text.size() > maxDigits)
        return std::nullopt;
    std::int64_t value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

// An empty user returns no sections. Without this, every line beginning with a blank would pass
// the prefix test.
std::vector<Quor3Section> ParseQuor3Rights(std::string_view reply, std::string_view user)
{
    std::vector<Quor3Section> sections;
    if (user.empty())
        return sections;
    std::size_t start = 0;
    // Lines end at LF and a trailing CR is dropped, so replies with LF and with CR LF read alike.
    while (start < reply.size()) {
        std::size_t end = reply.find('\n', start);
        if (end == std::string_view::npos)
            end = reply.size();
        std::string_view line = reply.substr(start, end - start);
        start = end + 1;
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        // "web" must not take the lines of "webmaster".
        if (line.size() <= user.size() || line.substr(0, user.size()) != user || !IsBlank(line[user.size()]))
            continue;
        std::size_t pos = user.size();
        const std::string_view base = Word(line, pos);
        const std::string_view path = Word(line, pos);
        if (base.empty() || path.empty() || base.size() > kQuor3ShortString || path.size() > kQuor3ShortString ||
            !IsSafeWord(base) || !IsSafeWord(path))
            continue;
        // The rest keeps the blank after the web path. "web base path My site;;500" gives base
        // "base", path "path", description " My site" and quota 500.
        const std::string_view rest = line.substr(pos, kQuor3ShortString - 1);
        Quor3Section s;
        s.base = std::string(base);
        s.webPath = std::string(path);
        const std::size_t split = rest.find(";;");
        if (split == std::string_view::npos) {
            s.description = std::string(rest);
        } else {
            s.description = std::string(rest.substr(0, split));
            // Only 10 characters after ";;" are read, so "99999999999" is read as "9999999999".
            // That is above the 32-bit maximum, so quotaKb stays 0, as it does for zero or
            // negative values.
            const auto quota = ParseQuor3Number(rest.substr(split + 2, 10), 10);
            if (quota && *quota > 0 && *quota <= std::numeric_limits<std::int32_t>::max())
                s.quotaKb = static_cast<std::int32_t>(*quota);
        }
        sections.push_back(std::move(s));
    }
    return sections;
}

// Stops at the first CR or LF; a reply with neither comes back whole.
std::string_view FirstLine(std::string_view reply)
{
    const std::size_t end = reply.find_first_of("\r\n");
    return end == std::string_view::npos ? reply : reply.substr(0, end);
}

// "a..b" and "..." fail on the ".." search as well as "..", while "guide.uva" passes.
bool IsPlainQuor3Name(std::string_view name)
{
    if (name.empty() || name == "." || name == ".." || name.find("..") != std::string_view::npos)
        return false;
    for (const char c : name)
        if (IsControl(c) || c == '/' || c == '\\' || c == '"' || c == '<' || c == '>')
            return false;
    return true;
}

bool IsSafeQuor3User(std::string_view user)
{
    return !user.empty() && IsSafeWord(user);
}

// Works on bytes with upper-case hex: "a b.uva" gives "a%20b.uva", and byte 0xE9 gives "%E9".
std::string EscapeQuor3Name(std::string_view name)
{
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    for (const char c : name) {
        const auto b = static_cast<unsigned char>(c);
        if ((b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z') || (b >= '0' && b <= '9') || b == '-' || b == '.' ||
            b == '_' || b == '~') {
            out += c;
        } else {
            out += '%';
            out += hex[b >> 4];
            out += hex[b & 15];
        }
    }
    return out;
}

// Control characters, CR and LF included, become one blank each, so an escaped title stays on one
// list-page line: "A<B\r\n" gives "A&lt;B" plus two blanks.
std::string HtmlEscapeQuor3(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        default: out += IsControl(c) ? ' ' : c; break;
        }
    }
    return out;
}

std::string Quor3ViewerAddress(std::string_view cgiParseUrl, std::string_view base, std::string_view name)
{
    std::string raw(cgiParseUrl);
    raw += '/';
    raw += base;
    raw += name;
    raw += "/0/0/Z/";
    std::string out;
    for (const char c : raw) {
        if (IsControl(c))
            continue;
        if (c == '"')
            out += "%22";
        else if (c == '<')
            out += "%3C";
        else if (c == '>')
            out += "%3E";
        else
            out += c;
    }
    return out;
}

// The title is escaped, but the viewer address goes in unchanged twice, in the refresh tag and the
// link. It relies on Quor3ViewerAddress having removed quotes and angle brackets.
std::string Quor3RedirectPage(std::string_view title, std::string_view viewerAddress)
{
    std::string page = "<HTML>\r\n<HEAD><TITLE>";
    page += HtmlEscapeQuor3(title);
    page += "</TITLE>\r\n<META HTTP-EQUIV=\"refresh\" CONTENT=\"0;URL=";
    page += viewerAddress;
    page += "\">\r\n</HEAD><BODY>\r\n<!H1><A HREF=\"";
    page += viewerAddress;
    page += "\">\r\nCLIC!\r\n</A><!/H1></BODY>";
    return page;
}

// Only the last dot counts: "a.b.uva" gives "a.b.htm", and "guide" gives "guide.htm".
std::string Quor3RedirectName(std::string_view name)
{
    const std::size_t dot = name.rfind('.');
    std::string out(dot == std::string_view::npos ? name : name.substr(0, dot));
    out += ".htm";
    return out;
}

} // namespace quor
