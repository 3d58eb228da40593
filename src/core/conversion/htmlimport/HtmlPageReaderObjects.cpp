// HtmlPageReaderObjects.cpp: the objects a page holds: links, pictures and
// image maps, form elements, embedded elements, scripts, comments, and the
// legacy comments of pages from an older exporter.
#include "core/conversion/htmlimport/HtmlPageReader.h"

#include "core/base/IMessages.h"
#include "core/conversion/htmlimport/HtmlEntities.h"
#include "core/conversion/htmlimport/HtmlTag.h"
#include "core/model/AnsiCase.h"
#include "core/model/ObjectKind.h"
#include "core/model/TUVAoggetto.h"
#include "core/model/TUVAset.h"
#include "core/model/pictures/PictureStore.h"
#include "core/model/records/ButtonRecord.h"
#include "core/model/records/FormInputRecord.h"
#include "core/model/records/FormStartRecord.h"
#include "core/model/records/ImageRecord.h"
#include "core/model/records/MultimediaRecord.h"
#include "core/model/records/PlacementRecord.h"
#include "core/model/records/ShortObjectRecord.h"
#include "core/markup/MarkupEntities.h"
#include "core/markup/MarkupLexer.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <span>
#include <utility>

namespace quor::htmlimport {

namespace {

// Folds only the ASCII letters a to z; bytes above 127 pass through unchanged, so comparisons
// against the upper-case names used here stay ASCII-only, unlike AnsiLower elsewhere in the file.
char UpperAscii(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

// Strips every byte at or below 32 (space and all control characters) from both ends. The result
// is a view into the caller's storage, so that storage must outlive it.
std::string_view Trim(std::string_view v)
{
    while (!v.empty() && static_cast<unsigned char>(v.front()) <= 32)
        v.remove_prefix(1);
    while (!v.empty() && static_cast<unsigned char>(v.back()) <= 32)
        v.remove_suffix(1);
    return v;
}

std::string LowerTrim(std::string_view v) { return AnsiLower(Trim(v)); }

// Accepts an optional sign and then digits only. Any other character gives nullopt, and so does an
// empty or sign-only value: "50%" and "12px" are both rejected, while " -7 " gives -7.
std::optional<long long> WholeNumber(std::string_view v)
{
    v = Trim(v);
    bool negative = false;
    if (!v.empty() && (v.front() == '+' || v.front() == '-')) {
        negative = v.front() == '-';
        v.remove_prefix(1);
    }
    if (v.empty())
        return std::nullopt;
    long long n = 0;
    for (char c : v) {
        if (c < '0' || c > '9')
            return std::nullopt;
        // The magnitude is capped at 1000000000 at each step, so the accumulation cannot overflow:
        // "12345678901" yields 1000000000.
        n = std::min<long long>(n * 10 + (c - '0'), 1000000000LL);
    }
    return negative ? -n : n;
}

// The number at the start of `v` (sign and digits), or nullopt.
std::optional<long long> LeadingNumber(std::string_view v)
{
    std::size_t i = 0;
    if (i < v.size() && (v[i] == '-' || v[i] == '+'))
        ++i;
    // Only the leading sign and digits are kept, so "12px" gives 12 and "px" leaves an empty
    // prefix, which gives nullopt.
    while (i < v.size() && v[i] >= '0' && v[i] <= '9')
        ++i;
    return WholeNumber(v.substr(0, i));
}

// Both helpers clamp before narrowing, so out-of-range values saturate instead of wrapping:
// Byte(300) is 255 and Short(-40000) is -32768.
std::uint8_t Byte(long long v) { return static_cast<std::uint8_t>(std::clamp<long long>(v, 0, 255)); }
std::int16_t Short(long long v) { return static_cast<std::int16_t>(std::clamp<long long>(v, -32768, 32767)); }

// `upper` must already be upper case, because only the text side is folded. A position past the
// end returns false rather than reading beyond the text.
bool StartsNoCase(std::string_view text, std::size_t at, std::string_view upper)
{
    // Testing `at > text.size()` first keeps `text.size() - at` from underflowing.
    if (at > text.size() || text.size() - at < upper.size())
        return false;
    for (std::size_t i = 0; i < upper.size(); ++i) {
        if (UpperAscii(text[at + i]) != upper[i])
            return false;
    }
    return true;
}

// Where "</NAME" starts at or after `from`, npos when absent; with `stopAt`,
// an opening "<STOPAT" met first also ends the search (npos).
std::size_t FindEndTag(std::string_view text, std::size_t from, std::string_view upperName,
                       std::string_view stopAt = {})
{
    // memchr jumps straight to the next '<'. `i` is then set to that position, and the loop's
    // `++i` moves past it for the next search.
    for (std::size_t i = from; i < text.size(); ++i) {
        const void* lt = std::memchr(text.data() + i, '<', text.size() - i);
        if (!lt)
            return std::string_view::npos;
        i = static_cast<std::size_t>(static_cast<const char*>(lt) - text.data());
        if (i + 1 < text.size() && text[i + 1] == '/' && StartsNoCase(text, i + 2, upperName))
            return i;
        if (!stopAt.empty() && StartsNoCase(text, i + 1, stopAt))
            return std::string_view::npos;
    }
    return std::string_view::npos;
}

// An unclosed tag runs to the end of the text, so a caller that resumes at this position simply
// stops reading.
std::size_t AfterClose(std::string_view text, std::size_t from)
{
    const std::size_t gt = text.find('>', from);
    return gt == std::string_view::npos ? text.size() : gt + 1;
}

// The characters of `text` outside tags (tags skipped).
std::string WithoutTags(std::string_view text, bool keepLineBreaks)
{
    // Everything from a '<' through the next '>' is dropped. Bytes below 32 are dropped unless
    // they are tab, CR or LF and keepLineBreaks is set. Bytes 127 and above are kept.
    std::string out;
    std::size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        if (c == '<') {
            i = AfterClose(text, i);
            continue;
        }
        const auto u = static_cast<unsigned char>(c);
        if (u >= 32 || (keepLineBreaks && (c == '\t' || c == '\r' || c == '\n')))
            out += c;
        ++i;
    }
    return out;
}

// A text made safe for the lines of a list's items.
std::string SafeItem(std::string_view s)
{
    // Select stores each item as newline-separated lines, so a control character, including a
    // newline, becomes a space. So do DEL and # $ % & < >. Double and single quotes become other
    // single bytes. The length never changes.
    std::string out(s);
    for (char& c : out) {
        const auto u = static_cast<unsigned char>(c);
        if (c == '"')
            c = static_cast<char>(148);
        else if (c == '\'')
            c = static_cast<char>(146);
        else if (u < 32 || u == 127 || c == '#' || c == '$' || c == '%' || c == '&' || c == '<' || c == '>')
            c = ' ';
    }
    return out;
}

// The result is the four zero bytes of an empty property list followed by the text bytes, with no
// terminator: an empty text gives 4 bytes, "ab" gives 6.
std::vector<std::uint8_t> PropertyText(std::string_view text)
{
    std::vector<std::uint8_t> bytes(4 + text.size(), 0); // an empty property list, then the text
    std::copy(text.begin(), text.end(), bytes.begin() + 4);
    return bytes;
}

} // namespace

// Counts only the objects registered since this page started (m_objectsAtStart), so kMaxObjects is
// a per-page limit. The first refusal reports one problem for the page; later refusals are silent.
bool HtmlPageReader::CanCreate()
{
    if (m_context.objects.Registered() - m_objectsAtStart < kMaxObjects)
        return true;
    if (!m_objectsReported) {
        m_objectsReported = true;
        m_context.Problem("Too many objects, the rest was not imported: " + LocalFiles::DocumentName(m_file));
    }
    return false;
}

// When the limit is reached, the object passed in is destroyed on return and nullptr comes back.
// Every caller tests the pointer before writing a reference.
TUVAoggetto* HtmlPageReader::Register(std::unique_ptr<TUVAoggetto> object)
{
    if (!CanCreate())
        return nullptr;
    return m_context.objects.Register(std::move(object));
}

// ---------------------------------------------------------------------------
// Links

ObjectRef HtmlPageReader::LinkRef(const HtmlTag& tag)
{
    // kNoRef when the tag has no HREF (a name anchor) or the object limit is reached; LinkStart
    // then writes nothing for the tag.
    const auto raw = tag.Raw("HREF");
    if (!raw || !CanCreate())
        return kNoRef;
    // The decoded attribute value is used for the address text and its extension, while the raw
    // value is used to resolve a local path.
    const std::string value(Trim(Attribute(tag, "HREF").value_or(std::string())));
    const std::string lower = AnsiLower(value);
    const std::size_t slash = lower.find_last_of("/\\");
    const std::string_view segment = slash == std::string::npos ? std::string_view(lower) : std::string_view(lower).substr(slash + 1);
    const std::size_t dot = segment.rfind('.');
    const std::string_view extension = dot == std::string_view::npos ? std::string_view() : segment.substr(dot);
    // Anything naming a scheme, judged a URL, or whose last segment's extension is not .htm, .html
    // or .txt becomes an address. For example, "pics/a.gif" gives ".gif" and becomes an address.
    // "sub/Page.HTML" lowers to ".html" and is tried as a local page. A name with no dot has an
    // empty extension and is an address too.
    bool address = lower.find("http:") != std::string::npos || lower.find("ftp:") != std::string::npos ||
                   lower.find("mailto:") != std::string::npos || LocalFiles::IsUrl(value) ||
                   (extension != ".htm" && extension != ".html" && extension != ".txt");
    std::optional<std::filesystem::path> path;
    if (!address) {
        // A candidate that cannot be resolved to a local path falls back to an address link.
        path = LocalFiles::LocalPath(m_folder, *raw, false);
        address = !path;
    }
    if (address)
        return m_context.objects.AddressLink(value);
    // The page name comes from the file as found in the files index, or from the canonical form of
    // the path when the index does not know it.
    const auto found = m_context.files.Find(*path);
    return m_context.objects.AutoImportLink(LocalFiles::DocumentName(found ? *found : LocalFiles::Canonical(*path)));
}

void HtmlPageReader::LinkStart(HtmlTag& tag)
{
    tag.ReadAttributes();
    const ObjectRef ref = LinkRef(tag);
    if (ref == kNoRef)
        return; // an anchor name: names are not imported
    // Runs before the reference is emitted, so that the link's tag lands inside a started
    // paragraph.
    BeforeVisible();
    Emit(RefTag(ref));
    // Marks that a link was actually opened, so that LinkEnd closes only links LinkStart began; an
    // end tag after a name anchor writes nothing.
    m_linkOpen = true;
}

void HtmlPageReader::LinkEnd()
{
    if (!m_linkOpen)
        return;
    // Ends the link markup that LinkStart opened with RefTag.
    Emit("<%>");
    m_linkOpen = false;
}

// ---------------------------------------------------------------------------
// Pictures and maps

std::optional<int> HtmlPageReader::LoadPicture(std::string_view reference)
{
    // Resolves the reference, finds the file, checks its scope and then consults the cache in
    // m_context.pictureIndexes, which is keyed by generic path. Missing and out-of-scope files are
    // not cached, so they are reported at each reference. A failed check or load is cached as -1
    // and is not reported again.
    const auto path = LocalFiles::LocalPath(m_folder, reference, true);
    if (!path)
        return std::nullopt;
    const auto found = m_context.files.Find(*path);
    if (!found) {
        m_context.Problem(LocalFiles::Describe(LocalFiles::Status::Missing, *path));
        return std::nullopt;
    }
    if (!m_context.scope.Allows(*found, m_file)) {
        m_context.Problem("Outside the folder of the start page, not read: " + LocalFiles::DocumentName(*found));
        return std::nullopt;
    }
    const std::string key = found->generic_string();
    // A cached index is reused only while its image object still exists and is not deleted;
    // otherwise the picture is added again and the cache entry is overwritten.
    if (const auto it = m_context.pictureIndexes.find(key); it != m_context.pictureIndexes.end()) {
        if (it->second < 0)
            return std::nullopt;
        const TUVAoggetto* image = m_context.doc.GetObject(immagine, it->second);
        if (image && !image->IsDeleted())
            return it->second;
    }
    const LocalFiles::Status status = LocalFiles::Check(*found);
    if (status != LocalFiles::Status::Ok) {
        m_context.Problem(LocalFiles::Describe(status, *found));
        m_context.pictureIndexes[key] = -1;
        return std::nullopt;
    }
    TUVAoggetto* image = m_context.pictures.AddPicture(found->string());
    if (!image) {
        m_context.Problem("Not a picture that can be read: " + LocalFiles::DocumentName(*found));
        m_context.pictureIndexes[key] = -1;
        return std::nullopt;
    }
    m_context.pictureIndexes[key] = image->Index();
    return image->Index();
}

// A tag without SRC yields nothing at all. A picture that cannot be loaded leaves the text "[i] "
// in the markup instead.
void HtmlPageReader::Image(HtmlTag& tag)
{
    tag.ReadAttributes();
    const auto src = tag.Raw("SRC");
    if (!src)
        return;
    const auto index = LoadPicture(*src);
    if (!index) {
        TextString("[i] ");
        return;
    }
    // Checked before AddImmagineNew so that no placement is built once the page's limit is
    // reached; Register checks again.
    if (!CanCreate())
        return;
    TUVAoggetto* image = m_context.doc.GetObject(immagine, *index);
    auto placement = m_context.pictures.AddImmagineNew(image);
    if (!placement)
        return;
    records::PlacementRecord rec(placement->Record().data());
    // A size that is not a whole number becomes 100 and is then clamped to 1..32767: "50%" gives
    // 100 and "0" gives 1.
    if (const auto w = tag.Raw("WIDTH"))
        placement->SetI16(records::PlacementRecord::kWidth, Short(std::clamp<long long>(WholeNumber(*w).value_or(100), 1, 32767)));
    if (const auto h = tag.Raw("HEIGHT"))
        placement->SetI16(records::PlacementRecord::kHeight, Short(std::clamp<long long>(WholeNumber(*h).value_or(100), 1, 32767)));
    if (const auto low = tag.Raw("LOWSRC")) {
        if (const auto lowIndex = LoadPicture(*low))
            rec.SetLowResImage(*lowIndex);
    }
    // "#Nav" is trimmed and lowered, giving "#nav", and the '#' is dropped, giving "nav", which
    // matches MapDefinition's lowercased names. Only maps already met earlier in the page are in
    // m_maps, and the first match's zone bytes are copied into the record at kZones.
    if (const auto use = tag.Raw("USEMAP")) {
        std::string name = LowerTrim(*use);
        if (!name.empty() && name.front() == '#')
            name.erase(0, 1);
        for (const Map& map : m_maps) {
            if (map.name == name) {
                std::memcpy(placement->Record().data() + records::PlacementRecord::kZones, map.zones.data(), map.zones.size());
                break;
            }
        }
    }
    if (const auto alt = Attribute(tag, "ALT"))
        rec.SetName(alt->substr(0, records::PlacementRecord::kNameCap));
    if (const auto align = tag.Raw("ALIGN")) {
        // The alignment is stored as its index in this list, LEFT 0 through BOTTOM 5. Any other
        // value leaves the field as the placement was created.
        static constexpr std::array<std::string_view, 6> kAlign = {"LEFT", "RIGHT", "CENTER", "TOP", "MIDDLE", "BOTTOM"};
        std::string upper(Trim(*align));
        for (char& c : upper)
            c = UpperAscii(c);
        for (std::size_t i = 0; i < kAlign.size(); ++i) {
            if (upper == kAlign[i])
                placement->SetU8(records::PlacementRecord::kAlignment, static_cast<std::uint8_t>(i));
        }
    }
    placement->SetU8(records::PlacementRecord::kBorder, 0);
    if (TUVAoggetto* registered = Register(std::move(placement)))
        WriteObjectRef(registered->GetRef());
}

// Scans from the end of the MAP tag to </MAP>; each AREA fills one zone of kZoneSize bytes in a
// 480-byte table whose unused zones stay all 0xFF. Every other tag is skipped. It returns the
// position after </MAP>, or the end of the text, for the caller to resume at.
std::size_t HtmlPageReader::MapDefinition(HtmlTag& tag)
{
    tag.ReadAttributes();
    Map map;
    map.name = LowerTrim(Attribute(tag, "NAME").value_or(std::string()));
    map.zones.fill(0xFF);
    std::size_t zone = 0;
    std::size_t i = tag.End();
    while (i < m_text.size()) {
        const void* lt = std::memchr(m_text.data() + i, '<', m_text.size() - i);
        if (!lt) {
            i = m_text.size();
            break;
        }
        const auto at = static_cast<std::size_t>(static_cast<const char*>(lt) - m_text.data());
        HtmlTag t(m_text, at);
        // Taking at least at + 1 keeps the scan moving even when the tag's end does not advance
        // past its '<'.
        i = std::max(t.End(), at + 1);
        if (t.IsEndTag() && t.Is("MAP", true))
            break;
        // AREAs beyond kZoneCount are ignored, but the scan still runs on to </MAP> so that their
        // text is not read as page content.
        if (t.IsEndTag() || !t.Is("AREA", true) || zone >= records::PlacementRecord::kZoneCount)
            continue;
        t.ReadAttributes();
        const std::size_t base = records::PlacementRecord::kZoneSize * zone;
        const ObjectRef target = LinkRef(t);
        // Both writers store little-endian bytes inside the current zone, at offset `base + off`.
        auto put32 = [&](std::size_t off, std::int32_t v) {
            for (std::size_t k = 0; k < 4; ++k)
                map.zones[base + off + k] = static_cast<std::uint8_t>(static_cast<std::uint32_t>(v) >> (8 * k));
        };
        auto put16 = [&](std::size_t off, std::int16_t v) {
            map.zones[base + off] = static_cast<std::uint8_t>(v);
            map.zones[base + off + 1] = static_cast<std::uint8_t>(static_cast<std::uint16_t>(v) >> 8);
        };
        // The zone layout is: the link reference at 0, -1 at 4, then left, top, width and height
        // as 16-bit values at 8, 10, 12 and 14.
        put32(0, target);
        put32(4, -1);
        // Defaults for an area without usable rectangle coordinates: a 20 by 20 square shifted 10
        // units per zone, so zone 2 starts at left 20.
        long long left = 10 * static_cast<long long>(zone), top = 0, width = 20, height = 20;
        const auto areaShape = t.Raw("SHAPE");
        // Coordinates are read only for "rect" or a missing SHAPE; circles and polygons keep the
        // defaults.
        if (!areaShape || LowerTrim(*areaShape) == "rect") {
            std::vector<long long> n;
            std::string_view coords = t.Raw("COORDS").value_or(std::string_view());
            // Reads up to four comma-separated whole numbers, and the first non-number stops the
            // list. "10,20,110,70" gives left 10, top 20, width 100 and height 50; "10,20,12,22"
            // gives width and height 5 through the minimum.
            while (!coords.empty() && n.size() < 4) {
                const std::size_t comma = coords.find(',');
                const auto v = WholeNumber(coords.substr(0, comma));
                if (!v)
                    break;
                n.push_back(*v);
                coords = comma == std::string_view::npos ? std::string_view() : coords.substr(comma + 1);
            }
            if (n.size() >= 1)
                left = n[0];
            if (n.size() >= 2)
                top = n[1];
            if (n.size() >= 3)
                width = std::max<long long>(5, n[2] - n[0]);
            if (n.size() >= 4)
                height = std::max<long long>(5, n[3] - n[1]);
        }
        put16(8, Short(left));
        put16(10, Short(top));
        put16(12, Short(width));
        put16(14, Short(height));
        ++zone;
    }
    // A later map with the same name replaces the earlier one. A new name beyond kMaxMaps is
    // dropped, though its text was still consumed.
    const auto same = std::find_if(m_maps.begin(), m_maps.end(), [&](const Map& m) { return m.name == map.name; });
    if (same != m_maps.end())
        *same = map;
    else if (m_maps.size() < kMaxMaps)
        m_maps.push_back(map);
    return i;
}

// ---------------------------------------------------------------------------
// Forms

void HtmlPageReader::Form(HtmlTag& tag)
{
    tag.ReadAttributes();
    if (!CanCreate())
        return;
    auto obj = m_context.objects.New(inizioForm);
    records::FormStartRecord rec(obj->Record().data());
    // A missing METHOD counts as "post"; a method that is neither post nor get leaves the sub kind
    // as the object was created.
    const auto method = tag.Raw("METHOD");
    const std::string m = method ? LowerTrim(*method) : std::string("post");
    if (m == "post")
        rec.SetSubKind(records::FormStartRecord::kPost);
    else if (m == "get")
        rec.SetSubKind(records::FormStartRecord::kGet);
    std::string action = Attribute(tag, "ACTION").value_or(std::string());
    // The "mailto:" prefix is matched without regard to case; the action then becomes a mail form
    // with the prefix removed.
    if (AnsiLower(action.substr(0, 7)) == "mailto:") {
        rec.SetSubKind(records::FormStartRecord::kMail);
        action.erase(0, 7); // the exporter writes "mailto:" itself
    }
    rec.SetAction(action);
    // The encoding is flagged as written only when ENCTYPE is present; otherwise the flag is 0 and
    // the encoding is empty.
    if (const auto enctype = Attribute(tag, "ENCTYPE")) {
        obj->SetU8(records::FormStartRecord::kWriteEncoding, 1);
        rec.SetEncoding(*enctype);
    } else {
        obj->SetU8(records::FormStartRecord::kWriteEncoding, 0);
        rec.SetEncoding("");
    }
    TUVAoggetto* registered = Register(std::move(obj));
    if (!registered)
        return;
    // A paragraph is in progress (m_count is not -1), so the form start simply goes inline at the
    // current position.
    if (m_count != -1) {
        WriteObjectRef(registered->GetRef());
        return;
    }
    // A form opened before its first paragraph ("<FORM><DIV>", as the
    // exporter writes it) belongs to that paragraph: it is held in a
    // paragraph of its own until the next one begins and then moves there.
    DropTrailing();
    // Records where the held paragraph begins, before NewParagraph writes its header; TakeHeldForm
    // later cuts the markup back to this point.
    const std::size_t paragraph = m_markup.size();
    NewParagraph();
    Settle();
    const std::size_t at = m_markup.size();
    WriteObjectRef(registered->GetRef());
    // Keeps the paragraph start and the form tag's span, which TakeHeldForm uses once the next
    // paragraph begins.
    m_heldForm = {paragraph, at, m_markup.size()};
}

std::string HtmlPageReader::TakeHeldForm()
{
    // Taking the hold with exchange clears it on every path, so a held form is moved at most once.
    const HeldForm held = std::exchange(m_heldForm, HeldForm{});
    // Nothing moves if no form is held, if the markup is now shorter than the recorded tag end, or
    // if the recorded position no longer starts with "<$".
    if (held.paragraph == std::string::npos || held.tagEnd > m_markup.size() ||
        m_markup.compare(held.tag, 2, "<$") != 0)
        return {};
    // Only blanks and font tags may follow it: anything else keeps it where it is.
    for (std::size_t i = held.tagEnd; i < m_markup.size();) {
        // For example, a held paragraph holding the tag followed by " <Y...>" is moved, while one
        // followed by "Name:" stays where it is.
        if (m_markup[i] == ' ') {
            ++i;
        } else if (m_markup.compare(i, 2, "<Y") == 0) {
            const std::size_t gt = m_markup.find('>', i);
            if (gt == std::string::npos)
                return {};
            i = gt + 1;
        } else {
            return {};
        }
    }
    std::string tag = m_markup.substr(held.tag, held.tagEnd - held.tag);
    // Cutting back to the paragraph start removes its header too. The remembered font-tag and
    // space positions could now lie beyond the markup, so they are reset.
    m_markup.resize(held.paragraph);
    m_fontTagStart = std::string::npos;
    m_pendingFont.clear();
    m_softSpace = std::string::npos;
    m_breakSpace = std::string::npos;
    return tag;
}

void HtmlPageReader::Input(HtmlTag& tag)
{
    tag.ReadAttributes();
    if (!CanCreate())
        return;
    // A missing TYPE is the empty string, which kFields maps to a text field. Types in neither
    // table, such as "button", create no object.
    const std::string type = LowerTrim(tag.Raw("TYPE").value_or(std::string_view()));
    static constexpr std::array<std::pair<std::string_view, int>, 9> kFields = {{
        {"", 1}, {"edit", 1}, {"text", 1}, {"int", 1}, {"password", 2}, {"file", 3}, {"hidden", 5}, {"radio", 6}, {"checkbox", 7},
    }};
    static constexpr std::array<std::pair<std::string_view, int>, 3> kButtons = {{{"submit", 1}, {"reset", 3}, {"image", 2}}};
    std::unique_ptr<TUVAoggetto> obj;
    for (const auto& [name, sub] : kFields) {
        if (type != name)
            continue;
        obj = m_context.objects.New(inputStat);
        records::FormInputRecord rec(obj->Record().data());
        rec.SetSubKind(static_cast<std::uint8_t>(sub));
        rec.SetName(Attribute(tag, "NAME").value_or(std::string()));
        rec.SetValue(Attribute(tag, "VALUE").value_or(std::string()));
        // Zeroes every byte from kColumns through kMultiple before the specific fields are set.
        for (std::size_t off = records::FormInputRecord::kColumns; off <= records::FormInputRecord::kMultiple; ++off)
            obj->SetU8(off, 0);
        const auto size = tag.Raw("SIZE");
        // SIZE defaults to 20, and a non-number also gives 20; Byte saturates it, so 1000 becomes
        // 255.
        obj->SetU8(records::FormInputRecord::kWidth, Byte(size ? WholeNumber(*size).value_or(20) : 20));
        obj->SetU8(records::FormInputRecord::kChecked, tag.Has("CHECKED") ? 1 : 0);
        break;
    }
    for (const auto& [name, sub] : kButtons) {
        if (obj || type != name)
            continue;
        obj = m_context.objects.New(bottoneCGI);
        records::ButtonRecord rec(obj->Record().data());
        rec.SetSubKind(static_cast<std::uint8_t>(sub));
        rec.SetName(Attribute(tag, "NAME").value_or(std::string()));
        std::string caption = Attribute(tag, "VALUE").value_or(std::string());
        // Default captions are given only to submit and reset buttons; an image button keeps an
        // empty caption.
        if (caption.empty() && sub == records::ButtonRecord::kSubmit)
            caption = "Submit";
        else if (caption.empty() && sub == records::ButtonRecord::kReset)
            caption = "Reset";
        rec.SetCaption(caption);
        obj->SetU8(records::ButtonRecord::kPercent, 0);
        // For an image button the natural size is read from the picture's record, falling back to
        // 100 when the object is missing. WIDTH and HEIGHT override the displayed size, and a
        // non-number there gives 100.
        if (sub == 2) {
            const auto src = tag.Raw("SRC");
            const auto index = src ? LoadPicture(*src) : std::nullopt;
            if (index) {
                const TUVAoggetto* image = m_context.doc.GetObject(immagine, *index);
                rec.SetImage(MakeRef(immagine, *index));
                const std::int16_t w = image ? image->I16(records::ImageRecord::kWidth) : 100;
                const std::int16_t h = image ? image->I16(records::ImageRecord::kHeight) : 100;
                obj->SetI16(records::ButtonRecord::kNaturalWidth, w);
                obj->SetI16(records::ButtonRecord::kNaturalHeight, h);
                const auto width = tag.Raw("WIDTH");
                const auto height = tag.Raw("HEIGHT");
                obj->SetI16(records::ButtonRecord::kWidth, width ? Short(WholeNumber(*width).value_or(100)) : w);
                obj->SetI16(records::ButtonRecord::kHeight, height ? Short(WholeNumber(*height).value_or(100)) : h);
            }
        }
    }
    if (!obj)
        return; // a type this reader does not make
    if (TUVAoggetto* registered = Register(std::move(obj)))
        WriteObjectRef(registered->GetRef());
}

// Collects OPTION texts up to </SELECT> into content, three lines per item: the text, the value,
// and "X" or an empty line for a selected item. It returns the position to resume reading at.
std::size_t HtmlPageReader::Select(HtmlTag& tag)
{
    tag.ReadAttributes();
    const auto sizeRaw = tag.Raw("SIZE");
    // A missing or non-numeric SIZE counts as 1, which makes sub kind 9 below; any other size
    // makes sub kind 8.
    const long long size = sizeRaw ? WholeNumber(*sizeRaw).value_or(1) : 1;
    std::string content;
    std::size_t items = 0;
    bool open = false;
    std::string value, text;
    bool selected = false;
    // Called before every tag, so an option's text ends at the next tag of any kind: "<OPTION>Red
    // <B>dark</B>" stores only "Red". Only the first 255 items are kept.
    auto store = [&] {
        if (!open)
            return;
        open = false;
        if (items >= 255)
            return;
        ++items;
        content += SafeItem(HtmlEntities::DecodeText(Trim(text), &m_context.lostCharacters)) + "\n" + SafeItem(value) +
                   "\n" + (selected ? "X" : "") + "\n";
    };
    std::size_t i = tag.End();
    while (i < m_text.size()) {
        const void* lt = std::memchr(m_text.data() + i, '<', m_text.size() - i);
        const std::size_t at = lt ? static_cast<std::size_t>(static_cast<const char*>(lt) - m_text.data()) : m_text.size();
        if (open) {
            // Text is gathered only while an option is open; bytes below 32 are dropped, and each
            // option's text is capped at 4096 bytes.
            for (std::size_t k = i; k < at; ++k) {
                if (static_cast<unsigned char>(m_text[k]) > 31 && text.size() < 4096)
                    text += m_text[k];
            }
        }
        if (at >= m_text.size()) {
            i = m_text.size();
            break;
        }
        store();
        HtmlTag t(m_text, at);
        i = std::max(t.End(), at + 1);
        if (t.IsEndTag() && t.Is("SELECT", true))
            break;
        if (!t.IsEndTag() && t.Is("OPTION", true)) {
            t.ReadAttributes();
            open = true;
            value = Attribute(t, "VALUE").value_or(std::string());
            selected = t.Has("SELECTED");
            text.clear();
        }
    }
    // Stores an option left open when the text ends without </SELECT>; at </SELECT> the store
    // before the break already did this.
    store();
    // Once the limit is reached the SELECT's content is still consumed, so its options do not
    // appear as page text.
    if (!CanCreate())
        return i;
    auto obj = m_context.objects.New(inputStat);
    records::FormInputRecord rec(obj->Record().data());
    rec.SetSubKind(size == 1 ? 9 : 8);
    rec.SetName(Attribute(tag, "NAME").value_or(std::string()));
    rec.SetValue("");
    for (std::size_t off = records::FormInputRecord::kColumns; off <= records::FormInputRecord::kMultiple; ++off)
        obj->SetU8(off, 0);
    obj->SetU8(records::FormInputRecord::kMultiple, tag.Has("MULTIPLE") ? 1 : 0);
    obj->SetU8(records::FormInputRecord::kWidth, Byte(size));
    // The row count is the number of stored items, at most 255.
    obj->SetU8(records::FormInputRecord::kRows, Byte(static_cast<long long>(items)));
    obj->SetContentBytes(std::vector<std::uint8_t>(content.begin(), content.end()));
    if (TUVAoggetto* registered = Register(std::move(obj)))
        WriteObjectRef(registered->GetRef());
    return i;
}

std::size_t HtmlPageReader::TextArea(HtmlTag& tag)
{
    tag.ReadAttributes();
    // Without </TEXTAREA> the content runs to the end of the text and reading resumes there, so
    // the rest of the page becomes the field's content.
    const std::size_t end = FindEndTag(m_text, tag.End(), "TEXTAREA");
    const std::size_t stop = end == std::string_view::npos ? m_text.size() : end;
    const std::size_t resume = end == std::string_view::npos ? m_text.size() : AfterClose(m_text, end);
    if (!CanCreate())
        return resume;
    // The exporter escapes the text again: references are decoded here.
    const std::string content =
        HtmlEntities::DecodeText(WithoutTags(m_text.substr(tag.End(), stop - tag.End()), true), &m_context.lostCharacters, true);
    auto obj = m_context.objects.New(inputStat);
    records::FormInputRecord rec(obj->Record().data());
    rec.SetSubKind(4);
    rec.SetName(Attribute(tag, "NAME").value_or(std::string()));
    rec.SetValue("");
    for (std::size_t off = records::FormInputRecord::kColumns; off <= records::FormInputRecord::kMultiple; ++off)
        obj->SetU8(off, 0);
    const auto rows = tag.Raw("ROWS");
    const auto cols = tag.Raw("COLS");
    obj->SetU8(records::FormInputRecord::kRows, Byte(rows ? WholeNumber(*rows).value_or(8) : 8));
    obj->SetU8(records::FormInputRecord::kColumns, Byte(cols ? WholeNumber(*cols).value_or(40) : 40));
    obj->SetContentBytes(std::vector<std::uint8_t>(content.begin(), content.end()));
    if (TUVAoggetto* registered = Register(std::move(obj)))
        WriteObjectRef(registered->GetRef());
    return resume;
}

// ---------------------------------------------------------------------------
// Embedded elements, scripts, processing instructions

std::size_t HtmlPageReader::Embed(HtmlTag& tag)
{
    // An EMBED without its end tag (before the next EMBED) holds nothing.
    const std::size_t end = FindEndTag(m_text, tag.End(), "EMBED", "EMBED");
    // Without an end tag before the next EMBED, stop is the tag's own end, the content is empty,
    // and reading resumes right after the EMBED tag.
    const std::size_t stop = end == std::string_view::npos ? tag.End() : end;
    const std::size_t resume = end == std::string_view::npos ? tag.End() : AfterClose(m_text, end);
    if (!CanCreate())
        return resume;
    auto obj = m_context.objects.New(multiMedia);
    obj->SetSubKind(records::MultimediaRecord::kEmbeddedProgram);
    // Tags and line breaks are removed from the element's content before it is stored after an
    // empty property list.
    obj->SetPropertiesBytes(PropertyText(WithoutTags(m_text.substr(tag.End(), stop - tag.End()), false)));
    if (TUVAoggetto* registered = Register(std::move(obj)))
        WriteObjectRef(registered->GetRef());
    return resume;
}

std::size_t HtmlPageReader::BodyScript(HtmlTag& tag)
{
    // The stored script spans from the start of the SCRIPT tag to the position SkipElement
    // returns, tags included.
    const std::size_t end = SkipElement(tag.End(), "SCRIPT");
    const std::string_view script = m_text.substr(tag.Start(), end - tag.Start());
    // The exporter writes its picture preloading script anew.
    if (m_exported && script.starts_with("<SCRIPT>\r\n<!--//\r\n  if (QuorC_SensOk == 'true')"))
        return end;
    if (!CanCreate())
        return end;
    auto obj = m_context.objects.New(shortObj);
    obj->SetSubKind(records::ShortObjectRecord::kHtml);
    obj->SetPropertiesBytes(PropertyText(script));
    if (TUVAoggetto* registered = Register(std::move(obj))) {
        BeforeVisible();
        Emit(RefTag(registered->GetRef()));
    }
    return end;
}

void HtmlPageReader::ProcessingInstruction(HtmlTag& tag)
{
    tag.ReadAttributes(std::min(tag.Start() + 10, tag.End()));
    if (!CanCreate())
        return;
    auto obj = m_context.objects.New(shortObj);
    records::ShortObjectRecord rec(obj->Record().data());
    rec.SetSubKind(records::ShortObjectRecord::kLinkNumber);
    const auto order = tag.Raw("ORDER");
    // A missing or non-numeric ORDER gives 0; WholeNumber's cap keeps the value within int32
    // range.
    rec.SetValue(static_cast<std::int32_t>(order ? WholeNumber(*order).value_or(0) : 0));
    if (TUVAoggetto* registered = Register(std::move(obj)))
        WriteObjectRef(registered->GetRef());
}

// ---------------------------------------------------------------------------
// Comments

std::size_t HtmlPageReader::Comment(std::size_t lt)
{
    // `rest` starts after "<!". The QUOR marker switches on legacy handling for the rest of the
    // page.
    const std::string_view rest = m_text.substr(lt + 2);
    const std::size_t tagEnd = AfterClose(m_text, lt);
    if (rest.starts_with("QUOR")) {
        m_legacy = true;
        return tagEnd;
    }
    if (rest.starts_with("qr_z"))
        return LegacyStyleList(lt);
    // These legacy comments are acted on only after the QUOR marker; otherwise they are skipped as
    // a whole.
    if (rest.starts_with("qr_t") || rest.starts_with("qr_s") || rest.starts_with("qr_l") || rest.starts_with("qr_c")) {
        if (m_legacy)
            LegacyComment(lt, tagEnd);
        return tagEnd;
    }
    if (rest.starts_with("lisnum")) {
        // The exporter's list number: it is the paragraph's numbering already.
        const std::size_t close = FindOnce("!/lisnum>", lt);
        // "!/lisnum>" is nine characters, so reading resumes just after it; without it, reading
        // resumes after the opening tag's first '>'.
        return close == std::string_view::npos ? tagEnd : close + 9;
    }
    // Any other "<!...>", a DOCTYPE for instance, keeps the text between "<!" and its first '>' as
    // an annotation. A "<!--" comment instead keeps the text between "<!--" and "-->".
    const std::size_t gt = m_text.find('>', lt);
    std::size_t textStart = lt + 2;
    std::size_t textEnd = gt == std::string_view::npos ? m_text.size() : gt;
    std::size_t resume = tagEnd;
    if (rest.starts_with("--")) {
        textStart = lt + 4;
        const std::size_t close = FindOnce("-->", textStart);
        if (close != std::string_view::npos) {
            textEnd = close;
            resume = close + 3;
        } else {
            // Without "-->" the comment ends at its first ">".
            const std::size_t first = m_text.find('>', textStart);
            textEnd = first == std::string_view::npos ? m_text.size() : first;
            resume = first == std::string_view::npos ? m_text.size() : first + 1;
        }
    }
    // Taking the maximum keeps the length from going negative, so a comment with no text gives an
    // empty annotation that still carries its heading.
    Annotation(std::string(m_text.substr(textStart, std::max(textEnd, textStart) - textStart)));
    return resume;
}

// Adds the "n.n.\r\n" heading unless it is already there, so every annotation carries exactly one.
void HtmlPageReader::Annotation(std::string content)
{
    if (!CanCreate())
        return;
    auto obj = m_context.objects.New(shortObj);
    records::ShortObjectRecord rec(obj->Record().data());
    rec.SetSubKind(records::ShortObjectRecord::kText);
    rec.SetExportAnnotation(true);
    // A comment this program wrote already carries the annotation's heading.
    if (!content.starts_with("n.n.\r\n"))
        content.insert(0, "n.n.\r\n");
    obj->SetContentBytes(std::vector<std::uint8_t>(content.begin(), content.end()));
    if (TUVAoggetto* registered = Register(std::move(obj))) {
        BeforeVisible();
        Emit(RefTag(registered->GetRef()));
    }
}

void HtmlPageReader::LegacyComment(std::size_t lt, std::size_t end)
{
    // The body starts after the six characters "<!qr_x"; the min keeps its length at zero when the
    // tag is shorter.
    const std::string_view body = m_text.substr(lt + 6, end - std::min(end, lt + 6));
    const std::string_view kind = m_text.substr(lt + 2, 4);
    if (kind == "qr_t") {
        LegacyTable(lt, end);
    } else if (kind == "qr_s") {
        // The style number is used only when that style exists and is not deleted; otherwise style
        // 0 is used. For example, "<!qr_s7>" with style 7 deleted gives the header "<Z S0 >".
        const long long n = LeadingNumber(body).value_or(0);
        const int number = n >= 0 && n < m_context.doc.ObjectCount(stileParagrafo) &&
                                   m_context.doc.GetObject(stileParagrafo, static_cast<int>(n)) &&
                                   !m_context.doc.GetObject(stileParagrafo, static_cast<int>(n))->IsDeleted()
                               ? static_cast<int>(n)
                               : 0;
        TakeStyle(number);
        m_states.Current().byClass = false;
        ParagraphHeader("<Z S" + std::to_string(number) + " >", false);
    } else if (kind == "qr_l") {
        const auto n = LeadingNumber(body);
        // The language is the leading number clamped to 0..65535, or 1033 when the body has no
        // number.
        m_context.language = n ? static_cast<int>(std::clamp<long long>(*n, 0, 0xFFFF)) : 1033;
    } else if (kind == "qr_c") {
        // The body is escaped for markup and then given the heading directly; Annotation will find
        // the heading already present and add no second one.
        std::string content;
        for (char c : body)
            MarkupEntities::AppendEscaped(content, c);
        Annotation(content.insert(0, "n.n.\r\n"));
    }
}

std::size_t HtmlPageReader::LegacyStyleList(std::size_t lt)
{
    // Lines: the rest of the comment's first line, then name and attribute
    // lines in pairs, up to a line beginning with ">".
    std::size_t pos = m_text.find('\n', lt);
    pos = pos == std::string_view::npos ? m_text.size() : pos + 1;
    int index = 0;
    while (pos < m_text.size()) {
        auto line = [&](std::size_t& at) {
            std::size_t eol = m_text.find('\n', at);
            if (eol == std::string_view::npos)
                eol = m_text.size();
            std::string_view l = m_text.substr(at, eol - at);
            at = std::min(eol + 1, m_text.size());
            if (!l.empty() && l.back() == '\r')
                l.remove_suffix(1);
            return l;
        };
        const std::size_t lineStart = pos;
        const std::string_view name = line(pos);
        // Returns the position just after the ">" that begins the closing line; if no such line
        // exists the loop runs on and the whole rest of the text is consumed.
        if (name.starts_with(">"))
            return std::min(lineStart + 1, m_text.size());
        // A name line with no line after it ends the list without creating a style.
        if (pos >= m_text.size())
            break;
        const std::size_t attributesStart = pos;
        const std::string_view attributes = line(pos);
        if (attributes.starts_with(">"))
            return std::min(attributesStart + 1, m_text.size());

        ParagraphStyle st;
        st.state = 1;
        st.name = std::string(name.substr(0, kStyleNameCapacity));
        // Every attribute is read from this one line through the same position p, and each field
        // without a value keeps its default.
        const MarkupLexer lex(attributes, attributes.size(), &m_context.messages);
        std::size_t p = 0;
        if (const auto v = lex.Colour(p, 'c'))
            st.colour = *v;
        if (auto f = lex.FontName(p))
            st.fontName = f->substr(0, kStyleNameCapacity);
        // i16 saturates, whereas u8 keeps the low byte: 300 becomes 44. The two style-bit fields
        // keep only their low four bits, so 21 becomes 5.
        auto i16 = [](std::int32_t v) { return static_cast<std::int16_t>(std::clamp(v, -32768, 32767)); };
        auto u8 = [](std::int32_t v) { return static_cast<std::uint8_t>(v); };
        if (const auto v = lex.Decimal(p, 's'))
            st.fontSize = i16(*v);
        if (const auto v = lex.Decimal(p, 'y'))
            st.styleBits = static_cast<std::uint8_t>(*v & 15);
        if (const auto v = lex.Decimal(p, 'p'))
            st.position = u8(*v);
        if (const auto v = lex.Decimal(p, 'P'))
            st.reserved = u8(*v);
        if (const auto v = lex.Decimal(p, 'A'))
            st.alignment = u8(*v);
        if (const auto v = lex.Decimal(p, 'N'))
            st.numbering = u8(*v);
        if (const auto v = lex.Decimal(p, 'M'))
            st.unit = u8(*v);
        if (const auto v = lex.Decimal(p, 'L'))
            st.lineHeight = i16(*v);
        if (const auto v = lex.Decimal(p, 'I'))
            st.firstIndent = i16(*v);
        if (const auto v = lex.Decimal(p, 'l'))
            st.leftIndent = i16(*v);
        if (const auto v = lex.Decimal(p, 'r'))
            st.rightIndent = i16(*v);
        if (const auto v = lex.Decimal(p, 't'))
            st.spaceAbove = i16(*v);
        if (const auto v = lex.Decimal(p, 'b'))
            st.spaceBelow = i16(*v);
        if (const auto v = lex.Colour(p, 'C'))
            st.linkColour = *v;
        if (const auto v = lex.Decimal(p, 'S'))
            st.linkSize = i16(*v);
        if (const auto v = lex.Decimal(p, 'Y'))
            st.linkStyle = static_cast<std::uint8_t>(*v & 15);
        TUVAset& doc = m_context.doc;
        const auto& list = doc.List(stileParagrafo);
        const auto n = static_cast<std::size_t>(index);
        // An existing style is rewritten in place and the document is marked modified, since no
        // registration happens on this path.
        if (n < list.size() && list[n] && !list[n]->IsDeleted()) {
            // Replaced in place: the object (and the document's default-style
            // roles of styles 0 and 1) stays.
            st.Encode(std::span<std::uint8_t>(list[n]->Record().data(), list[n]->Record().size()));
            doc.SetModified(true);
        } else if (n <= list.size() && index < 256) {
            auto obj = TUVAoggetto::CreateCleared(&doc, stileParagrafo);
            st.Encode(std::span<std::uint8_t>(obj->Record().data(), obj->Record().size()));
            obj->MarkInUse();
            doc.RegisterObject(stileParagrafo, index, obj);
        }
        ++index;
    }
    return m_text.size();
}

} // namespace quor::htmlimport
