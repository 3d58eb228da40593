// HtmlTag.h: one tag of an HTML file as the reader cuts it.
//
// A tag runs from its "<" to the first ">" after it (a ">" inside a quoted
// value ends it too), or to the end of the text. Its name is the run of
// letters and digits right after "<" (after "</" for an end tag) and is
// compared without regard to case; a name test either accepts any name that
// begins with the given letters, or (the exact test) requires the name to be
// followed by a character of code 9 to 32, ">" or "/".
//
// Attributes run from the first blank, "/" or ">" after the name up to the
// tag's end: separated by blanks and control characters, "=" (blanks around it
// allowed) between name and value, a value optionally enclosed in double or
// single quotation marks. An attribute without "=" has an empty value; the
// first of two attributes with the same name counts. At most kMaxAttributes
// are kept; characters below 32 are dropped from values and references in
// them are decoded when a value is asked for.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quor::htmlimport {

class HtmlTag {
public:
    static constexpr std::size_t kMaxAttributes = 128;
    // A value is never longer than this when asked for (data URIs and the
    // like are cut).
    static constexpr std::size_t kMaxValueLength = 65536;

    // The tag whose "<" is at `lt` in `text`.
    HtmlTag(std::string_view text, std::size_t lt);

    std::size_t Start() const { return m_lt; }
    // Just after the ">", or the end of the text.
    std::size_t End() const { return m_end; }
    // True when the tag has its ">".
    bool Closed() const { return m_closed; }
    bool IsEndTag() const { return m_endTag; }
    // The whole tag text, "<" through ">".
    std::string_view Text() const { return m_text.substr(m_lt, m_end - m_lt); }
    // Where the name starts (after "<" or "</").
    std::size_t NameStart() const { return m_nameStart; }

    // The name begins with `upperName` (case ignored); with `exact` it must
    // also end there.
    bool Is(std::string_view upperName, bool exact) const;

    // Reads the attributes from `from` (default: right after the name) up to
    // the tag's end. Called once per tag that needs them.
    void ReadAttributes(std::size_t from = std::string_view::npos);
    bool Has(std::string_view upperName) const;
    // The value as written (quotes removed), or nullopt when absent.
    std::optional<std::string_view> Raw(std::string_view upperName) const;
    // The value with control characters dropped and references decoded;
    // characters Windows-1252 cannot hold become "?" and are added to `lost`.
    std::optional<std::string> Value(std::string_view upperName, int* lost = nullptr) const;
    std::size_t AttributeCount() const { return m_attributes.size(); }

private:
    struct Attribute {
        std::string_view name;
        std::string_view value;
    };

    std::string_view m_text;
    std::size_t m_lt = 0;
    std::size_t m_end = 0;
    std::size_t m_nameStart = 0;
    std::size_t m_nameEnd = 0;
    bool m_closed = false;
    bool m_endTag = false;
    std::vector<Attribute> m_attributes;
};

} // namespace quor::htmlimport
