// TUVAtoHtmlSelection.cpp: a copied stretch of text as an HTML document for
// other programs.
#include "core/base/Cp1252.h"
#include "core/conversion/HtmlBodyWriter.h"
#include "core/conversion/HtmlFileContext.h"
#include "core/conversion/TUVAtoHtml.h"
#include "core/model/ObjectFields.h"
#include "core/model/ObjectKind.h"
#include "core/model/PageRefRewriter.h"
#include "core/model/TUVAset.h"
#include "core/model/TUVAtesto.h"

namespace quor {

bool TUVAtoHtml::ConvertSelection(std::string_view markup, std::string& out)
{
    out.clear();
    TUVAset* doc = LinkedUVAset;
    if (!doc)
        return false;
    SetClipboardMode(true);
    std::string text(markup.substr(0, PageRefRewriter::MarkupLength(markup)));
    // A link leads somewhere only inside this hypertext: outside it the
    // linked words stay, as plain text.
    PageRefRewriter::RewriteAll(text, [](const RefTagSite& site) -> ObjectRef {
        const int kind = RefKind(site.ref);
        if (kind == kLocalLinkKind || kind == testoHtml || kind == genLink || IsTextLinkKind(kind))
            return kNoRef;
        return site.ref;
    });
    TUVAtesto page(doc);
    page.Clear();
    page.MarkInUse();
    page.SetText(text);

    ExportList resources;
    HtmlFileContext ctx;
    ctx.kind = kPageFile;
    ctx.filePage = &page;
    ctx.resources = &resources;
    std::string body;
    HtmlBodyWriter(*this, ctx).WriteBody(body, kBodyContent, &page);
    SetClipboardMode(false);

    std::string html = "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\">\r\n<HTML><HEAD>\r\n"
                       "<META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; charset=utf-8\">\r\n"
                       "<TITLE>Quor</TITLE>\r\n<STYLE TYPE=\"text/css\">\r\n";
    // The sheet's own character set line belongs to a sheet file only.
    std::string sheet = StyleSheetText();
    if (sheet.starts_with("@charset")) {
        const std::size_t end = sheet.find('\n');
        sheet.erase(0, end == std::string::npos ? sheet.size() : end + 1);
    }
    html += sheet;
    html += "\r\n</STYLE>\r\n</HEAD>\r\n<BODY>\r\n";
    html += body;
    html += "\r\n</BODY></HTML>\r\n";
    out = Cp1252ToUtf8(html);
    return true;
}

} // namespace quor
