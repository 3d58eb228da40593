// Quor3CommTest.cpp: the server-extension exchange against the project's own
// test server on 127.0.0.1 (tests/support/quor3_server.py, MD5 and DES of
// other code than the client's): what each action sends, publishing with
// its questions, listing, fetching, deleting and changing the password, every
// misbehaviour of the server with its status and the list page left as it
// was, Stop in the middle of an upload, and HTTPS.
#include "../../support/Quor3TestServer.h"

#include "core/base/RecordingMessages.h"
#include "core/network/Quor3Crypto.h"
#include "core/network/QueueUiWaiter.h"
#include "core/network/TQuor3Comm.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <regex>
#include <thread>

namespace quor::testing {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// A fixed clock, injected through Now, so list entries carry a known date.
constexpr const char* kNow = "2024-05-06 07:08:09";
// What another client left in the section: one entry.
const std::string kSeededList =
    "<BODY><UL>\r\n<!listaquortesti>\r\n<!=alpha.uva\"10\"1\"2024-01-01 10:00:00>\r\n"
    "<LI><A HREF=\"v/alpha\">\r\nAlpha</A>\r\n\r\n<!/listaquortesti>\r\n</UL>\r\n";

// The leading "MORV" is what lets these bytes pass as a hypertext when fetched; the rest is the
// fill up to size.
std::string Hypertext(std::size_t size, char fill = 'x')
{
    std::string bytes = "MORV";
    bytes.resize(size, fill);
    return bytes;
}

// Reads the whole file as bytes; a missing file gives an empty string.
std::string ReadFile(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), {});
}

// "user=web\r\npass=<32 letters>\r\n..." with the token replaced by "TOKEN".
std::string WithoutToken(const std::string& body)
{
    // Only a token of exactly 32 letters from A to P on the second line is replaced; an empty pass
    // line stays as it is.
    static const std::regex token("^(user=[^\r]*\r\npass=)[A-P]{32}(\r\n)");
    return std::regex_replace(body, token, "$1TOKEN$2", std::regex_constants::format_first_only);
}

// Runs a local test server and a TQuor3Comm engine aimed at it; messages records every question
// asked and serves queued answers, and the shared waiter runs closures posted from other threads
// while a request is in progress.
class Quor3CommTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Process id and test name make the folder unique to one test run.
        dir = fs::temp_directory_path() /
              ("quor3-comm-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override
    {
        // The engine is released before the server it talks to, then the folder goes.
        comm.reset();
        server.reset();
        fs::remove_all(dir);
    }

    // Replaces any running server and engine, so a test may call it twice.
    void Start(const Quor3ServerOptions& o = {})
    {
        server = std::make_unique<Quor3TestServer>(o);
        ASSERT_TRUE(server->Running());
        comm = Make(Quor3TestServer::kPassword);
    }
    // An engine aimed at the current server's port; it uses HTTPS only when the server's URL does,
    // and the fixed clock and the recording messages are wired in.
    std::shared_ptr<TQuor3Comm> Make(const std::string& password)
    {
        auto c = TQuor3Comm::Create(waiter);
        c->SetServer("127.0.0.1");
        c->SetPort(std::to_string(server->Port()));
        c->SetSecure(server->Url().starts_with("https"));
        c->SetUser(Quor3TestServer::kUser);
        c->SetPass(password);
        c->SetCgiUpURL(server->Url("scripts/cgi-quor/quorupd.dll"));
        c->SetCgiParseURL(server->Url("scripts/cgi-quor/quord.dll"));
        c->SetTemplateURL(server->Url("scripts/cgi-quor/template.htm"));
        c->SetMessages(&messages);
        c->Now = [] { return std::string(kNow); };
        return c;
    }
    void SelectMain()
    {
        // The first call to Sections fetches the user's rights; exactly one section is expected
        // here.
        ASSERT_EQ(comm->Sections().size(), 1u) << comm->Message();
        comm->SelectSection(0);
        ASSERT_EQ(comm->SelectedSection(), 0);
    }
    std::string LocalFile(const std::string& name, const std::string& bytes)
    {
        const fs::path p = dir / name;
        std::ofstream(p, std::ios::binary) << bytes;
        return p.string();
    }
    // GET requests show their path, POST requests their action name.
    std::vector<std::string> Actions() const
    {
        std::vector<std::string> out;
        for (const auto& r : server->Requests())
            out.push_back(r.method == "GET" ? "GET " + r.path : r.Action());
        return out;
    }

    std::shared_ptr<QueueUiWaiter> waiter = std::make_shared<QueueUiWaiter>();
    RecordingMessages messages;
    std::unique_ptr<Quor3TestServer> server;
    std::shared_ptr<TQuor3Comm> comm;
    fs::path dir;
};

TEST_F(Quor3CommTest, PublishSendsTheListEntryTheRedirectPageAndTheFileExactly)
{
    Start();
    // The environment's proxy is never used.
    ::setenv("http_proxy", "http://127.0.0.1:9", 1);
    ::setenv("HTTP_PROXY", "http://127.0.0.1:9", 1);
    SelectMain();
    const std::string bytes = Hypertext(3000);
    const std::string path = LocalFile("Guide.uva", bytes);
    EXPECT_EQ(comm->Publish(path, "Tom & Jerry", 7), 200) << comm->Message();
    ::unsetenv("http_proxy");
    ::unsetenv("HTTP_PROXY");
    EXPECT_EQ(comm->Message(), "Hypertext published.");

    // The viewer link is the parse script followed by the base, the file name and "/0/0/Z/".
    const std::string viewer = server->Url("scripts/cgi-quor/quord.dll") + "/mainguide.uva/0/0/Z/";
    // The section had no list page, so it is built from the fetched template; the new entry sits
    // after the start marker and "&" becomes "&amp;" in the link text.
    const std::string list =
        std::string("<HEAD><TITLE>List</TITLE></HEAD>\r\n<!-- WARNING - ATTENZIONE\r\n"
                    "     Needed for QUOR server extensions.      Don't remove text between:\r\n"
                    "     \"!listaquortesti\" and \"!/listaquortesti\".\r\n     You may customize other text.\r\n"
                    "\r\n-->\r\n<BODY><UL>\r\n<!listaquortesti>\r\n\r\n") +
        "<!=guide.uva\"3000\"7\"" + kNow + ">\r\n<LI><A HREF=\"" + viewer + "\">\r\nTom &amp; Jerry</A>\r\n\r\n" +
        "<!/listaquortesti>\r\n</UL>\r\n<P>\r\n";
    // The redirect page refreshes at once to the same viewer link.
    const std::string redirect = "<HTML>\r\n<HEAD><TITLE>Tom &amp; Jerry</TITLE>\r\n"
                                 "<META HTTP-EQUIV=\"refresh\" CONTENT=\"0;URL=" + viewer + "\">\r\n"
                                 "</HEAD><BODY>\r\n<!H1><A HREF=\"" + viewer + "\">\r\nCLIC!\r\n"
                                 "</A><!/H1></BODY>";
    EXPECT_EQ(server->Read("sez/main/lista.html"), list);
    EXPECT_EQ(server->Read("sez/main/guide.htm"), redirect);
    EXPECT_EQ(server->Read("sez/main/guide.uva"), bytes);

    const auto requests = server->Requests();
    // After the rights and the two GETs, each of the three uploads (list page, redirect page,
    // hypertext) is preceded by its own AUTHINI.
    EXPECT_EQ(Actions(), (std::vector<std::string>{"GETMYRIGHTS", "GET /sez/main/lista.html",
                                                   "GET /scripts/cgi-quor/template.htm", "AUTHINI", "MPUT",
                                                   "AUTHINI", "MPUT", "AUTHINI", "MPUT"}));
    // Every request uses HTTP/1.0 and the client's User-Agent; every POST goes to the upload
    // script as raw bytes with an exact Content-Length.
    for (const auto& r : requests) {
        EXPECT_EQ(r.version, "HTTP/1.0");
        EXPECT_TRUE(r.HasHeader("User-Agent: Quor3.0")) << r.headers;
        EXPECT_FALSE(r.HasHeader("Pragma: no-cache")) << "caching allowed";
        if (r.method == "POST") {
            EXPECT_EQ(r.path, "/scripts/cgi-quor/quorupd.dll");
            EXPECT_TRUE(r.HasHeader("Content-Type: application/octet-stream")) << r.headers;
            EXPECT_TRUE(r.HasHeader("Content-Length: " + std::to_string(r.body.size()))) << r.headers;
        }
    }
    // The rights and challenge requests go with an empty pass and base.
    EXPECT_EQ(requests[0].body, "user=web\r\npass=\r\nbase=\r\nactn=GETMYRIGHTS\r\ndummy\r\n");
    EXPECT_EQ(requests[3].body, "user=web\r\npass=\r\nbase=\r\nactn=AUTHINI\r\ndummy\r\n");
    // An MPUT body gives the file name, then its byte count, then exactly that many bytes.
    EXPECT_EQ(WithoutToken(requests[4].body), "user=web\r\npass=TOKEN\r\nbase=main\r\nactn=MPUT\r\nlista.html\r\n" +
                                                  std::to_string(list.size()) + "\r\n" + list);
    EXPECT_EQ(WithoutToken(requests[6].body), "user=web\r\npass=TOKEN\r\nbase=main\r\nactn=MPUT\r\nguide.htm\r\n" +
                                                  std::to_string(redirect.size()) + "\r\n" + redirect);
    EXPECT_EQ(WithoutToken(requests[8].body),
              "user=web\r\npass=TOKEN\r\nbase=main\r\nactn=MPUT\r\nguide.uva\r\n3000\r\n" + bytes);
    // No question was asked during a plain first publish.
    EXPECT_TRUE(messages.Messages().empty());
}

TEST_F(Quor3CommTest, ListPageComesFromTheTemplateOnlyWhenTheSectionHasNone)
{
    Start();
    // A template of our own: its LF lines come back as CRLF and its own markers hold the list.
    server->Write("scripts/cgi-quor/template.htm", "<h1>Ours</h1>\n<!list>\n<!/list>\nend\n");
    SelectMain();
    ASSERT_EQ(comm->Publish(LocalFile("a.uva", Hypertext(10)), "A", 1), 200) << comm->Message();
    EXPECT_EQ(server->Read("sez/main/lista.html"),
              std::string("<h1>Ours</h1>\r\n<!list>\r\n<!=a.uva\"10\"1\"") + kNow + ">\r\n<LI><A HREF=\"" +
                  server->Url("scripts/cgi-quor/quord.dll") + "/maina.uva/0/0/Z/\">\r\nA</A>\r\n\r\n<!/list>\r\nend\r\n");
}

TEST_F(Quor3CommTest, AnExistingNameIsReplacedOnlyAfterYes)
{
    Start();
    server->Write("sez/main/lista.html", kSeededList);
    SelectMain();
    const std::string path = LocalFile("alpha.uva", Hypertext(50, 'n'));
    server->Write("sez/main/alpha.uva", "MORV old");
    server->ClearLog();

    // After No only the list page was read: nothing is uploaded and both files on the server are
    // unchanged.
    messages.QueueAnswer(Answer::No);
    EXPECT_EQ(comm->Publish(path, "New alpha", 2), 0);
    EXPECT_EQ(messages.Texts(), std::vector<std::string>{"Hypertext already exists. Overwrite?"});
    EXPECT_EQ(Actions(), std::vector<std::string>{"GET /sez/main/lista.html"}) << "nothing sent after No";
    EXPECT_EQ(server->Read("sez/main/lista.html"), kSeededList);
    EXPECT_EQ(server->Read("sez/main/alpha.uva"), "MORV old");

    messages.QueueAnswer(Answer::Yes);
    // After Yes the file is replaced and the list page keeps a single entry for the name.
    EXPECT_EQ(comm->Publish(path, "New alpha", 2), 200) << comm->Message();
    EXPECT_EQ(server->Read("sez/main/alpha.uva"), Hypertext(50, 'n'));
    const Quor3ListPage page(server->Read("sez/main/lista.html"));
    EXPECT_EQ(page.EntryTexts(), std::vector<std::string>{std::string("alpha.uva\"50\"2\"") + kNow});
    EXPECT_EQ(page.Lines()[4], "New alpha</A>") << "the old link lines went with the old entry";
}

TEST_F(Quor3CommTest, SectionsEntriesQuotaAndTheQuotaQuestion)
{
    Quor3ServerOptions o;
    // Each line gives user, base, folder, title and quota; only the lines of the user "web" become
    // sections.
    o.sections = {"web:main:sez/main/:Main section:10", "web:docs:sez/docs/:Docs:0",
                  "webmaster:all:sez/:Everything:0"};
    Start(o);
    const auto& sections = comm->Sections();
    ASSERT_EQ(sections.size(), 2u) << "webmaster's section is not web's";
    // The title keeps its leading space, and the quota of 10 is multiplied by 1024 by Quota.
    EXPECT_EQ(sections[0], (Quor3Section{"sez/main/", "main", " Main section", 10}));
    EXPECT_EQ(sections[1].base, "docs");
    comm->SelectSection(0);
    EXPECT_EQ(comm->SectionURL(), server->Url("sez/main/"));
    EXPECT_EQ(comm->Quota(), 10 * 1024);

    server->Write("sez/main/lista.html", kSeededList);
    EXPECT_EQ(comm->Entries(), std::vector<std::string>{"alpha.uva\"10\"1\"2024-01-01 10:00:00"});
    // Free space is the quota minus the listed sizes: 10240 - 10 = 10230.
    EXPECT_EQ(comm->FreeSpace(), 10 * 1024 - 10);

    server->ClearLog();
    messages.QueueAnswer(Answer::No);
    // A 10240-byte file exceeds the 10230 bytes free, so the quota question comes; after No
    // nothing is sent.
    EXPECT_EQ(comm->Publish(LocalFile("big.uva", Hypertext(10 * 1024)), "Big", 1), 0);
    EXPECT_EQ(messages.Texts(), std::vector<std::string>{"You will probabilly out of quote. Send anyway?"});
    EXPECT_TRUE(Actions().empty()) << "the loaded list page was enough";

    // Another section: its own list page; none yet gives its status.
    comm->SelectSection(1);
    EXPECT_TRUE(comm->Entries().empty());
    // The second section has no list page yet: no entries, and the status is the server's 404.
    EXPECT_EQ(comm->Status(), 404);
}

TEST_F(Quor3CommTest, AUserWithoutSectionsGetsAnEmptyList)
{
    Quor3ServerOptions o;
    o.sections = {"webmaster:all:sez/:Everything:0"};
    Start(o);
    EXPECT_TRUE(comm->Sections().empty());
    EXPECT_EQ(comm->Status(), 200);
    EXPECT_TRUE(comm->SectionsLoaded());
    // Publishing without a selectable section stops with kNoSection.
    EXPECT_EQ(comm->Publish(LocalFile("a.uva", Hypertext(10)), "A", 1), TQuor3Comm::kNoSection);
}

TEST_F(Quor3CommTest, FetchWritesTheHypertextWholeAndReplacesOnlyAfterYes)
{
    Start();
    const std::string bytes = Hypertext(200000, 'b');
    server->Write("sez/main/book.uva", bytes);
    server->Write("sez/main/page.htm", "<html>not a hypertext</html>");
    SelectMain();
    const fs::path target = dir / "book.uva";
    // 200000 bytes, so the reply comes in more than one piece and must be written whole.
    EXPECT_EQ(comm->GetFile(comm->SectionURL() + "book.uva", target.string()), 200) << comm->Message();
    EXPECT_EQ(comm->Message(), "File reception OK");
    EXPECT_EQ(ReadFile(target), bytes);

    std::ofstream(target, std::ios::binary) << "MORV mine";
    messages.QueueAnswer(Answer::No);
    // A local file of that name is replaced only after Yes; No leaves it as it was.
    EXPECT_EQ(comm->GetFile(comm->SectionURL() + "book.uva", target.string()), 0);
    EXPECT_EQ(ReadFile(target), "MORV mine");
    messages.QueueAnswer(Answer::Yes);
    EXPECT_EQ(comm->GetFile(comm->SectionURL() + "book.uva", target.string()), 200);
    EXPECT_EQ(ReadFile(target), bytes);

    // What is no hypertext, or is not there, writes nothing and leaves nothing behind.
    EXPECT_EQ(comm->GetFile(comm->SectionURL() + "page.htm", (dir / "page.uva").string()), TQuor3Comm::kFailed);
    EXPECT_EQ(comm->GetFile(comm->SectionURL() + "gone.uva", (dir / "gone.uva").string()), 404);
    EXPECT_EQ(comm->Message(), "Not Found");
    std::vector<std::string> left;
    for (const auto& e : fs::directory_iterator(dir))
        left.push_back(e.path().filename().string());
    // Neither failed fetch left a file, not even a partial one.
    EXPECT_EQ(left, std::vector<std::string>{"book.uva"});
}

TEST_F(Quor3CommTest, UnpublishRemovesTheEntryThenDeletesTheFile)
{
    Start();
    server->Write("sez/main/lista.html", kSeededList);
    server->Write("sez/main/alpha.uva", "MORV");
    SelectMain();
    server->ClearLog();
    // The entry leaves the list page before the file is deleted; the fifth and last request is the
    // DEL.
    EXPECT_EQ(comm->Unpublish("alpha.uva"), 200) << comm->Message();
    EXPECT_TRUE(Quor3ListPage(server->Read("sez/main/lista.html")).EntryTexts().empty());
    EXPECT_FALSE(server->Exists("sez/main/alpha.uva"));
    const auto requests = server->Requests();
    ASSERT_EQ(requests.size(), 5u);
    EXPECT_EQ(WithoutToken(requests[4].body), "user=web\r\npass=TOKEN\r\nbase=main\r\nactn=DEL\r\nalpha.uva\r\n");

    // A name no longer listed is not deleted.
    server->Write("sez/main/alpha.uva", "MORV");
    // A name that is not listed stops at the list step and the file stays.
    EXPECT_EQ(comm->Unpublish("alpha.uva"), TQuor3Comm::kListNotUpdated);
    EXPECT_TRUE(server->Exists("sez/main/alpha.uva"));
}

TEST_F(Quor3CommTest, ChangedPasswordIsTheOneUsedAndTheOldOneFails)
{
    Start();
    SelectMain();
    server->ClearLog();
    ASSERT_EQ(comm->ChangePassword("newpass1"), 200) << comm->Message();
    EXPECT_EQ(comm->Pass(), "newpass1");
    const auto requests = server->Requests();
    // Two requests: a challenge and the CHPASS, whose last line is the encrypted new password.
    ASSERT_EQ(requests.size(), 2u);
    std::string error;
    EXPECT_EQ(WithoutToken(requests[1].body), "user=web\r\npass=TOKEN\r\nbase=main\r\nactn=CHPASS\r\n" +
                                                  Quor3NewPassword("s3cret", "newpass1", error).value() + "\r\n");

    // The engine now authenticates with the new password.
    EXPECT_EQ(comm->PutBytes("n.htm", "new"), 200) << "the new password is in use";
    auto old = Make(Quor3TestServer::kPassword);
    ASSERT_EQ(old->Sections().size(), 1u);
    old->SelectSection(0);
    // A second engine still holding the old password gets an empty reply and stores nothing.
    EXPECT_EQ(old->PutBytes("o.htm", "old"), TQuor3Comm::kEmptyReply);
    EXPECT_EQ(old->Message(), "Quote Ko or Password Ko");
    EXPECT_FALSE(server->Exists("sez/main/o.htm"));
}

struct Misbehaviour {
    const char* what;
    std::vector<std::string> faults;
    // The length of the challenge the server sends; 32 is the one the client accepts.
    int challengeLength;
    std::string list;          // the section's list page before
    int status;
    // A leading "..." means only the end of the message is compared.
    std::string message;       // the whole message, or its end after "..."
    bool anyPut;               // whether any MPUT reached the server
};

class Quor3MisbehaviourTest : public Quor3CommTest, public ::testing::WithParamInterface<Misbehaviour> {};

TEST_P(Quor3MisbehaviourTest, EndsWithItsStatusAndTheListPageAsItWas)
{
    const Misbehaviour& m = GetParam();
    Quor3ServerOptions o;
    o.faults = m.faults;
    o.challengeLength = m.challengeLength;
    Start(o);
    server->Write("sez/main/lista.html", m.list);
    SelectMain();
    server->ClearLog();
    // A 100000-byte hypertext, so a cut-off point of 5000 lands inside its upload.
    EXPECT_EQ(comm->Publish(LocalFile("guide.uva", Hypertext(100000)), "Guide", 1), m.status) << m.what;
    if (m.message.starts_with("..."))
        EXPECT_TRUE(comm->Message().ends_with(m.message.substr(3))) << m.what << ": " << comm->Message();
    else
        EXPECT_EQ(comm->Message(), m.message) << m.what;
    // Whatever step failed, the list page ends as it was and the hypertext was never stored.
    EXPECT_EQ(server->Read("sez/main/lista.html"), m.list) << m.what;
    EXPECT_FALSE(server->Exists("sez/main/guide.uva")) << m.what;
    const auto actions = Actions();
    EXPECT_EQ(std::find(actions.begin(), actions.end(), "MPUT") != actions.end(), m.anyPut) << m.what;
}

// The statuses traced: a challenge of the wrong length is -9 before any MPUT, an empty reply -8, a
// refusal -7 with the server's own text as the message, a cut-off transfer or a list page without
// its end line -6, and an HTTP error passes on its status.
INSTANTIATE_TEST_SUITE_P(Server, Quor3MisbehaviourTest, ::testing::Values(
    Misbehaviour{"31-character challenge", {}, 31, kSeededList, -9, "...\nChallenge KO.", false},
    Misbehaviour{"33-character challenge", {}, 33, kSeededList, -9, "...\nChallenge KO.", false},
    Misbehaviour{"empty reply to the list put", {"reply:MPUT/lista.html:"}, 32, kSeededList, -8,
                 "Quote Ko or Password Ko", true},
    Misbehaviour{"refused list put", {"reply:MPUT/lista.html:N over quota"}, 32, kSeededList, -7, "N over quota",
                 true},
    Misbehaviour{"list put cut off", {"drop:lista.html:10"}, 32, kSeededList, -6, "...)." , true},
    Misbehaviour{"empty reply to the redirect page", {"reply:MPUT/guide.htm:"}, 32, kSeededList, -8,
                 "Quote Ko or Password Ko", true},
    Misbehaviour{"refused file", {"reply:MPUT/guide.uva:N disk full"}, 32, kSeededList, -7, "N disk full", true},
    Misbehaviour{"file upload cut off", {"drop:guide.uva:5000"}, 32, kSeededList, -6, "...).", true},
    Misbehaviour{"list page fails with 500", {"status:/sez/main/lista.html:500"}, 32, kSeededList, 500,
                 "...Internal Server Error", false},
    Misbehaviour{"list page without an end line", {}, 32, "<!=alpha.uva\"1\"1\"d>\r\n", -6,
                 "...nothing was published.", false}));

TEST_F(Quor3CommTest, StopInTheMiddleOfAnUploadEndsWithinASecondAndPutsTheListBack)
{
    Quor3ServerOptions o;
    o.faults = {"slow:guide.uva:100000"};
    Start(o);
    server->Write("sez/main/lista.html", kSeededList);
    SelectMain();
    // A 2000000-byte file, slowed by the server, so Stop lands well inside the upload.
    const std::int64_t size = 2000000;
    std::atomic<bool> done{false};
    std::chrono::steady_clock::time_point stoppedAt;
    // Waits until the file's upload is under way (more than the file's size queued, over 50000
    // bytes sent), then posts Stop so it runs on the publishing thread inside its wait; done ends
    // the loop if Publish returns first.
    std::thread watcher([&] {
        while (!done && !(comm->BytesTotal() > size && comm->BytesDone() > 50000))
            std::this_thread::sleep_for(5ms);
        waiter->Post([&] {
            stoppedAt = std::chrono::steady_clock::now();
            comm->Stop();
        });
    });
    const int status = comm->Publish(LocalFile("guide.uva", Hypertext(size)), "Guide", 1);
    const auto returnedAt = std::chrono::steady_clock::now();
    done = true;
    watcher.join();
    EXPECT_EQ(status, 0);
    EXPECT_EQ(comm->Message(), "Aborted by user");
    // The time is measured from Stop to the return of Publish, which includes restoring the list
    // page.
    EXPECT_LT(returnedAt - stoppedAt, 1s) << "the list page was put back within the second too";
    EXPECT_EQ(server->Read("sez/main/lista.html"), kSeededList);
    EXPECT_FALSE(server->Exists("sez/main/guide.uva"));
    EXPECT_FALSE(comm->SectionsLoaded()) << "Stop forgets the sections";
    // A new Sections call loads the sections again.
    EXPECT_EQ(comm->Sections().size(), 1u) << "and the engine works again";
}

TEST_F(Quor3CommTest, ARequestWhileOneRunsIsRefusedAsBusy)
{
    Quor3ServerOptions o;
    o.faults = {"slow:guide.uva:200000"};
    Start(o);
    SelectMain();
    // Starts at 1, so a request that never ran would not pass for kBusy.
    int nested = 1;
    std::thread poster([&] {
        while (comm->BytesTotal() < 100000)
            std::this_thread::sleep_for(5ms);
        // A second request started while the publish waits must be refused, not run nested.
        waiter->Post([&] { nested = comm->DeleteFile("other.uva"); });
    });
    EXPECT_EQ(comm->Publish(LocalFile("guide.uva", Hypertext(300000)), "Guide", 1), 200) << comm->Message();
    poster.join();
    EXPECT_EQ(nested, TQuor3Comm::kBusy);
}

TEST_F(Quor3CommTest, AnOwnerLettingGoMidRequestFreesNothingTheWaitUses)
{
    Quor3ServerOptions o;
    o.faults = {"slow:guide.uva:100000"};
    Start(o);
    server->Write("sez/main/lista.html", kSeededList);
    SelectMain();
    // A plain pointer is kept so Publish can run on the engine after the fixture's shared pointer
    // is reset inside it.
    TQuor3Comm* engine = comm.get();
    std::thread owner([&] {
        while (engine->BytesTotal() < 100000)
            std::this_thread::sleep_for(5ms);
        waiter->Post([&] {
            comm->Detach();   // what the progress strip does when its window goes
            comm.reset();
        });
    });
    const int status = engine->Publish(LocalFile("guide.uva", Hypertext(400000)), "Guide", 1);
    owner.join();
    // Letting go mid-request ends the publish with 0, and the list page is still put back.
    EXPECT_EQ(status, 0);
    EXPECT_EQ(server->Read("sez/main/lista.html"), kSeededList) << "the list page still went back";
}

class Quor3HttpsTest : public Quor3CommTest {};

TEST_F(Quor3HttpsTest, AnUntrustedCertificateSendsNothingAndSaysWhy)
{
    Quor3ServerOptions o;
    o.tls = true;
    Start(o);
    // The server's certificate is self-signed and not named as trusted: loading sections fails
    // with kFailed and the message says why.
    EXPECT_TRUE(comm->Sections().empty());
    EXPECT_EQ(comm->Status(), TQuor3Comm::kFailed);
    EXPECT_NE(comm->Message().find("is not trusted"), std::string::npos) << comm->Message();
    EXPECT_NE(comm->Message().find("self-signed"), std::string::npos) << comm->Message();
    // The connection ends during the handshake, so no request reaches the server.
    EXPECT_TRUE(server->Requests().empty());
}

TEST_F(Quor3HttpsTest, TheServersCertificateNamedAsTrustedWorksButOnlyForItsHost)
{
    Quor3ServerOptions o;
    o.tls = true;
    Start(o);
    ASSERT_FALSE(server->CertFile().empty());
    comm->SetCaFile(server->CertFile());
    SelectMain();
    EXPECT_EQ(comm->SectionURL(), server->Url("sez/main/"));
    EXPECT_EQ(comm->Publish(LocalFile("a.uva", Hypertext(1000)), "A", 1), 200) << comm->Message();
    EXPECT_EQ(server->Read("sez/main/a.uva"), Hypertext(1000));

    Quor3ServerOptions other;
    other.tls = true;
    other.certHost = "other.example";
    Start(other);
    comm->SetCaFile(server->CertFile());
    EXPECT_TRUE(comm->Sections().empty());
    EXPECT_EQ(comm->Status(), TQuor3Comm::kFailed);
    EXPECT_NE(comm->Message().find("is not trusted"), std::string::npos) << comm->Message();
    EXPECT_TRUE(server->Requests().empty());
}

} // namespace
} // namespace quor::testing
