// HtmlTag.cpp: cutting a tag and reading its attributes.
#include "core/conversion/htmlimport/HtmlTag.h"

#include "core/conversion/htmlimport/HtmlEntities.h"

#include <cstring>

namespace quor::htmlimport {

namespace {

// Only ASCII a to z are raised; every other byte, including bytes of 128 and above, passes
// unchanged and so matches only itself.
char Upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

bool IsNameChar(char c)
{
    // A name stops at the first byte that is not an ASCII letter or digit, so "<h1-x>" has the
    // name "h1" and "<!DOCTYPE" has an empty name.
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

// Every byte from 0 to 32 counts as blank, control characters included; bytes of 128 and above do
// not.
bool IsBlank(char c) { return static_cast<unsigned char>(c) <= 32; }

// Only `a` is raised to upper case, so the second argument must already be upper case: ("href",
// "HREF") matches, ("HREF", "href") does not.
bool SameNoCase(std::string_view a, std::string_view upper)
{
    if (a.size() != upper.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (Upper(a[i]) != upper[i])
            return false;
    }
    return true;
}

} // namespace

HtmlTag::HtmlTag(std::string_view text, std::size_t lt) : m_text(text), m_lt(lt)
{
    // The search for ">" starts at the "<" itself; when `lt` lies past the text, no ">" is looked
    // for and the tag runs to the end of the text.
    const void* gt = lt < text.size() ? std::memchr(text.data() + lt, '>', text.size() - lt) : nullptr;
    if (gt) {
        // One past the ">": for "<b>x" with lt 0, the ">" is at 2 and m_end is 3.
        m_end = static_cast<std::size_t>(static_cast<const char*>(gt) - text.data()) + 1;
        m_closed = true;
    } else {
        m_end = text.size();
    }
    // For "</P>", m_endTag is set and the name runs from 2 to 3.
    std::size_t p = lt + 1;
    if (p < m_end && text[p] == '/') {
        m_endTag = true;
        ++p;
    }
    m_nameStart = p;
    while (p < m_end && IsNameChar(text[p]))
        ++p;
    m_nameEnd = p;
}

bool HtmlTag::Is(std::string_view upperName, bool exact) const
{
    // The comparison is bounded by the tag's end, not by m_nameEnd, so it can match characters
    // that are not name characters: for "<!DOCTYPE html>", Is("!DOCTYPE", true) is true although
    // the name run is empty.
    if (m_nameStart + upperName.size() > m_end)
        return false;
    for (std::size_t i = 0; i < upperName.size(); ++i) {
        if (Upper(m_text[m_nameStart + i]) != upperName[i])
            return false;
    }
    if (!exact)
        return true;
    const std::size_t after = m_nameStart + upperName.size();
    // This is reached only for an unclosed tag whose name runs to the end of the text.
    if (after >= m_text.size())
        return true; // the text ends right after the name
    const auto c = static_cast<unsigned char>(m_text[after]);
    // Bytes 0 to 8 do not end a name here, though IsBlank treats them as blanks. Is("B", true) is
    // false for "<BODY>" because "O" follows, and true for "<B/>".
    return (c >= 9 && c <= 32) || c == '>' || c == '/';
}

void HtmlTag::ReadAttributes(std::size_t from)
{
    // A second call replaces the earlier list. The names and values are views into the tag's text,
    // so they are valid only while that text lives.
    m_attributes.clear();
    std::size_t p = from == std::string_view::npos ? m_nameEnd : from;
    // The tag's own ">" is not part of any attribute.
    const std::size_t stop = m_closed ? m_end - 1 : m_end;
    // Once kMaxAttributes are kept, the rest of the tag is ignored.
    while (p < stop && m_attributes.size() < kMaxAttributes) {
        // A "/" is skipped like a blank, so the "/" of "<img src=a />" does not become an
        // attribute.
        while (p < stop && (IsBlank(m_text[p]) || m_text[p] == '/'))
            ++p;
        if (p >= stop)
            break;
        const std::size_t nameStart = p;
        // A name runs to a blank or "=", so a "/" or quote inside it is kept: in "<br clear/>" the
        // name is "clear/".
        while (p < stop && !IsBlank(m_text[p]) && m_text[p] != '=')
            ++p;
        Attribute a{m_text.substr(nameStart, p - nameStart), {}};
        // The look-ahead lets "a = b" give a the value b; without "=", p stays at the end of the
        // name and the next round starts there.
        std::size_t q = p;
        while (q < stop && IsBlank(m_text[q]))
            ++q;
        if (q < stop && m_text[q] == '=') {
            p = q + 1;
            while (p < stop && IsBlank(m_text[p]))
                ++p;
            // A quoted value runs to the same quote mark, so title="it's" keeps the apostrophe; an
            // unmatched quote takes the rest of the tag.
            if (p < stop && (m_text[p] == '"' || m_text[p] == '\'')) {
                const char quote = m_text[p++];
                const std::size_t valueStart = p;
                while (p < stop && m_text[p] != quote)
                    ++p;
                a.value = m_text.substr(valueStart, p - valueStart);
                if (p < stop)
                    ++p;
            } else {
                const std::size_t valueStart = p;
                // An unquoted value ends only at a blank, so in "<a href=x/>" the value is "x/".
                while (p < stop && !IsBlank(m_text[p]))
                    ++p;
                a.value = m_text.substr(valueStart, p - valueStart);
            }
        }
        // An empty name arises only when "=" comes first, as in "<p =x>"; that pair is dropped,
        // and p has already moved past the "=".
        if (a.name.empty())
            continue;
        m_attributes.push_back(a);
    }
}

// An attribute with an empty value still counts as present.
bool HtmlTag::Has(std::string_view upperName) const { return Raw(upperName).has_value(); }

std::optional<std::string_view> HtmlTag::Raw(std::string_view upperName) const
{
    // A linear search in order of appearance, so the first of two same-named attributes wins.
    for (const Attribute& a : m_attributes) {
        if (SameNoCase(a.name, upperName))
            return a.value.substr(0, kMaxValueLength);
    }
    return std::nullopt;
}

std::optional<std::string> HtmlTag::Value(std::string_view upperName, int* lost) const
{
    const auto raw = Raw(upperName);
    if (!raw)
        return std::nullopt;
    // The value decoded here is the cut one from Raw, so decoding never sees more than
    // kMaxValueLength characters.
    return HtmlEntities::DecodeText(*raw, lost);
}

} // namespace quor::htmlimport
