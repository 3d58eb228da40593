// Export dialog and HTML options dialog: texts, formats offered, page choice,
// the export into a folder with its files and settings, and the main window's
// export command.
#include "../../core/conversion/HtmlExportFixture.h"

#include "core/conversion/ExportSettings.h"
#include "core/model/records/PlacementRecord.h"
#include "core/conversion/rtf/TUVAtortf.h"
#include "core/conversion/text/TUVAtoTxt.h"
#include "gui/conversion/TFexp.h"
#include "gui/conversion/TFopzExp.h"
#include "gui/conversion/TUVAListHtmlToTx.h"
#include "../shell/main/MainWindowFixture.h"
#include "gui/shell/AppSettings.h"
#include "core/shell/MemorySettingsStore.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTest>
#include <QUrl>

#include <gtest/gtest.h>

#include <fstream>

namespace quor::testing {
namespace {

// Looks up a child widget by object name. A missing child is recorded as a non-fatal failure
// carrying the name, and null is still returned, so later checks in the same test keep running.
template <class T>
T* Child(QWidget& w, const char* name)
{
    T* child = w.findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(child, nullptr) << name;
    return child;
}

// Reads one column's text from each top-level row in list order, so a whole column can be compared
// with a QStringList literal.
QStringList Column(const TUVAListHtmlToTx& list, int column)
{
    QStringList out;
    for (int i = 0; i < list.topLevelItemCount(); ++i)
        out << list.topLevelItem(i)->text(column);
    return out;
}

// Returns one check mark per top-level row, in row order, the same order that Column uses.
std::vector<bool> Checked(const TUVAListHtmlToTx& list)
{
    return list.CheckMarks();
}

// Each test gets its own in-memory settings store, installed as the application settings for the
// test's duration. Dialogs therefore read and write their stored choices there, and the tests
// inspect it directly. The temporary folder receives every export written by this fixture.
class ExportDialogTest : public HtmlExportTest {
protected:
    void SetUp() override { SetAppSettings(&settings); }
    void TearDown() override { SetAppSettings(nullptr); }

    // Cover page (0) with a picture, page 1, a deleted page 2, page 3.
    void BuildSite()
    {
        // The picture is only reachable through a placement referenced from the cover's text, so
        // exporting the cover is what pulls the picture file into an export.
        TUVAoggetto* pic = AddPicture("photo.gif", "GIF89a-bytes");
        AddPage("<Z S0 >cover" + Ref(immagineNew, AddPlacement(pic)->Index()), "Cover");
        AddPage("<Z S0 >one", "One");
        TUVAtesto* gone = AddPage("<Z S0 >gone", "Gone");
        AddPage("<Z S0 >three", "Three");
        // The page is cleared only after page 3 exists, so "Three" keeps index 3 while index 2
        // becomes a dead page. That is why listings and file names jump from 000001 to 000003.
        gone->Clear();
    }
    // Folder strings carry a trailing slash, because the dialog's folder, the stored setting and
    // the status text are all compared in that form.
    std::string SiteFolder() const { return (out.Path() / "site").string() + "/"; }

    // Installed by SetUp and removed again in TearDown; it must outlive every dialog created in
    // the test.
    MemorySettingsStore settings;
    TempFolder out;
};

TEST_F(ExportDialogTest, ShowsEnglishTextsAndOffersTheFormatsWhoseConvertersItHas)
{
    TFexp dialog;
    EXPECT_EQ(dialog.windowTitle(), "Export");
    EXPECT_EQ(Child<QPushButton>(dialog, "BExport")->text(), "&Export");
    EXPECT_EQ(Child<QPushButton>(dialog, "BCurrent")->text(), "&Current page");
    EXPECT_EQ(Child<QLabel>(dialog, "LFolder")->text(), "&Target folder:");
    auto* formats = Child<QComboBox>(dialog, "CBFormat");
    auto* model = qobject_cast<QStandardItemModel*>(formats->model());
    ASSERT_TRUE(model);
    // Without RTF and text converters only HTML can be chosen; documents are
    // not even listed without an office suite.
    ASSERT_EQ(formats->count(), 4);
    EXPECT_EQ(formats->itemText(0), "HTML");
    EXPECT_TRUE(model->item(0)->isEnabled());
    for (int i = 1; i < formats->count(); ++i)
        EXPECT_FALSE(model->item(i)->isEnabled()) << formats->itemText(i).toStdString();
    // Choosing a disabled format fails and leaves the selection on HTML rather than moving to the
    // refused entry.
    EXPECT_FALSE(dialog.SelectFormat(kFormatAscii));
    EXPECT_EQ(dialog.Format(), kFormatHtml);

    TUVAtortf rtf;
    TUVAtoTxt text;
    // The third argument decides whether the DOC entry is listed. True adds it as a fifth item,
    // and the call with false below takes the count back to four, after which DOC cannot be
    // selected.
    dialog.SetConverters(&rtf, &text, true);
    ASSERT_EQ(formats->count(), 5);
    for (int i = 0; i < formats->count(); ++i)
        EXPECT_TRUE(model->item(i)->isEnabled()) << formats->itemText(i).toStdString();
    EXPECT_EQ(formats->itemText(4), "DOC (Word): one file only");
    EXPECT_TRUE(dialog.SelectFormat(kFormatAscii));
    EXPECT_EQ(dialog.Format(), kFormatAscii);
    dialog.SetConverters(&rtf, &text, false);
    EXPECT_EQ(formats->count(), 4);
    EXPECT_FALSE(dialog.SelectFormat(kFormatDoc));

    TFopzExp options;
    EXPECT_EQ(options.windowTitle(), "Options");
    EXPECT_EQ(Child<QCheckBox>(options, "CBSepImage")->text(), "Pictures in a separate folder");
    EXPECT_EQ(Child<QLabel>(options, "LExtension")->text(), "Extension of page files: ");
}

TEST_F(ExportDialogTest, ExportsTheCheckedPagesIntoTheFolderAndStoresTheChoices)
{
    BuildSite();
    TFexp dialog;
    // The third argument is the current page, as the current-page test below shows with page 3.
    dialog.Setup(&conv, &messages, 1);
    dialog.SetFolder(SiteFolder());
    TUVAListHtmlToTx& list = *dialog.List();
    // The style sheet and the live pages (sorted by type, then title); every item checked.
    EXPECT_EQ(Column(list, TUVAListHtmlToTx::colTitle), (QStringList{"Text styles", "Cover", "One", "Three"}));
    EXPECT_EQ(Column(list, TUVAListHtmlToTx::colFile),
              (QStringList{"ab_style.css", "ab_index.html", "ab_000001.html", "ab_000003.html"}));
    EXPECT_EQ(Column(list, TUVAListHtmlToTx::colSize), (QStringList{"", "", "", ""}));   // nothing written yet
    EXPECT_EQ(Checked(list), (std::vector<bool>{true, true, true, true}));

    // Five files are expected although the list has four rows. The picture referenced from the
    // cover is written as well, without being a row of its own.
    QTest::mouseClick(Child<QPushButton>(dialog, "BExport"), Qt::LeftButton);
    EXPECT_TRUE(messages.Texts().empty());
    EXPECT_EQ(FilesBelow(out.Path() / "site"), (std::vector<std::string>{"ab_000001.html", "ab_000003.html",
                                                                          "ab_i000000.gif", "ab_index.html",
                                                                          "ab_style.css"}));
    EXPECT_EQ(ReadFile(out.Path() / "site" / "ab_i000000.gif"), "GIF89a-bytes");
    // The count in the status text includes the picture, so it is 5, not the 4 listed rows.
    EXPECT_EQ(dialog.StatusText().toStdString(), "Export done: 5 files written into " + SiteFolder());
    // The list now shows the sizes of the written files and keeps its marks.
    for (const QString& size : Column(list, TUVAListHtmlToTx::colSize))
        EXPECT_GT(size.toInt(), 0);
    EXPECT_EQ(Checked(list), (std::vector<bool>{true, true, true, true}));
    // Progress went through the dialog but is not left on the converter.
    EXPECT_FALSE(conv.OnExpProgress);
    EXPECT_FALSE(conv.WriteRedirects);

    // Both the folder and the page values are stored under the "exp\\0" key; the test checks the
    // exact strings written.
    EXPECT_EQ(settings.ReadValue("exp\\0", "expPathInWindow"), SiteFolder());
    EXPECT_EQ(settings.ReadValue("exp\\0", "largh"), "210");
    EXPECT_EQ(settings.ReadValue("exp\\0", "lungh"), "297");
    EXPECT_EQ(settings.ReadValue("exp\\0", "sx"), "15");
    // A new dialog starts in the stored folder.
    TFexp again;
    // A dialog built with no Setup call already reads the stored folder from the settings
    // installed by the fixture.
    EXPECT_EQ(again.Folder(), SiteFolder());
}

TEST_F(ExportDialogTest, AllNoneAndCurrentPageChooseWhatIsExported)
{
    BuildSite();
    TFexp dialog;
    dialog.Setup(&conv, &messages, 3);
    dialog.SetFolder(SiteFolder());
    auto* all = Child<QPushButton>(dialog, "BAll");
    // The button's label names the action the next click performs, so after "All" checks every row
    // it reads "None".
    EXPECT_EQ(all->text(), "All");
    QTest::mouseClick(all, Qt::LeftButton);
    EXPECT_EQ(all->text(), "None");
    EXPECT_EQ(Checked(*dialog.List()), (std::vector<bool>{true, true, true, true}));
    QTest::mouseClick(all, Qt::LeftButton);
    EXPECT_EQ(all->text(), "All");
    EXPECT_EQ(Checked(*dialog.List()), (std::vector<bool>{false, false, false, false}));

    // Current page: the style sheet and page 3 only.
    QTest::mouseClick(Child<QPushButton>(dialog, "BCurrent"), Qt::LeftButton);
    // With current page 3, only the style sheet row (row 0) and the "Three" row (row 3) are
    // checked.
    EXPECT_EQ(Checked(*dialog.List()), (std::vector<bool>{true, false, false, true}));
    // Choose: the highlighted rows are checked as well.
    dialog.List()->topLevelItem(2)->setSelected(true);
    QTest::mouseClick(Child<QPushButton>(dialog, "BChoose"), Qt::LeftButton);
    EXPECT_EQ(dialog.List()->CheckedPages(), (std::vector<int>{1, 3}));

    ASSERT_TRUE(dialog.Export());
    // The cover is unchecked, so neither ab_index.html nor the picture it references is written;
    // only the two pages and the style sheet appear.
    EXPECT_EQ(FilesBelow(out.Path() / "site"),
              (std::vector<std::string>{"ab_000001.html", "ab_000003.html", "ab_style.css"}));
}

TEST_F(ExportDialogTest, AFolderThatCannotBeCreatedIsReportedAndNothingIsWritten)
{
    BuildSite();
    {
        // A plain file where a folder is expected makes creating "file/site" impossible, whatever
        // the permissions.
        std::ofstream blocker(out.Path() / "file");
        blocker << "x";
    }
    const std::string folder = (out.Path() / "file" / "site").string() + "/";
    TFexp dialog;
    dialog.Setup(&conv, &messages, 0);
    dialog.SetFolder(folder);
    EXPECT_FALSE(dialog.Export());
    // Exactly one error is reported for the whole run, not one per file.
    ASSERT_EQ(messages.Messages().size(), 1u);
    EXPECT_EQ(messages.Messages()[0].kind, MessageKind::Error);
    EXPECT_EQ(messages.Messages()[0].text, "Error creating directory: \"" + folder + "\" check the \"path\" tab.");
    // Only the blocker exists afterwards: the failure is found before any page is written.
    EXPECT_EQ(FilesBelow(out.Path()), std::vector<std::string>{"file"});
}

TEST_F(ExportDialogTest, ProposedNameChoosesFormatAndFolder)
{
    settings.WriteValue("exp\\0", "expPathInWindow", "/stored/");
    TFexp dialog;
    // Page -1 means no current page; the folder still comes from the stored setting.
    dialog.Setup(&conv, &messages, -1);
    EXPECT_EQ(dialog.Folder(), "/stored/");
    // No offered format takes ".rtf": the first format and its folder stay.
    dialog.Propose("/docs/book.rtf");
    EXPECT_EQ(dialog.Format(), kFormatHtml);
    EXPECT_EQ(dialog.Folder(), "/stored/");
    // The extension match ignores case: ".HTM" selects HTML and moves the folder to "/docs/".
    dialog.Propose("/docs/Book.HTM");
    EXPECT_EQ(dialog.Format(), kFormatHtml);
    EXPECT_EQ(dialog.Folder(), "/docs/");
    // With the RTF converter, ".rtf" chooses RTF in one file under that name.
    TUVAtortf rtf;
    TUVAtoTxt text;
    dialog.SetConverters(&rtf, &text, false);
    dialog.Propose("/docs/book.rtf");
    EXPECT_EQ(dialog.Format(), kFormatRtfOneFile);
    EXPECT_EQ(dialog.Folder(), "/docs/");
    // One-file formats also take the proposed file name as the main file name.
    EXPECT_EQ(dialog.MainFileName(), "book.rtf");
}

TEST_F(ExportDialogTest, ExportsRtfAndTextInOneFileOrAFilePerPage)
{
    BuildSite();
    TUVAtortf rtf;
    TUVAtoTxt text;
    const struct {
        int format;
        std::vector<std::string> files;   // written into the folder
    } cases[] = {
        {kFormatRtfOneFile, {"book.rtf"}},
        {kFormatRtfPerPage, {"ab000001.rtf", "ab000003.rtf", "abindex.rtf"}},
        {kFormatAscii, {"book.txt"}},
    };
    // Every case uses a fresh folder and a fresh dialog, so files left by one format cannot
    // satisfy another case's listing.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.format);
        TempFolder folder;
        TFexp dialog;
        dialog.Setup(&conv, &messages, 1);
        dialog.SetConverters(&rtf, &text, false);
        ASSERT_TRUE(dialog.SelectFormat(c.format));
        dialog.SetFolder(folder.Path().string() + "/");
        if (c.format != kFormatRtfPerPage) {
            auto* name = Child<QLineEdit>(dialog, "EFileName");
            // The one-file formats write under the name typed in the file name field, which is why
            // each case lists a single file name.
            name->setText(QString::fromStdString(c.files.front()));
        } else {
            dialog.ToggleAll();   // a file per page starts with nothing checked
        }
        EXPECT_TRUE(dialog.Export());
        EXPECT_TRUE(messages.Texts().empty());
        EXPECT_EQ(FilesBelow(folder.Path()), c.files);
        // Every live page's words are there, the deleted page's are not.
        std::string all;
        for (const auto& f : c.files)
            all += ReadFile(folder.Path() / f);
        // The page texts written by BuildSite contain these words. Finding each one, and not
        // "gone", shows that live pages are converted and the cleared page is skipped.
        for (const char* word : {"cover", "one", "three"})
            EXPECT_NE(all.find(word), std::string::npos) << word;
        EXPECT_EQ(all.find("gone"), std::string::npos);
        EXPECT_EQ(dialog.StatusText().toStdString(), "Export done: " + std::to_string(c.files.size()) +
                                                         " files written into " + folder.Path().string() + "/");
        EXPECT_TRUE(dialog.Exported());
    }
}

TEST_F(ExportDialogTest, ProgressTextGuardsAnEmptyPhase)
{
    // The percentage is done over whole numbers and truncated: 2 of 3 gives 66, not 67.
    EXPECT_EQ(TFexp::ProgressText(0, 3, 1), "Exporting, phase 1: 0%");
    EXPECT_EQ(TFexp::ProgressText(2, 3, 2), "Exporting, phase 2: 66%");
    // A total of zero yields 0% instead of dividing by zero, even when done is larger than the
    // total.
    EXPECT_EQ(TFexp::ProgressText(5, 0, 3), "Exporting, phase 3: 0%");
    // Large counts do not overflow the percentage.
    EXPECT_EQ(TFexp::ProgressText(30000000, 40000000, 1), "Exporting, phase 1: 75%");
}

TEST_F(ExportDialogTest, HtmlOptionsAreStoredAndRenameTheListedFiles)
{
    BuildSite();
    TFexp dialog;
    dialog.Setup(&conv, &messages, 0);
    dialog.SetFolder(SiteFolder());
    TFopzExp options;
    // SetFrom loads the converter's current options into the widgets. The extension combo starts
    // at index 1, which matches the ".html" names seen in the other tests.
    options.SetFrom(conv);
    EXPECT_EQ(Child<QComboBox>(options, "CBExtension")->currentIndex(), 1);
    Child<QCheckBox>(options, "CBSepImage")->setChecked(true);
    Child<QComboBox>(options, "CBExtension")->setCurrentIndex(0);
    // ApplyTo writes the widgets back to the converter and also stores them under "htmlexp".
    // expOrigName is stored as "0" even though this test never touched it.
    options.ApplyTo(conv);
    EXPECT_TRUE(conv.ExpSepImage);
    EXPECT_EQ(conv.ExpTipoExt, TExpTipoExt::etHtm);
    EXPECT_EQ(settings.ReadValue("htmlexp", "expSepImage"), "1");
    EXPECT_EQ(settings.ReadValue("htmlexp", "expOrigName"), "0");
    EXPECT_EQ(settings.ReadValue("htmlexp", "expTipoExt"), "0");

    // The dialog's refill after the options keeps the check marks.
    dialog.Setup(&conv, &messages, 0);
    dialog.List()->topLevelItem(2)->setCheckState(0, Qt::Unchecked);
    const auto marks = Checked(*dialog.List());
    // SetFolder refills the list again. The marks must survive this, or the unchecked page would
    // be exported anyway.
    dialog.SetFolder(SiteFolder());   // refills, keeping marks
    EXPECT_EQ(Checked(*dialog.List()), marks);
    EXPECT_EQ(Column(*dialog.List(), TUVAListHtmlToTx::colFile),
              (QStringList{"ab_style.css", "ab_index.htm", "ab_000001.htm", "ab_000003.htm"}));
    ASSERT_TRUE(dialog.Export());
    // With a separate picture folder the picture goes into "images" beneath the export folder.
    EXPECT_TRUE(std::filesystem::exists(out.Path() / "site" / "images" / "ab_i000000.gif"));
    EXPECT_TRUE(std::filesystem::exists(out.Path() / "site" / "ab_index.htm"));
    // Row 2 is page 1, unchecked above, so its .htm file is not written.
    EXPECT_FALSE(std::filesystem::exists(out.Path() / "site" / "ab_000001.htm"));
}

TEST_F(ExportDialogTest, EditingATitleRenamesThePage)
{
    BuildSite();
    TFexp dialog;
    dialog.Setup(&conv, &messages, 0);
    QTreeWidgetItem* item = dialog.List()->topLevelItem(2);
    ASSERT_EQ(item->text(0), "One");
    // Editing column 0 of a page row renames that page in the document and marks the document
    // modified. The UTF-8 "è" arrives in the page title as the single byte 0xE8.
    item->setText(0, QString::fromUtf8("Uno \xc3\xa8"));
    EXPECT_EQ(doc.GetPage(1)->Title(), "Uno \xe8");
    EXPECT_TRUE(doc.Modified());
}

TEST_F(ExportDialogTest, ExportingAgainAsksOnceBeforeReplacingTheFilesInTheFolder)
{
    BuildSite();
    TFexp dialog;
    dialog.Setup(&conv, &messages, 0);
    dialog.SetFolder(SiteFolder());
    ASSERT_TRUE(dialog.Export());
    EXPECT_TRUE(messages.Texts().empty());
    // The hand edit makes it visible whether the next export replaced the file.
    std::ofstream(out.Path() / "site" / "ab_index.html") << "edited by hand";

    // No: nothing is replaced and no error is shown; the status line says why.
    EXPECT_FALSE(dialog.Export());
    ASSERT_EQ(messages.Messages().size(), 1u);
    EXPECT_EQ(messages.Messages()[0].kind, MessageKind::YesNo);
    // The question counts every file of the run, including ones that were not edited, and lists
    // them separated by "\r\n", starting with the style sheet.
    EXPECT_TRUE(messages.Messages()[0].text.starts_with("5 files of this export already in \"" + SiteFolder() +
                                                         "\" will be replaced:\r\nab_style.css\r\n"))
        << messages.Messages()[0].text;
    EXPECT_EQ(ReadFile(out.Path() / "site" / "ab_index.html"), "edited by hand");
    EXPECT_EQ(dialog.StatusText().toStdString(),
              "Export cancelled: the files already in \"" + SiteFolder() + "\" were not replaced.");

    // Yes: one question for the whole run, then every file is written.
    messages.Clear();
    // A single queued Yes has to be enough: more than one question would show up as a second
    // message.
    messages.QueueAnswer(Answer::Yes);
    ASSERT_TRUE(dialog.Export());
    EXPECT_EQ(messages.Messages().size(), 1u);
    EXPECT_NE(ReadFile(out.Path() / "site" / "ab_index.html"), "edited by hand");
    EXPECT_EQ(dialog.StatusText().toStdString(), "Export done: 5 files written into " + SiteFolder());
}

class MainWindowExportTest : public MainWindowTest {};

// The hypertext victim.uva holds an attached file also named victim.uva; with
// original names and no separate picture folder, an export into the folder
// the dialog proposes (the hypertext's own) would put the attachment in place
// of the hypertext.
TEST_F(MainWindowExportTest, AnExportNeverReplacesTheOpenHypertext)
{
    // The document is built and saved in a nested scope, so the window opens it from disk rather
    // than sharing this in-memory set.
    const std::string victim = FilePath("victim.uva");
    {
        TUVAset doc;
        doc.NewDocument();
        auto file = TUVAoggetto::CreateCleared(&doc, genLink);
        file->MarkInUse();
        file->SetFileName("victim.uva");
        const std::string bytes = "attachment bytes";
        file->SetContentBytes(std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
        const int index = doc.Register(std::move(file))->Index();
        auto page = TUVAoggetto::CreateCleared(&doc, testoHtml);
        page->MarkInUse();
        static_cast<TUVAtesto*>(doc.Register(std::move(page)))->SetText("<Z S0 >" + RefTag(MakeRef(genLink, index)) + "file<%>");
        ASSERT_TRUE(doc.SaveToFile(victim));
    }
    m_window->OpenHypertext(victim);
    Settle();
    ASSERT_EQ(m_window->DocumentName(), victim);
    const std::string before = ReadFile(victim);
    TUVAtoHtml& conv = m_window->HtmlConverter();
    // With original names and no picture folder, the attachment would be written as victim.uva
    // into the hypertext's own folder.
    conv.ExpOrigName = true;
    conv.ExpSepImage = false;
    // The default answer is Yes, so the replace question alone cannot stop the export; the refusal
    // must come from the check on the open hypertext.
    m_messages.SetDefaultAnswer(Answer::Yes);

    bool exported = true;
    std::string folder;
    // The hook takes the place of running the dialog modally, so the test can read the proposed
    // folder and run the export itself.
    m_window->RunExportDialog = [&](TFexp& dialog) {
        folder = dialog.Folder();
        exported = dialog.Export();
    };
    Trigger("Esporta1");
    EXPECT_EQ(folder, m_dir.path().toStdString() + "/");
    EXPECT_FALSE(exported);
    const std::vector<std::string> texts = m_messages.Texts();
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_TRUE(texts[0].starts_with("Export refused: " + victim + " would replace the hypertext")) << texts[0];
    // The file on disk is byte for byte what was saved, so nothing was written over it before the
    // refusal.
    EXPECT_EQ(ReadFile(victim), before);

    // The hypertext still saves, and its attachment is intact.
    m_messages.Clear();
    // A save after the refused export must still succeed without messages. The attachment's bytes
    // are then read back from the document that is still open.
    ASSERT_TRUE(m_window->SaveInFormat(victim, -1, true));
    EXPECT_TRUE(m_messages.Texts().empty());
    std::vector<std::uint8_t> bytes;
    ASSERT_TRUE(TUVAtoHtml::ResourceBytes(m_window->Document().GetObject(genLink, 0), bytes));
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "attachment bytes");
}

TEST_F(MainWindowExportTest, PreviewReplacesItsOwnFilesWithoutAsking)
{
    // The second preview finds the files written by the first in its own folder. No question may
    // be raised, so the preview skips the replace check that the export dialog makes.
    ASSERT_FALSE(m_window->BrowserPreview(false, false).isEmpty());
    ASSERT_FALSE(m_window->BrowserPreview(false, false).isEmpty());
    EXPECT_TRUE(m_messages.Texts().empty());
}

// Previewing one page in the browser writes the pictures the page shows
// beside the page file.
TEST_F(MainWindowExportTest, PreviewOfOnePageWritesItsPictures)
{
    const std::string path = FilePath("pictured.uva");
    {
        TUVAset doc;
        doc.NewDocument();
        auto picture = TUVAoggetto::CreateCleared(&doc, immagine);
        picture->MarkInUse();
        picture->SetFileName("photo.gif");
        const std::string bytes = "GIF89a-preview";
        picture->SetContentBytes(std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
        const int pictureIndex = doc.Register(std::move(picture))->Index();
        auto placement = TUVAoggetto::CreateCleared(&doc, immagineNew);
        placement->MarkInUse();
        // The placement record points at the picture. The low-resolution and roll-over slots are
        // set to -1 so that only the main picture is referenced.
        records::PlacementRecord rec(placement->Record().data());
        rec.SetImage(pictureIndex);
        rec.SetLowResImage(-1);
        rec.SetRollOverImage(-1);
        const int placementIndex = doc.Register(std::move(placement))->Index();
        auto page = TUVAoggetto::CreateCleared(&doc, testoHtml);
        page->MarkInUse();
        static_cast<TUVAtesto*>(doc.Register(std::move(page)))
            ->SetText("<Z S0 >" + RefTag(MakeRef(immagineNew, placementIndex)));
        ASSERT_TRUE(doc.SaveToFile(path));
    }
    m_window->OpenHypertext(path);
    Settle();
    ASSERT_EQ(m_window->DocumentName(), path);

    // The preview returns a file URL to the written page; an empty string means nothing was
    // previewed.
    const QString url = m_window->BrowserPreview(false, false);
    ASSERT_FALSE(url.isEmpty());
    const std::filesystem::path pageFile = QUrl(url).toLocalFile().toStdString();
    const std::string html = ReadFile(pageFile);
    const std::string src = "<IMG SRC=\"";
    const std::size_t at = html.find(src);
    ASSERT_NE(at, std::string::npos) << html;
    // This takes the first IMG SRC value up to its closing quote and resolves it against the
    // page's folder, so the picture must sit at that relative path.
    const std::string picture = html.substr(at + src.size(), html.find('"', at + src.size()) - at - src.size());
    EXPECT_EQ(ReadFile(pageFile.parent_path() / picture), "GIF89a-preview");
    EXPECT_TRUE(m_messages.Texts().empty());
}

TEST_F(MainWindowExportTest, ExportCommandsOpenTheDialogOnTheCommittedPages)
{
    m_window->SetEditMode(true);
    Settle();
    // The typed text is only in the editor. It appears in the exported cover only if the export
    // command commits the edit before opening the dialog.
    TypeAtEnd(QStringLiteral("XYZ"));
    int opened = 0;
    std::string folder;
    m_window->RunExportDialog = [&](TFexp& dialog) {
        ++opened;
        folder = dialog.Folder();
        // The folder is set without a trailing slash; the export still writes into "site".
        dialog.SetFolder(FilePath("site"));
        EXPECT_TRUE(dialog.Export());
    };
    // All three commands must be enabled in edit mode, although only the first is triggered.
    for (const char* name : {"Esporta1", "EsportaHtml1", "BFileExport"}) {
        QAction* a = m_window->Action(QString::fromLatin1(name));
        ASSERT_TRUE(a) << name;
        EXPECT_TRUE(a->isEnabled()) << name;
    }
    Trigger("Esporta1");
    ASSERT_EQ(opened, 1);
    // Proposed from the document's name: its folder.
    EXPECT_EQ(folder, m_dir.path().toStdString() + "/");
    TUVAtoHtml& conv = m_window->HtmlConverter();
    // ExportedName gives the cover's page file name under the converter's current options, so the
    // test does not hard-code an extension.
    const std::string cover = conv.ExportedName(m_window->Document().GetPage(0), kPageFile);
    const std::string page = ReadFile(std::filesystem::path(FilePath("site")) / cover);
    EXPECT_NE(page.find("XYZ"), std::string::npos) << page;
    EXPECT_TRUE(m_messages.Texts().empty());
}

} // namespace
} // namespace quor::testing
