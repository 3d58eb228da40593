// TFprint.h: the print dialog ("Stampa"): the list of pages to print in order
// (PagScelte), a preview of the hypertext to pick pages from by navigating,
// the options (backgrounds, table backgrounds, image scale) and the
// hypertext's predefined print order (chapters and pages). In order-editing
// mode only the order sheet shows and "&Ok" stores it.
#pragma once

#include "core/model/ObjectRef.h"
#include "core/printing/PrintJob.h"
#include "gui/shell/QuorDialog.h"

#include <functional>
#include <memory>

class QCheckBox;
class QListWidget;
class QProgressBar;
class QPushButton;
class QSpinBox;
class QTabWidget;
class QTreeWidget;
class QTreeWidgetItem;
class QPrinter;

namespace quor {

class ChapterTree;
class IMessages;
class ISettingsStore;
class TInsiemeCornici;
class TUVAset;

// An entry of the print list that names no page (a chapter).
inline constexpr std::int32_t kChapterEntry = -3;

class TFprint : public QuorDialog {
    Q_OBJECT
public:
    enum class Mode { Printing, OrderEditing };

    explicit TFprint(QWidget* parent = nullptr);
    ~TFprint() override;

    // The hypertext, the page the editor shows, where to print (may be null:
    // printing then tells there is no printer), and the margins to print within.
    void Setup(TUVAset* document, int currentPage, QPrinter* printer, const PrintMargins& margins,
               IMessages* messages, ISettingsStore* settings = nullptr);
    void SetMode(Mode mode);
    Mode CurrentMode() const { return m_mode; }

    // --- the print list ---
    QListWidget* PagScelte() const { return m_list; }
    // The references of the list, in order (chapters as kChapterEntry).
    std::vector<std::int32_t> Entries() const;
    void AddPage(int page);                  // a page entry at the end
    void AddChapter(const std::string& caption);
    void AddPreviewPage();                   // "Aggiungi pagina a destra"
    void AddCurrentPage();                   // "Corrente"
    void AllInPredefinedOrder();             // "Tutte, in ordine predefinito"
    void MoveSelected(int delta);            // "Sposta prima" (-1), "Sposta dopo" (+1)
    void RemoveSelected();                   // "Cestina selezionata"

    // --- preview ---
    TInsiemeCornici* Preview() const { return m_preview; }
    void ShowInPreview(int page);
    int PreviewPage() const;
    // "Prossima slide...": the preview's page's next slide, when it has one.
    void NextSlide();

    // --- options ---
    PrintChoices Choices() const;
    QCheckBox* BackgroundsBox() const { return m_backgrounds; }
    QCheckBox* TableBackgroundsBox() const { return m_tableBackgrounds; }
    QSpinBox* ImageScaleBox() const { return m_imageScale; }

    // --- order ---
    ChapterTree& Order() { return *m_order; }
    void StoreOrder();

    // "&Stampa" (or "&Ok" when editing the order).
    void Execute();
    // The outcome of the last printing.
    const PrintJobResult& LastResult() const { return m_result; }
    // Called after the predefined order was stored (the editor's page is marked modified).
    std::function<void()> OnOrderStored;

private:
    void BuildOrderTree();
    void FillOrderItem(QTreeWidgetItem* item, const struct TreeNode* node);
    void Print();

    Mode m_mode = Mode::Printing;
    TUVAset* m_doc = nullptr;
    int m_currentPage = -1;
    QPrinter* m_printer = nullptr;
    PrintMargins m_margins;
    IMessages* m_messages = nullptr;
    ISettingsStore* m_settings = nullptr;
    std::unique_ptr<ChapterTree> m_order;
    PrintJobResult m_result;

    QTabWidget* m_tabs = nullptr;
    QWidget* m_pagesSheet = nullptr;
    QWidget* m_orderSheet = nullptr;
    QWidget* m_optionsSheet = nullptr;
    QListWidget* m_list = nullptr;
    TInsiemeCornici* m_preview = nullptr;
    QTreeWidget* m_tree = nullptr;
    QCheckBox* m_backgrounds = nullptr;
    QCheckBox* m_tableBackgrounds = nullptr;
    QSpinBox* m_imageScale = nullptr;
    QCheckBox* m_addNavigated = nullptr;
    QCheckBox* m_previewOnClick = nullptr;
    QProgressBar* m_progress = nullptr;
    QPushButton* m_go = nullptr;
};

} // namespace quor
