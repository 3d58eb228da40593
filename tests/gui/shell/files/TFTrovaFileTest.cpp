// The find-file window over a small tree made for each test: results while
// it searches, the end of a search, Stop, the preview (never of a FIFO) and
// closing with the worker still busy.
#include "gui/shell/files/TFTrovaFile.h"

#include "core/model/TUVAset.h"
#include "core/model/TUVAtesto.h"

#include <QDir>
#include <QImage>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <sys/stat.h>
#include <unistd.h>

namespace quor {
namespace {

namespace fs = std::filesystem;

// Makes a fresh tree in the temp directory: three .uva names in different cases, a text file, a
// link loop in a/b pointing to its parent, a FIFO named pipe.gif and a 20 by 10 red PNG. root has
// no trailing slash, so results read root + "/name".
class FindWindow : public ::testing::Test {
protected:
    FindWindow()
    {
        dir = fs::temp_directory_path() / ("quor-findwin-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir / "a" / "b");
        for (const char* f : {"one.uva", "a/TWO.UVA", "a/b/three.Uva", "a/notes.txt"})
            std::ofstream(dir / f) << "x";
        fs::create_directory_symlink("..", dir / "a" / "b" / "loop");
        ::mkfifo((dir / "pipe.gif").c_str(), 0600);
        QImage image(20, 10, QImage::Format_RGB32);
        image.fill(Qt::red);
        image.save(QString::fromStdString((dir / "red.png").string()));
        root = QString::fromStdString(dir.string());
    }
    ~FindWindow() override { fs::remove_all(dir); }

    // Runs events until Searching() is false, for up to 10 s; a timeout returns false.
    static bool WaitForEnd(TFTrovaFile& w)
    {
        return QTest::qWaitFor([&] { return !w.Searching(); }, 10000);
    }

    fs::path dir;
    QString root;
};

TEST_F(FindWindow, FindsByTypeIgnoringCaseAndEndsByItself)
{
    TFTrovaFile w;
    EXPECT_EQ(w.SearchFolders().front(), QDir::homePath() + '/');   // home first, then the volumes
    EXPECT_GT(w.SearchFolders().size(), 1);
    w.SetSearchFolder(root);
    w.show();
    // The default pattern finds the three .uva files whatever their case, and not notes.txt.
    EXPECT_EQ(w.Pattern(), "*.UVA");
    EXPECT_FALSE(w.OpenButton()->isEnabled());
    // SearchOrStop starts a search when idle and stops one that is running.
    w.SearchOrStop();
    EXPECT_EQ(w.SearchButton()->text(), "&Stop");
    ASSERT_TRUE(WaitForEnd(w));
    EXPECT_EQ(w.SearchButton()->text(), "&Search...");
    QStringList found = w.Results();
    found.sort();
    EXPECT_EQ(found, (QStringList{root + "/a/TWO.UVA", root + "/a/b/three.Uva", root + "/one.uva"}));
    // Three folders are root, a and a/b, with each file found once, so the search does not go down
    // the loop link.
    EXPECT_TRUE(w.StatusText().startsWith("3 found in 3 folders")) << w.StatusText().toStdString();

    const int row = w.Results().indexOf(root + "/one.uva");
    w.SelectResult(row);
    // Open is enabled only once a result is selected; clicking it accepts the dialog and sets
    // ChosenPath.
    EXPECT_TRUE(w.OpenButton()->isEnabled());
    w.OpenButton()->click();
    EXPECT_EQ(w.result(), QDialog::Accepted);
    EXPECT_EQ(w.ChosenPath(), root + "/one.uva");
}

TEST_F(FindWindow, ByNameAndThePreviewNeverOpensAFifo)
{
    TFTrovaFile w;
    // In pictures mode the Open button reads "&Ok".
    w.SetMode(TFTrovaFile::kPictures);
    EXPECT_EQ(w.OpenButton()->text(), "&Ok");
    w.SetSearchFolder(root);
    w.show();
    // Several patterns are separated by ';' and matched regardless of case: red.png and pipe.gif,
    // so two results.
    w.SearchForName("*.png;*.GIF");
    w.SearchOrStop();
    ASSERT_TRUE(WaitForEnd(w));
    const QStringList found = w.Results();
    ASSERT_EQ(found.size(), 2);
    w.SelectResult(found.indexOf(root + "/red.png"));
    EXPECT_TRUE(w.PreviewShowsPicture());
    w.SelectResult(found.indexOf(root + "/pipe.gif"));   // would block if it were opened
    EXPECT_FALSE(w.PreviewShowsPicture());
}

TEST_F(FindWindow, AHypertextPreviewsItsCoverPage)
{
    {
        // Saves a one-page hypertext to garden.uva inside its own scope, so the document is gone
        // before the search begins.
        TUVAset doc;
        doc.NewDocument();
        auto page = std::make_unique<TUVAtesto>(&doc);
        page->Clear();
        page->MarkInUse();
        page->SetTitle("Garden");
        page->SetText("<Z S0 >Roses and tulips");
        doc.Register(std::move(page));
        doc.SetModified(true);
        ASSERT_TRUE(doc.SaveToFile((dir / "garden.uva").string()));
    }
    ::mkfifo((dir / "fifo.uva").c_str(), 0600);
    TFTrovaFile w;
    w.SetSearchFolder(root);
    w.show();
    w.SearchOrStop();
    ASSERT_TRUE(WaitForEnd(w));
    const QStringList found = w.Results();
    w.SelectResult(found.indexOf(root + "/garden.uva"));
    // The preview begins with the page title, followed by the page text.
    EXPECT_TRUE(w.PreviewText().startsWith("Garden")) << w.PreviewText().toStdString();
    EXPECT_TRUE(w.PreviewText().contains("Roses and tulips")) << w.PreviewText().toStdString();
    w.SelectResult(found.indexOf(root + "/one.uva"));   // no hypertext: nothing
    EXPECT_EQ(w.PreviewText(), "");
    ASSERT_GE(found.indexOf(root + "/fifo.uva"), 0);
    w.SelectResult(found.indexOf(root + "/fifo.uva"));   // never opened
    EXPECT_EQ(w.PreviewText(), "");
}

TEST_F(FindWindow, StopKeepsWhatWasFoundAndClosingJoinsTheWorker)
{
    // Enough folders that the search is still running when Stop comes.
    for (int i = 0; i < 400; ++i) {
        fs::create_directories(dir / "many" / std::to_string(i));
        std::ofstream(dir / "many" / std::to_string(i) / "f.uva") << "x";
    }
    TFTrovaFile w;
    w.SetSearchFolder(root);
    w.show();
    w.SearchOrStop();
    w.SearchOrStop();
    // The stop takes effect by the time the call returns: Searching() is already false.
    EXPECT_FALSE(w.Searching());
    EXPECT_EQ(w.SearchButton()->text(), "&Search...");
    const int kept = w.Results().size();
    QTest::qWait(100);
    EXPECT_EQ(w.Results().size(), kept);   // nothing arrives after Stop
    EXPECT_LE(kept, 403);

    // Searching again, then closing at once: the window goes away cleanly.
    auto* again = new TFTrovaFile;
    again->SetSearchFolder(root);
    again->show();
    again->SearchOrStop();
    // Rejecting while the search runs must leave Searching() false before the window is deleted.
    again->reject();
    EXPECT_FALSE(again->Searching());
    delete again;
    QTest::qWait(50);   // queued batches of the closed window are dropped
}

} // namespace
} // namespace quor
