// Import dialog: a small site of two linked pages with a picture imported into
// the open hypertext through the main window's Import command, stopping a run,
// the remembered settings and the texts.
#include "../shell/main/MainWindowFixture.h"

#include "core/model/ObjectKind.h"
#include "core/model/ObjectRef.h"
#include "core/model/TUVAoggetto.h"
#include "core/model/pictures/GifCodec.h"
#include "core/model/pictures/TUVApicture.h"
#include "core/shell/MemorySettingsStore.h"
#include "gui/conversion/TFimport.h"
#include "core/conversion/ExportSettings.h"
#include "gui/conversion/TFexp.h"
#include "gui/shell/AppSettings.h"

#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QStandardItemModel>

#include <gtest/gtest.h>

#include <cctype>
#include <fstream>

namespace quor::testing {
namespace {

// Each test gets a site folder holding two pages that link to each other, with a picture embedded
// in the first. Settings go to an in-memory store, so the remembered values can be read back
// directly.
class ImportDialogTest : public MainWindowTest {
protected:
    void SetUp() override
    {
        // The store is installed before the base SetUp, so the window and every dialog it builds
        // use `settings`. TearDown removes it only after the base teardown, so the window never
        // sees the store go away while it still exists.
        SetAppSettings(&settings);
        MainWindowTest::SetUp();
        // The trailing slash lets file names be joined by plain concatenation. The folder checks
        // further down compare against this exact string, slash included.
        site = m_dir.path().toStdString() + "/site/";
        std::filesystem::create_directories(site);
        // a.htm embeds pic.gif and links to b.htm, and b.htm links back. Following links must
        // therefore stop on the cycle and give exactly two pages.
        Write("a.htm", "<html><head><title>First</title></head><body><p>alpha words "
                       "<img src=\"pic.gif\"> <a href=\"b.htm\">to b</a></body></html>");
        Write("b.htm", "<html><body><p>beta words <a href=\"a.htm\">to a</a></body></html>");
        // A 4x3 picture is filled with one opaque colour and encoded as GIF, so the import finds a
        // real picture file that it can decode.
        TUVApicture pic(PictureFormat::None, 4, 3);
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 4; ++x)
                pic.SetPixel(x, y, 0xFF0000FF);
        std::vector<std::uint8_t> bytes;
        std::string error;
        // An ASSERT in SetUp ends the setup at once, and the encoder's error text is attached to
        // the failure.
        ASSERT_TRUE(EncodeGif(pic, bytes, error)) << error;
        // The encoded bytes are written as they are. Write opens the file in binary mode, so no
        // newline translation alters the GIF.
        Write("pic.gif", std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    }
    void TearDown() override
    {
        MainWindowTest::TearDown();
        SetAppSettings(nullptr);
    }
    void Write(const std::string& name, const std::string& bytes)
    {
        // The file is opened in binary mode and overwritten. The site folder must already exist,
        // and SetUp creates it before the first Write.
        std::ofstream out(site + name, std::ios::binary);
        out << bytes;
    }
    // Counts placed pictures (kind immagineNew) that are present and not marked deleted. The list
    // can hold null or deleted entries, so its size alone would not show what an import added.
    int LivePictures()
    {
        int n = 0;
        for (const auto& o : m_window->Document().List(immagineNew))
            n += o && !o->IsDeleted();
        return n;
    }
    // Gives an empty string when the document has no page at `index`. A bad index then fails the
    // find-based expectations instead of dereferencing null.
    std::string PageText(int index)
    {
        TUVAtesto* p = m_window->Document().GetPage(index);
        return p ? p->Text() : std::string();
    }
    // Runs the Import command with `run` in place of the modal dialog.
    void Import(const std::function<void(TFimport&)>& run)
    {
        // With the hook set, Trigger runs `run` synchronously on the dialog that the command
        // built. The test drives the dialog without a modal event loop.
        m_window->RunImportDialog = run;
        Trigger("Importa1");
    }

    MemorySettingsStore settings;
    std::string site;
};

TEST_F(ImportDialogTest, FollowedSiteArrivesWithItsLinkAndPicture)
{
    m_window->SetEditMode(true);
    Settle();
    // Counted before the import, so the check below shows that exactly one picture was added,
    // whatever the window's document held already.
    const int picturesBefore = LivePictures();
    htmlimport::HtmlImportResult result;
    QStringList listed;
    QStringList progress;
    bool accepted = false;
    Import([&](TFimport& dialog) {
        // OnPage fires as each page starts, and status field 3 holds the progress text at that
        // moment. With two pages the values are 0% (0 of 2 done) and 50% (1 of 2 done).
        dialog.OnPage = [&](int, int) { progress << m_window->StatusText(3); };
        dialog.OpenWithFile(site + "a.htm");
        dialog.SetFollowLinks(true);
        dialog.SetLevels(2);
        // DetermineList walks the links from the chosen file and fills the list that SiteList
        // returns. It must therefore run before SiteList; the start page comes first.
        dialog.DetermineList();
        listed = dialog.SiteList();
        accepted = dialog.RunImport();
        result = dialog.Result();
        // This is the QDialog result that the completed run left behind.
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
    });
    ASSERT_TRUE(accepted);
    ASSERT_EQ(listed.size(), 2);
    EXPECT_TRUE(listed[0].endsWith("a.htm"));
    EXPECT_TRUE(listed[1].endsWith("b.htm"));
    EXPECT_EQ(progress, (QStringList{"Importing, phase 1: 0%", "Importing, phase 1: 50%"}));
    ASSERT_EQ(result.pages.size(), 2u);
    EXPECT_FALSE(result.stopped);
    const int a = result.pages[0].index;
    const int b = result.pages[1].index;
    // A link between imported pages is rewritten as a reference tag for the target page, followed
    // by the link text. a's link to b.htm becomes RefTag(MakeRef(testoHtml, b)) + "to b".
    EXPECT_NE(PageText(a).find(RefTag(MakeRef(testoHtml, b)) + "to b"), std::string::npos) << PageText(a);
    EXPECT_NE(PageText(b).find(RefTag(MakeRef(testoHtml, a)) + "to a"), std::string::npos) << PageText(b);
    // pic.gif is referenced once, so exactly one placed picture is created.
    EXPECT_EQ(LivePictures(), picturesBefore + 1);
    // The first page made is shown; the document is to be saved.
    EXPECT_EQ(Page(), a);
    EXPECT_TRUE(m_window->Document().Modified());
    // A successful import raises no message box.
    EXPECT_TRUE(m_messages.Texts().empty());

    // Saved and read again, both pages and their links are still there.
    const std::string saved = FilePath("saved.uva");
    // Saving and loading again shows that the reference tags the import wrote survive the file
    // format unchanged.
    ASSERT_TRUE(m_window->Document().SaveToFile(saved));
    TUVAset copy;
    ASSERT_TRUE(copy.LoadFromFile(saved));
    EXPECT_EQ(copy.GetPage(a)->Text(), PageText(a));
    EXPECT_EQ(copy.GetPage(b)->Text(), PageText(b));
}

TEST_F(ImportDialogTest, StopKeepsThePagesMadeAndAConsistentDocument)
{
    htmlimport::HtmlImportResult result;
    bool closedOnStop = false;
    Import([&](TFimport& dialog) {
        // Shown so that the Stop button is enabled and reject() acts on a visible window.
        dialog.show();
        dialog.OpenWithFile(site + "a.htm");
        // Levels are left at their default (2, per the texts test), so b.htm would be imported if
        // the run were not stopped.
        dialog.SetFollowLinks(true);
        // Stop pressed while the second page is read; closing while running only stops.
        dialog.OnPage = [&](int page, int) {
            // Page 1 is the second page read, b.htm; by then a.htm has been made.
            if (page == 1) {
                QPushButton* stop = dialog.findChild<QPushButton*>("BStop");
                ASSERT_TRUE(stop && stop->isEnabled());
                stop->click();
                // reject() while the import runs only stops it. closedOnStop records whether the
                // window vanished at that moment, and the test expects it did not.
                dialog.reject();
                closedOnStop = !dialog.isVisible();
            }
        };
        // A stopped run that made pages still returns true; Result().stopped is what tells it
        // apart from a complete run.
        EXPECT_TRUE(dialog.RunImport());
        result = dialog.Result();
        // Once the run returns, the dialog is closed.
        EXPECT_FALSE(dialog.isVisible());
    });
    EXPECT_FALSE(closedOnStop);
    EXPECT_TRUE(result.stopped);
    ASSERT_EQ(result.pages.size(), 1u);
    const int a = result.pages[0].index;
    EXPECT_EQ(Page(), a);
    // The link to the page not made stays an automatic import; no reference
    // points past the document.
    EXPECT_EQ(PageText(a).find(RefTag(MakeRef(testoHtml, a + 1))), std::string::npos);
    const std::string saved = FilePath("stopped.uva");
    ASSERT_TRUE(m_window->Document().SaveToFile(saved));
    TUVAset copy;
    ASSERT_TRUE(copy.LoadFromFile(saved));
    EXPECT_EQ(copy.GetPage(a)->Text(), PageText(a));
    // Loading the saved copy reports no errors, so no dangling reference was written.
    EXPECT_TRUE(copy.Errors().empty());
    // The progress text has gone from status field 3 once the stopped run finishes.
    EXPECT_EQ(m_window->StatusText(3).indexOf("Importing"), -1);
}

TEST_F(ImportDialogTest, NoFileWarnsAndImportsNothing)
{
    const int picturesBefore = LivePictures();
    Import([&](TFimport& dialog) {
        // This folder was never created, so no file is chosen and RunImport must refuse.
        dialog.SetFolder(m_dir.path().toStdString() + "/empty");
        EXPECT_FALSE(dialog.RunImport());
        EXPECT_TRUE(dialog.Result().pages.empty());
    });
    // Exactly one message is shown, and it is the dialog's kNoFile text.
    EXPECT_EQ(m_messages.Texts(), (std::vector<std::string>{TFimport::kNoFile}));
    EXPECT_EQ(LivePictures(), picturesBefore);
}

TEST_F(ImportDialogTest, RemembersTheFolderPerFormatAndKeepsOtherOptions)
{
    // A value seeded in the section of format 2 shows that storing format 0's settings leaves
    // other formats' sections alone.
    settings.WriteValue("imp\\2", "summary", "1");
    {
        // The block scope destroys the dialog before the settings are read below; the settings are
        // expected to have been stored by then.
        TFimport dialog;
        // The format is chosen from the extension whatever its case, and the opened file becomes
        // the only entry.
        dialog.OpenWithFile(site + "B.HTM");   // a name with capitals keeps them
        EXPECT_EQ(dialog.CurrentFormat(), TFimport::kHtml);
        EXPECT_EQ(dialog.Files(), QStringList{QString::fromStdString(site + "B.HTM")});
        // Adding a file that is already listed does not list it twice.
        dialog.AddFile(site + "B.HTM");
        EXPECT_EQ(dialog.Files().size(), 1);
        // The browser lists the HTML files of the folder.
        auto* browser = dialog.findChild<QListWidget*>("FileListBox");
        ASSERT_TRUE(browser);
        // The folder holds a.htm and B.HTM as HTML files; pic.gif is not listed. a.htm comes
        // first.
        ASSERT_EQ(browser->count(), 2);
        EXPECT_EQ(browser->item(0)->text(), "a.htm");
    }
    // The HTML dialog's settings land in "imp\\0": the folder with its trailing slash, the
    // untouched numeric options at 100 and 4, and summary as "0".
    EXPECT_EQ(settings.ReadValue("imp\\0", "impPathInWindow"), site);
    EXPECT_EQ(settings.ReadValue("imp\\0", "numParPerPag"), "100");
    EXPECT_EQ(settings.ReadValue("imp\\0", "titLevel"), "4");
    EXPECT_EQ(settings.ReadValue("imp\\0", "summary"), "0");
    EXPECT_EQ(settings.ReadValue("imp\\2", "summary"), "1");
    // A new dialog reads the remembered folder back from the store.
    TFimport again;
    EXPECT_EQ(again.Folder(), site);
}

TEST_F(ImportDialogTest, EnglishTextsAndTheFormatsOffered)
{
    TFimport dialog;
    EXPECT_EQ(dialog.windowTitle(), "Import");
    EXPECT_EQ(dialog.findChild<QPushButton*>("BImport")->text(), "&Import");
    EXPECT_EQ(dialog.findChild<QPushButton*>("BCancel")->text(), "&Cancel");
    EXPECT_EQ(dialog.findChild<QGroupBox*>("GBFollow")->title(), "Import following the links automatically");
    EXPECT_EQ(dialog.findChild<QSpinBox*>("SELevels")->value(), 2);
    EXPECT_EQ(dialog.findChild<QSpinBox*>("SELevels")->maximum(), 200);
    auto* formats = dialog.findChild<QComboBox*>("CBFormat");
    ASSERT_TRUE(formats);
    EXPECT_EQ(formats->currentText(), "HTML");
    // Documents are listed only when an office suite can convert them.
    using F = TFimport;
    // Without OfferDocuments(true) the document formats are absent, and selecting one returns
    // false.
    EXPECT_EQ(dialog.Formats(), (std::vector<int>{F::kHtml, F::kRtfPages, F::kRtfFiles, F::kText}));
    EXPECT_FALSE(dialog.SelectFormat(F::kDocPages));
    dialog.OfferDocuments(true);
    EXPECT_EQ(dialog.Formats(),
              (std::vector<int>{F::kHtml, F::kRtfPages, F::kRtfFiles, F::kText, F::kDocPages, F::kDocFiles}));
    // The RTF options show for RTF and documents, the link sheet for HTML only.
    auto* rtf = dialog.findChild<QGroupBox*>("GBRtf");
    ASSERT_TRUE(rtf);
    // Visibility is only checked after show(), because isVisible() is false for any child of a
    // hidden window.
    dialog.show();
    for (int f : dialog.Formats()) {
        ASSERT_TRUE(dialog.SelectFormat(f));
        // The RTF group shows for both RTF formats and both document formats. It is hidden for
        // HTML and text.
        EXPECT_EQ(rtf->isVisible(), f != F::kHtml && f != F::kText) << f;
        EXPECT_EQ(dialog.findChild<QGroupBox*>("GBFollow")->isVisible(), f == F::kHtml) << f;
    }
    EXPECT_EQ(dialog.findChild<QSpinBox*>("SEParPerPage")->minimum(), 6);
    EXPECT_EQ(dialog.findChild<QSpinBox*>("SEParPerPage")->maximum(), 300);
    EXPECT_EQ(dialog.findChild<QSpinBox*>("SETitLevel")->maximum(), 15);
    // The command and its button are live in edit mode.
    m_window->SetEditMode(true);
    Settle();
    for (const char* name : {"Importa1", "BfileImport"}) {
        QAction* a = m_window->Action(QString::fromLatin1(name));
        ASSERT_TRUE(a) << name;
        EXPECT_TRUE(a->isEnabled()) << name;
    }
}

// An RTF document of `count` numbered paragraphs.
std::string RtfParagraphs(int count)
{
    // A minimal RTF document: header and font table, then one paragraph per line, each ended by
    // \par. For count 2 it is "para1\par\npara2\par\n}" after the header.
    std::string rtf = "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\n";
    for (int i = 1; i <= count; ++i)
        rtf += "para" + std::to_string(i) + "\\par\n";
    return rtf + "}";
}

TEST_F(ImportDialogTest, RtfAndTextRunThroughTheirConvertersWithTheOptionsGiven)
{
    Write("long.rtf", RtfParagraphs(25));
    // UTF-8 é, a CRLF line end and HTML-special characters check the encoding conversion and the
    // escaping.
    Write("notes.txt", "caf\xC3\xA9 first\r\nsecond & <third>\n");
    // Pages made by this import are those from index `before` on.
    const int before = m_window->Document().ObjectCount(testoHtml);
    Import([&](TFimport& dialog) {
        ASSERT_TRUE(dialog.SelectFormat(TFimport::kRtfPages));
        // Options() returns a copy; the change takes effect only through SetOptions.
        TFimport::RtfOptions o = dialog.Options();
        o.parPerPage = 10;
        dialog.SetOptions(o);
        dialog.AddFile(site + "long.rtf");
        EXPECT_TRUE(dialog.RunImport());
        // 25 paragraphs at 10 a page.
        EXPECT_EQ(dialog.Result().pages.size(), 3u);
    });
    // The changed paragraph count is remembered in the RTF section "imp\\1".
    EXPECT_EQ(settings.ReadValue("imp\\1", "numParPerPag"), "10");
    std::string all;
    for (int i = before; i < m_window->Document().ObjectCount(testoHtml); ++i)
        all += PageText(i);
    // A word counts only if it is followed by a non-digit or the end of the text, so "para1" is
    // not satisfied by "para10"–"para19". For "para10 para1<", the hit at 0 is followed by '0' and
    // skipped, and the next hit is followed by '<' and accepted.
    const auto holds = [&](const std::string& word) {
        for (auto at = all.find(word); at != std::string::npos; at = all.find(word, at + 1))
            if (at + word.size() == all.size() || !std::isdigit(static_cast<unsigned char>(all[at + word.size()])))
                return true;
        return false;
    };
    for (int i = 1; i <= 25; ++i)
        EXPECT_TRUE(holds("para" + std::to_string(i))) << i;

    const int beforeText = m_window->Document().ObjectCount(testoHtml);
    Import([&](TFimport& dialog) {
        dialog.OpenWithFile(site + "notes.txt");
        EXPECT_EQ(dialog.CurrentFormat(), TFimport::kText);
        EXPECT_TRUE(dialog.RunImport());
        ASSERT_EQ(dialog.Result().pages.size(), 1u);
        // firstPage is the index of the first page made, which is the page count before the
        // import.
        EXPECT_EQ(dialog.Result().firstPage, beforeText);
    });
    const std::string text = PageText(beforeText);
    EXPECT_NE(text.find("caf\xE9 first"), std::string::npos) << text;   // UTF-8 became Windows-1252
    // &, < and > become entities because the text turns into HTML page text.
    EXPECT_NE(text.find("second &amp; &lt;third&gt;"), std::string::npos) << text;
    EXPECT_TRUE(m_messages.Texts().empty());
}

TEST_F(ImportDialogTest, DroppedFilesAreTakenOnlyWhenTheFirstIsADocument)
{
    TFimport dialog;
    // A drop whose first file is HTML is refused, and the list stays empty.
    EXPECT_FALSE(dialog.DropFiles({QString::fromStdString(site + "a.htm")}));
    EXPECT_TRUE(dialog.Files().isEmpty());
    // The first chooses the format; the others join when they fit it.
    EXPECT_TRUE(dialog.DropFiles({QString::fromStdString(site + "x.TXT"), QString::fromStdString(site + "y.ini"),
                                  QString::fromStdString(site + "z.rtf")}));
    EXPECT_EQ(dialog.CurrentFormat(), TFimport::kText);
    EXPECT_EQ(dialog.Files(), (QStringList{QString::fromStdString(site + "x.TXT"), QString::fromStdString(site + "y.ini")}));
}

TEST_F(ImportDialogTest, OpeningATextFileMakesANewHypertextNamedAfterIt)
{
    Write("story.txt", "once upon a time\r\n");
    bool asked = false;
    // Any use of the dialog would set `asked`; opening by type must go round it.
    m_window->RunImportDialog = [&](TFimport&) { asked = true; };
    EXPECT_TRUE(m_window->OpenByType(site + "story.txt", false));
    EXPECT_FALSE(asked);   // the import ran without waiting for the author
    // The hypertext takes the text file's path as its name.
    EXPECT_EQ(m_window->DocumentName(), site + "story.txt");
    std::string all;
    for (int i = 0; i < m_window->Document().ObjectCount(testoHtml); ++i)
        all += PageText(i);
    EXPECT_NE(all.find("once upon a time"), std::string::npos);

    // Saving under that name writes the page shown back as text; ".rtf"
    // opens the export dialog on RTF.
    const std::string copy = site + "copy.txt";
    EXPECT_TRUE(m_window->SaveInFormat(copy, -1, true));
    std::ifstream in(copy, std::ios::binary);
    const std::string saved((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(saved.find("once upon a time"), std::string::npos) << saved;
    int format = -1;
    // The export dialog is not shown; the hook only records the format it was opened with. For a
    // ".doc" target that is kFormatRtfOneFile.
    m_window->RunExportDialog = [&](TFexp& dialog) { format = dialog.Format(); };
    m_window->SaveInFormat(site + "book.doc", -2, true);
    EXPECT_EQ(format, kFormatRtfOneFile);
}

} // namespace
} // namespace quor::testing
