// TRtfImp.h: one RTF import: reads documents with TRtfHeader and TRtfPage and
// makes what they hand over into the hypertext: pages (split by page breaks,
// by a paragraph limit or by headings, with "continue" links or an index
// page), header and footer pages, tables, pictures and annotations.
//
// For the clipboard the same reading collects the objects instead, and the
// result is the clipboard object stream:
//   i32 1, i32 0, i32 n pictures {i32 5, transfer record},
//   i32 n objects {i32 kind, i32 position, transfer record},
//   i32 paragraphs, markup, NUL.
// Objects are referred to in that markup as "<$FF" + their position.
#pragma once

#include "core/conversion/rtf/IRtfImportTarget.h"
#include "core/conversion/rtf/TRtfPage.h"
#include "core/conversion/text/ImportPageMaker.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace quor {

class TUVAoggetto;
class TUVAset;
class TUVAtesto;

struct RtfImportSettings {
    RtfReadOptions read;
    bool commonIndex = false;          // one index page for all files
    bool picturesToGif = false;        // PNG and JPEG pictures stored as GIF
    int pixelsPerInch = 96;
    std::int32_t backgroundColour = 0xFFFFFF;
    std::int32_t backgroundPicture = -1;
};

class TRtfImp : public IRtfImportTarget {
public:
    // Bounds of one import, whatever the documents say: objects (tables,
    // pictures, annotations) and pages made. Past them, tables are read as
    // plain paragraphs, pictures and annotations are left out, and the text of
    // further pages goes on in the last page.
    static constexpr std::size_t kMaxObjects = 100000;
    static constexpr std::size_t kMaxPages = 100000;
    std::size_t MaxObjects = kMaxObjects;
    std::size_t MaxPages = kMaxPages;

    // Progress: (pag, tot, phase).
    using ProgressFn = std::function<void(int, int, int)>;

    TRtfImp(TUVAset& doc, const RtfImportSettings& settings, ProgressFn progress, bool clipboard);
    ~TRtfImp() override;

    // Reads one RTF document into the hypertext; false when it is not RTF.
    bool ImportData(std::string_view data);
    // Completes the index pages; call once after the last document.
    void Finish();
    // The page to show after the import: the index page when one was built,
    // else the first page of text created (header and footer pages only when
    // there is nothing else); -1 when none was created.
    int PageToShow() const;
    const std::vector<int>& CreatedPages() const { return m_created; }

    // Clipboard: reads `rtf` and writes the object stream (an empty text when
    // the data is not RTF).
    void WriteClipboardStream(std::string_view rtf, std::string& out);

    // --- IRtfImportTarget ---
    std::string NewTable(int& handle) override;
    void FinishTable(int handle, const RtfTableData& table) override;
    std::string AddPicture(RtfPictureData&& picture) override;
    std::string AddComment(const std::string& text) override;
    void AddSeparatePage(std::string&& markup) override;
    void ClosePage(RtfPageText&& page) override;
    void Progress(std::size_t done, std::size_t total) override;

    // The 22-byte placeable header put in front of a metafile that has none:
    // key, a box of `width` x `height` units at 96 units per inch, checksum.
    static std::vector<std::uint8_t> PlaceableHeader(int width, int height);

private:
    std::string Adopt(std::unique_ptr<TUVAoggetto> object);
    TUVAoggetto* Embedded(int handle) const;
    TUVAtesto* MakePage(std::string markup);
    void FlushIndex();
    void FlushPrevious();
    int Pixels(std::int64_t twips) const;

    TUVAset& m_doc;
    RtfImportSettings m_settings;
    ProgressFn m_progress;
    bool m_clipboard;
    ImportPageMaker m_maker;

    std::vector<int> m_created;
    int m_firstPage = -1;
    int m_firstBodyPage = -1;
    int m_pictureCount = 0;
    std::size_t m_objectCount = 0;

    // --- chapter (one file) ---
    int m_pagesOfFile = 0;
    std::string m_joined;             // one page per file: the text read
    TUVAtesto* m_previous = nullptr;  // the page closed last
    std::string m_previousText;
    bool m_continue = false;          // the previous page was cut, not ended

    // --- index ---
    TUVAtesto* m_index = nullptr;
    std::string m_indexText;
    int m_indexShown = -1;

    // --- clipboard ---
    std::vector<std::unique_ptr<TUVAoggetto>> m_pictures;
    std::vector<std::unique_ptr<TUVAoggetto>> m_objects;
    int m_paragraphs = 0;
};

} // namespace quor
