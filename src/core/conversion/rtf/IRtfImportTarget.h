// IRtfImportTarget.h: what the RTF body reader (TRtfPage) hands over while it
// reads: the objects it meets (tables, pictures, annotations) and the texts it
// completes (pages, header and footer pages). TRtfImp implements it, creating
// the objects and pages in the hypertext or collecting them for the clipboard.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace quor {

// A table as read: its cells' texts are in the page text; this is its shape.
struct RtfTableData {
    int rows = 0;
    std::vector<int> widths;                 // pixels per column
    std::vector<std::int32_t> backgrounds;   // rows x columns; a colour or -1
};

enum class RtfPictureFormat { None, Wmf, Emf, Png, Jpeg };

struct RtfPictureData {
    RtfPictureFormat format = RtfPictureFormat::None;
    std::vector<std::uint8_t> bytes;
    int width = 0, height = 0;               // "\picw", "\pich"; 0 when missing
    int goalWidth = 0, goalHeight = 0;       // "\picwgoal", "\pichgoal" (twips); 0 when missing
    int scaleX = 100, scaleY = 100;          // "\picscalex", "\picscaley" (percent)
    bool bitmap = false;                     // "\picbmp"
};

// Why a page text ended.
enum class RtfPageEnd { Break, ParagraphLimit, Heading, End };

struct RtfPageText {
    std::string markup;          // paragraphs; may be empty
    int paragraphs = 0;          // top-level paragraphs (not those in table cells)
    int headingLevel = 0;        // the page begins with a heading of this level; 0 none
    std::string headingText;     // that heading's text (Windows-1252, not escaped)
    RtfPageEnd end = RtfPageEnd::End;
};

class IRtfImportTarget {
public:
    virtual ~IRtfImportTarget() = default;

    // A new table; returns the tag to write into the text and sets `handle`.
    virtual std::string NewTable(int& handle) = 0;
    // The table's final shape.
    virtual void FinishTable(int handle, const RtfTableData& table) = 0;
    // A picture; the tag to write into the text.
    virtual std::string AddPicture(RtfPictureData&& picture) = 0;
    // An annotation (author, CR LF, text with entities); the tag to write.
    virtual std::string AddComment(const std::string& text) = 0;
    // The text of a header or footer group.
    virtual void AddSeparatePage(std::string&& markup) = 0;
    // A page text is complete.
    virtual void ClosePage(RtfPageText&& page) = 0;
    // Progress through the data read (bytes).
    virtual void Progress(std::size_t done, std::size_t total) = 0;
};

} // namespace quor
