// The album on a small hypertext (an image, an attached file used by a
// prototype, two pages): the tabs and their buttons, replacing a file,
// editing with a stand-in editor script, and deleting through the delete
// dialog with Cancel and with OK.
#include "gui/model/TFalbum.h"

#include "core/base/ByteWriter.h"
#include "core/base/IMessages.h"
#include "core/model/TUVAset.h"
#include "core/model/TUVAtesto.h"
#include "core/model/pictures/GifCodec.h"
#include "core/model/pictures/PictureStore.h"
#include "gui/model/TFcancella.h"
#include "gui/model/TUVAListView.h"

#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include <unistd.h>

namespace quor {
namespace {

namespace fs = std::filesystem;

// Records every message text and returns the preset answer (No unless changed), so questions get a
// scripted reply.
class Recorded : public IMessages {
public:
    Answer Show(MessageKind, std::string_view text) override
    {
        texts.emplace_back(text);
        return answer;
    }
    std::vector<std::string> texts;
    Answer answer = Answer::No;
};

// Reads the whole file in binary mode; a missing file gives an empty string.
std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string GifOf(int width, int height)
{
    std::vector<std::uint8_t> out;
    std::string error;
    // EXPECT rather than ASSERT, because a fatal assertion cannot return from a function that
    // yields a value.
    EXPECT_TRUE(EncodeGif(TUVApicture(PictureFormat::Gif, width, height, 0xFF0000FF), out, error)) << error;
    return {out.begin(), out.end()};
}

// Clicks `button` of the next modal delete dialog once its report has ended.
void AnswerDeleteDialog(bool ok)
{
    // singleShot(0) runs once the modal loop of the delete dialog has started, when
    // activeModalWidget() is that dialog. It waits for the report first, because OK is disabled
    // until then.
    QTimer::singleShot(0, [ok] {
        auto* dialog = qobject_cast<TFcancella*>(QApplication::activeModalWidget());
        ASSERT_TRUE(dialog);
        ASSERT_TRUE(QTest::qWaitFor([&] { return dialog->ReportEnded(); }, 10000));
        (ok ? dialog->OkButton() : dialog->CancelButton())->click();
    });
}

// The fixture holds two pages, an image holding a 4x3 GIF, an attached file "notes.txt" holding
// "old", and a custom object whose content names the file. That last link makes the file count as
// used by a prototype.
class AlbumWindow : public ::testing::Test {
protected:
    AlbumWindow() : store(doc)
    {
        doc.SetMessages(&messages);
        // The process id and the test name keep each test's scripts in its own folder.
        dir = fs::temp_directory_path() / ("quor-album-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir);
        AddPage("Cover");
        AddPage("Second");
        auto i = TUVAoggetto::CreateCleared(&doc, immagine);
        i->MarkInUse();
        i->SetName("photo");
        i->SetFileName("photo.gif");
        const std::string gif = GifOf(4, 3);
        i->SetContentBytes({gif.begin(), gif.end()});
        image = doc.Register(std::move(i));
        auto f = TUVAoggetto::CreateCleared(&doc, genLink);
        f->MarkInUse();
        f->SetFileName("notes.txt");
        f->SetContentBytes({'o', 'l', 'd'});
        file = doc.Register(std::move(f));
        auto p = TUVAoggetto::CreateCleared(&doc, custom);
        p->MarkInUse();
        p->SetName("Widget");
        ByteWriter w;
        // The custom object's content is two 32-bit values, 4 and the file's reference.
        w.I32(4);
        w.I32(file->GetRef());
        p->SetContentBytes(std::move(w.Data()));
        doc.Register(std::move(p));
        // Cleared after setup, so only changes made by the album show as modified.
        doc.SetModified(false);
    }
    ~AlbumWindow() override
    {
        // The static hooks are reset, so the next test does not inherit this test's file chooser
        // or editor.
        TFalbum::ChooseFile = {};
        TFalbum::EditorFor = {};
        fs::remove_all(dir);
    }
    void AddPage(const char* title)
    {
        auto o = TUVAoggetto::CreateCleared(&doc, testoHtml);
        o->MarkInUse();
        static_cast<TUVAtesto*>(o.get())->SetTitle(title);
        doc.Register(std::move(o));
    }
    std::string Script(const char* name, const std::string& body)
    {
        const fs::path path = dir / name;
        // Writes a shell script and makes it executable by its owner.
        std::ofstream(path) << "#!/bin/sh\n" << body << "\n";
        fs::permissions(path, fs::perms::owner_all);
        return path.string();
    }
    static void Select(TFalbum& album, const TUVAoggetto* object)
    {
        // The selection is cleared first, so only `object` ends up selected.
        album.List()->clearSelection();
        album.List()->SelectRef(object->GetRef());
    }

    Recorded messages;
    TUVAset doc;
    PictureStore store;
    fs::path dir;
    TUVAoggetto* image = nullptr;
    TUVAoggetto* file = nullptr;
};

TEST_F(AlbumWindow, TabsShowTheirKindsAndButtons)
{
    TFalbum album(doc, &store);
    album.show();
    struct Case {
        int tab;
        int rows;
        bool add, replace, edit, apply;
    };
    // Each case gives a tab's row count and which buttons show on it. The last two tabs list
    // nothing from this hypertext.
    for (const Case& c : {Case{TFalbum::kImages, 1, true, true, true, true},
                          Case{TFalbum::kFiles, 1, true, true, true, true},
                          Case{TFalbum::kPrototypes, 1, false, false, false, false},
                          Case{TFalbum::kPages, 2, true, false, true, true},
                          Case{TFalbum::kExternalLinks, 0, true, false, false, true},
                          Case{TFalbum::kAlt, 0, false, false, false, false}}) {
        album.SetTab(c.tab);
        EXPECT_EQ(album.List()->topLevelItemCount(), c.rows) << c.tab;
        EXPECT_EQ(album.AddButton()->isVisible(), c.add) << c.tab;
        EXPECT_EQ(album.ReplaceButton()->isVisible(), c.replace) << c.tab;
        EXPECT_EQ(album.EditButton()->isVisible(), c.edit) << c.tab;
        EXPECT_EQ(album.ApplyButton()->isVisible(), c.apply) << c.tab;
    }
    album.SetTab(TFalbum::kImages);
    EXPECT_TRUE(album.PreviewShowsPicture());
    album.SetTab(TFalbum::kPages);
    // "sec" finds "Second" whatever the case and makes it the current item.
    album.Search("sec");
    EXPECT_EQ(album.List()->currentItem()->text(0), "Second");
}

TEST_F(AlbumWindow, ReplacingAFileUsedByAPrototypeAsksFirst)
{
    std::ofstream(dir / "new.txt") << "new";
    TFalbum::ChooseFile = [&](QWidget*, const QString&, const QString&) {
        return QString::fromStdString((dir / "new.txt").string());
    };
    TFalbum album(doc, &store);
    album.SetTab(TFalbum::kFiles);
    album.show();
    album.List()->clearSelection();
    album.List()->setCurrentItem(nullptr);
    // With nothing selected, Replace only reports.
    album.Replace();
    EXPECT_EQ(messages.texts.back(), "Select object to be replaced");

    Select(album, file);
    album.Replace();   // the question is answered No
    EXPECT_EQ(messages.texts.back(), "This is used at least by one custom object. Continue anyway?");
    // Answering No leaves the document unchanged.
    EXPECT_FALSE(doc.Modified());

    messages.answer = Answer::Yes;
    album.Replace();
    EXPECT_TRUE(doc.Modified());
    // The chosen file's content is copied into the object's own external file.
    EXPECT_EQ(ReadFile(file->ExternalFile()), "new");
    EXPECT_TRUE(fs::exists(dir / "new.txt"));   // the user's file stays
}

TEST_F(AlbumWindow, EditingWithAnOutsideProgramTakesTheEditInWhenItEnds)
{
    // The stand-in editor gets the file as its one argument (a name with a
    // blank would break a shell command line).
    file->SetFileName("my notes.txt");
    // The script writes "edited" into the file it is given.
    const std::string editor = Script("editor.sh", "printf edited > \"$1\"");
    TFalbum::EditorFor = [&](const QString&) { return QString::fromStdString(editor); };
    int changes = 0;
    TFalbum album(doc, &store);
    album.OnContentChanged = [&] { ++changes; };
    album.SetTab(TFalbum::kFiles);
    album.show();
    Select(album, file);
    album.Edit();
    const std::string editFile = album.EditFile().toStdString();
    ASSERT_FALSE(editFile.empty());
    // The album stays busy while the editor runs.
    EXPECT_FALSE(album.Idle());
    album.OkButton()->click();   // OK does nothing while editing
    EXPECT_TRUE(album.isVisible());
    // Once the editor ends, the edited file is copied back into the object.
    ASSERT_TRUE(QTest::qWaitFor([&] { return album.Idle(); }, 10000));
    EXPECT_EQ(ReadFile(file->ExternalFile()), "edited");
    EXPECT_FALSE(fs::exists(editFile));   // deleted only after it was copied in
    EXPECT_EQ(changes, 1);
    EXPECT_TRUE(doc.Modified());
}

TEST_F(AlbumWindow, ALauncherThatReturnsAtOnceIsTakenInByApply)
{
    // This launcher ends at once, so its exit does not mean the edit is done. The album stays busy
    // and offers Apply to take the edit in.
    const std::string launcher = Script("xdg-open", "exit 0");
    TFalbum::EditorFor = [&](const QString&) { return QString::fromStdString(launcher); };
    TFalbum album(doc, &store);
    album.SetTab(TFalbum::kImages);
    album.show();
    Select(album, image);
    album.Edit();
    const std::string editFile = album.EditFile().toStdString();
    QTest::qWait(300);   // the launcher has ended by now
    EXPECT_FALSE(album.Idle());
    EXPECT_TRUE(album.ApplyButton()->isEnabled());
    // A 7x5 GIF is written to the edit file before Apply reads it.
    std::ofstream(editFile, std::ios::binary) << GifOf(7, 5);   // the edit saved meanwhile
    album.ApplyButton()->click();
    EXPECT_TRUE(album.Idle());
    const PicturePtr picture = store.GetPicture(*image);
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->Width(), 7);
    // Taking the edit in keeps the image's name.
    EXPECT_EQ(image->GetName(), "photo");
}

TEST_F(AlbumWindow, FailuresAreReportedNeverIgnored)
{
    // An empty editor path is reported, and no edit starts.
    TFalbum::EditorFor = [](const QString&) { return QString(); };
    TFalbum album(doc, &store);
    album.SetTab(TFalbum::kImages);
    album.show();
    Select(album, image);
    album.Edit();
    EXPECT_EQ(messages.texts.back(),
              "You may have to define the editor in Windows, or in Quor by using \"Tools >Program options...\"");
    EXPECT_TRUE(album.Idle());

    // An edit that is no picture any more: reported, the image keeps its content.
    const std::string editor = Script("editor.sh", "printf garbage > \"$1\"");
    TFalbum::EditorFor = [&](const QString&) { return QString::fromStdString(editor); };
    const std::size_t before = messages.texts.size();
    album.Edit();
    const std::string editFile = album.EditFile().toStdString();
    ASSERT_TRUE(QTest::qWaitFor([&] { return album.Idle(); }, 10000));
    // Exactly one new message reports the bad edit.
    EXPECT_EQ(messages.texts.size(), before + 1);
    EXPECT_TRUE(fs::exists(editFile));   // kept: it was not taken in
    ASSERT_TRUE(store.GetPicture(*image));
    // The picture keeps its original width of 4.
    EXPECT_EQ(store.GetPicture(*image)->Width(), 4);
}

TEST_F(AlbumWindow, DeleteGoesThroughTheDeleteDialog)
{
    TFalbum album(doc, &store);
    album.SetTab(TFalbum::kImages);
    album.show();
    Select(album, image);
    // Cancel leaves the image and its row in place.
    AnswerDeleteDialog(false);
    album.Delete();
    EXPECT_FALSE(image->IsDeleted());
    EXPECT_EQ(album.List()->topLevelItemCount(), 1);

    Select(album, image);
    // OK deletes the image, and its row goes from the list.
    AnswerDeleteDialog(true);
    album.Delete();
    EXPECT_TRUE(image->IsDeleted());
    EXPECT_EQ(album.List()->topLevelItemCount(), 0);
    EXPECT_TRUE(doc.Modified());
}

} // namespace
} // namespace quor
