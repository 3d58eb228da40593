/*
 * Reads and writes the count-prefixed, CR/LF-separated properties texts of custom objects.
 * PairedLines splits a text into whole line pairs, LoadDefinitions turns name/type pairs into the
 * property list, and LoadValues fills values by case-insensitive lookup through Find. So
 * LoadDefinitions must come first, because values only land on properties already declared.
 * SaveDefinitions and SaveValues write the same format back, with OneLine keeping each field on
 * one line. SavePrototypeContent puts a length-prefixed reference list before the definitions, and
 * DefinitionsOf and ReferenceListOf split the two apart again.
 */
#include "core/model/TZuPropLoader.h"

#include "core/base/ByteReader.h"
#include "core/base/ByteWriter.h"
#include "core/model/AnsiCase.h"

#include <algorithm>
#include <cstdint>

namespace quor {

namespace {

// The line count and the lines of a properties text, the count cut down to
// the lines present and to an even number.
std::vector<std::string> PairedLines(std::span<const std::uint8_t> bytes)
{
    ByteReader in(bytes);
    const auto count = in.I32();
    // A missing, zero or negative count gives no lines at all.
    if (!count || *count <= 0)
        return {};
    std::vector<std::string> lines;
    std::string line;
    bool pending = false;
    // Scanning starts after the 4-byte count, and a CR LF pair ends only one line.
    for (std::size_t i = in.Offset(); i < bytes.size(); ++i) {
        const char c = static_cast<char>(bytes[i]);
        if (c == '\r' || c == '\n') {
            lines.push_back(std::move(line));
            line.clear();
            pending = false;
            if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n')
                ++i;
            continue;
        }
        line += c;
        pending = true;
    }
    // A last line with no terminator still counts. A text that ends in CR LF adds no empty line,
    // since pending is false then.
    if (pending)
        lines.push_back(std::move(line));
    // The count is cut to the lines present and then to an even number: count 5 with 7 lines gives
    // 4, and count 6 with 3 lines gives 2.
    std::size_t used = std::min(lines.size(), static_cast<std::size_t>(*count));
    used -= used % 2;
    lines.resize(used);
    return lines;
}

// One line of a properties text: a CR or LF inside would split the pair.
std::string OneLine(std::string_view text)
{
    std::string line(text);
    std::replace_if(line.begin(), line.end(), [](char c) { return c == '\r' || c == '\n'; }, ' ');
    return line;
}

bool IsAsciiLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

} // namespace

std::optional<std::int64_t> TZuPropLoader::DecimalValue(std::string_view value)
{
    // The sign is optional, and "+007" gives 7.
    std::size_t i = 0;
    bool negative = false;
    if (!value.empty() && (value[0] == '-' || value[0] == '+')) {
        negative = value[0] == '-';
        i = 1;
    }
    // An empty text or a lone sign gives nullopt. At most 12 digits are allowed, so v stays below
    // 10^12 and never overflows int64.
    if (i == value.size() || value.size() - i > 12)
        return std::nullopt;
    std::int64_t v = 0;
    for (; i < value.size(); ++i) {
        if (value[i] < '0' || value[i] > '9')
            return std::nullopt;
        v = v * 10 + (value[i] - '0');
    }
    return negative ? -v : v;
}

void TZuPropLoader::LoadDefinitions(std::span<const std::uint8_t> definitions)
{
    // With fewer than 4 bytes the current list is kept untouched, not cleared.
    if (definitions.size() < 4)
        return;
    m_props.clear();
    const std::vector<std::string> lines = PairedLines(definitions);
    for (std::size_t i = 0; i + 1 < lines.size(); i += 2) {
        const auto type = DecimalValue(lines[i + 1]);
        // A type that is not a number, or lies outside the int32 range, is stored as 0.
        const bool valid = type && *type >= INT32_MIN && *type <= INT32_MAX;
        m_props.push_back(TProp{valid ? static_cast<int>(*type) : 0, lines[i], {}});
    }
}

void TZuPropLoader::LoadValues(std::span<const std::uint8_t> values)
{
    if (values.size() < 4)
        return;
    const std::vector<std::string> lines = PairedLines(values);
    // If a name appears twice, the later pair wins, because each match overwrites the value.
    for (std::size_t i = 0; i + 1 < lines.size(); i += 2)
        if (TProp* p = Find(lines[i]))
            p->value = lines[i + 1];
}

std::vector<std::pair<std::string, std::string>> TZuPropLoader::Pairs(std::span<const std::uint8_t> text)
{
    std::vector<std::pair<std::string, std::string>> out;
    if (text.size() < 4)
        return out;
    std::vector<std::string> lines = PairedLines(text);
    for (std::size_t i = 0; i + 1 < lines.size(); i += 2)
        out.emplace_back(std::move(lines[i]), std::move(lines[i + 1]));
    return out;
}

std::vector<std::uint8_t> TZuPropLoader::SaveValues() const
{
    std::vector<const TProp*> sorted;
    for (const TProp& p : m_props)
        sorted.push_back(&p);
    // stable_sort keeps declaration order among names that are equal in lower case.
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const TProp* a, const TProp* b) { return AnsiLower(a->name) < AnsiLower(b->name); });
    ByteWriter w;
    // The count is a number of lines, two per property.
    w.I32(static_cast<std::int32_t>(2 * sorted.size()));
    for (const TProp* p : sorted) {
        // Names go out in lower case here but keep their declared case in SaveDefinitions.
        w.Text(OneLine(AnsiLower(p->name)));
        w.Text("\r\n");
        w.Text(OneLine(p->value));
        w.Text("\r\n");
    }
    return std::move(w.Data());
}

std::vector<std::uint8_t> TZuPropLoader::SaveDefinitions() const
{
    ByteWriter w;
    w.I32(static_cast<std::int32_t>(2 * m_props.size()));
    for (const TProp& p : m_props) {
        w.Text(OneLine(p.name));
        w.Text("\r\n");
        w.Text(std::to_string(p.type));
        w.Text("\r\n");
    }
    return std::move(w.Data());
}

std::vector<std::uint8_t> TZuPropLoader::SavePrototypeContent(std::span<const std::int32_t> references) const
{
    ByteWriter w;
    // The list length is in bytes, 4 per reference, so 3 references write 12.
    w.I32(static_cast<std::int32_t>(4 * references.size()));
    for (std::int32_t r : references)
        w.I32(r);
    w.Bytes(SaveDefinitions());
    return std::move(w.Data());
}

std::string TZuPropLoader::CleanName(std::string_view typed, std::span<const std::string> taken)
{
    std::string name(typed);
    for (std::size_t i = 0; i < name.size(); ++i) {
        const char c = name[i];
        // A digit is allowed anywhere except first, so "3d-box" becomes "_d_box".
        const bool ok = IsAsciiLetter(c) || c == '_' || (i > 0 && c >= '0' && c <= '9');
        if (!ok)
            name[i] = '_';
    }
    if (name.empty())
        name = "NewProperty";
    const auto isTaken = [&](const std::string& candidate) {
        // Only the candidate is lowered, so `taken` must already hold lower-case names; a
        // mixed-case entry never matches.
        const std::string lower = AnsiLower(candidate);
        return std::find(taken.begin(), taken.end(), lower) != taken.end();
    };
    if (!isTaken(name))
        return name;
    // For example, "Size" with taken {"size", "size1"} gives "Size2".
    for (int n = 1;; ++n) {
        std::string candidate = name + std::to_string(n);
        if (!isTaken(candidate))
            return candidate;
    }
}

TZuPropLoader::TProp* TZuPropLoader::Find(std::string_view name)
{
    const std::string wanted = AnsiLower(name);
    for (TProp& p : m_props)
        if (AnsiLower(p.name) == wanted)
            return &p;
    return nullptr;
}

std::span<const std::uint8_t> TZuPropLoader::DefinitionsOf(std::span<const std::uint8_t> prototypeContent)
{
    ByteReader in(prototypeContent);
    const auto len = in.I32();
    // A negative length, or one longer than the bytes left, gives an empty span.
    if (!len || *len < 0 || static_cast<std::size_t>(*len) > in.Remaining())
        return {};
    // Definitions start after the 4-byte length and len bytes of references: len 8 gives offset
    // 12.
    return prototypeContent.subspan(4 + static_cast<std::size_t>(*len));
}

std::vector<std::int32_t> TZuPropLoader::ReferenceListOf(std::span<const std::uint8_t> prototypeContent)
{
    ByteReader in(prototypeContent);
    const auto len = in.I32();
    std::vector<std::int32_t> refs;
    if (!len || *len <= 0)
        return refs;
    // Only whole references covered by both len and the remaining bytes are read: len 10 with 20
    // bytes left gives 2. This also guarantees that every I32 below succeeds.
    const std::size_t n = std::min(static_cast<std::size_t>(*len), in.Remaining()) / 4;
    for (std::size_t i = 0; i < n; ++i)
        refs.push_back(*in.I32());
    return refs;
}

} // namespace quor
