// TUVApageP.h: one hypertext page on paper. The page (a working copy, so that
// nothing of the document changes) is read with its header and footer into a
// printable box at the printer's resolution and printed on as many sheets as
// it needs: a sheet ends before the first line or table row that does not fit
// wholly, and anything taller than a sheet is printed in slices.
#pragma once

#include "core/printing/PrintArea.h"
#include "core/printing/PrintContext.h"
#include "core/printing/TUVAboxP.h"
#include "core/textengine/EmbeddedControl.h"
#include "core/textengine/IObjectLayout.h"

#include <memory>
#include <string_view>
#include <vector>

namespace quor {

class IMessages;
class IPrintCanvas;
class IStyleSource;
class PageWorkingCopy;
class PictureStore;
class TUVAset;
class TZarPrintual;

inline constexpr std::string_view kInvalidRiempi = "Invalid use of TUVApageP.Riempi";
inline constexpr std::string_view kVersion1TextInPrint = "baco; testo ver 1 ancora pres in uvaBox P!";

enum class PrintOutcome {
    Printed,
    NoPage,        // "Invalid use of TUVApageP.Riempi"
    Version1Text,  // the page's text could not be brought to the current markup
    NoRoom,        // the margins leave no room (kNoRoomForText)
    DeviceFailed,  // the device refused the job
};

struct PrintChoices {
    bool backgrounds = false;
    bool tableBackgrounds = false;
    int imageScale = kDefaultImageScale;   // clamped to 20..20000
    PrintMargins margins;
};

class TUVApageP : public IObjectLayout, public IControlRegistry {
public:
    // `pictures` may be null (pictures then print nothing).
    TUVApageP(TUVAset& document, IPrintCanvas& canvas, IMessages& messages, PictureStore* pictures);
    ~TUVApageP() override;
    TUVApageP(const TUVApageP&) = delete;
    TUVApageP& operator=(const TUVApageP&) = delete;

    void SetChoices(const PrintChoices& choices) { m_choices = choices; }

    // Lays page `pageIndex` out and prints it on sheets of the canvas's job
    // (begun by the caller): its first sheet is a new one.
    PrintOutcome Riempi(int pageIndex);
    // Lays the page out without printing (what Riempi does before its sheets).
    PrintOutcome LayOut(int pageIndex);

    // After LayOut or Riempi: the printable box, and the top of each sheet's
    // window in its coordinates.
    const TUVAboxP* Root() const { return m_root.get(); }
    const std::vector<int>& SheetStarts() const { return m_starts; }
    const PrintArea& Area() const { return m_area; }

    // Line layout asks the counterparts of objects for their sizes.
    ObjectMeasure FitObject(const EmbeddedObject& object, int availableWidth) override;
    IEmbeddedControl* FindControl(std::uint32_t number) override;

private:
    void Reset();
    void PrintSheets();
    void PaintPageBackground(int sheetTop);

    TUVAset& m_doc;
    IPrintCanvas& m_canvas;
    IMessages& m_messages;
    PictureStore* m_pictures;
    PrintChoices m_choices;
    PrintContext m_context;
    PrintArea m_area;
    std::unique_ptr<PageWorkingCopy> m_copy;
    std::unique_ptr<IStyleSource> m_styles;
    std::vector<std::unique_ptr<TZarPrintual>> m_elements;
    std::unique_ptr<TUVAboxP> m_root;
    std::vector<int> m_starts;
    std::int32_t m_backgroundColour = 0xC0C0C0;
    int m_backgroundImage = -1;
};

} // namespace quor
