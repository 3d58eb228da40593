// SpecialLinkHtml.cpp: special links in exported pages.
#include "core/conversion/SpecialLinkHtml.h"

#include "core/conversion/HtmlFileContext.h"
#include "core/conversion/HtmlText.h"
#include "core/conversion/TUVAtoHtml.h"
#include "core/model/ObjectKind.h"
#include "core/model/TUVAset.h"
#include "core/model/TUVAtesto.h"
#include "core/model/records/PageRecord.h"
#include "core/model/records/SpecialLinkRecord.h"

namespace quor {

namespace {

using records::ConstSpecialLinkRecord;

// Bytes 0 to 21 of the window record. Shorter content yields no record, and longer content is read
// only up to here.
constexpr std::size_t kWindowRecordSize = 22;

// Reads a little-endian signed 16-bit value at off and off+1, so the caller must check that off+1
// is in range. Example: bytes 0x2C, 0x01 give 0x012C, which is 300.
std::int16_t I16At(const std::vector<std::uint8_t>& b, std::size_t off)
{
    return static_cast<std::int16_t>(b[off] | (b[off + 1] << 8));
}

// The page a special link leads to: a page reference, or a frame map whose
// hosting page is then taken.
TUVAoggetto* TargetPage(TUVAoggetto& link)
{
    // Without an owning hypertext no reference can be resolved, so there is no target page.
    TUVAset* doc = link.Owner();
    if (!doc)
        return nullptr;
    const ConstSpecialLinkRecord rec(link.Record().data());
    const ObjectRef target = rec.Target();
    // A negative reference means the link points nowhere.
    if (target < 0)
        return nullptr;
    TUVAoggetto* obj = doc->GetObjectByRef(target);
    if (!obj || obj->IsDeleted())
        return nullptr;
    if (obj->Kind() == testoHtml)
        return obj;
    // A frame map is not a page, so the first live page, in page order, whose page record names
    // this map's index as its hosted frame stands in for it.
    if (obj->Kind() == mappaFrame) {
        for (int i = 0; i < doc->ObjectCount(testoHtml); ++i) {
            TUVAtesto* page = doc->GetPage(i);
            if (page && !page->IsDeleted() &&
                records::ConstPageRecord(page->Record().data()).FrameHosting() == obj->Index())
                return page;
        }
    }
    return nullptr;
}

} // namespace

std::optional<WindowRecord> SpecialLinkHtml::ReadWindowRecord(TUVAoggetto& link)
{
    // No content or no bytes give nullopt, which WindowFeatures turns into an empty feature
    // string.
    ObjectContent* content = link.Content();
    if (!content)
        return std::nullopt;
    const auto* bytes = content->Bytes();
    if (!bytes || bytes->size() < kWindowRecordSize)
        return std::nullopt;
    const auto& b = *bytes;
    WindowRecord r;
    // Coordinates are signed 16-bit values at even offsets. A value of -20000 in left, width or
    // screenX means not given.
    r.left = I16At(b, 0);
    r.top = I16At(b, 2);
    r.width = I16At(b, 4);
    r.height = I16At(b, 6);
    r.screenX = I16At(b, 8);
    r.screenY = I16At(b, 10);
    // Each flag is one byte, and any non-zero value means on. Bytes 12 and 14 are not read.
    r.dependent = b[13] != 0;
    r.fullScreen = b[15] != 0;
    r.location = b[16] != 0;
    r.menuBar = b[17] != 0;
    r.resizable = b[18] != 0;
    r.scrollBars = b[19] != 0;
    r.statusBar = b[20] != 0;
    r.toolBar = b[21] != 0;
    return r;
}

std::string SpecialLinkHtml::WindowFeatures(const std::optional<WindowRecord>& record)
{
    // Without a record the features argument is still written, as an empty quoted string, so the
    // script call keeps the same number of arguments.
    if (!record)
        return ",''";
    const WindowRecord& r = *record;
    std::vector<std::string> pairs;
    // Each pair hangs on one marker: width decides for height too, screenX for screenY and left
    // for top. Example: width 400 and height 300, with left and screenX at -20000, give
    // "height=300,width=400" followed only by the eight flags.
    if (r.width != kNotGiven) {
        pairs.push_back("height=" + std::to_string(r.height));
        pairs.push_back("width=" + std::to_string(r.width));
    }
    if (r.screenX != kNotGiven)
        pairs.push_back("screenX=" + std::to_string(r.screenX));
    if (r.left != kNotGiven)
        pairs.push_back("left=" + std::to_string(r.left));
    if (r.screenX != kNotGiven)
        pairs.push_back("screenY=" + std::to_string(r.screenY));
    if (r.left != kNotGiven)
        pairs.push_back("top=" + std::to_string(r.top));
    // Every flag is always written, as 1 or 0, whether or not any position was given.
    auto flag = [](bool b) { return b ? std::string("1") : std::string("0"); };
    pairs.push_back("dependent=" + flag(r.dependent));
    pairs.push_back("fullscreen=" + flag(r.fullScreen));
    pairs.push_back("location=" + flag(r.location));
    pairs.push_back("menubar=" + flag(r.menuBar));
    pairs.push_back("resizable=" + flag(r.resizable));
    pairs.push_back("scrollbars=" + flag(r.scrollBars));
    pairs.push_back("status=" + flag(r.statusBar));
    pairs.push_back("toolbar=" + flag(r.toolBar));
    // The leading comma lets the result follow the window-name argument directly, and the quotes
    // make the whole list one script string.
    std::string out = ",'";
    for (std::size_t i = 0; i < pairs.size(); ++i) {
        if (i > 0)
            out += ',';
        out += pairs[i];
    }
    out += "'";
    return out;
}

std::string SpecialLinkHtml::ScriptIdentifier(const std::string& name)
{
    // Works byte by byte: each character outside ASCII letters, digits and underscore becomes one
    // underscore, and so does every byte of a multi-byte character.
    std::string out;
    for (char ch : name) {
        const bool ok = (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9') || ch == '_';
        out += ok ? ch : '_';
    }
    // An identifier may not be empty or start with a digit, so an underscore is put first: "2nd
    // win" becomes "_2nd_win" and "" becomes "_".
    if (out.empty() || (out[0] >= '0' && out[0] <= '9'))
        out.insert(out.begin(), '_');
    return out;
}

std::string SpecialLinkHtml::TargetFile(TUVAoggetto* page, bool withFrames)
{
    // No target page gives an empty file name, and nothing is recorded.
    if (!page)
        return {};
    // A frame-set target is linked to its full page file. Any other target is linked to its frame
    // document, which must then also be made, so the page is added to the context's frame-document
    // list when that list exists.
    if (withFrames)
        return m_conv.ExportedName(page, kPageFile);
    if (m_ctx.frameDocuments)
        m_ctx.frameDocuments->Add(page);
    return m_conv.ExportedName(page, kFrameDocument);
}

std::string SpecialLinkHtml::WindowUrl(WindowUrlMode mode, TUVAoggetto& link, int anchor, bool withRecord)
{
    const ConstSpecialLinkRecord rec(link.Record().data());
    // The target is resolved on every call, so each call for a link whose target is not a frame
    // set passes the page to the frame-document list again.
    const std::string f = TargetFile(TargetPage(link), rec.TargetKind() == ConstSpecialLinkRecord::kTargetFrameSet);
    const std::string storedName = rec.WindowName();
    // The attribute-safe name is used as the window-name argument, and in load-time scripts also
    // as a variable name via ScriptIdentifier.
    const std::string n = html::MakeAttributeSafe(storedName);
    const std::string w = WindowFeatures(withRecord ? ReadWindowRecord(link) : std::nullopt);
    // Anchor -1 gives no fragment, and anchor 5 gives "#an5", the same form used for kAnchorHere
    // links.
    const std::string a = anchor >= 0 ? "#an" + std::to_string(anchor) : std::string();
    // Without a file page, the page argument of the open script is "Pag0".
    const int filePage = m_ctx.filePage ? m_ctx.filePage->Index() : 0;
    switch (mode) {
    case WindowUrlMode::OpenScript:
        // Each script mode sets a bit in scriptNeeds for the helper function its text calls; Plain
        // sets none.
        m_ctx.scriptNeeds |= kNeedOpenWindow;
        return "javascript:QuorF_open('" + f + a + "','" + n + "'" + w + ",'Pag" + std::to_string(filePage) + "');";
    case WindowUrlMode::LoadTimeScript:
        // The load-time script leaves out the anchor even when one is given.
        m_ctx.scriptNeeds |= kNeedOpenWindow;
        // The window name is also a script variable here, so it is written as one.
        return "\r\n<SCRIPT>\r\n<!--//\r\n  " + ScriptIdentifier(n) + "=QuorF_open('" + f + "','" + n + "'" + w +
               ",'Pag" + std::to_string(filePage) + "');\r\n//-->\r\n</SCRIPT>\r\n";
    case WindowUrlMode::Plain:
        return f + a;
    case WindowUrlMode::OpenPlainScript:
        // This mode passes only the file: the window name, anchor and features are not used.
        m_ctx.scriptNeeds |= kNeedOpenPlainWindow;
        return "javascript:QuorF_openB('" + f + "');";
    }
    return {};
}

std::string SpecialLinkHtml::CloseInLink(const std::string& safeName)
{
    // The close helper is marked as needed before returning the script call that uses it.
    m_ctx.scriptNeeds |= kNeedCloseWindow;
    return "javascript:QuorF_close('" + safeName + "');";
}

// The previous (kind 4) or next (kind 5) page of the file's page in its browse sequence.
std::string SpecialLinkHtml::SequenceUrl(TUVAoggetto& link)
{
    TUVAset* doc = link.Owner();
    // Without a hypertext or a page being written there is no sequence position, so the link gets
    // an empty HREF.
    if (!doc || !m_ctx.filePage)
        return {};
    const int current = m_ctx.filePage->Index();
    // Every subkind other than kPreviousPage is treated as next.
    const int index =
        link.SubKind() == ConstSpecialLinkRecord::kPreviousPage ? doc->PreviousPage(current) : doc->NextPage(current);
    TUVAtesto* page = doc->GetPage(index);
    // A missing page yields an empty name rather than a file name for a page that is not there.
    return page ? m_conv.ExportedName(page, kPageFile) : std::string();
}

std::string SpecialLinkHtml::TargetPart(TUVAoggetto& link)
{
    using R = ConstSpecialLinkRecord;
    const R rec(link.Record().data());
    const int kind = link.SubKind();
    std::string part;
    // Only jump, close-window and previous/next subkinds produce a part. Any other subkind or jump
    // action returns an empty string, without the link's extra HTML.
    if (kind == R::kJump) {
        switch (rec.Action()) {
        // Replacing the window or a named frame uses the plain file name with a TARGET attribute;
        // no script is involved.
        case R::kReplaceWindow:
            part = "TARGET=_self HREF=\"" + WindowUrl(WindowUrlMode::Plain, link, rec.Anchor(), false) + "\"";
            break;
        case R::kReplaceFrame:
            // The frame name goes through EscapeAttribute here because it is a TARGET attribute
            // value, not a script argument.
            part = "TARGET=\"" + html::EscapeAttribute(rec.WindowName()) + "\" HREF=\"" +
                   WindowUrl(WindowUrlMode::Plain, link, rec.Anchor(), false) + "\"";
            break;
        // Independent and popup windows are the only actions that read the window record, so only
        // they get size, position and bar features.
        case R::kIndependentWindow:
        case R::kPopup:
            part = "HREF=\"" + WindowUrl(WindowUrlMode::OpenScript, link, rec.Anchor(), true) + "\"";
            break;
        case R::kNewBrowser:
            part = "HREF=\"" + WindowUrl(WindowUrlMode::OpenPlainScript, link, rec.Anchor(), false) + "\"";
            break;
        case R::kJumpTo: part = "HREF=\"" + WindowUrl(WindowUrlMode::Plain, link, rec.Anchor(), false) + "\""; break;
        // An anchor on the same page needs no file name, only the fragment.
        case R::kAnchorHere: part = "HREF=\"#an" + std::to_string(rec.Anchor()) + "\" TARGET=_self"; break;
        default: return {};
        }
    } else if (kind == R::kCloseWindow) {
        part = "HREF=\"" + CloseInLink(html::MakeAttributeSafe(rec.WindowName())) + "\" ";
    } else if (kind == R::kPreviousPage || kind == R::kNextPage) {
        part = "HREF=\"" + SequenceUrl(link) + "\"";
    } else {
        return {};
    }
    // The link's own attribute text is appended after one space to whichever part was built.
    return part + " " + link.AttributeText();
}

std::string SpecialLinkHtml::ClickPart(TUVAoggetto& link)
{
    using R = ConstSpecialLinkRecord;
    const R rec(link.Record().data());
    const int kind = link.SubKind();
    std::string part;
    // Covers the same subkinds and actions as TargetPart but puts each text in an onClick
    // attribute. Here the replace-frame case uses no frame name.
    if (kind == R::kJump) {
        switch (rec.Action()) {
        case R::kReplaceWindow:
        case R::kReplaceFrame:
            part = "  onClick=\"" + WindowUrl(WindowUrlMode::Plain, link, rec.Anchor(), false) + "\"";
            break;
        case R::kIndependentWindow:
        case R::kPopup:
            part = " onClick=\"" + WindowUrl(WindowUrlMode::OpenScript, link, rec.Anchor(), true) + "\"";
            break;
        case R::kNewBrowser:
            part = " onClick=\"" + WindowUrl(WindowUrlMode::OpenPlainScript, link, rec.Anchor(), false) + "\"";
            break;
        case R::kJumpTo:
            part = " onClick=\"" + WindowUrl(WindowUrlMode::Plain, link, rec.Anchor(), false) + "\"";
            break;
        case R::kAnchorHere:
            // The same-page anchor is reached by assigning location in script.
            part = " onClick=\"javascript:location='#an" + std::to_string(rec.Anchor()) + "'\" ";
            break;
        default: return {};
        }
    } else if (kind == R::kCloseWindow) {
        part = " onClick=\"" + CloseInLink(html::MakeAttributeSafe(rec.WindowName())) + "\" ";
    } else if (kind == R::kPreviousPage || kind == R::kNextPage) {
        part = " onClick=\"" + SequenceUrl(link) + "\"";
    } else {
        return {};
    }
    return part + " " + link.AttributeText();
}

std::string SpecialLinkHtml::LoadTimeScript(TUVAoggetto& link)
{
    using R = ConstSpecialLinkRecord;
    const R rec(link.Record().data());
    const int kind = link.SubKind();
    // A jump link gets a SCRIPT element that opens its target at load time, with no anchor.
    // Features are read only for independent and popup windows.
    if (kind == R::kJump) {
        const int action = rec.Action();
        return WindowUrl(WindowUrlMode::LoadTimeScript, link, -1,
                         action == R::kIndependentWindow || action == R::kPopup);
    }
    // A close-window link opens the named window with an empty URL to hold it in a variable, then
    // closes it.
    if (kind == R::kCloseWindow) {
        const std::string n = html::MakeAttributeSafe(rec.WindowName());
        const std::string v = ScriptIdentifier(n);
        return "\r\n<SCRIPT><!--//\r\n  " + v + "=open('','" + n + "' );\r\n  " + v + ".close( );\r\n//--></SCRIPT>\r\n";
    }
    // Other subkinds have no load-time script.
    return {};
}

} // namespace quor
