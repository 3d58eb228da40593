// HtmlObjectWriter.cpp: images, form fields, floating frames, buttons,
// multimedia and custom objects as HTML; extra HTML and resources.
#include "core/conversion/HtmlObjectWriter.h"

#include "core/conversion/HtmlBodyWriter.h"
#include "core/conversion/HtmlText.h"
#include "core/conversion/SpecialLinkHtml.h"
#include "core/conversion/TUVAtoHtml.h"
#include "core/markup/MarkupLexer.h"
#include "core/model/ObjectKind.h"
#include "core/model/ObjectRef.h"
#include "core/model/TUVAset.h"
#include "core/model/TUVAtesto.h"
#include "core/model/records/ButtonRecord.h"
#include "core/model/records/FormInputRecord.h"
#include "core/model/records/ImageRecord.h"
#include "core/model/records/MultimediaRecord.h"
#include "core/model/records/PlacementRecord.h"

#include <algorithm>
#include <array>

namespace quor {

namespace {

using records::ConstButtonRecord;
using records::ConstFormInputRecord;
using records::ConstImageRecord;
using records::ConstMultimediaRecord;
using records::ConstPlacementRecord;

// Indexed by the record's alignment code. Codes past the end fall back to "MIDDLE" in
// ImageAlignment.
constexpr std::array<std::string_view, 6> kImageAlignments = {"LEFT", "RIGHT", "CENTER", "TOP", "MIDDLE", "BOTTOM"};
// Indexed by the floating frame's target byte. The trailing space separates the next attribute,
// and a byte out of range uses the first entry.
constexpr std::array<std::string_view, 4> kFrameTargets = {"_top ", "_self ", "_parent ", "_blank "};
// Indexed by button sub-kind 0 to 3. Sub-kind 0 gives an empty TYPE value.
constexpr std::array<std::string_view, 4> kButtonTypes = {"", "submit", "image", "reset"};
constexpr std::string_view kQuickTimeUrl = "http://www.apple.com/quicktime/download/";

// Form-field sub-kinds.
constexpr int kTextField = 1, kPasswordField = 2, kFileField = 3, kTextArea = 4, kHiddenField = 5, kRadioButton = 6,
              kCheckBox = 7, kList = 8, kDropDown = 9;
// Button sub-kinds (1 submit and 3 reset are the record's).
constexpr int kImageButton = 2;
// Multimedia sub-kinds below the embedded program: 1, 2 sounds; 3, 4 videos.
constexpr int kLastSound = 2, kLastVideo = 4;

std::string_view ImageAlignment(std::uint8_t code)
{
    return code < kImageAlignments.size() ? kImageAlignments[code] : "MIDDLE";
}

// Returns '\0' past the end, so a test on a short tail of text never reads out of range.
char At(std::string_view t, std::size_t i) { return i < t.size() ? t[i] : '\0'; }

// Reads four bytes at `at` as a signed little-endian integer. The caller must ensure that `at + 4`
// does not pass the end. For example, the bytes 01 02 00 00 give 513.
std::int32_t LittleEndian32(const std::vector<std::uint8_t>& b, std::size_t at)
{
    return static_cast<std::int32_t>(b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) |
                                     (static_cast<std::uint32_t>(b[at + 3]) << 24));
}

// Title of a link target for TITLE and ALT texts.
std::string TargetTitle(TUVAoggetto& target)
{
    // A page uses its title. Any other object uses its description up to the first '|', or the
    // whole description when it has no '|'.
    if (target.Kind() == testoHtml)
        return static_cast<TUVAtesto&>(target).Title();
    const std::string d = target.GetDescription();
    return d.substr(0, d.find('|'));
}

// The pairs of lines of a property text at `offset`: i32 line count, then
// lines ended by CR LF, CR or LF, taken in pairs (a trailing odd line is
// ignored); names are compared in lower case.
std::vector<std::pair<std::string, std::string>> NamedLines(const std::vector<std::uint8_t>& b, std::size_t offset)
{
    std::vector<std::pair<std::string, std::string>> pairs;
    if (offset + 4 > b.size())
        return pairs;
    // The count is the i32 at `offset`. Lines past the count are ignored, and a negative count is
    // clamped to zero lines in the pairing below.
    const std::int64_t count = LittleEndian32(b, offset);
    std::vector<std::string> lines;
    std::string line;
    for (std::size_t k = offset + 4; k < b.size(); ++k) {
        const char c = static_cast<char>(b[k]);
        // CR LF counts as one line end: the LF after a CR is skipped so it does not make an empty
        // line.
        if (c == '\r' || c == '\n') {
            lines.push_back(line);
            line.clear();
            if (c == '\r' && k + 1 < b.size() && b[k + 1] == '\n')
                ++k;
        } else {
            line += c;
        }
    }
    // A last line with no line end still counts, unless it is empty.
    if (!line.empty())
        lines.push_back(line);
    const std::size_t used = static_cast<std::size_t>(std::clamp<std::int64_t>(count, 0, static_cast<std::int64_t>(lines.size())));
    for (std::size_t k = 0; k + 1 < used; k += 2)
        pairs.emplace_back(html::LowerAscii(lines[k]), lines[k + 1]);
    return pairs;
}

// A linear search in which the first pair with a matching name wins, so a later duplicate name is
// never seen.
const std::string* Find(const std::vector<std::pair<std::string, std::string>>& pairs, const std::string& name)
{
    for (const auto& [n, v] : pairs) {
        if (n == name)
            return &v;
    }
    return nullptr;
}

} // namespace

// The document is taken from the converter once, at construction. All lookups of pictures and
// references go through it.
HtmlObjectWriter::HtmlObjectWriter(TUVAtoHtml& converter, HtmlFileContext& context)
    : m_conv(converter), m_ctx(context), m_doc(converter.LinkedUVAset)
{
}

// ---------------------------------------------------------------------------
// Shared

void HtmlObjectWriter::AddResource(TUVAoggetto* object)
{
    // Nothing is recorded when the file context has no resource list, when the object is null or
    // when it is deleted.
    if (!object || !m_ctx.resources || object->IsDeleted())
        return;
    // For a placement, the picture it shows is looked up and added through the same checks, so the
    // picture, not the placement, is listed.
    if (object->Kind() == immagineNew) {
        AddResource(m_doc ? m_doc->GetObject(immagine, object->I32(ConstPlacementRecord::kImage)) : nullptr);
        return;
    }
    // Only stored files are written: pictures and attached files.
    if (object->Kind() == immagine || object->Kind() == genLink)
        m_ctx.resources->Add(object);
}

TUVAoggetto* HtmlObjectWriter::Picture(std::int32_t value)
{
    if (!m_doc || value < 0)
        return nullptr;
    // When RefKind gives 0, the value is used as a picture index. Otherwise it is resolved as an
    // object reference.
    TUVAoggetto* obj = RefKind(value) == 0 ? m_doc->GetObject(immagine, value) : m_doc->GetObjectByRef(value);
    if (!obj || obj->IsDeleted())
        return nullptr;
    // One level of placement is followed to its picture. The result must itself be a picture, or
    // null is returned.
    if (obj->Kind() == immagineNew) {
        obj = m_doc->GetObject(immagine, obj->I32(ConstPlacementRecord::kImage));
        if (!obj || obj->IsDeleted())
            return nullptr;
    }
    return obj->Kind() == immagine ? obj : nullptr;
}

std::string HtmlObjectWriter::FileAttribute(TUVAoggetto& object)
{
    // The name follows the kind of file being written, as given by the context.
    return html::EscapeAttribute(m_conv.ExportedName(&object, m_ctx.kind));
}

std::string HtmlObjectWriter::LinkTargetPart(TUVAoggetto& target)
{
    // Special links write their own target attributes. Any other target is linked by its page-file
    // name and is listed when it is a stored picture or file.
    if (target.Kind() == speclink) {
        SpecialLinkHtml special(m_conv, m_ctx);
        return special.TargetPart(target);
    }
    AddResource(&target);
    return "HREF=\"" + html::EscapeAttribute(m_conv.ExportedName(&target, kPageFile)) + "\" ";
}

std::string HtmlObjectWriter::ButtonClickPart(TUVAoggetto& target)
{
    if (target.Kind() == speclink) {
        SpecialLinkHtml special(m_conv, m_ctx);
        return special.ClickPart(target);
    }
    AddResource(&target);
    // The name goes inside a single-quoted script string within a double-quoted attribute, so it
    // is escaped for that script context rather than as a plain attribute.
    return " onClick=\"javascript:location='" + html::EscapeScriptUrl(m_conv.ExportedName(&target, kPageFile)) + "'\" ";
}

// Copies `text`, replacing each reference of 14 characters: "!Ref", a letter, ':' and eight hex
// digits. A "!Ref" that is malformed or has an unknown letter is copied as is, and the scan
// resumes right after those four characters.
void HtmlObjectWriter::AppendExtraHtml(std::string& out, std::string_view text, TUVAoggetto* multimedia)
{
    std::size_t i = 0;
    while (i < text.size()) {
        const std::size_t pos = text.find("!Ref", i);
        if (pos == std::string_view::npos) {
            out.append(text.substr(i));
            break;
        }
        out.append(text.substr(i, pos - i));
        const std::string_view rest = text.substr(pos);
        const char letter = At(rest, 4);
        // A reference needs ':' at offset 5 and eight parsable hex digits after it. Otherwise it
        // is treated as plain text.
        const auto ref = (rest.size() >= 14 && rest[5] == ':') ? ParseRefHex(rest.substr(6, 8)) : std::nullopt;
        const bool known = letter == 'I' || letter == 'L' || letter == 'F' || letter == 'P' || letter == 'X' || letter == 'Y';
        if (!ref || !known) {
            out += "!Ref";
            i = pos + 4;
            continue;
        }
        i = pos + 14;
        // X and Y write the multimedia object's width or height with its unit. Without a
        // multimedia object, the 14 characters are consumed and nothing is written.
        if (letter == 'X' || letter == 'Y') {
            if (multimedia) {
                const ConstMultimediaRecord rec(multimedia->Record().data());
                out += SizeWithUnit(*multimedia, letter == 'X' ? rec.Width() : rec.Height());
            }
            continue;
        }
        TUVAoggetto* obj = m_doc->GetObjectByRef(*ref);
        // A reference to a missing or deleted object is dropped without output.
        if (!obj || obj->IsDeleted())
            continue;
        if (letter == 'P') {
            // A "P" reference inlines the referenced page's body content through a new body writer
            // that shares this file context. A "P" reference to anything other than a page writes
            // nothing.
            if (obj->Kind() == testoHtml)
                HtmlBodyWriter(m_conv, m_ctx).WriteBody(out, kBodyContent, static_cast<TUVAtesto*>(obj));
            continue;
        }
        // The remaining letters write the object's page-file name. Pages are not listed as
        // resources, while any stored file they name is.
        out += m_conv.ExportedName(obj, kPageFile);
        if (obj->Kind() != testoHtml)
            AddResource(obj);
    }
}

std::string HtmlObjectWriter::SizeWithUnit(TUVAoggetto& media, int value)
{
    const ConstMultimediaRecord rec(media.Record().data());
    // A percent size gets "%" appended, so 50 becomes "50%". Otherwise the number is written bare.
    return std::to_string(value) + (rec.Percent() ? "%" : "");
}

// ---------------------------------------------------------------------------
// Images

void HtmlObjectWriter::Image(std::string& out, TUVAoggetto& placement, TUVAtesto* ownPage,
                             const OpenLinkTag& openLink)
{
    const ConstPlacementRecord rec(placement.Record().data());
    TUVAoggetto* picture = m_doc->GetObject(immagine, rec.Image());
    // Without a live picture nothing at all is written, not even the image map.
    if (!picture || picture->IsDeleted())
        return; // nothing to show
    // A negative index or a deleted picture gives null, which AddResource and the tests below
    // skip.
    auto live = [this](std::int32_t index) -> TUVAoggetto* {
        TUVAoggetto* o = index >= 0 ? m_doc->GetObject(immagine, index) : nullptr;
        return o && !o->IsDeleted() ? o : nullptr;
    };
    TUVAoggetto* lowRes = live(rec.LowResImage());
    TUVAoggetto* rollOver = live(rec.RollOverImage());
    AddResource(picture);
    AddResource(lowRes);
    AddResource(rollOver);
    // Six hex digits of the placement's index tie together the map name ("ma" + h), the image name
    // ("i" + h) and the roll-over handlers.
    const std::string h = html::Hex6(static_cast<std::uint32_t>(placement.Index()));
    const ExportKind kind = m_ctx.kind;

    // 1. Image map.
    auto zoneTarget = [&](std::size_t z) -> TUVAoggetto* {
        const std::int32_t ref = rec.ZoneTarget(z);
        TUVAoggetto* t = ref >= 0 ? m_doc->GetObjectByRef(ref) : nullptr;
        return t && !t->IsDeleted() ? t : nullptr;
    };
    bool hasMap = false;
    // The scan stops at the first zone with a live target. A map is written only if such a zone
    // exists.
    for (std::size_t z = 0; z < ConstPlacementRecord::kZoneCount && !hasMap; ++z)
        hasMap = zoneTarget(z) != nullptr;
    if (hasMap) {
        out += "<MAP NAME=ma" + h + " >\r\n";
        for (std::size_t z = 0; z < ConstPlacementRecord::kZoneCount; ++z) {
            TUVAoggetto* target = zoneTarget(z);
            if (!target)
                continue;
            // Each zone: the i32 target, then its geometry (left, top, width, height as i16 from byte 8).
            const std::size_t base = ConstPlacementRecord::kZones + ConstPlacementRecord::kZoneSize * z;
            // The zone geometry is read straight from the placement's bytes. COORDS are written as
            // left, top, right, bottom: left 10, top 20, width 30 and height 40 give
            // "10,20,40,60".
            const int left = placement.I16(base + 8), top = placement.I16(base + 10);
            const int width = placement.I16(base + 12), height = placement.I16(base + 14);
            const std::string title = html::MakeAttributeSafe(TargetTitle(*target));
            out += "<AREA COORDS=" + std::to_string(left) + "," + std::to_string(top) + "," +
                   std::to_string(left + width) + "," + std::to_string(top + height) + " " + LinkTargetPart(*target);
            // ALT is written only when automatic ALT texts are enabled. TITLE is always written.
            if (m_conv.ExpAutoAlt)
                out += " ALT=\"" + title + "\"";
            out += " TITLE=\"" + title + "\">\r\n";
        }
        out += "</MAP>\r\n";
    }

    // 2. Roll-over.
    const std::string imageName = html::EscapeAttribute(m_conv.ExportedName(&placement, kind));
    if (rollOver) {
        // Inside an open link, that link is closed and reopened from its own start tag, so the
        // roll-over handlers attach to it. With no open link, an A tag to the object's own page is
        // begun.
        if (openLink) {
            std::string tag = openLink();
            // The handlers below are appended before the reopened tag is closed with " >".
            tag.resize(tag.size() - 2); // without its final " >"
            out += "</A>" + tag;
        } else {
            out += "<A HREF=\"" + html::EscapeAttribute(m_conv.ExportedName(ownPage, kPageFile)) + "\" ";
        }
        // The roll-over needs the browser test and roll-over scripts, and its picture is preloaded
        // in order of first use.
        m_ctx.scriptNeeds |= kNeedBrowserTest | kNeedRollOver;
        m_ctx.preload.Add(rollOver);
        out += " onMouseOver=\"QuorF_over('i" + h + "','" + html::EscapeAttribute(m_conv.ExportedName(rollOver, kind)) +
               "');\"" + " onMouseOut=\"QuorF_over('i" + h + "','" + imageName + "');\" >";
    }

    // 3. The picture.
    const int width = rec.Percent() ? rec.NaturalWidth() * rec.Width() / 100 : rec.Width();
    const int height = rec.Percent() ? rec.NaturalHeight() * rec.Height() / 100 : rec.Height();
    out += "<IMG SRC=\"" + imageName + "\" BORDER=0 ALIGN=" + std::string(ImageAlignment(rec.Alignment())) +
           " ALT=\"" + html::MakeAttributeSafe(rec.Name()) + "\"";
    // NAME is written only with a roll-over, and it matches the "i" + h used in the handlers.
    if (rollOver)
        out += " NAME=i" + h;
    if (hasMap)
        out += " USEMAP=#ma" + h;
    if (lowRes)
        out += " LOWSRC=\"" + html::EscapeAttribute(m_conv.ExportedName(lowRes, kind)) + "\"";
    out += " WIDTH=" + std::to_string(width) + " HEIGHT=" + std::to_string(height) + " ";
    AppendExtraHtml(out, placement.AttributeText(), nullptr);
    out += " >";

    // 4. The link made for the roll-over ends with the picture.
    if (rollOver && !openLink)
        out += "</A>";
}

// ---------------------------------------------------------------------------
// Form fields

void HtmlObjectWriter::FormInput(std::string& out, TUVAoggetto& field)
{
    const ConstFormInputRecord rec(field.Record().data());
    const int sub = field.SubKind();
    const std::string name = html::EscapeAttribute(rec.Name());
    const std::string value = html::EscapeAttribute(rec.Value());
    switch (sub) {
    case kTextField:
    case kPasswordField:
    case kFileField:
        out += "<INPUT";
        // A plain text field writes no TYPE attribute.
        out += sub == kPasswordField ? " TYPE=password" : sub == kFileField ? " TYPE=file" : "";
        out += " NAME=\"" + name + "\"";
        // An empty value writes no VALUE attribute.
        if (!value.empty())
            out += " VALUE=\"" + value + "\"";
        out += " SIZE=" + std::to_string(rec.Width()) + " ";
        AppendExtraHtml(out, field.AttributeText(), nullptr);
        out += ">\r\n";
        break;
    case kTextArea: {
        out += "<TEXTAREA NAME=\"" + name + "\" ROWS=" + std::to_string(rec.Rows()) +
               " COLS=" + std::to_string(rec.Columns()) + " ";
        AppendExtraHtml(out, field.AttributeText(), nullptr);
        out += ">\r\n";
        const std::string text = field.ContentText();
        if (!text.empty())
            out += html::EscapeText(text);
        out += "\r\n</TEXTAREA>";
        break;
    }
    case kHiddenField:
    case kRadioButton:
    case kCheckBox:
        out += "<INPUT TYPE=";
        // Hidden fields are never marked CHECKED, even when the record's flag is set.
        out += sub == kHiddenField ? "hidden " : sub == kRadioButton ? "radio " : "checkbox ";
        out += "NAME=\"" + name + "\" VALUE=\"" + value + "\" ";
        if (rec.Checked() && sub != kHiddenField)
            out += "CHECKED ";
        out += " ";
        AppendExtraHtml(out, field.AttributeText(), nullptr);
        out += ">\r\n";
        break;
    case kList:
    case kDropDown: {
        out += "<SELECT NAME=\"" + name + "\" ";
        if (sub == kList) {
            // Only a list box gets SIZE (the number of visible rows, taken from the record's
            // width) and MULTIPLE.
            out += " SIZE=" + std::to_string(rec.Width());
            if (rec.Multiple())
                out += " MULTIPLE";
        }
        out += " ";
        AppendExtraHtml(out, field.AttributeText(), nullptr);
        out += " >";
        // Three lines per option: text, value, mark; an incomplete last group is ignored.
        std::vector<std::string> lines;
        const std::string text = field.ContentText();
        std::size_t start = 0;
        // The content is split at LF, and a CR before the LF is stripped. A trailing LF adds no
        // empty line, because the loop ends when `start` reaches the size.
        while (start < text.size()) {
            std::size_t end = text.find('\n', start);
            if (end == std::string::npos)
                end = text.size();
            std::string line = text.substr(start, end - start);
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            lines.push_back(std::move(line));
            start = end + 1;
        }
        // For example, "Red\nr\nX\nBlue\nb\n" gives five lines. Only (Red, r, X) forms a full
        // group, so one selected option with the value "r" is written, and Blue is dropped.
        for (std::size_t k = 0; k + 2 < lines.size(); k += 3) {
            const char mark = lines[k + 2].empty() ? '\0' : lines[k + 2][0];
            out += "<OPTION VALUE=\"" + html::EscapeAttribute(lines[k + 1]) + "\"";
            // The mark is tested only by its first character: X or Y, in either case, selects the
            // option.
            if (mark == 'X' || mark == 'Y' || mark == 'x' || mark == 'y')
                out += " SELECTED";
            out += " >" + html::EscapeText(lines[k]) + "\r\n";
        }
        out += "</SELECT>";
        break;
    }
    case ConstFormInputRecord::kFloatingFrame:
        FloatingFrame(out, field);
        break;
    default:
        break;
    }
}

void HtmlObjectWriter::FloatingFrame(std::string& out, TUVAoggetto& field)
{
    using R = ConstFormInputRecord;
    // The page is looked up from the frame's page field. A missing or deleted page writes no
    // IFRAME.
    TUVAtesto* page = m_doc->GetPage(field.I32(R::kFramePage));
    if (!page || page->IsDeleted())
        return; // a frame that shows nothing is not written
    const int marginHeight = field.U8(R::kFrameMarginHeight), marginWidth = field.U8(R::kFrameMarginWidth);
    const std::string name = field.Counted(R::kName, R::kNameCap);
    // A percent byte of 1 or more puts "%" on both the height and the width.
    const std::string unit = field.U8(R::kFramePercent) >= 1 ? "%" : "";
    const std::uint8_t target = field.U8(R::kFrameTarget);
    std::string source;
    // When the show-frames byte is 1, the frame shows the page's normal file. Otherwise it shows
    // the page's frame document, which is listed in the context so that its file gets written.
    if (field.U8(R::kFrameShowFrames) == 1) {
        source = m_conv.ExportedName(page, kPageFile);
    } else {
        if (m_ctx.frameDocuments)
            m_ctx.frameDocuments->Add(page);
        source = m_conv.ExportedName(page, kFrameDocument);
    }
    out += "<IFRAME ";
    // Margins are written when either of them is nonzero. Otherwise the frame gets no border.
    if (marginHeight != 0 || marginWidth != 0)
        out += " MARGINHEIGHT=" + std::to_string(marginHeight) + " MARGINWIDTH=" + std::to_string(marginWidth);
    else
        out += " FRAMEBORDER=\"no\" ";
    if (!name.empty())
        out += " NAME=\"" + html::EscapeAttribute(name) + "\"";
    out += " HEIGHT=" + std::to_string(field.I16(R::kFrameHeight)) + unit +
           " WIDTH=" + std::to_string(field.I16(R::kFrameWidth)) + unit + " ";
    // A target byte out of range uses "_top ".
    out += " SRC=\"" + html::EscapeAttribute(source) + "\" TARGET=" +
           std::string(target < kFrameTargets.size() ? kFrameTargets[target] : kFrameTargets[0]) + " BORDERCOLOR=#" +
           html::ColourHex(field.I32(R::kFrameMarginColour)) +
           " SCROLLING=" + (field.U8(R::kFrameScrolling) != 0 ? "yes" : "no") + " ";
    AppendExtraHtml(out, field.AttributeText(), nullptr);
    out += ">\r\n</IFRAME>\r\n";
}

// ---------------------------------------------------------------------------
// Buttons

void HtmlObjectWriter::Button(std::string& out, TUVAoggetto& button, int formCount)
{
    const ConstButtonRecord rec(button.Record().data());
    const int sub = button.SubKind();
    TUVAoggetto* picture = Picture(rec.Image());
    // Uses the same percent scaling as images.
    const int width = rec.Percent() ? rec.NaturalWidth() * rec.Width() / 100 : rec.Width();
    const int height = rec.Percent() ? rec.NaturalHeight() * rec.Height() / 100 : rec.Height();
    TUVAoggetto* target = rec.Link() >= 0 ? m_doc->GetObjectByRef(rec.Link()) : nullptr;
    if (target && target->IsDeleted())
        target = nullptr;
    // A reset button with a picture becomes a linked picture that resets the form begun last in
    // the pass, at index `formCount - 1` and at least 0. For example, a `formCount` of 3 gives
    // document.forms[2].
    if (sub == ConstButtonRecord::kReset && picture) {
        AddResource(picture);
        out += "<A HREF=\"#\" onclick=\"document.forms[" + std::to_string(std::max(0, formCount - 1)) +
               "].reset()\"><IMG SRC=\"" + html::EscapeAttribute(m_conv.ExportedName(picture, m_ctx.kind)) +
               "\" BORDER=0 WIDTH=" + std::to_string(width) + " HEIGHT=" + std::to_string(height) + " ></A>\r\n";
        return;
    }
    // A sub-kind outside 0 to 3 writes an empty TYPE value.
    out += "<INPUT TYPE=" + std::string(sub >= 0 && sub < 4 ? kButtonTypes[static_cast<std::size_t>(sub)] : "");
    // A button with a link target gets no NAME.
    if (!rec.Name().empty() && !target)
        out += " NAME=\"" + html::EscapeAttribute(rec.Name()) + "\" ";
    // A picture is used only by image and submit buttons. For other buttons it is neither written
    // nor listed.
    if (picture && (sub == kImageButton || sub == ConstButtonRecord::kSubmit)) {
        AddResource(picture);
        out += " SRC=\"" + html::EscapeAttribute(m_conv.ExportedName(picture, m_ctx.kind)) +
               "\" BORDER=0 WIDTH=" + std::to_string(width) + " HEIGHT=" + std::to_string(height);
    }
    out += " VALUE=\"" + html::EscapeAttribute(rec.Caption()) + "\"  ";
    AppendExtraHtml(out, button.AttributeText(), nullptr);
    // A link target adds an onClick handler after the extra HTML, so the handler comes last among
    // the attributes.
    if (target)
        out += ButtonClickPart(*target);
    out += ">\r\n";
}

// ---------------------------------------------------------------------------
// Multimedia and custom objects

void HtmlObjectWriter::Multimedia(std::string& out, TUVAoggetto& media)
{
    const ConstMultimediaRecord rec(media.Record().data());
    const int sub = media.SubKind();
    // An embedded program writes only its attribute text, with "!RefX:" and "!RefY:" sized from
    // this object.
    if (sub == ConstMultimediaRecord::kEmbeddedProgram) {
        AppendExtraHtml(out, media.AttributeText(), &media);
        return;
    }
    if (sub == ConstMultimediaRecord::kCustomInstance) {
        PrototypeHtml(out, media);
        return;
    }
    // Sub-kinds outside sounds and videos, other than the two handled above, write nothing.
    if (sub < 1 || sub > kLastVideo)
        return;
    TUVAoggetto* file = rec.Media() >= 0 ? m_doc->GetObjectByRef(rec.Media()) : nullptr;
    // A deleted object or a custom prototype is not used as the media file, so SRC stays empty.
    if (file && (file->IsDeleted() || file->Kind() == custom))
        file = nullptr;
    AddResource(file);
    const std::string fileName = file ? html::EscapeAttribute(m_conv.ExportedName(file, m_ctx.kind)) : std::string();
    const bool autoStart = rec.Action() == 1;
    const int loops = rec.LoopCount();
    // Sounds that start automatically are hidden and loop forever when the loop count is negative,
    // or the given number of times otherwise. Other sounds get a small console 15 pixels high.
    if (sub <= kLastSound) {
        out += "<EMBED SRC=\"" + fileName + "\"";
        if (autoStart)
            out += " AUTOSTART=true HIDDEN=true LOOP=" + (loops < 0 ? std::string("true") : std::to_string(loops));
        else
            out += " CONTROLS=SMALLCONSOLE height=15";
        out += ">\r\n";
    } else {
        out += "<EMBED SRC=\"" + fileName + "\" WIDTH=" + SizeWithUnit(media, rec.Width()) +
               " HEIGHT=" + SizeWithUnit(media, rec.Height());
        // Videos loop forever only when the loop count is exactly -1. Any other count writes
        // LOOP=false.
        if (autoStart)
            out += " CONTROLLER=false AUTOSTART=true LOOP=" + std::string(loops == -1 ? "true" : "false");
        else
            out += " CONTROLS=true ";
        // The extension is compared in lower case, so ".MOV" also adds the URL attribute.
        if (file && html::LowerAscii(html::SafeExtension(file->GetFileName())) == ".mov")
            out += " URL=\"" + std::string(kQuickTimeUrl) + "\"";
        out += " >";
    }
    // An alternative picture is written inside the EMBED and takes its size and unit from the
    // media object.
    if (TUVAoggetto* poster = Picture(rec.AlternativeImage())) {
        AddResource(poster);
        out += "<IMG BORDER=0 ALIGN=" + std::string(ImageAlignment(poster->U8(ConstImageRecord::kAlignment))) +
               " ALT=\"" + html::MakeAttributeSafe(poster->GetName()) + "\" SRC=\"" +
               html::EscapeAttribute(m_conv.ExportedName(poster, m_ctx.kind)) + "\" HEIGHT=" +
               SizeWithUnit(media, rec.Height()) + " WIDTH=" + SizeWithUnit(media, rec.Width()) + " >";
    }
    out += "</EMBED>\r\n";
}

// The HTML of a custom-object instance: its prototype's template, whose
// "!ReCF:" references index the prototype's list of used objects.
void HtmlObjectWriter::PrototypeHtml(std::string& out, TUVAoggetto& instance)
{
    const ConstMultimediaRecord rec(instance.Record().data());
    TUVAoggetto* proto = m_doc->GetObjectByRef(rec.Media());
    // The referenced object must be a live custom prototype. Otherwise nothing is written.
    if (!proto || proto->IsDeleted() || proto->Kind() != custom)
        return;
    // The prototype's content: i32 L, L bytes of ObjectRefs it uses, then the
    // declared properties (name, type); the instance's content holds their values.
    std::vector<std::int32_t> used;
    NamedValues types, values;
    if (ObjectContent* content = proto->Content()) {
        if (const auto* bytes = content->Bytes(); bytes && bytes->size() >= 4) {
            const auto& b = *bytes;
            // `len` is a byte count. References are read four bytes at a time from offset 4: a
            // `len` of 8 gives two references, read at bytes 4 and 8.
            const auto len = static_cast<std::uint32_t>(LittleEndian32(b, 0));
            for (std::size_t k = 4; k + 4 <= b.size() && k < 4 + static_cast<std::size_t>(len); k += 4)
                used.push_back(LittleEndian32(b, k));
            // The property types are read only when `len` fits in the remaining bytes. Otherwise
            // the types stay empty, and every "!ReCP:" writes nothing.
            if (len <= b.size() - 4)
                types = NamedLines(b, 4 + static_cast<std::size_t>(len));
        }
    }
    if (ObjectContent* content = instance.Content()) {
        if (const auto* bytes = content->Bytes())
            values = NamedLines(*bytes, 0);
    }
    const std::string text = proto->AttributeText();
    std::size_t i = 0;
    while (i < text.size()) {
        const std::size_t pos = text.find("!Re", i);
        if (pos == std::string::npos) {
            out.append(text, i, std::string::npos);
            break;
        }
        out.append(text, i, pos - i);
        const std::string_view rest = std::string_view(text).substr(pos);
        // "!ReCF:" with eight hex digits indexes the prototype's used list. An index out of range,
        // or a dead object, writes nothing, but the 14 characters are still consumed.
        if (rest.starts_with("!ReCF:") && rest.size() >= 14) {
            if (const auto index = ParseRefHex(rest.substr(6, 8))) {
                if (*index >= 0 && static_cast<std::size_t>(*index) < used.size()) {
                    TUVAoggetto* ref = m_doc->GetObjectByRef(used[static_cast<std::size_t>(*index)]);
                    if (ref && !ref->IsDeleted()) {
                        out += m_conv.ExportedName(ref, kPageFile);
                        AddResource(ref);
                    }
                }
                i = pos + 14;
                continue;
            }
        }
        // "!ReCP:" takes the name up to the next '!' and lower-cases it, matching the lower-cased
        // names from NamedLines. Without a closing '!', the reference falls through and is copied
        // as text.
        if (rest.starts_with("!ReCP:")) {
            const std::size_t bang = text.find('!', pos + 6);
            if (bang != std::string::npos) {
                out += PropertyValue(types, values, html::LowerAscii(text.substr(pos + 6, bang - pos - 6)));
                i = bang + 1;
                continue;
            }
        }
        // X and Y are sized from the instance's own record.
        if ((rest.starts_with("!RefX:") || rest.starts_with("!RefY:")) && rest.size() >= 14) {
            out += SizeWithUnit(instance, rest[4] == 'X' ? rec.Width() : rec.Height());
            i = pos + 14;
            continue;
        }
        // Any other "!Re", including "!ReCF:" with unparsable digits, is copied as is, and the
        // scan resumes after it.
        out += "!Re";
        i = pos + 3;
    }
}

// The value of property `name` of a custom-object instance, as its template
// writes it: colours as six digits, objects by their file name, no text for
// properties of type 0 or 10 and above, other values as they are.
std::string HtmlObjectWriter::PropertyValue(const NamedValues& types, const NamedValues& values,
                                            const std::string& name)
{
    constexpr int kColourType = 3, kFirstObjectType = 6, kLastObjectType = 8, kFirstUnwrittenType = 10;
    const std::string* typeText = Find(types, name);
    if (!typeText)
        return {};
    // The type is read as a decimal number from the declared type text.
    const int type = MarkupLexer::Decimal(*typeText);
    const std::string* found = Find(values, name);
    const std::string value = found ? *found : std::string();
    // An undeclared name gives no text, and so does a type of 0, a negative type, or a type of 10
    // or above.
    if (type <= 0 || type >= kFirstUnwrittenType)
        return {};
    if (type == kColourType)
        return value.size() >= 7 ? value.substr(1, 6) : std::string("000000");
    if (type >= kFirstObjectType && type <= kLastObjectType) {
        // Object types hold a decimal reference. The referenced object is listed and written by
        // its page-file name, and an empty value or a dead reference gives no text.
        TUVAoggetto* ref = value.empty() ? nullptr : m_doc->GetObjectByRef(MarkupLexer::Decimal(value));
        if (!ref || ref->IsDeleted())
            return {};
        AddResource(ref);
        return m_conv.ExportedName(ref, kPageFile);
    }
    // Types 1, 2, 4, 5 and 9 return the stored value unchanged.
    return value;
}

} // namespace quor
