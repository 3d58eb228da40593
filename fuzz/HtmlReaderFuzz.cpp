// HtmlReaderFuzz.cpp: arbitrary bytes read as an HTML page. Whatever the
// input, reading ends (no crash, hang or huge allocation), no file is read
// (the page names nothing it may read), the page's markup starts with a
// paragraph, holds no NUL, reads back as markup, and every table in it is
// followed by exactly rows x columns cells.
#include "../tests/core/conversion/htmlimport/MarkupTables.h"

#include "core/base/IMessages.h"
#include "core/conversion/htmlimport/HtmlCharset.h"
#include "core/conversion/htmlimport/HtmlPageReader.h"
#include "core/conversion/htmlimport/ImportContext.h"
#include "core/conversion/htmlimport/TableRepair.h"
#include "core/model/TUVAset.h"
#include "core/model/pictures/PictureStore.h"
#include "core/textengine/MarkupReader.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace quor;
    using namespace quor::htmlimport;
    static TUVAset doc;
    static SilentMessages silent;
    doc.NewDocument();
    PictureStore pictures(doc);
    ImportContext context(doc, pictures, silent);
    context.preview = size > 0 && data[0] == 'P';

    const std::string text = HtmlCharset::Decode(std::string_view(reinterpret_cast<const char*>(data), size));
    HtmlPageReader reader(context, "/nonexistent-quor-fuzz/page.html");
    reader.Read(text);
    const std::string markup = TableRepair::Run(reader.Markup(), reader.TablesByIndex(), context.objects);

    if (markup.compare(0, 4, "<Z S") != 0 || markup.find('\0') != std::string::npos)
        std::abort();
    if (!quor::testing::CheckMarkupTables(doc, markup).empty())
        std::abort();
    if (doc.ObjectCount(immagine) != 0)
        std::abort(); // nothing may be read from disk for this page
    MarkupReadOptions opts;
    (void)MarkupReader::ReadAll(markup, opts);
    return 0;
}
