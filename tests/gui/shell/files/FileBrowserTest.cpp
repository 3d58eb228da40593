// The file browser controls on a small folder made for each test: what the
// folder view lists, renaming, new folders, following the disk, the combo's
// levels and the folder tree.
#include "gui/shell/files/FileBrowsing.h"
#include "gui/shell/files/TPathDialog.h"
#include "gui/shell/files/TZuDirTree.h"
#include "gui/shell/files/TZuFileComboBox.h"
#include "gui/shell/files/TZuFileListView.h"

#include <QFileDialog>
#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <sys/stat.h>
#include <unistd.h>

namespace quor {
namespace {

namespace fs = std::filesystem;

// Makes a fresh folder in the temp directory, named after the process id and the test so that runs
// and tests do not collide. It holds sub/inner, four files of known sizes, a link "linked" to sub
// and a FIFO pipe.uva. root is that folder with a trailing slash, the form Directory() reports.
class Browser : public ::testing::Test {
protected:
    Browser()
    {
        dir = fs::temp_directory_path() / ("quor-browser-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears whatever an earlier run with the same name left behind.
        fs::remove_all(dir);
        fs::create_directories(dir / "sub" / "inner");
        Write("a.uva", 512);
        Write("B.UVA", 3000000);
        Write("notes.txt", 0);
        Write(".hidden.uva", 1);
        // The link target is relative, so it resolves against the test folder.
        fs::create_directory_symlink("sub", dir / "linked");
        ::mkfifo((dir / "pipe.uva").c_str(), 0600);
        root = QString::fromStdString(dir.string()) + QLatin1Char('/');
    }
    ~Browser() override { fs::remove_all(dir); }

    // Writes size bytes of 'x'; a size of 0 gives an empty file.
    void Write(const std::string& name, std::size_t size) { std::ofstream(dir / name) << std::string(size, 'x'); }
    // Collects column 0 of the top-level rows in display order.
    static QStringList Names(const TZuFileListView& list)
    {
        QStringList out;
        for (int i = 0; i < list.topLevelItemCount(); ++i)
            out << list.topLevelItem(i)->text(0);
        return out;
    }

    fs::path dir;
    QString root;
};

TEST_F(Browser, ListsFoldersThenTheFilesTheMaskAdmits)
{
    TZuFileListView list;
    // "*.UVA" admits a.uva and B.UVA, so the mask ignores case; notes.txt is left out.
    list.SetMask(QStringLiteral("*.UVA"));
    ASSERT_TRUE(list.SetDirectory(root));
    EXPECT_EQ(list.Directory(), root);
    // Folders first (the link to a folder too), then files; the FIFO and the
    // hidden file only with their options.
    EXPECT_EQ(Names(list), (QStringList{"linked", "sub", "a.uva", "B.UVA"}));
    EXPECT_EQ(list.headerItem()->text(3), "Modified");
    QTreeWidgetItem* a = list.RowNamed("a.uva");
    // 512 bytes show as "1 KB". 3000000 bytes divided by 1048576 give 2.861..., shown as "2.86 MB"
    // with the locale's decimal point.
    EXPECT_EQ(a->text(1), "1 KB");
    EXPECT_EQ(list.RowNamed("B.UVA")->text(1), QStringLiteral("2") + QLocale().decimalPoint() + QStringLiteral("86 MB"));
    EXPECT_EQ(a->data(0, TZuFileListView::kKindRole), "file");
    EXPECT_EQ(list.FilePathOf(a), root + "a.uva");
    // A folder row has no file path; its path, with a trailing slash, is kept in kPathRole
    // instead.
    EXPECT_EQ(list.FilePathOf(list.RowNamed("sub")), "");
    EXPECT_EQ(list.RowNamed("sub")->data(0, TZuFileListView::kPathRole), root + "sub/");

    list.SetOptions(flSeeDir | flSeeFiles | flSeeReadOnly | flSeeHidden | flSeeSystem);
    EXPECT_TRUE(list.RowNamed(".hidden.uva"));
    EXPECT_TRUE(list.RowNamed("pipe.uva"));   // listed by its entry, never opened
    // Without flSeeDir the folders drop out, and without flSeeHidden and flSeeSystem the hidden
    // file and the FIFO go too.
    list.SetOptions(flSeeFiles);
    EXPECT_EQ(Names(list), (QStringList{"a.uva", "B.UVA"}));
}

TEST(BrowserTexts, DatesShowNoSeconds)
{
    // The time's seconds are 56 and its minutes 45, so each can be told apart in the text.
    const QDateTime when(QDate(2024, 3, 9), QTime(13, 45, 56));
    const QString text = DateText(when);
    EXPECT_TRUE(text.contains(QLocale().toString(when.date(), QLocale::ShortFormat))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("56"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("45"))) << text.toStdString();
}

TEST_F(Browser, PathDialogGivesTheFolderChosenOnlyWhenConfirmed)
{
    TPathDialog dialog;
    dialog.StatusText = QStringLiteral("Choose the folder");
    dialog.Directory = root;
    QString title;
    // RunBrowser replaces running the QFileDialog and returns its result. The browser's title
    // comes from StatusText, and on Rejected Directory keeps its old value.
    TPathDialog::RunBrowser = [&](QFileDialog& browser) {
        title = browser.windowTitle();
        browser.selectFile(root + "sub");
        return static_cast<int>(QDialog::Rejected);
    };
    EXPECT_FALSE(dialog.Execute());
    EXPECT_EQ(title, "Choose the folder");
    EXPECT_EQ(dialog.Directory, root);
    TPathDialog::RunBrowser = [&](QFileDialog& browser) {
        browser.setDirectory(root + "sub");
        browser.selectFile(root + "sub/inner");
        return static_cast<int>(QDialog::Accepted);
    };
    EXPECT_TRUE(dialog.Execute());
    // Clears the hook so later code runs the real dialog.
    TPathDialog::RunBrowser = {};
    // Compared as canonical paths, so trailing slashes and links in the temp path do not matter.
    EXPECT_EQ(QDir(dialog.Directory).canonicalPath(), QDir(root + "sub/inner").canonicalPath());
}

TEST_F(Browser, OpeningRowsAndGoingUp)
{
    TZuFileListView list;
    ASSERT_TRUE(list.SetDirectory(root));
    int changes = 0;
    // Counts directory changes: entering sub and going back up make two, while Return on the link
    // makes none.
    list.OnDirectoryChanged = [&](TZuFileListView*) { ++changes; };
    list.setCurrentItem(list.RowNamed("linked"));
    QTest::keyClick(&list, Qt::Key_Return);
    EXPECT_EQ(list.Directory(), root);   // a link to a folder is not followed
    list.setCurrentItem(list.RowNamed("sub"));
    QTest::keyClick(&list, Qt::Key_Return);
    EXPECT_EQ(list.Directory(), root + "sub/");
    QTest::keyClick(&list, Qt::Key_Backspace);
    EXPECT_EQ(list.Directory(), root);
    EXPECT_EQ(changes, 2);
    // A folder that does not exist is refused with false.
    EXPECT_FALSE(list.SetDirectory(root + "missing/"));

    // An empty path lists the drives: the size column header becomes Disksize and each row's kind
    // is "drive".
    list.SetDirectory(QString());   // the drive list
    ASSERT_GT(list.topLevelItemCount(), 0);
    EXPECT_EQ(list.headerItem()->text(2), "Disksize");
    EXPECT_EQ(list.topLevelItem(0)->data(0, TZuFileListView::kKindRole), "drive");
}

TEST_F(Browser, OnlyTheFirst300FilesOfAPatternShowTypeAndDate)
{
    fs::create_directory(dir / "many");
    // 305 one-byte files, each shown as "1 KB". Only kDetailedFiles of them get both a type and a
    // date.
    for (int i = 0; i < 305; ++i)
        std::ofstream(dir / "many" / ("f" + std::to_string(i) + ".txt")) << "x";
    TZuFileListView list;
    list.SetDirectory(root + "many");
    ASSERT_EQ(list.topLevelItemCount(), 305);
    int detailed = 0;
    for (int i = 0; i < list.topLevelItemCount(); ++i) {
        QTreeWidgetItem* row = list.topLevelItem(i);
        EXPECT_EQ(row->text(1), "1 KB");   // every row has its size
        if (!row->text(2).isEmpty() && !row->text(3).isEmpty())
            ++detailed;
    }
    EXPECT_EQ(detailed, TZuFileListView::kDetailedFiles);
}

TEST_F(Browser, RenamingNeverReplacesAndBadNamesKeepTheCaption)
{
    TZuFileListView list;
    list.SetMask(QStringLiteral("*.*"));
    list.SetDirectory(root);
    struct Case {
        const char* from;
        const char* to;
        bool renamed;
    };
    // The cases run in order on the same folder. Names taken by a file or a folder, names with a
    // slash, and ".." are refused and the caption reverts; a.uva to c.uva and sub to "Sub 2"
    // rename on disk.
    for (const Case& c : {Case{"a.uva", "B.UVA", false}, Case{"a.uva", "sub", false}, Case{"a.uva", "x/y", false},
                          Case{"a.uva", "..", false}, Case{"a.uva", "c.uva", true}, Case{"sub", "Sub 2", true}}) {
        QTreeWidgetItem* row = list.RowNamed(c.from);
        ASSERT_TRUE(row) << c.from;
        // Editing the caption is what triggers the rename on disk.
        row->setText(0, QString::fromUtf8(c.to));
        EXPECT_EQ(row->text(0), c.renamed ? c.to : c.from) << c.to;
        EXPECT_EQ(fs::exists(dir / c.from), !c.renamed) << c.to;
    }
    EXPECT_EQ(list.RowNamed("c.uva")->data(0, TZuFileListView::kPathRole), root + "c.uva");
    EXPECT_EQ(list.RowNamed("Sub 2")->data(0, TZuFileListView::kPathRole), root + "Sub 2/");
    // B.UVA still has its full size, so the refused rename onto it replaced nothing.
    EXPECT_EQ(fs::file_size(dir / "B.UVA"), 3000000u);
}

TEST_F(Browser, NewFolderTakesTheNextNumberAndEntersEditing)
{
    fs::create_directory(dir / "New folder");
    fs::create_directory(dir / "New folder (1)");
    TZuFileListView list;
    list.show();
    list.SetDirectory(root);
    // "New folder" and "New folder (1)" exist, so the next free name is "(2)". NewFolder returns
    // its full path, makes it the current row and starts editing its caption.
    EXPECT_EQ(list.NewFolder(QStringLiteral("New folder")), root + "New folder (2)");
    ASSERT_TRUE(list.RowNamed("New folder (2)"));
    EXPECT_EQ(list.currentItem(), list.RowNamed("New folder (2)"));
    EXPECT_TRUE(list.IsEditingCaption());
    list.CancelCaptionEdit();
    EXPECT_FALSE(list.IsEditingCaption());
    EXPECT_EQ(list.currentItem()->text(0), "New folder (2)");
}

TEST_F(Browser, FollowsTheDiskAndGoesUpWhenItsFolderIsRemoved)
{
    TZuFileListView list;
    list.SetMask(QStringLiteral("*.*"));
    list.show();
    ASSERT_TRUE(list.SetDirectory(root + "sub"));
    std::ofstream(dir / "sub" / "new.txt") << "n";
    // qWaitFor keeps running events for up to 5 s, so the view must notice disk changes by itself.
    EXPECT_TRUE(QTest::qWaitFor([&] { return list.RowNamed("new.txt") != nullptr; }, 5000));
    fs::remove(dir / "sub" / "new.txt");
    EXPECT_TRUE(QTest::qWaitFor([&] { return list.RowNamed("new.txt") == nullptr; }, 5000));

    // Removing the folder shown makes the view move up to its parent.
    fs::remove_all(dir / "sub");
    EXPECT_TRUE(QTest::qWaitFor([&] { return list.Directory() == root; }, 5000));
    EXPECT_FALSE(list.RowNamed("sub"));
}

TEST_F(Browser, ComboShowsDrivesAndTheFolderLevels)
{
    TZuFileListView list;
    TZuFileComboBox combo;
    list.SetLinkedCombo(&combo);
    list.SetDirectory(root + "sub/inner");

    // Builds the expected combo: "0:" for the drive list and "1:" plus each volume root. The
    // volume holding the test folder is followed by one entry per folder level, numbered from 2,
    // and the deepest level is prefixed "T". For example, with volume root "/" and root "/tmp/q/",
    // the entries are 2:/tmp/, 3:/tmp/q/, 4:/tmp/q/sub/ and T5:/tmp/q/sub/inner/.
    const QVector<Volume> volumes = MountedVolumes();
    const Volume mine = VolumeOf(root, volumes);
    QStringList expected{"0:"};
    for (const Volume& v : volumes) {
        expected << "1:" + v.root;
        if (v.root != mine.root)
            continue;
        int level = 2;
        const QString below = root.mid(v.root.size()) + "sub/inner/";
        QString path = v.root;
        for (const QString& part : below.split('/', Qt::SkipEmptyParts)) {
            path += part + '/';
            expected << QString::number(level++) + ':' + path;
        }
        expected.back() = "T" + expected.back();
    }
    EXPECT_EQ(combo.ItemTexts(), expected);

    // Choosing the level of the test folder shows it in the view.
    const int index = combo.ItemTexts().indexOf(QRegularExpression("^\\d+:" + QRegularExpression::escape(root) + "$"));
    ASSERT_GE(index, 0);
    combo.Choose(index);
    EXPECT_EQ(list.Directory(), root);
    EXPECT_TRUE(combo.ItemTexts().contains(QRegularExpression("^T\\d+:" + QRegularExpression::escape(root) + "$")));
    // Entry 0 shows the drive list, so Directory becomes empty and the "T" mark moves to "0:".
    combo.Choose(0);
    EXPECT_EQ(list.Directory(), "");
    EXPECT_EQ(combo.ItemTexts().front(), "T0:");
}

TEST_F(Browser, TreeWalksToAFolderSkipsLinksAndRenames)
{
    TZuFileListView list;
    TZuDirTree tree;
    // Linking makes the tree and the list follow each other's folder.
    list.SetLinkedDirTree(&tree);
    ASSERT_TRUE(tree.SelectPath(root + "sub/inner"));
    EXPECT_EQ(tree.SelectedPath(), root + "sub/inner/");
    EXPECT_EQ(list.Directory(), root + "sub/inner/");
    QTreeWidgetItem* folder = tree.NodeOf(root);
    ASSERT_TRUE(folder);
    QStringList children;
    for (int i = 0; i < folder->childCount(); ++i)
        children << folder->child(i)->text(0);
    // Files are not shown as tree nodes, only folders.
    EXPECT_EQ(children, QStringList{"sub"});   // not the link, not the hidden

    // The list moves the tree too.
    list.SetDirectory(root);
    EXPECT_EQ(tree.SelectedPath(), root);

    QTreeWidgetItem* sub = tree.NodeOf(root + "sub");
    // Renaming a node renames the folder on disk; "linked" already exists, so the old text
    // returns.
    sub->setText(0, QStringLiteral("linked"));   // taken (by the link): refused
    EXPECT_EQ(sub->text(0), "sub");
    sub->setText(0, QStringLiteral("renamed"));
    EXPECT_TRUE(fs::is_directory(dir / "renamed" / "inner"));
    // After a rename, kPathRole is updated on the node and on its descendants.
    EXPECT_EQ(sub->data(0, TZuDirTree::kPathRole), root + "renamed/");
    EXPECT_EQ(tree.NodeOf(root + "renamed/inner")->data(0, TZuDirTree::kPathRole), root + "renamed/inner/");

    tree.SelectPath(root + "renamed");
    // "inner" already exists under the selected folder, so the new one gets " (1)" and becomes the
    // selection.
    EXPECT_EQ(tree.NewFolder(QStringLiteral("inner")), root + "renamed/inner (1)/");
    EXPECT_TRUE(fs::is_directory(dir / "renamed" / "inner (1)"));
    EXPECT_EQ(tree.SelectedPath(), root + "renamed/inner (1)/");
}

} // namespace
} // namespace quor
