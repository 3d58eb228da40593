// TUVAtesto.h: a page (kind 0): the record fields of a page, its text (markup
// followed by a NUL byte) and, for a working copy, its localised objects.
#pragma once

#include "core/model/TUVAoggetto.h"
#include "core/model/records/PageRecord.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace quor {

namespace page {
// Page record offsets (compatibility: stored format), as PageRecord lays them out.
inline constexpr std::size_t kTextPos = records::PageRecord::kTextPosition;
inline constexpr std::size_t kState = records::PageRecord::kState;
inline constexpr std::size_t kTitle = records::PageRecord::kTitle;                // string[71]
inline constexpr std::size_t kTitleCap = records::PageRecord::kTitleCap;
inline constexpr std::size_t kBrowseGroup = records::PageRecord::kGroup;          // i16
inline constexpr std::size_t kBrowseOrder = records::PageRecord::kOrder;          // i16
inline constexpr std::size_t kFrameHosting = records::PageRecord::kFrameHosting;  // i32
inline constexpr std::size_t kBackgroundImage = records::PageRecord::kBackgroundImage;
inline constexpr std::size_t kTextColour = records::PageRecord::kTextColour;
inline constexpr std::size_t kLinkColour = records::PageRecord::kLinkColour;
inline constexpr std::size_t kVisitedColour = records::PageRecord::kVisitedColour;
inline constexpr std::size_t kBackgroundColour = records::PageRecord::kBackgroundColour;
inline constexpr std::size_t kKeywords = records::PageRecord::kKeywords;          // 20 x i32
inline constexpr std::size_t kTextLength = records::PageRecord::kTextLength;
inline constexpr std::size_t kNotInSequence = records::PageRecord::kNotInBrowse;
inline constexpr std::size_t kLanguage = records::PageRecord::kLanguage;          // i16
inline constexpr std::size_t kTextFormat = records::PageRecord::kTextFormat;      // 1 legacy, 2 markup
inline constexpr std::size_t kRevision = records::PageRecord::kRevision;
inline constexpr std::size_t kPageId = records::PageRecord::kPageId;              // string[20]
inline constexpr std::size_t kSlideDelay = records::PageRecord::kSlideDelay;      // i16
inline constexpr std::size_t kNextSlide = records::PageRecord::kNextSlide;
inline constexpr std::size_t kHeaderPage = records::PageRecord::kHeaderPage;
inline constexpr std::size_t kFooterPage = records::PageRecord::kFooterPage;
inline constexpr std::size_t kPropertiesPos = records::PageRecord::kPropertiesPosition;
inline constexpr std::size_t kPropertiesLen = records::PageRecord::kPropertiesLength;
inline constexpr std::size_t kHtmlAlias = records::PageRecord::kAlias;            // string[40]
inline constexpr std::size_t kFixedBackground = records::PageRecord::kFixedBackground;
inline constexpr std::uint8_t kStateInUse = records::PageRecord::kInUse;
inline constexpr std::uint8_t kStateDeleted = records::PageRecord::kDeleted;
} // namespace page

// Text of a page made live by MarkInUse: "<Z S0 >" and a NUL byte.
inline constexpr std::string_view kEmptyPageText{"<Z S0 >\0", 8};

class TUVAtesto : public TUVAoggetto {
public:
    TUVAtesto();
    explicit TUVAtesto(TUVAset* owner);
    ~TUVAtesto() override;

    std::string Title() const { return Counted(page::kTitle, page::kTitleCap); }
    void SetTitle(std::string_view t) { SetCounted(page::kTitle, page::kTitleCap, t); }
    int TextFormat() const { return U8(page::kTextFormat); }

    // Page text bytes including the final NUL (empty when there is no content).
    std::string Text();
    // Replaces the content; a NUL is appended when `text` does not end with one.
    void SetText(std::string_view text);

    // Page name from the properties block's leading property list, cached.
    std::string CachedName();
    void ForgetCachedName() { m_cachedName.reset(); }

    // Header/footer copies shown around a working copy.
    std::unique_ptr<TUVAtesto> HeaderPage;
    std::unique_ptr<TUVAtesto> FooterPage;
    // Links (kinds 1, 10 and 11) localised into this copy: tag 0x6F000000 + position.
    std::vector<std::unique_ptr<TUVAoggetto>> LocalLinks;
    // Other embedded objects localised into this copy: tag 0xFF000000 + position.
    std::vector<std::unique_ptr<TUVAoggetto>> LocalObjects;
    // Byte offset in the text of each local object's tag.
    std::vector<std::size_t> LocalTagPositions;

    void Assign(TUVAoggetto& source) override;

protected:
    void ClearKindDefaults() override;

private:
    std::optional<std::string> m_cachedName;
};

} // namespace quor
