// StyleSheetReader.h: a style sheet read line by line into paragraph styles
// and the class list of a page.
//
// Only the rules the exporter writes are understood:
//   "/* NAME */"            the name of the rule that follows
//   "DIV.CLASS { ... }"     a paragraph style: a new style's defaults with the
//                           block's paragraph declarations (CssDeclarations)
//   "A.CLASS { ... }"       the link declarations of the pending style when
//                           CLASS is its class (any other block is skipped)
// The class ends at the first blank, tab or "{"; a block runs from its "{" to
// the first "}" (over several lines).
//
// A finished style takes the pending name (the class when there is none). It
// becomes an existing live style when one has the same attributes, exactly
// (TUVAoggetto::SameAs) or as the exporter would write them in its sheet
// (lengths compared in the style's own unit, rounded): when that style's name
// differs (compared in upper case), the style with the pending name is taken
// instead when there is one. Without such a style the new one is registered
// under TUVAset::UniqueStyleName (at most 32 characters).
#pragma once

#include "core/model/styles/ParagraphStyle.h"

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace quor::htmlimport {

class ImportObjects;

// Lower-case class name -> index of a paragraph style (kind 17).
using ClassList = std::unordered_map<std::string, int>;

class StyleSheetReader {
public:
    explicit StyleSheetReader(ImportObjects& objects);

    // Reads `text`; returns the classes it defines, in sheet order.
    std::vector<std::pair<std::string, int>> Read(std::string_view text);

    // True when `existing`, written into a style sheet by the exporter, would
    // read back as `read`.
    static bool WritesAs(const ParagraphStyle& existing, const ParagraphStyle& read, bool defaultStyle);

private:
    int Finish(const std::string& name, const std::string& cls, const ParagraphStyle& style);

    ImportObjects& m_objects;
};

} // namespace quor::htmlimport
