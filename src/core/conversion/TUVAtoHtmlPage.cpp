// TUVAtoHtmlPage.cpp: the HTML converter's documents: page files and frame
// documents with their head, generated scripts and frame sets, and redirect
// pages.
#include "core/composition/frames/TNonVisCornice.h"
#include "core/conversion/HtmlBodyWriter.h"
#include "core/conversion/HtmlObjectWriter.h"
#include "core/conversion/HtmlText.h"
#include "core/conversion/TUVAtoHtml.h"
#include "core/model/HeaderLayout.h"
#include "core/model/ObjectKind.h"
#include "core/model/PageTextUpgrade.h"
#include "core/model/TUVAset.h"
#include "core/model/TUVAtesto.h"
#include "core/model/records/FrameMapRecord.h"
#include "core/model/records/KeywordRecord.h"
#include "core/model/records/PageRecord.h"

namespace quor {

namespace {

constexpr std::string_view kGenerator = "<META NAME=\"generator\" CONTENT=\"Larkspur Quor 3.0\">\r\n";

// The browser-test fragment sets QuorC_bver, which the roll-over fragment compares. WritePageFile
// writes these fragments in the order declared here, inside one SCRIPT element, each only when its
// bit is set in the context's scriptNeeds.
constexpr std::string_view kScriptBrowserTest =
    "\r\nQuorC_bname = navigator.appName;\r\nQuorC_bver = parseFloat(navigator.appVersion);\r\n";
// Image swapping is switched on only when the version read by the browser-test fragment is at
// least 3.0. QuorC_SensOk also guards the preload script written after the body.
constexpr std::string_view kScriptRollOver =
    "\r\nQuorC_SensOk ='false';\r\nif (QuorC_bver >= 3.0) { QuorC_SensOk = 'true' } \r\n\r\nfunction "
    "QuorF_over(img,ref)\r\n{\r\n  if (QuorC_SensOk=='true') { document.images[img].src = ref }\r\n}\r\n";
// QuorF_open opens a window under newName and then sets the opener's window name to orgName, so
// the new window can address the page that opened it by that name.
constexpr std::string_view kScriptOpen =
    "\r\nfunction QuorF_open(newURL, newName, newFeatures, orgName) \r\n{\r\n  var remote = open(newURL, newName, "
    "newFeatures);\r\n  if (remote.opener == null) remote.opener = window;\r\n  remote.opener.name = orgName;\r\n}\r\n";
constexpr std::string_view kScriptOpenPlain =
    "\r\nfunction QuorF_openB(newURL) \r\n{\r\n  var remote = open(newURL);\r\n}\r\n";
constexpr std::string_view kScriptClose =
    "\r\nfunction QuorF_close(finName)\r\n{\r\n  QuorC_tmp=open('', finName);\r\n  QuorC_tmp.close( );\r\n}\r\n";

// "<HTML><HEAD>\r\n<TITLE>" and the title are at most 92 characters.
constexpr std::size_t kTitleMax = 71;

// Every exported document says that its bytes are Windows-1252, first thing in
// its head, so that no server's default character set garbles them.
constexpr std::string_view kCharsetMeta =
    "<META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; charset=windows-1252\">\r\n";

// Opens the head of page files and redirect pages: the charset line first, then the title. The
// title is cut to kTitleMax bytes before escaping, so the escaped text can be longer than that.
// HEAD is left open for the caller.
std::string TitleLines(const std::string& title)
{
    return "<HTML><HEAD>\r\n" + std::string(kCharsetMeta) + "<TITLE>" + html::EscapeText(title.substr(0, kTitleMax)) +
           "\r\n</TITLE>\r\n";
}

// The marker the HTML importer uses to find the page again; "--" cannot end
// the comment early.
std::string PageMarker(int index, const std::string& file)
{
    // Example: a file name "a--b.uva" becomes "a-%2Db.uva". The replacement holds no "--", so
    // searching again from the same position moves on and the loop ends.
    std::string path = file;
    std::size_t pos = 0;
    while ((pos = path.find("--", pos)) != std::string::npos)
        path.replace(pos, 2, "-%2D");
    return "<!--pageQuor=\"" + std::to_string(index) + ";" + path + "\"-->\r\n";
}

// The header or footer page of a page: its own choice, the hypertext's default
// when it has none (-1), no page for -2.
TUVAtesto* FramingPage(TUVAset& doc, std::int32_t own, std::int32_t global)
{
    // Example: own -1 with global 4 picks page 4. Own 2 picks page 2 whatever the global is. Own
    // -2, or a negative global reached through -1, gives a negative index and no page.
    const std::int32_t index = own == -1 ? global : own;
    if (index < 0)
        return nullptr;
    // A missing or deleted page counts as no header or footer.
    TUVAtesto* page = doc.GetPage(index);
    return page && !page->IsDeleted() ? page : nullptr;
}

} // namespace

std::string TUVAtoHtml::WritePageFile(TUVAtesto* page, ExportList* frameDocuments, ExportList& resources,
                                      ExportKind kind)
{
    TUVAset* doc = LinkedUVAset;
    if (!page || !doc)
        return {};
    // The page is made current and its legacy text upgraded before its record is read or any body
    // pass runs.
    SetCurrentPage(page);
    UpgradeLegacyPageText(*page);
    const records::ConstPageRecord rec(page->Record().data());
    const HeaderBytes& hdr = doc->Header();

    // One context serves every body pass of this file. The passes leave in it the script bits
    // (scriptNeeds), the pictures to preload, and the frame documents and resources used.
    HtmlFileContext ctx;
    ctx.kind = kind;
    ctx.filePage = page;
    ctx.frameDocuments = frameDocuments;
    ctx.resources = &resources;

    // Head, up to the scripts.
    std::string out = TitleLines(page->Title());
    std::string keywords;
    // Each slot holding a live keyword adds its escaped text and a comma, so the list ends with a
    // comma. Negative, missing or deleted slots are skipped, and an empty list writes no keywords
    // META.
    for (std::size_t slot = 0; slot < records::ConstPageRecord::kKeywordSlots; ++slot) {
        const std::int32_t k = rec.Keyword(slot);
        TUVAoggetto* kw = k >= 0 ? doc->GetObject(keyword, k) : nullptr;
        if (!kw || kw->IsDeleted())
            continue;
        keywords += html::EscapeAttribute(records::ConstKeywordRecord(kw->Record().data()).Text()) + ",";
    }
    if (!keywords.empty())
        out += "<META NAME=\"keywords\" CONTENT=\"" + keywords + "\">\r\n";
    // The slide advance is written only when the next-slide reference leads to a live testoHtml
    // object. For example, a delay of 5 gives CONTENT="5;URL=" followed by that page's file name.
    if (rec.NextSlide() >= 0) {
        TUVAoggetto* next = doc->GetObjectByRef(rec.NextSlide());
        if (next && next->Kind() == testoHtml && !next->IsDeleted())
            out += "<META HTTP-EQUIV=\"refresh\" CONTENT=\"" + std::to_string(rec.SlideDelay()) + ";URL=" +
                   html::EscapeAttribute(ExportedName(next, kPageFile)) + "\">\r\n";
    }
    HtmlObjectWriter(*this, ctx).AppendExtraHtml(out, page->AttributeText(), nullptr);
    // The marker carries the page index and the hypertext's file name for the importer.
    out += PageMarker(page->Index(), doc->UVAFileName());
    const std::string author = header::Authors(hdr);
    if (!author.empty())
        out += "<META NAME=\"author\" CONTENT=\"" + html::EscapeAttribute(author) + "\">\r\n";
    const std::string rights = header::Rights(hdr);
    if (!rights.empty())
        out += "<META NAME=\"copyright\" CONTENT=\"" + html::EscapeAttribute(rights) + "\">\r\n";
    out += kGenerator;
    out += "<LINK REL=STYLESHEET HREF=\"" + StyleSheetName() + "\" TYPE=\"text/css\">\r\n";

    // Body, in memory: the scripts it needs are known only afterwards.
    std::string body;
    // The body goes into its own string because the passes fill ctx.scriptNeeds and ctx.preload as
    // they run. Only after that can the head's SCRIPT block be written and HEAD closed.
    bool frameSet = false;
    // A frame set is written only for a page file, never a frame document, and only when the page
    // hosts frames and its frame map is live, non-empty and read by ReadMap. Otherwise the page
    // gets a plain body.
    if (kind == kPageFile && rec.FrameHosting() >= 0) {
        TUVAoggetto* map = doc->GetPageFrameSet(page->Index());
        ObjectContent* content = map && !map->IsDeleted() ? map->Content() : nullptr;
        const auto* bytes = content ? content->Bytes() : nullptr;
        if (bytes && !bytes->empty()) {
            const records::ConstFrameMapRecord mapRec(map->Record().data());
            if (auto root = TNonVisCornice::ReadMap(*bytes, mapRec.FrameRecordSize())) {
                // Every page shown in a frame is written once more as a frame document.
                body += root->FrameSetHtml([&](std::int32_t ref) -> std::string {
                    TUVAtesto* framed = doc->GetPage(ref);
                    if (!framed || framed->IsDeleted())
                        return {};
                    // frameDocuments may be null. The frame-document name is returned in either
                    // case, so the frame set still names every live framed page.
                    frameDocuments ? (void)frameDocuments->Add(framed) : (void)0;
                    return ExportedName(framed, kFrameDocument);
                });
                // The element that browsers without frames show is NOFRAMES.
                body += "\r\n<NOFRAMES>\r\n";
                frameSet = true;
            }
        }
    }
    TUVAtesto* headerPage = FramingPage(*doc, rec.HeaderPage(), header::GlobalHeaderPage(hdr));
    TUVAtesto* footerPage = FramingPage(*doc, rec.FooterPage(), header::GlobalFooterPage(hdr));
    // With a header page, the BODY tag comes from the page itself, then the header page's content,
    // then the page's own content. Without one, tag and content come in a single pass. A footer's
    // content always comes last.
    if (headerPage) {
        HtmlBodyWriter(*this, ctx).WriteBody(body, kBodyTagOnly, page);
        HtmlBodyWriter(*this, ctx).WriteBody(body, kBodyContent, headerPage);
        HtmlBodyWriter(*this, ctx).WriteBody(body, kBodyContent, page);
    } else {
        HtmlBodyWriter(*this, ctx).WriteBody(body, kBodyTagAndContent, page);
    }
    if (footerPage)
        HtmlBodyWriter(*this, ctx).WriteBody(body, kBodyFooter, footerPage);

    if (ctx.scriptNeeds != 0) {
        out += "<SCRIPT>\r\n<!--//\r\n";
        if (ctx.scriptNeeds & kNeedBrowserTest)
            out += kScriptBrowserTest;
        if (ctx.scriptNeeds & kNeedRollOver)
            out += kScriptRollOver;
        if (ctx.scriptNeeds & kNeedOpenWindow)
            out += kScriptOpen;
        if (ctx.scriptNeeds & kNeedOpenPlainWindow)
            out += kScriptOpenPlain;
        if (ctx.scriptNeeds & kNeedCloseWindow)
            out += kScriptClose;
        out += "\r\n//-->\r\n</SCRIPT>\r\n";
    }
    out += "</HEAD>\r\n";
    out += body;
    // Each picture collected for preloading becomes an Image named QuorP_0, QuorP_1 and so on, in
    // list order. They are loaded only when QuorC_SensOk is 'true'.
    if (!ctx.preload.Empty()) {
        out += "\r\n<SCRIPT>\r\n<!--//\r\n  if (QuorC_SensOk == 'true')\r\n  {";
        for (std::size_t n = 0; n < ctx.preload.Size(); ++n) {
            const std::string v = "QuorP_" + std::to_string(n);
            out += "\r\n  " + v + "= new Image();\r\n  " + v + ".src=\"" + ExportedName(ctx.preload[n], kind) + "\";";
        }
        out += "\r\n  }\r\n//-->\r\n</SCRIPT>\r\n";
    }
    // The BODY opened inside NOFRAMES is closed there too.
    out += frameSet ? "\r\n</BODY></NOFRAMES>\r\n</HTML>\r\n" : "\r\n</BODY></HTML>\r\n";
    return out;
}

// Builds a fresh HtmlBodyWriter for each call, writing into the caller's context, as WritePageFile
// does for each of its own passes.
void TUVAtoHtml::WriteBody(std::string& out, BodyMode mode, TUVAtesto* page, HtmlFileContext& context)
{
    HtmlBodyWriter(*this, context).WriteBody(out, mode, page);
}

std::string TUVAtoHtml::RedirectName(TUVAtesto* page)
{
    if (!page)
        return {};
    // The page's alias reduced to a safe base name. It is empty when there is no alias or nothing
    // of it survives, and then RedirectPageText gives no text.
    return html::SafeBaseName(records::ConstPageRecord(page->Record().data()).Alias());
}

std::string TUVAtoHtml::RedirectPageText(TUVAtesto* page)
{
    // RedirectName tests for a null page first, so a null page returns here before its record is
    // read.
    if (RedirectName(page).empty() || !LinkedUVAset)
        return {};
    const records::ConstPageRecord rec(page->Record().data());
    // The target is escaped once and used both by the zero-second refresh and by the fallback
    // link.
    const std::string target = html::EscapeAttribute(ExportedName(page, kPageFile));
    std::string out = TitleLines(page->Title());
    out += PageMarker(page->Index(), LinkedUVAset->UVAFileName());
    out += "<META HTTP-EQUIV=\"refresh\" CONTENT=\"0;URL=" + target + "\">\r\n</HEAD>\r\n<BODY";
    // A background picture is written only when the reference leads to a live picture.
    if (rec.BackgroundImage() >= 0) {
        TUVAoggetto* bg = LinkedUVAset->GetObject(immagine, rec.BackgroundImage());
        if (bg && !bg->IsDeleted())
            out += " BACKGROUND=\"" + html::EscapeAttribute(ExportedName(bg, kResourceFile)) + "\"";
    }
    // The BODY carries the page record's text, link, visited-link and background colours, as hex.
    out += " TEXT=#" + html::ColourHex(static_cast<std::int32_t>(rec.TextColour())) + " LINK=#" +
           html::ColourHex(static_cast<std::int32_t>(rec.LinkColour())) + " VLINK=#" +
           html::ColourHex(static_cast<std::int32_t>(rec.VisitedColour())) + " BGCOLOR=#" +
           html::ColourHex(static_cast<std::int32_t>(rec.BackgroundColour())) + ">\r\n";
    out += "<A HREF=\"" + target + "\">Loading...</A>\r\n</BODY></HTML>\r\n";
    return out;
}

} // namespace quor
