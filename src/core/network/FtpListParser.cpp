#include "core/network/FtpListParser.h"

#include <array>
#include <cctype>
#include <charconv>

namespace quor {

namespace {

constexpr std::size_t kMaxLine = 8192;

template <typename Fn>
void ForEachLine(std::string_view body, Fn fn)
{
    while (!body.empty()) {
        std::size_t end = body.find('\n');
        std::string_view line = body.substr(0, end);
        body = end == std::string_view::npos ? std::string_view() : body.substr(end + 1);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        if (!line.empty() && line.size() <= kMaxLine)
            fn(line);
    }
}

std::int64_t Size(std::string_view s)
{
    std::int64_t v = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || end != s.data() + s.size() || v < 0)
        return 0;
    return v;
}

std::string Lower(std::string_view s)
{
    std::string out(s);
    for (char& c : out)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

bool AllDigits(std::string_view s)
{
    if (s.empty())
        return false;
    for (char c : s)
        if (!std::isdigit(static_cast<unsigned char>(c)))
            return false;
    return true;
}

// "20231212101010[.sss]" as "2023-12-12 10:10".
std::string MlsdTime(std::string_view t)
{
    if (t.size() < 12 || !AllDigits(t.substr(0, 12)))
        return {};
    return std::string(t.substr(0, 4)) + "-" + std::string(t.substr(4, 2)) + "-" + std::string(t.substr(6, 2)) +
           " " + std::string(t.substr(8, 2)) + ":" + std::string(t.substr(10, 2));
}

bool IsMonth(std::string_view s)
{
    static constexpr std::array<std::string_view, 12> months = {"jan", "feb", "mar", "apr", "may", "jun",
                                                                "jul", "aug", "sep", "oct", "nov", "dec"};
    const std::string l = Lower(s);
    for (auto m : months)
        if (l == m)
            return true;
    return false;
}

struct Token {
    std::string_view text;
    std::size_t end;   // offset just past the token in the line
};

std::vector<Token> Tokens(std::string_view line, std::size_t max)
{
    std::vector<Token> out;
    std::size_t i = 0;
    while (i < line.size() && out.size() < max) {
        while (i < line.size() && line[i] == ' ')
            ++i;
        const std::size_t start = i;
        while (i < line.size() && line[i] != ' ')
            ++i;
        if (i > start)
            out.push_back({line.substr(start, i - start), i});
    }
    return out;
}

// Unix: "drwxr-xr-x 2 user group 4096 Dec 12 10:10 name" (group may be missing).
bool ParseUnixLine(std::string_view line, FtpEntry& e)
{
    const char type = line[0];
    if (type != '-' && type != 'd' && type != 'l')
        return false;
    const auto tokens = Tokens(line, 9);
    std::size_t month = 0;
    for (std::size_t i = 3; i + 2 < tokens.size(); ++i) {
        if (IsMonth(tokens[i].text) && AllDigits(tokens[i - 1].text)) {
            month = i;
            break;
        }
    }
    if (month == 0)
        return false;
    const std::size_t nameStart = tokens[month + 2].end + 1;
    if (nameStart >= line.size())
        return false;
    std::string_view name = line.substr(nameStart);
    e.kind = type == 'd' ? FtpEntry::Directory : type == 'l' ? FtpEntry::Link : FtpEntry::File;
    if (e.kind == FtpEntry::Link) {
        if (const std::size_t arrow = name.find(" -> "); arrow != std::string_view::npos)
            name = name.substr(0, arrow);
    }
    e.name = std::string(name);
    e.size = Size(tokens[month - 1].text);
    e.modified = std::string(tokens[month].text) + " " + std::string(tokens[month + 1].text) + " " +
                 std::string(tokens[month + 2].text);
    return true;
}

// MS-DOS: "12-12-23  10:10AM       <DIR>          name" or "... 1234 name".
bool ParseDosLine(std::string_view line, FtpEntry& e)
{
    const auto tokens = Tokens(line, 3);
    if (tokens.size() < 3 || tokens[0].text.size() < 8 || !std::isdigit(static_cast<unsigned char>(line[0])) ||
        tokens[0].text[2] != '-')
        return false;
    std::size_t nameStart = tokens[2].end;
    while (nameStart < line.size() && line[nameStart] == ' ')
        ++nameStart;
    if (nameStart >= line.size())
        return false;
    e.name = std::string(line.substr(nameStart));
    if (tokens[2].text == "<DIR>") {
        e.kind = FtpEntry::Directory;
        e.size = 0;
    } else if (AllDigits(tokens[2].text)) {
        e.kind = FtpEntry::File;
        e.size = Size(tokens[2].text);
    } else {
        return false;
    }
    e.modified = std::string(tokens[0].text) + " " + std::string(tokens[1].text);
    return true;
}

} // namespace

std::vector<FtpEntry> ParseMlsd(std::string_view body)
{
    std::vector<FtpEntry> out;
    ForEachLine(body, [&](std::string_view line) {
        const std::size_t space = line.find(' ');
        if (space == std::string_view::npos || space + 1 >= line.size())
            return;
        FtpEntry e;
        e.name = std::string(line.substr(space + 1));
        std::string_view facts = line.substr(0, space);
        std::string type;
        while (!facts.empty()) {
            const std::size_t semi = facts.find(';');
            const std::string_view fact = facts.substr(0, semi);
            facts = semi == std::string_view::npos ? std::string_view() : facts.substr(semi + 1);
            const std::size_t eq = fact.find('=');
            if (eq == std::string_view::npos)
                continue;
            const std::string key = Lower(fact.substr(0, eq));
            const std::string_view value = fact.substr(eq + 1);
            if (key == "type")
                type = Lower(value);
            else if (key == "size")
                e.size = Size(value);
            else if (key == "modify")
                e.modified = MlsdTime(value);
        }
        if (type == "cdir" || type == "pdir" || e.name == "." || e.name == "..")
            return;
        if (type == "dir")
            e.kind = FtpEntry::Directory;
        else if (type.find("link") != std::string::npos)
            e.kind = FtpEntry::Link;
        else
            e.kind = FtpEntry::File;
        if (e.kind == FtpEntry::Directory)
            e.size = 0;
        out.push_back(std::move(e));
    });
    return out;
}

std::vector<FtpEntry> ParseList(std::string_view body)
{
    std::vector<FtpEntry> out;
    ForEachLine(body, [&](std::string_view line) {
        FtpEntry e;
        if (!ParseUnixLine(line, e) && !ParseDosLine(line, e))
            return;
        if (e.name == "." || e.name == "..")
            return;
        out.push_back(std::move(e));
    });
    return out;
}

} // namespace quor
