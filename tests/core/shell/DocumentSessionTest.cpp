// The document session without a window: what opening, starting and saving
// ask and decide, what they report, and the recent files.
#include "core/base/RecordingMessages.h"
#include "core/model/ObjectKind.h"
#include "core/model/TUVAset.h"
#include "core/model/TUVAtesto.h"
#include "core/shell/DocumentSession.h"
#include "core/shell/MemorySettingsStore.h"
#include "core/shell/navigation/LinkRouting.h"
#include "core/shell/navigation/ShellRules.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace quor {
namespace {

namespace fs = std::filesystem;

// Records what the session asks and reports; answers from a script.
class FakeHost : public IDocumentSessionHost {
public:
    // The script: pagesModified is reported as set, StorePages clears it and answers shownPage,
    // and the session then asks for that page to be shown again ("store" followed by "show n").
    bool PagesModified() const override { return pagesModified; }
    int StorePages() override
    {
        log.push_back("store");
        pagesModified = false;
        return shownPage;
    }
    void ShowPageAgain(int page) override { log.push_back("show " + std::to_string(page)); }
    // A nullopt saveTarget acts as a cancelled "Save as" dialog; "ask " plus the proposed name is
    // logged each time.
    std::optional<SaveTarget> AskSaveTarget(const std::string& proposed) override
    {
        log.push_back("ask " + proposed);
        return saveTarget;
    }
    void DocumentClosed() override { log.push_back("closed"); }
    // Logs "opened" or "refused" by whether the result counts as loaded.
    void DocumentOpened(const LoadResult& result) override
    {
        log.push_back(result.Loaded() ? "opened" : "refused");
    }
    void DocumentCreated() override { log.push_back("created"); }
    void DocumentSaved() override { log.push_back("saved"); }
    // The export dialog always reports success, so SaveInFormat returns true whenever it goes this
    // way.
    bool ShowExportDialog(const std::string& proposed) override
    {
        log.push_back("export " + proposed);
        return true;
    }

    bool pagesModified = false;
    int shownPage = 0;
    std::optional<SaveTarget> saveTarget;
    std::vector<std::string> log;
};

// The file's raw bytes; a file that cannot be opened gives an empty vector.
std::vector<char> Bytes(const std::string& path)
{
    std::ifstream f(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(f), {}};
}

class DocumentSessionTest : public ::testing::Test {
protected:
    DocumentSessionTest()
    {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The test name and the pid make each test's folder its own, which parameterised tests
        // need as they share the fixture.
        m_dir = fs::temp_directory_path() / ("quor-session-" + std::string(info->name()) + "-" + std::to_string(::getpid()));
        fs::remove_all(m_dir);
        fs::create_directories(m_dir);
        // With backups off, a save writes no ".bak" beside the file unless the session makes one
        // itself, as the damaged-file test checks.
        session.Document().MakeBackup = false;
    }
    ~DocumentSessionTest() override
    {
        std::error_code ec;
        fs::remove_all(m_dir, ec);
    }

    std::string File(const std::string& name) const { return (m_dir / name).string(); }
    // A hypertext of `pages` pages reading "Page i", saved at `name` in the test folder.
    std::string Hypertext(const std::string& name, int pages = 2) const
    {
        // Each page is cleared, marked in use, titled and given text behind a "<Z S0 >" prefix; a
        // failed save only records a failure and still returns the path.
        TUVAset doc;
        doc.NewDocument();
        for (int i = 0; i < pages; ++i) {
            auto page = std::make_unique<TUVAtesto>(&doc);
            page->Clear();
            page->MarkInUse();
            page->SetTitle("Title " + std::to_string(i));
            page->SetText("<Z S0 >Page " + std::to_string(i));
            doc.Register(std::move(page));
        }
        const std::string path = File(name);
        EXPECT_TRUE(doc.SaveToFile(path));
        return path;
    }
    // Opens `path` and makes the document look edited in edit mode.
    void OpenEdited(const std::string& path)
    {
        // Clearing the log and messages after the edit leaves the checks only what the command
        // under test asks and reports.
        session.Open(path);
        session.NoteEditMode();
        session.Document().SetModified(true);
        host.log.clear();
        messages.Clear();
    }

    fs::path m_dir;
    FakeHost host;
    RecordingMessages messages;
    // Declared after host and messages, which are built first, so the session gets references to
    // live objects.
    DocumentSession session{host, &messages};
};

TEST_F(DocumentSessionTest, OpeningIsOneStepThatClearsTheDocumentOnce)
{
    const std::string a = Hypertext("a.uva", 3);
    int clears = 0;
    // The hook counts how many times the document drops its pages during Open.
    session.Document().OnDropPages = [&] { ++clears; };
    const LoadResult r = session.Open(a);
    EXPECT_EQ(r.status, LoadStatus::Ok);
    EXPECT_EQ(clears, 1);
    // The old document is closed before the new one is reported opened, with nothing between.
    EXPECT_EQ(host.log, (std::vector<std::string>{"closed", "opened"}));
    EXPECT_EQ(session.Name(), a);
    EXPECT_EQ(session.LastFile(), a);
    EXPECT_EQ(session.Recent().Files(), std::vector<std::string>{a});
    EXPECT_EQ(session.Document().ObjectCount(testoHtml), 3);
    EXPECT_FALSE(session.Document().Modified());
    EXPECT_TRUE(messages.Messages().empty());
}

// What is left after a file that cannot be opened: always a new, untitled
// document with a page to show, and the file off the recent list.
struct RefusedCase {
    // Used as the test name suffix by the instantiation below.
    const char* what;
    const char* name;
    const char* bytes;   // nullptr: no such file
    const char* before;  // the message: before + the file's name + after
    const char* after;
};

class RefusedFile : public DocumentSessionTest, public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(RefusedFile, LeavesAnUntitledHypertextAndLeavesTheRecentList)
{
    const RefusedCase& c = GetParam();
    const std::string a = Hypertext("a.uva");
    const std::string bad = File(c.name);
    if (c.bytes)
        std::ofstream(bad, std::ios::binary) << c.bytes;
    session.Open(a);
    // The bad file is on the recent list before the attempt, so the test can see it removed.
    session.Recent().Touch(bad);
    host.log.clear();

    const LoadResult r = session.Open(bad);
    EXPECT_FALSE(r.Loaded());
    EXPECT_EQ(host.log, (std::vector<std::string>{"closed", "refused"}));
    EXPECT_EQ(session.Name(), "Untitled");
    EXPECT_TRUE(session.Document().UVAFileName().empty());
    // A refused file leaves a fresh hypertext with its one page, not the pages of "a.uva".
    EXPECT_EQ(session.Document().ObjectCount(testoHtml), 1);   // the page a new hypertext has
    EXPECT_TRUE(session.Document().GetPage(0));
    EXPECT_FALSE(session.Document().Modified());
    EXPECT_EQ(session.Recent().Files(), std::vector<std::string>{a});
    // The last file stays the one that opened, not the refused one.
    EXPECT_EQ(session.LastFile(), a);
    ASSERT_FALSE(messages.Messages().empty());
    EXPECT_EQ(messages.Messages().back().text, c.before + bad + c.after);
}

// The message is before + path + after: "<path> doesn't exist" for a missing file, and "Error
// reading file:" followed directly by the path, with no space, for a file of garbage.
INSTANTIATE_TEST_SUITE_P(
    Cases, RefusedFile,
    ::testing::Values(RefusedCase{"Missing", "gone.uva", nullptr, "", " doesn't exist"},
                      RefusedCase{"NotAHypertext", "bad.uva", "MORVgarbage that is no hypertext", "Error reading file:", ""}),
    [](const auto& info) { return std::string(info.param.what); });

// The save question, by what changed and the answer given.
struct SaveQuestionCase {
    const char* what;
    bool pagesModified;
    bool documentModified;
    bool editModeSeen;
    // When set, this answer is queued for the one question QuerySave is expected to ask.
    std::optional<Answer> answer;   // nullopt: no question is asked
    bool proceeds;                  // QuerySave's result
    bool saved;
};

class SaveQuestion : public DocumentSessionTest, public ::testing::WithParamInterface<SaveQuestionCase> {};

TEST_P(SaveQuestion, AsksOnlyForEditsAndSavesOnYes)
{
    const SaveQuestionCase& c = GetParam();
    const std::string a = Hypertext("a.uva");
    session.Open(a);
    if (c.editModeSeen)
        session.NoteEditMode();
    // The page text is changed so a save writes different bytes, which is how `saved` is checked.
    session.Document().GetPage(0)->SetText("<Z S0 >Changed");
    session.Document().SetModified(c.documentModified);
    host.pagesModified = c.pagesModified;
    messages.Clear();
    if (c.answer)
        messages.QueueAnswer(*c.answer);
    const std::vector<char> before = Bytes(a);

    EXPECT_EQ(session.QuerySave(), c.proceeds);
    if (c.answer) {
        ASSERT_EQ(messages.Messages().size(), 1u);
        EXPECT_EQ(messages.Messages()[0].kind, MessageKind::YesNoCancel);
        EXPECT_EQ(messages.Messages()[0].text, "Save modifications to " + a + "?");
    } else {
        EXPECT_TRUE(messages.Messages().empty());
    }
    // Saved or not is judged by whether the file's bytes changed, not by what QuerySave returns.
    EXPECT_EQ(Bytes(a) != before, c.saved);
    // The document stays modified unless it was both modified and saved.
    EXPECT_EQ(session.Document().Modified(), c.documentModified && !c.saved);
}

// "ChangedInPreviewOnly" shows that, with edit mode never seen, even changed pages and document
// ask nothing; "PagesChangedCancel" asks on changed pages alone, and Cancel stops the command;
// "No" goes on without saving and leaves the document modified.
INSTANTIATE_TEST_SUITE_P(
    Cases, SaveQuestion,
    ::testing::Values(SaveQuestionCase{"Unchanged", false, false, true, std::nullopt, true, false},
                      SaveQuestionCase{"ChangedInPreviewOnly", true, true, false, std::nullopt, true, false},
                      SaveQuestionCase{"PagesChangedCancel", true, false, true, Answer::Cancel, false, false},
                      SaveQuestionCase{"DocumentChangedNo", false, true, true, Answer::No, true, false},
                      SaveQuestionCase{"DocumentChangedYes", false, true, true, Answer::Yes, true, true}),
    [](const auto& info) { return std::string(info.param.what); });

// An untitled hypertext has no name to propose, so the dialog is asked with an empty name, logged
// as "ask ".
TEST_F(DocumentSessionTest, YesOnAnUntitledHypertextAsksWhereAndACancelStopsTheCommand)
{
    session.NewEmpty();
    session.NoteEditMode();
    session.Document().SetModified(true);
    host.log.clear();
    messages.QueueAnswer(Answer::Yes);
    // The answer was Yes, but the dialog returned no target, so the command stops and the document
    // stays modified.
    EXPECT_FALSE(session.QuerySave());   // the "Save as" dialog was cancelled
    EXPECT_EQ(messages.Messages().back().text, "Save modifications to Untitled?");
    EXPECT_EQ(host.log, std::vector<std::string>{"ask "});
    EXPECT_TRUE(session.Document().Modified());

    // With a name chosen, the hypertext format adds its extension.
    host.saveTarget = SaveTarget{File("New File"), 1};
    // The log was not cleared, so it still starts with the first "ask " entry.
    messages.QueueAnswer(Answer::Yes);
    EXPECT_TRUE(session.QuerySave());
    EXPECT_EQ(session.Name(), File("New File.uva"));
    // The export prefix is the file name without folder or extension, in lower case.
    EXPECT_EQ(session.Document().ExpPrefix(), "new file");
    EXPECT_TRUE(fs::exists(File("New File.uva")));
    EXPECT_EQ(host.log, (std::vector<std::string>{"ask ", "ask ", "store", "show 0", "saved"}));
}

TEST_F(DocumentSessionTest, FailedSaveIsReportedAndKeepsTheDocumentUnsaved)
{
    const std::string a = Hypertext("a.uva");
    OpenEdited(a);
    // Treating a file as a folder makes the save fail every time.
    const std::string nowhere = a + "/x.uva";   // a "folder" that is a file
    EXPECT_FALSE(session.SaveInFormat(nowhere, 1));
    ASSERT_FALSE(messages.Messages().empty());
    EXPECT_EQ(messages.Messages().back().kind, MessageKind::Error);
    // Only the start of the error text is checked, at offset 0, which rfind with position 0
    // confirms.
    EXPECT_EQ(messages.Messages().back().text.rfind("Salvataggio non riuscito!", 0), 0u);
    EXPECT_EQ(session.Name(), a);
    EXPECT_TRUE(session.Document().Modified());
    // The pages were stored for the save and are shown again, but nothing reports a save.
    EXPECT_EQ(host.log, (std::vector<std::string>{"store", "show 0"}));
}

// Cutting the last five bytes makes the file load as Damaged, and the session remembers it as the
// damaged file.
TEST_F(DocumentSessionTest, SavingOverADamagedFileAsksAndKeepsItAsTheBackup)
{
    const std::string a = Hypertext("a.uva", 3);
    fs::resize_file(a, fs::file_size(a) - 5);   // the last page's text runs past the end
    const std::vector<char> damaged = Bytes(a);
    EXPECT_EQ(session.Open(a).status, LoadStatus::Damaged);
    EXPECT_EQ(session.DamagedFile(), a);
    session.Document().SetModified(true);
    messages.Clear();

    messages.QueueAnswer(Answer::No);
    // On a damaged file, SaveAll first asks whether to write over it; No stops the save and leaves
    // the damaged bytes in place.
    EXPECT_FALSE(session.SaveAll());
    EXPECT_EQ(messages.Texts(), std::vector<std::string>{DamagedSaveQuestion(a)});
    EXPECT_EQ(Bytes(a), damaged);

    messages.QueueAnswer(Answer::Yes);
    EXPECT_TRUE(session.SaveAll());
    // Yes saves, and the damaged bytes survive as "a.bak" although MakeBackup stays off.
    EXPECT_EQ(Bytes(File("a.bak")), damaged);
    EXPECT_FALSE(session.Document().MakeBackup);
    EXPECT_TRUE(session.DamagedFile().empty());
    session.Document().SetModified(true);
    EXPECT_TRUE(session.SaveAll());   // whole now: no question
    // The two questions above are all; the third save, with the file whole again, asks nothing.
    EXPECT_EQ(messages.Messages().size(), 2u);
}

TEST_F(DocumentSessionTest, LeavingForAnotherFileAsksForAnyChange)
{
    const std::string a = Hypertext("a.uva");
    session.Open(a);
    EXPECT_TRUE(session.QueryLoadNewFile());   // nothing changed
    // No edit mode was noted, yet changed pages alone are enough to ask before leaving the file.
    host.pagesModified = true;                 // even outside edit mode
    messages.QueueAnswer(Answer::Cancel);
    EXPECT_FALSE(session.QueryLoadNewFile());
    EXPECT_EQ(messages.Texts(), std::vector<std::string>{std::string(kLoadNewFileQuestion)});
    messages.QueueAnswer(Answer::No);
    EXPECT_TRUE(session.QueryLoadNewFile());
}

// StartFile chooses the file to open on start from a command-line name and the last file.
TEST_F(DocumentSessionTest, StartFileIsTheOneNamedElseTheLastOne)
{
    const std::string a = Hypertext("a.uva");
    const std::string b = Hypertext("b.uva");
    fs::current_path(m_dir);
    // A relative name is resolved against the current folder, set here to the test folder.
    EXPECT_EQ(session.StartFile("b.uva", a), b);   // made absolute
    EXPECT_EQ(session.StartFile("", a), a);
    // A last file that no longer exists gives no file and no message.
    EXPECT_EQ(session.StartFile("", File("gone.uva")), "");
    EXPECT_TRUE(messages.Messages().empty());
    // A named file that does not exist is reported and the last file is used instead.
    EXPECT_EQ(session.StartFile(File("nope.uva"), a), a);
    EXPECT_EQ(messages.Texts(), std::vector<std::string>{"File not found: " + File("nope.uva")});
    // The test folder is removed after the test, so the current folder is moved out of it first.
    fs::current_path(fs::temp_directory_path());
}

// Six files are opened, so the first drops off a list of five; reopening f2 moves it to the end.
TEST_F(DocumentSessionTest, RecentFilesKeepTheLastFiveButNoExamples)
{
    const std::string examples = File("es_uva");
    fs::create_directories(examples);
    session.SetExamplesFolder(examples);
    std::vector<std::string> files;
    for (int i = 0; i < 6; ++i)
        files.push_back(Hypertext("f" + std::to_string(i) + ".uva"));
    for (const auto& f : files)
        session.Open(f);
    session.Open(files[2]);   // opened again: moves to the end
    const std::string example = Hypertext("es_uva/index.uva");
    session.Open(example);
    EXPECT_EQ(session.Recent().Files(), (std::vector<std::string>{files[1], files[3], files[4], files[5], files[2]}));
    // An example file is kept off the recent list but still becomes the last file.
    EXPECT_EQ(session.LastFile(), example);

    MemorySettingsStore store;
    session.StoreSettings(store);
    // The stored settings, loaded into a fresh RecentFiles, give the same list in the same order.
    EXPECT_EQ(store.ReadOption("LastFile"), example);
    RecentFiles read;
    read.Load(store);
    EXPECT_EQ(read.Files(), session.Recent().Files());
}

// Saving an example asks first; Cancel stops the save.
TEST_F(DocumentSessionTest, SavingIntoTheExamplesAsksAndNoChoosesAnotherFile)
{
    const std::string examples = File("es_uva");
    const std::string example = Hypertext("es_uva/index.uva");
    session.SetExamplesFolder(examples);
    OpenEdited(example);
    messages.QueueAnswer(Answer::Cancel);
    EXPECT_FALSE(session.SaveAll());
    EXPECT_EQ(messages.Texts(), std::vector<std::string>{std::string(kSaveInExamplesQuestion)});

    host.saveTarget = SaveTarget{File("mine.uva"), 1};
    messages.QueueAnswer(Answer::No);
    EXPECT_TRUE(session.SaveAll());
    EXPECT_EQ(session.Name(), File("mine.uva"));
    // No asks where to save instead, proposing the example's path without its extension.
    EXPECT_EQ(host.log.front(), "ask " + (fs::path(examples) / "index").string());
}

TEST_F(DocumentSessionTest, NewHypertextHasOnePageAndNoName)
{
    session.Open(Hypertext("a.uva", 3));
    host.log.clear();
    session.NewEmpty();
    EXPECT_EQ(host.log, (std::vector<std::string>{"closed", "created"}));
    EXPECT_EQ(session.Name(), "Untitled");
    EXPECT_EQ(session.Document().ObjectCount(testoHtml), 1);
    // A new hypertext's cover page is page 0, its one page.
    EXPECT_EQ(session.CoverPage(), 0);
    EXPECT_FALSE(session.Document().Modified());
}

// Saving in another format exports the page shown or opens the export
// dialog; the hypertext stays unsaved and its file untouched.
TEST_F(DocumentSessionTest, SavingInOtherFormatsExportsThePageShownOrAsksTheExportDialog)
{
    // The document is edited and unsaved before the exports, and its file bytes are kept to show
    // they do not change.
    const std::string uva = Hypertext("a.uva", 3);
    OpenEdited(uva);
    const std::vector<char> stored = Bytes(uva);
    // The pages are stored and page 2 is shown again after each export, as the log checks.
    host.shownPage = 2;
    // Index -1 with ".txt", 2 with ".c" and 4 with ".rtf" each write a file of the shown page; the
    // two ".rtf" cases check an RTF header and the page text of the same kind of export.
    const struct {
        const char* name;
        int index;
        const char* expect;   // in the file written
    } pageCases[] = {{"p.txt", -1, "Page 2"}, {"p.c", 2, "Page 2"}, {"p.rtf", 4, "{\\rtf1"}, {"q.rtf", 4, "Page 2"}};
    for (const auto& c : pageCases) {
        host.log.clear();
        EXPECT_TRUE(session.SaveInFormat(File(c.name), c.index)) << c.name;
        const std::vector<char> bytes = Bytes(File(c.name));
        EXPECT_NE(std::string(bytes.begin(), bytes.end()).find(c.expect), std::string::npos) << c.name;
        EXPECT_EQ(host.log, (std::vector<std::string>{"store", "show 2"})) << c.name;
    }
    // These indexes open the export dialog instead, and the proposed name takes the extension that
    // goes with the index: 2 keeps ".doc", -1 gives ".htm", -2 gives ".rtf".
    const struct {
        int index;
        const char* proposed;
    } dialogCases[] = {{2, "b.doc"}, {-1, "b.htm"}, {-2, "b.rtf"}};
    for (const auto& c : dialogCases) {
        host.log.clear();
        EXPECT_TRUE(session.SaveInFormat(File("b.doc"), c.index));
        EXPECT_EQ(host.log, (std::vector<std::string>{"export " + File(c.proposed)})) << c.index;
    }
    // No export counts as a save of the hypertext.
    EXPECT_TRUE(session.Document().Modified());
    EXPECT_EQ(session.Name(), uva);
    EXPECT_EQ(Bytes(uva), stored);
}

TEST_F(DocumentSessionTest, ANewHypertextForAnImportTakesTheDocumentsName)
{
    // A hypertext made for an import is named after the imported document and starts with one
    // page.
    session.NewFromDocument(File("notes.txt"));
    EXPECT_EQ(host.log, (std::vector<std::string>{"closed", "created"}));
    EXPECT_EQ(session.Name(), File("notes.txt"));
    EXPECT_EQ(session.Document().ObjectCount(testoHtml), 1);
    EXPECT_FALSE(session.Document().Modified());
}

// Messages are Windows-1252 text: a file name enters one as its characters.
TEST_F(DocumentSessionTest, QuestionsNameFilesByTheirCharacters)
{
    // The file name on disk holds the UTF-8 bytes \xC3\xA9.
    const std::string file = Hypertext("perch\xC3\xA9.uva");
    OpenEdited(file);
    messages.QueueAnswer(Answer::Cancel);
    session.QuerySave();
    // In the question the same character is the single byte \xE9.
    EXPECT_EQ(messages.Texts(), std::vector<std::string>{"Save modifications to " + m_dir.string() + "/perch\xE9.uva?"});
    EXPECT_EQ(session.Document().ExpPrefix(), "perch\xE9");   // made by the save that wrote the file

    // The export prefix a "Save as" gives is document text too.
    host.saveTarget = SaveTarget{File("Citt\xC3\xA0"), 1};
    // The "Save as" target is given in UTF-8 without an extension; the name keeps those bytes and
    // gets ".uva".
    EXPECT_TRUE(session.SaveAs());
    EXPECT_EQ(session.Name(), File("Citt\xC3\xA0.uva"));
    // The prefix is in lower case and in the single-byte form, like message text.
    EXPECT_EQ(session.Document().ExpPrefix(), "citt\xE0");
}

} // namespace
} // namespace quor
