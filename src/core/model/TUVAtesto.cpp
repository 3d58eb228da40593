// TUVAtesto.cpp: page objects.
#include "core/model/TUVAtesto.h"

#include "core/base/ByteReader.h"
#include "core/model/HeaderLayout.h"
#include "core/model/TUVAset.h"

namespace quor {

// Page objects: each page keeps an optional owning set, and ClearKindDefaults resets it to a
// deleted "Untitled" record with colours taken from the owner's header. Text and CachedName read
// the content and properties blocks; ClearKindDefaults and Assign drop the cached name so that it
// is read again.
TUVAtesto::TUVAtesto() : TUVAoggetto(nullptr, testoHtml) {}

TUVAtesto::TUVAtesto(TUVAset* owner) : TUVAoggetto(owner, testoHtml) {}

TUVAtesto::~TUVAtesto() = default;

void TUVAtesto::ClearKindDefaults()
{
    SetU8(page::kState, page::kStateDeleted);
    SetTitle("Untitled");
    // These fallback values hold only for a page with no owning set.
    std::int32_t background = 0xC0C0C0, text = 0x000000, link = 0xFF0000, visited = 0x0000FF, image = -1;
    if (TUVAset* doc = Owner()) {
        const HeaderBytes& h = doc->Header();
        background = static_cast<std::int32_t>(header::BackgroundColour(h));
        text = static_cast<std::int32_t>(header::TextColour(h));
        link = static_cast<std::int32_t>(header::LinkColour(h));
        visited = static_cast<std::int32_t>(header::VisitedLinkColour(h));
        image = header::BackgroundImage(h);
    }
    SetI32(page::kBackgroundImage, image);
    SetI32(page::kTextColour, text);
    SetI32(page::kLinkColour, link);
    SetI32(page::kVisitedColour, visited);
    SetI32(page::kBackgroundColour, background);
    SetU8(page::kNotInSequence, 1);
    SetI16(page::kLanguage, 1033);
    SetU8(page::kTextFormat, 2);
    SetRevision(DocumentRevision());
    SetCounted(page::kPageId, 20, "");
    m_cachedName.reset();
}

std::string TUVAtesto::Text()
{
    if (!HasContent())
        return {};
    const auto* bytes = Content()->Bytes();
    return bytes ? std::string(bytes->begin(), bytes->end()) : std::string();
}

void TUVAtesto::SetText(std::string_view text)
{
    std::vector<std::uint8_t> bytes(text.begin(), text.end());
    // "abc" becomes four bytes, "abc\0" stays four, and empty text becomes a single NUL.
    if (bytes.empty() || bytes.back() != 0)
        bytes.push_back(0);
    SetContentBytes(std::move(bytes));
}

std::string TUVAtesto::CachedName()
{
    if (m_cachedName)
        return *m_cachedName;
    std::string name;
    if (ObjectContent* props = Properties()) {
        if (const auto* bytes = props->Bytes()) {
            ByteReader in(*bytes);
            // The name is an i32 list length, then an i32 byte count, then the characters. The
            // count is capped at the bytes left: 50 with 10 remaining gives 10.
            const auto listLength = in.I32();
            const auto n = in.I32();
            if (listLength && n && *n > 0) {
                const auto count = std::min<std::size_t>(static_cast<std::size_t>(*n), in.Remaining());
                const auto chars = in.Bytes(count);
                if (chars)
                    name.assign(chars->begin(), chars->end());
            }
        }
    }
    // An empty name is cached too, so the properties are not parsed again.
    m_cachedName = name;
    return name;
}

void TUVAtesto::Assign(TUVAoggetto& source)
{
    TUVAoggetto::Assign(source);
    // The copied fields may carry another name.
    m_cachedName.reset();
}

} // namespace quor
