// StyleSheetReaderFuzz.cpp: arbitrary bytes read as a style sheet and as CSS
// declarations. Every class must name a live paragraph style, and the
// declarations must leave sizes and lengths within what the style record
// holds.
#include "core/base/IMessages.h"
#include "core/conversion/htmlimport/CssDeclarations.h"
#include "core/conversion/htmlimport/ImportObjects.h"
#include "core/conversion/htmlimport/StyleSheetReader.h"
#include "core/conversion/htmlimport/THt2State.h"
#include "core/model/ObjectKind.h"
#include "core/model/TUVAset.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace {

bool InRecord(std::int32_t v) { return v >= -32768 && v <= 32767; }

bool Sound(const quor::htmlimport::THt2State& s)
{
    return s.size >= 1 && s.size <= 999 && (s.linkSize == -1 || (s.linkSize >= 1 && s.linkSize <= 999)) &&
           InRecord(s.leftIndent) && InRecord(s.rightIndent) && InRecord(s.spaceAbove) && InRecord(s.spaceBelow) &&
           InRecord(s.lineHeight) && InRecord(s.firstIndent) && s.face.size() <= 32 &&
           s.face.find_first_of("\"<>&") == std::string::npos && s.alignment <= 3;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace quor;
    using namespace quor::htmlimport;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    static TUVAset doc;
    doc.NewDocument();
    ImportObjects objects(doc);
    for (const auto& [cls, index] : StyleSheetReader(objects).Read(text)) {
        const TUVAoggetto* style = doc.GetObject(stileParagrafo, index);
        if (!style || style->IsDeleted())
            std::abort();
    }
    THt2State paragraph;
    CssDeclarations::ApplyParagraph(text, paragraph);
    THt2State link;
    CssDeclarations::ApplyLink(text, link);
    if (!Sound(paragraph) || !Sound(link))
        std::abort();
    return 0;
}
