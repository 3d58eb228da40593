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

#include <fstream>

namespace quor::testing {
namespace {

class ImportDialogTest : public MainWindowTest {
protected:
    void SetUp() override
    {
        SetAppSettings(&settings);
        MainWindowTest::SetUp();
        site = m_dir.path().toStdString() + "/site/";
        std::filesystem::create_directories(site);
        Write("a.htm", "<html><head><title>First</title></head><body><p>alpha words "
                       "<img src=\"pic.gif\"> <a href=\"b.htm\">to b</a></body></html>");
        Write("b.htm", "<html><body><p>beta words <a href=\"a.htm\">to a</a></body></html>");
        TUVApicture pic(PictureFormat::None, 4, 3);
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 4; ++x)
                pic.SetPixel(x, y, 0xFF0000FF);
        std::vector<std::uint8_t> bytes;
        std::string error;
        ASSERT_TRUE(EncodeGif(pic, bytes, error)) << error;
        Write("pic.gif", std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    }
    void TearDown() override
    {
        MainWindowTest::TearDown();
        SetAppSettings(nullptr);
    }
    void Write(const std::string& name, const std::string& bytes)
    {
        std::ofstream out(site + name, std::ios::binary);
        out << bytes;
    }
    int LivePictures()
    {
        int n = 0;
        for (const auto& o : m_window->Document().List(immagineNew))
            n += o && !o->IsDeleted();
        return n;
    }
    std::string PageText(int index)
    {
        TUVAtesto* p = m_window->Document().GetPage(index);
        return p ? p->Text() : std::string();
    }
    // Runs the Import command with `run` in place of the modal dialog.
    void Import(const std::function<void(TFimport&)>& run)
    {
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
    const int picturesBefore = LivePictures();
    htmlimport::HtmlImportResult result;
    QStringList listed;
    QStringList progress;
    bool accepted = false;
    Import([&](TFimport& dialog) {
        dialog.OnPage = [&](int, int) { progress << m_window->StatusText(3); };
        dialog.OpenWithFile(site + "a.htm");
        dialog.SetFollowLinks(true);
        dialog.SetLevels(2);
        dialog.DetermineList();
        listed = dialog.SiteList();
        accepted = dialog.RunImport();
        result = dialog.Result();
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
    EXPECT_NE(PageText(a).find(RefTag(MakeRef(testoHtml, b)) + "to b"), std::string::npos) << PageText(a);
    EXPECT_NE(PageText(b).find(RefTag(MakeRef(testoHtml, a)) + "to a"), std::string::npos) << PageText(b);
    EXPECT_EQ(LivePictures(), picturesBefore + 1);
    // The first page made is shown; the document is to be saved.
    EXPECT_EQ(Page(), a);
    EXPECT_TRUE(m_window->Document().Modified());
    EXPECT_TRUE(m_messages.Texts().empty());

    // Saved and read again, both pages and their links are still there.
    const std::string saved = FilePath("saved.uva");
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
        dialog.show();
        dialog.OpenWithFile(site + "a.htm");
        dialog.SetFollowLinks(true);
        // Stop pressed while the second page is read; closing while running only stops.
        dialog.OnPage = [&](int page, int) {
            if (page == 1) {
                QPushButton* stop = dialog.findChild<QPushButton*>("BStop");
                ASSERT_TRUE(stop && stop->isEnabled());
                stop->click();
                dialog.reject();
                closedOnStop = !dialog.isVisible();
            }
        };
        EXPECT_TRUE(dialog.RunImport());
        result = dialog.Result();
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
    EXPECT_TRUE(copy.Errors().empty());
    EXPECT_EQ(m_window->StatusText(3).indexOf("Importing"), -1);
}

TEST_F(ImportDialogTest, NoFileWarnsAndImportsNothing)
{
    const int picturesBefore = LivePictures();
    Import([&](TFimport& dialog) {
        dialog.SetFolder(m_dir.path().toStdString() + "/empty");
        EXPECT_FALSE(dialog.RunImport());
        EXPECT_TRUE(dialog.Result().pages.empty());
    });
    EXPECT_EQ(m_messages.Texts(), (std::vector<std::string>{TFimport::kNoFile}));
    EXPECT_EQ(LivePictures(), picturesBefore);
}

TEST_F(ImportDialogTest, RemembersTheFolderPerFormatAndKeepsOtherOptions)
{
    settings.WriteValue("imp\\2", "summary", "1");
    {
        TFimport dialog;
        dialog.OpenWithFile(site + "B.HTM");   // a name with capitals keeps them
        EXPECT_EQ(dialog.CurrentFormat(), TFimport::kHtml);
        EXPECT_EQ(dialog.Files(), QStringList{QString::fromStdString(site + "B.HTM")});
        dialog.AddFile(site + "B.HTM");
        EXPECT_EQ(dialog.Files().size(), 1);
        // The browser lists the HTML files of the folder.
        auto* browser = dialog.findChild<QListWidget*>("FileListBox");
        ASSERT_TRUE(browser);
        ASSERT_EQ(browser->count(), 2);
        EXPECT_EQ(browser->item(0)->text(), "a.htm");
    }
    EXPECT_EQ(settings.ReadValue("imp\\0", "impPathInWindow"), site);
    EXPECT_EQ(settings.ReadValue("imp\\0", "numParPerPag"), "100");
    EXPECT_EQ(settings.ReadValue("imp\\0", "titLevel"), "4");
    EXPECT_EQ(settings.ReadValue("imp\\0", "summary"), "0");
    EXPECT_EQ(settings.ReadValue("imp\\2", "summary"), "1");
    TFimport again;
    EXPECT_EQ(again.Folder(), site);
}

TEST_F(ImportDialogTest, EnglishTextsAndOnlyHtmlOffered)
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
    auto* model = qobject_cast<QStandardItemModel*>(formats->model());
    ASSERT_TRUE(model);
    EXPECT_EQ(formats->currentText(), "HTML");
    for (int i = 1; i < formats->count(); ++i)
        EXPECT_FALSE(model->item(i)->isEnabled()) << formats->itemText(i).toStdString();
    // The command and its button are live in edit mode.
    m_window->SetEditMode(true);
    Settle();
    for (const char* name : {"Importa1", "BfileImport"}) {
        QAction* a = m_window->Action(QString::fromLatin1(name));
        ASSERT_TRUE(a) << name;
        EXPECT_TRUE(a->isEnabled()) << name;
    }
}

} // namespace
} // namespace quor::testing
