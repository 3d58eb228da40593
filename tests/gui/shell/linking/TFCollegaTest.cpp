// The link dialog run from the main window's commands on small hypertexts:
// what each command's OK stores is read back with `quor dump`.
#include "gui/shell/linking/TFCollega.h"

#include "../main/MainWindowFixture.h"
#include "core/model/ObjectKind.h"
#include "core/model/records/PageRecord.h"
#include "gui/model/TUVAListView.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QTabWidget>

#include <cstdio>

namespace quor {
namespace {

using testing::MainWindowTest;

// Runs the quor executable through a shell with `args` appended and returns everything it wrote to
// standard output. Standard error is discarded. If popen fails, the result is an empty string.
std::string RunQuor(const std::string& args)
{
    std::string out;
    // Only the executable path is quoted here, so callers must quote their own paths, as Dump does
    // with m_path. `timeout` stops a run that hangs after 120 seconds and kills it 5 seconds
    // later.
    const std::string cmd = std::string("timeout -k 5 120 '") + QUOR_EXE + "' " + args + " 2>/dev/null";
    if (FILE* f = ::popen(cmd.c_str(), "r")) {
        char buf[4096];
        std::size_t n;
        // Reads in 4096-byte chunks until fread returns 0 and appends the raw bytes, so output of
        // any length is kept whole.
        while ((n = std::fread(buf, 1, sizeof buf, f)) > 0)
            out.append(buf, n);
        ::pclose(f);
    }
    return out;
}

// Reads the saved file back through `quor dump` and checks the window's in-memory document beside
// it. Because the dump comes from the file on disk, a test must Save before its edits can show up
// there.
class LinkDialogTest : public MainWindowTest {
protected:
    QJsonObject Dump() const
    {
        // If the command printed nothing, or printed something that is not a JSON object, this
        // gives an empty object. Objects then finds no "objects" array and returns nothing.
        return QJsonDocument::fromJson(QByteArray::fromStdString(RunQuor("dump '" + m_path + "'"))).object();
    }
    // Live objects of `kind` in the dump.
    static std::vector<QJsonObject> Objects(const QJsonObject& dump, int kind)
    {
        std::vector<QJsonObject> out;
        for (const QJsonValue& v : dump.value(QStringLiteral("objects")).toArray()) {
            const QJsonObject o = v.toObject();
            // A missing "deleted" reads as false, so it counts as live. A missing "kind" reads as
            // 0.
            if (o.value(QStringLiteral("kind")).toInt() == kind && !o.value(QStringLiteral("deleted")).toBool())
                out.push_back(o);
        }
        return out;
    }
    // Returns the text of the first live page whose "index" matches. "<missing>" makes a
    // comparison fail visibly rather than match empty text.
    static QString PageText(const QJsonObject& dump, int index)
    {
        for (const QJsonObject& o : Objects(dump, testoHtml))
            if (o.value(QStringLiteral("index")).toInt() == index)
                return o.value(QStringLiteral("text")).toString();
        return QStringLiteral("<missing>");
    }
    // Selects `length` characters from `start` in the page's first own paragraph.
    void SelectStart(int length, int start = 0)
    {
        // An ASSERT failure here only leaves this helper; the test goes on.
        TUVAbox* box = Box();
        ASSERT_TRUE(box);
        const int para = box->Model().FirstOwn();
        // The selection stays inside one paragraph, from column `start` to `start + length`.
        box->Editor().Select(para, start, para, start + length);
    }
    void Save()
    {
        Trigger("FileSaveItem");
        // Checks that the save cleared the modified flag, so a later Dump sees every edit.
        ASSERT_FALSE(Document().Modified());
    }
    TUVAset& Document() { return m_window->Document(); }
    // Counts the non-null, undeleted pages of the in-memory document. The failed import test uses
    // this before and after to show that no page was left behind.
    int LivePages() const
    {
        int n = 0;
        for (const auto& p : m_window->Document().List(testoHtml))
            n += p && !p->IsDeleted();
        return n;
    }
};

TEST_F(LinkDialogTest, LinkingTheSelectionStoresPageAndAddressLinks)
{
    const std::string other = FilePath("sub/b.uva");
    QDir().mkpath(QString::fromStdString(FilePath("sub")));
    testing::WriteLinkedHypertext(other, 2);

    // An address, then another hypertext's page (no jump), then a page of this one (jump).
    struct Step {
        int start;
        std::function<void(TFCollega&)> choose;
        bool goTo;
    };
    // The steps run in this order, and only the last one picks a page of this hypertext, so the
    // page shown at the end comes from it.
    const Step steps[] = {
        {5, [](TFCollega& d) { d.SelectTab(CollegaTab::Internet); d.SetAddress("http://example.org/"); }, true},
        {4, [&](TFCollega& d) { d.SelectTab(CollegaTab::OtherHypertext); d.ChooseOtherFile(QString::fromStdString(other)); d.SelectOtherPage(1); }, false},
        {0, [](TFCollega& d) { d.PreviewPage(2); }, true},
    };
    for (const Step& step : steps) {
        // Start 5 gives length 1 ("0"), start 4 gives length 1 (" "), and start 0 gives length 4
        // ("Page").
        SelectStart(step.start == 0 ? 4 : 1, step.start);   // "Page", " ", "0"
        bool ran = false;
        // The hook runs in place of the modal dialog. Every run checks the title and the starting
        // tab. `ran` takes Confirm's result, so the assert below fails if the hook never ran or if
        // OK refused.
        m_window->RunLinkDialog = [&](TFCollega& d) {
            EXPECT_EQ(d.windowTitle(), QStringLiteral("Link to..."));
            EXPECT_EQ(d.CurrentTab(), CollegaTab::ThisHypertext);
            step.choose(d);
            ASSERT_TRUE(d.OkEnabled());
            ran = d.Confirm(step.goTo);
        };
        Trigger("Collegamento1");
        ASSERT_TRUE(ran);
        // Lets the posted work of this link finish before the next selection is made.
        Settle();
    }
    // After the third step, with `goTo` true, the window shows page 2.
    EXPECT_EQ(Page(), 2);   // a page chosen with "&Ok" is shown
    Save();

    const QJsonObject dump = Dump();
    const QString text = PageText(dump, 0);
    // Builds the reference tag text that page 0 holds for an object of `kind` and `index`.
    auto tag = [](int kind, int index) { return QString::fromStdString(RefTag(MakeRef(kind, index))); };
    std::map<QString, int> subKinds;
    std::map<QString, QString> linked;   // address -> the text it links
    // Both the address and the other hypertext's page are stored as internetLink objects. For each
    // one, the loop records its subKind by name and the character 11 past the start of its tag in
    // page 0, or empty if the tag is absent.
    for (const QJsonObject& o : Objects(dump, internetLink)) {
        const QString name = o.value(QStringLiteral("name")).toString();
        subKinds[name] = o.value(QStringLiteral("subKind")).toInt();
        const int at = text.indexOf(tag(internetLink, o.value(QStringLiteral("index")).toInt()));
        linked[name] = at < 0 ? QString() : text.mid(at + 11, 1);
    }
    EXPECT_EQ(subKinds, (std::map<QString, int>{{"http://example.org/", 7}, {"quor://sub/b.uva|1", 6}}));
    // The address marks the "0" selected in step one, and the other hypertext's link marks the
    // blank selected in step two.
    EXPECT_EQ(linked, (std::map<QString, QString>{{"http://example.org/", "0"}, {"quor://sub/b.uva|1", " "}}));
    // The link to page 2 is not an internetLink. Its tag sits right after the paragraph marker and
    // before "Page", and it ends at "<$".
    EXPECT_TRUE(text.startsWith(QStringLiteral("<Z S0 >") + tag(testoHtml, 2) + "Page<$")) << text.toStdString();
}

TEST_F(LinkDialogTest, FromDiskFileThatCannotBeReadIsReportedAndLeavesNoArchiveEntry)
{
    SelectStart(3);
    const QString missing = QString::fromStdString(FilePath("gone.wav"));
    // Creates an empty file so the dialog can choose it. The temporary QFile closes the file at
    // once.
    QFile(missing).open(QIODevice::WriteOnly);
    bool refused = false;
    m_window->RunLinkDialog = [&](TFCollega& d) {
        d.SelectTab(CollegaTab::File);
        d.ChooseArchiveTab(true);
        d.ChooseDiskFile(missing);
        ASSERT_TRUE(d.OkEnabled());
        // The file is removed only after OK was seen as enabled, so the failure can only come from
        // the read that Confirm does.
        QFile::remove(missing);   // gone before OK
        refused = !d.Confirm(true);
        // Confirm refused and left the dialog open, so it is closed here.
        d.reject();
    };
    Trigger("Collegamento1");
    EXPECT_TRUE(refused);
    ASSERT_FALSE(m_messages.Messages().empty());
    EXPECT_NE(m_messages.Messages().back().text.find("cannot be read"), std::string::npos);
    // Neither the file on disk nor the in-memory document gets a live genLink entry.
    EXPECT_TRUE(Objects(Dump(), genLink).empty());
    int archive = 0;
    for (const auto& o : Document().List(genLink))
        archive += o && !o->IsDeleted();
    EXPECT_EQ(archive, 0);
}

TEST_F(LinkDialogTest, AddNewPageMakesEmptyOrCopiedPagesAndRefusesAnUnreadableSource)
{
    // The empty page is where mode 9 starts.
    m_window->RunLinkDialog = [](TFCollega& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("New..."));
        EXPECT_EQ(d.CurrentTab(), CollegaTab::EmptyPage);
        // Confirm is called with its default argument. The fixture's pages are 0 to 2, so the new
        // page becomes page 3 and is shown.
        EXPECT_TRUE(d.Confirm());
    };
    Trigger("Nuovapagina2");
    EXPECT_EQ(Page(), 3);
    m_window->RunLinkDialog = [](TFCollega& d) {
        // A copy of page 1 becomes page 4.
        d.SelectTab(CollegaTab::CopyExisting);
        d.PreviewPage(1);
        EXPECT_TRUE(d.Confirm());
    };
    Trigger("Nuovapagina2");
    EXPECT_EQ(Page(), 4);

    // An HTML file that vanished before OK: reported, no empty page left.
    const QString html = QString::fromStdString(FilePath("p.htm"));
    {
        // The scope closes the file so its contents are written before the dialog reads it.
        QFile f(html);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("<html><body>Hello</body></html>");
    }
    const int before = LivePages();
    m_window->RunLinkDialog = [&](TFCollega& d) {
        d.SelectTab(CollegaTab::Html);
        d.HtmlPreviewBox()->setChecked(false);
        d.ChooseHtmlFile(html);
        ASSERT_TRUE(d.OkEnabled());
        // Removed after OK was checked, so the import fails inside Confirm.
        QFile::remove(html);
        EXPECT_FALSE(d.Confirm());
        d.reject();
    };
    Trigger("Nuovapagina2");
    // An unchanged live page count shows that the failed import left no empty page behind.
    EXPECT_EQ(LivePages(), before);
    ASSERT_FALSE(m_messages.Messages().empty());
    EXPECT_NE(m_messages.Messages().back().text.find("cannot be read or imported"), std::string::npos);
    Save();

    const QJsonObject dump = Dump();
    // Three fixture pages plus the two added ones.
    EXPECT_EQ(Objects(dump, testoHtml).size(), 5u);
    EXPECT_EQ(PageText(dump, 3), QStringLiteral("<Z S0 >"));
    // The copy starts with page 1's own text "Page 1" and the marker of the next paragraph.
    EXPECT_TRUE(PageText(dump, 4).startsWith(QStringLiteral("<Z S0 >Page 1<Z S0 >")));
}

TEST_F(LinkDialogTest, PastePageFromTakesTheBackgroundOnlyWhenAsked)
{
    // Page 2 has a green background; page 0 keeps its own unless asked.
    {
        // A separate document edits and saves the file, and the window then reopens it so it sees
        // page 2's new background.
        TUVAset doc;
        ASSERT_TRUE(doc.LoadFromFile(m_path).Loaded());
        doc.GetPage(2)->SetI32(page::kBackgroundColour, 0x00FF00);
        doc.SetModified(true);
        ASSERT_TRUE(doc.SaveToFile(m_path));
    }
    m_window->OpenHypertext(m_path);
    Settle();
    // The first pass leaves page 0's own background in the saved file, so the second pass's result
    // can only come from its own paste.
    for (bool background : {false, true}) {
        SCOPED_TRACE(background);
        // The paste goes into the page that is shown, so page 0 is shown again each pass.
        Editor()->SetMainPageNumber(0);
        Settle();
        m_window->RunLinkDialog = [&](TFCollega& d) {
            EXPECT_EQ(d.windowTitle(), QStringLiteral("Paste..."));
            EXPECT_EQ(d.CurrentTab(), CollegaTab::CopyExisting);
            EXPECT_FALSE(d.ImportBackground()->isHidden());
            d.ImportBackground()->setChecked(background);
            d.PreviewPage(2);
            EXPECT_TRUE(d.Confirm());
        };
        Trigger("Incollapaginada1");
        EXPECT_EQ(Page(), 0);
        Save();
        const QJsonObject dump = Dump();
        EXPECT_TRUE(PageText(dump, 0).contains(QStringLiteral("Page 2"))) << PageText(dump, 0).toStdString();
        TUVAset reread;
        ASSERT_TRUE(reread.LoadFromFile(m_path).Loaded());
        // Reads the background from page 0's raw record in a fresh load of the file. It matches
        // page 2's background exactly when the box was checked.
        EXPECT_EQ(records::ConstPageRecord(reread.GetPage(0)->Record().data()).BackgroundColour() == 0x00FF00,
                  background);
    }
}

TEST_F(LinkDialogTest, BrowsingThenCancelLeavesTheDocumentUnmodified)
{
    // The edit is left unsaved, and `stored` keeps the text on disk so it can be compared after
    // the dialog closes.
    TypeAtEnd(QStringLiteral(" typed"));
    const std::string stored = testing::StoredPageText(m_path, 0);
    const std::string other = FilePath("b.uva");
    testing::WriteLinkedHypertext(other, 2);
    bool ran = false;
    m_window->RunLinkDialog = [&](TFCollega& d) {
        // The open page previews its unsaved text.
        d.PreviewPage(0);
        // The preview of the open page shows the editor's unsaved text, with the note shown. Page
        // 1 hides the note.
        EXPECT_TRUE(d.Preview()->toPlainText().contains(QStringLiteral("Page 0 typed")));
        EXPECT_FALSE(d.PreviewNote()->isHidden());
        d.PreviewPage(1);
        EXPECT_TRUE(d.PreviewNote()->isHidden());
        d.SearchPage(QStringLiteral("Title 2"));
        EXPECT_EQ(d.Pages()->SelectedRef(), 2);
        // Visits every tab by index. The cast assumes that the CollegaTab values run from 0 to
        // kCollegaTabCount - 1.
        for (int tab = 0; tab < kCollegaTabCount; ++tab)
            d.SelectTab(static_cast<CollegaTab>(tab));
        d.SelectTab(CollegaTab::OtherHypertext);
        d.ChooseOtherFile(QString::fromStdString(other));
        EXPECT_TRUE(d.OkEnabled());
        // Choosing the open hypertext as the other file disables OK again.
        d.ChooseOtherFile(QString::fromStdString(m_path));   // the open file itself is refused
        EXPECT_FALSE(d.OkEnabled());
        d.SelectTab(CollegaTab::Internet);
        d.SetAddress(QStringLiteral("http://x/"));
        d.reject();
        ran = true;
        EXPECT_EQ(d.Chosen(), nullptr);
    };
    // With nothing selected the hook never runs, so `ran` stays false until the second trigger.
    Trigger("Collegamento1");   // no selection: only a warning
    EXPECT_FALSE(ran);
    SelectStart(4);
    Trigger("Collegamento1");
    ASSERT_TRUE(ran);
    // After Cancel there is no internet link on disk or in memory, the stored page is unchanged,
    // and the editor still holds the typed text.
    EXPECT_EQ(Objects(Dump(), internetLink).size(), 0u);
    EXPECT_EQ(testing::StoredPageText(m_path, 0), stored);
    EXPECT_EQ(Page(), 0);
    EXPECT_TRUE(BoxText().find("typed") != std::string::npos);   // the editor keeps its edit
    int links = 0;
    for (const auto& o : Document().List(internetLink))
        links += o && !o->IsDeleted();
    EXPECT_EQ(links, 0);
}

TEST_F(LinkDialogTest, ShowAllPagesShowsThePageChosen)
{
    m_window->RunLinkDialog = [](TFCollega& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Show..."));
        EXPECT_TRUE(d.Heading()->isHidden());
        d.PreviewPage(1);
        EXPECT_TRUE(d.Confirm());
        EXPECT_FALSE(d.GoToFlag());   // the window shows it, not the dialog's flag
    };
    Trigger("Tuttelepagine1");
    EXPECT_EQ(Page(), 1);
    EXPECT_FALSE(m_window->Document().Modified());
}

TEST_F(LinkDialogTest, AnchorModeRefusesMinusOne)
{
    // Builds the dialog directly, without the window's hook. The mode and the starting anchor are
    // set before Prepare.
    TFCollega d(m_window->Document());
    d.SetMode(3);
    d.InitialAnchor = -1;
    d.Prepare();
    EXPECT_TRUE(d.Pages()->isHidden());
    // In anchor mode the page list is hidden. With the anchor still at -1, choosing a page does
    // not enable OK, and Confirm refuses.
    d.PreviewPage(1);
    EXPECT_FALSE(d.OkEnabled());
    EXPECT_FALSE(d.Confirm());
    // Setting the anchor field to 0 is enough for OK and Confirm, and Anchor then returns it.
    d.AnchorField()->setValue(0);
    EXPECT_TRUE(d.OkEnabled());
    EXPECT_TRUE(d.Confirm());
    EXPECT_EQ(d.Anchor(), 0);
    EXPECT_FALSE(d.GoToFlag());
}

} // namespace
} // namespace quor

namespace quor {
namespace {

// Tab captions keep eight blanks for the icon; the shown tabs follow the mode.
// With QUOR_SCREENSHOT_DIR set, each tab of mode 0 and mode 9 is saved as a picture.
TEST_F(LinkDialogTest, TabsShowTheModesCaptions)
{
    // When the variable is unset, the string is empty and no pictures are saved.
    const QString shots = qEnvironmentVariable("QUOR_SCREENSHOT_DIR");
    for (int mode : {0, 9}) {
        TFCollega d(m_window->Document());
        d.SetMode(mode);
        d.show();
        Settle();
        int shown = 0;
        for (int i = 0; i < kCollegaTabCount; ++i) {
            // Hidden tabs are skipped, so `shown` counts only the tabs this mode offers.
            if (!d.Tabs()->isTabVisible(i))
                continue;
            ++shown;
            EXPECT_TRUE(d.Tabs()->tabText(i).startsWith(QStringLiteral("        "))) << i;
            // Each tab is made current and settled before the grab, so the picture shows that
            // tab's page.
            d.Tabs()->setCurrentIndex(i);
            Settle();
            if (!shots.isEmpty())
                d.grab().save(QStringLiteral("%1/collega-mode%2-tab%3.png").arg(shots).arg(mode).arg(i));
        }
        // Mode 0 offers 9 tabs and mode 9 offers 5.
        EXPECT_EQ(shown, mode == 0 ? 9 : 5);
        d.reject();
    }
}

} // namespace
} // namespace quor

namespace quor {
namespace {

// An untitled hypertext offers to be saved before another hypertext's page is chosen.
TEST_F(LinkDialogTest, OtherHypertextTabOnAnUntitledHypertextOffersSaveAs)
{
    // No comes first, so the dialog stays open for the later checks. With Yes the dialog closes.
    for (Answer answer : {Answer::No, Answer::Yes}) {
        TFCollega d(m_window->Document());
        bool untitled = true;
        int savesAsked = 0;
        // These hooks replace the dialog's own untitled check and save command. `untitled` is
        // switched off below to stand for a saved file.
        d.IsUntitled = [&] { return untitled; };
        d.SaveAs = [&] { ++savesAsked; };
        d.Messages = &m_messages;
        // The recorder's default answer is the reply to the save question.
        m_messages.SetDefaultAnswer(answer);
        d.SetMode(0);
        d.show();
        Settle();
        const std::size_t heard = m_messages.Messages().size();
        d.SelectTab(CollegaTab::OtherHypertext);
        // Switching to the other hypertext tab asks exactly one question.
        ASSERT_EQ(m_messages.Messages().size(), heard + 1);
        EXPECT_EQ(m_messages.Messages().back().text,
                  "To estabilish correct references you should save the hypertext. Can I go?");
        // Yes calls SaveAs once and closes the dialog as rejected. No saves nothing and keeps the
        // dialog shown.
        EXPECT_EQ(savesAsked, answer == Answer::Yes ? 1 : 0);
        EXPECT_EQ(d.isVisible(), answer == Answer::No);
        if (answer == Answer::Yes)
            EXPECT_EQ(d.result(), QDialog::Rejected);
        untitled = false;   // saved: no more questions
        d.SelectTab(CollegaTab::Internet);
        d.SelectTab(CollegaTab::OtherHypertext);
        // Once the hypertext has a name, coming back to the tab asks nothing more.
        EXPECT_EQ(m_messages.Messages().size(), heard + 1);
        d.reject();
    }
}

} // namespace
} // namespace quor
