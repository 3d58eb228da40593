// ServerCommandsTest.cpp: quor list-server, publish-server and fetch-server
// against the project's server-extension test server on 127.0.0.1: a round
// trip byte for byte, the questions answered only with --yes, where the
// password comes from (and that it shows in no output), HTTPS with --cacert,
// a stored configuration, and usage errors.
#include "ExportHtmlFixture.h"
#include "../support/Quor3TestServer.h"

#include <sstream>

namespace quor::apptest {
namespace {

using quor::testing::Quor3ServerOptions;
using quor::testing::Quor3TestServer;

// Reads the whole file as raw bytes. A file that cannot be opened gives an empty string, so a
// missing output compares unequal to a real hypertext instead of throwing.
std::string Read(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Each test works in its own folder holding a copy of the sample hypertext and an empty config
// folder. That folder becomes XDG_CONFIG_HOME, so quor reads no settings but those a test writes
// there.
class ServerCommands : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The test name is part of the folder name, so tests run by one process never share a
        // folder. The remove_all clears what an earlier run with the same process id left behind,
        // and copy_file would throw if guide.uva were still there.
        dir = fs::temp_directory_path() / ("quor-server-cmd-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir / "config");
        file = dir / "guide.uva";
        fs::copy_file(fs::path(QUOR_SOURCE_DIR) / "samples" / "sample.uva", file);
    }
    void TearDown() override { fs::remove_all(dir); }
    // The server is started per test rather than in SetUp because tests need different options
    // (sections, TLS, rights text). A failed ASSERT here returns only from Start, not from the
    // test.
    void Start(const Quor3ServerOptions& o = {})
    {
        server = std::make_unique<Quor3TestServer>(o);
        ASSERT_TRUE(server->Running());
    }

    // Runs quor with its settings in a fresh folder; every output is checked
    // for the password.
    RunResult Run(const std::string& args, const std::string& env = "QUOR_SERVER_PASSWORD=s3cret")
    {
        // QUOR_SERVER_PASSWORD is first emptied, then env may set it again; the later shell
        // assignment wins. Passing "" therefore runs quor with no password at all, whatever the
        // test process's own environment holds.
        RunResult r = RunShell("XDG_CONFIG_HOME=" + Quote(dir / "config") + " QUOR_SERVER_PASSWORD= " + env + " '" +
                                   QUOR_EXE + "' " + args,
                               dir);
        // Both the right password and the wrong one used by a test are searched for in stdout and
        // stderr of every run.
        for (const char* secret : {"s3cret", "wr0ng"}) {
            EXPECT_EQ(r.out.find(secret), std::string::npos) << r.out;
            EXPECT_EQ(r.err.find(secret), std::string::npos) << r.err;
        }
        return r;
    }
    std::string Url(const std::string& userInfo = "web") const
    {
        return server->Url().replace(server->Url().find("://") + 3, 0, userInfo + "@") + "scripts/cgi-quor/";
    }

    // Null until Start; resetting it stops the server.
    std::unique_ptr<Quor3TestServer> server;
    fs::path dir;
    fs::path file;
};

TEST_F(ServerCommands, PublishListAndFetchRoundTrip)
{
    Start();
    RunResult r = Run("publish-server " + Quote(file) + " --url " + Url());
    ASSERT_EQ(r.status, 0) << r.err;
    // On success quor prints a message line followed by the address of the published page.
    EXPECT_EQ(r.out, "Hypertext published.\n" + server->Url("sez/main/guide.htm") + "\n");
    EXPECT_EQ(server->Read("sez/main/guide.uva"), Read(file));
    // The section's listing gains an entry naming the uploaded file with its exact byte size.
    EXPECT_NE(server->Read("sez/main/lista.html").find("<!=guide.uva\"" + std::to_string(fs::file_size(file)) + "\""),
              std::string::npos);

    r = Run("list-server --url " + Url());
    ASSERT_EQ(r.status, 0) << r.err;
    // Without --section, each section is one tab-separated line: name, address, a number and the
    // title.
    EXPECT_EQ(r.out, "main\t" + server->Url("sez/main/") + "\t0\t Main section\n");

    r = Run("list-server --url " + Url() + " --section main");
    ASSERT_EQ(r.status, 0) << r.err;
    // With --section, each file line begins with its name and size; the rest of the line is not
    // checked.
    EXPECT_TRUE(r.out.starts_with("guide.uva\t" + std::to_string(fs::file_size(file)) + "\t")) << r.out;

    const fs::path out = dir / "back.uva";
    r = Run("fetch-server " + server->Url("sez/main/guide.uva") + " " + Quote(out));
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "File reception OK\n");
    EXPECT_EQ(Read(out), Read(file));

    // An existing file is replaced only with --yes.
    std::ofstream(out, std::ios::binary) << "MORV mine";
    r = Run("fetch-server " + server->Url("sez/main/guide.uva") + " " + Quote(out));
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("already exists. Replace it?"), std::string::npos) << r.err;
    EXPECT_EQ(Read(out), "MORV mine");
    r = Run("fetch-server --yes " + server->Url("sez/main/guide.uva") + " " + Quote(out));
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(Read(out), Read(file));

    // Into a folder: the name the address ends in, when it is a plain one.
    fs::create_directories(dir / "in");
    r = Run("fetch-server " + server->Url("sez/main/guide.uva") + " " + Quote(dir / "in"));
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(Read(dir / "in" / "guide.uva"), Read(file));
    // An encoded "../" makes the last segment no plain file name. When the target is a folder this
    // is refused with exit 1, and nothing is written outside "in".
    r = Run("fetch-server " + server->Url("sez/main/..%2Fguide.uva") + " " + Quote(dir / "in"));
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("plain file name"), std::string::npos) << r.err;
}

TEST_F(ServerCommands, AnExistingHypertextIsOverwrittenOnlyWithYes)
{
    Start();
    ASSERT_EQ(Run("publish-server " + Quote(file) + " --url " + Url()).status, 0);
    // Changes the hypertext on the server behind quor's back. The second publish must then ask
    // before overwriting, and without --yes it leaves the server copy as it is.
    server->Write("sez/main/guide.uva", "MORV kept");
    RunResult r = Run("publish-server " + Quote(file) + " --url " + Url());
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("Hypertext already exists. Overwrite?"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("Not published."), std::string::npos) << r.err;
    EXPECT_EQ(server->Read("sez/main/guide.uva"), "MORV kept");
    r = Run("publish-server --yes " + Quote(file) + " --url " + Url());
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(server->Read("sez/main/guide.uva"), Read(file));
}

TEST_F(ServerCommands, PasswordFromTheAddressOrTheEnvironmentAndClearFailures)
{
    Quor3ServerOptions o;
    o.sections = {"web:main:sez/main/:Main:0", "web:docs:sez/docs/:Docs:0"};
    Start(o);
    // An empty env leaves no password in the environment, and the address carries none either.
    RunResult r = Run("publish-server " + Quote(file) + " --url " + Url(), "");
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("Insert password!"), std::string::npos) << r.err;

    r = Run("publish-server " + Quote(file) + " --url " + Url("web:wr0ng"));
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("Quote Ko or Password Ko"), std::string::npos) << r.err;
    // A refused password must not leave a partial upload on the server.
    EXPECT_FALSE(server->Exists("sez/main/guide.uva"));

    r = Run("publish-server " + Quote(file) + " --section nowhere --url " + Url());
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("no section \"nowhere\""), std::string::npos) << r.err;

    // The address's password, into the section named.
    r = Run("publish-server " + Quote(file) + " --section docs --url " + Url("web:s3cret"), "");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(server->Exists("sez/docs/guide.uva"));
    EXPECT_FALSE(server->Exists("sez/main/guide.uva"));

    server.reset();   // nobody listens there any more
    // Connecting fails at once, which must give exit 1 with a message rather than a hang.
    r = Run("list-server --url http://web@127.0.0.1:1/x/");
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("Can not contact server."), std::string::npos) << r.err;
}

TEST_F(ServerCommands, HttpsNeedsTheServersCertificateToBeTrusted)
{
    Quor3ServerOptions o;
    o.tls = true;
    Start(o);
    RunResult r = Run("list-server --url " + Url());
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("is not trusted"), std::string::npos) << r.err;
    // The certificate check fails before any request reaches the server, so nothing is sent over
    // an untrusted connection.
    EXPECT_TRUE(server->Requests().empty());
    r = Run("publish-server " + Quote(file) + " --url " + Url() + " --cacert " + Quote(server->CertFile()));
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(r.out.ends_with(server->Url("sez/main/guide.htm") + "\n")) << r.out;
    r = Run("fetch-server " + server->Url("sez/main/guide.uva") + " " + Quote(dir / "b.uva") + " --cacert " +
            Quote(server->CertFile()));
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(Read(dir / "b.uva"), Read(file));
}

TEST_F(ServerCommands, NamedConfigurationOfTheSettings)
{
#ifndef QUOR_APP_HAS_SETTINGS
    GTEST_SKIP() << "this build of quor keeps no settings";
#endif
    Quor3ServerOptions o;
    o.sections = {"web:main:sez/main/:Main:0", "web:docs:sez/docs/:Docs:0"};
    Start(o);
    fs::create_directories(dir / "config" / "ZR");
    // Configuration 1 points at the test server. Its sezione value selects the docs section, as
    // the expectation below shows, and the file holds no password.
    std::ofstream ini(dir / "config" / "ZR" / "Quor3.0E.ini");
    ini << "[quornet]\nnumConfTot=2\nnumSelectedConf=0\n"
        << "0\\nomeConf=DefaultNT\n0\\server=nowhere.invalid\n"
        << "1\\nomeConf=Loopback\n1\\server=127.0.0.1\n1\\port=" << server->Port()
        << "\n1\\user=web\n1\\quorBaseDir=/scripts/cgi-quor/\n1\\sezione=1\n";
    ini.close();
    // The lower-case name still finds "Loopback", and the password comes from the environment
    // because the configuration has none.
    RunResult r = Run("publish-server " + Quote(file) + " --config loopback");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(server->Exists("sez/docs/guide.uva")) << "the configuration's section";
    // A configuration name that matches none is a usage error, exit 2.
    EXPECT_EQ(Run("list-server --config Other").status, 2);
    // A stored configuration never gains a password.
    EXPECT_EQ(Read(dir / "config" / "ZR" / "Quor3.0E.ini").find("s3cret"), std::string::npos);
}

TEST_F(ServerCommands, AServersTextsForgeNoOutputLine)
{
    Quor3ServerOptions o;
    // A title with a carriage return and a tab inside it: the listing shows them as spaces, so one
    // section stays one output line with its fields intact.
    o.rights = "web main sez/main/ Main\rforged\tfield;;7\r\n";
    Start(o);
    const RunResult r = Run("list-server --url " + Url());
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "main\t" + server->Url("sez/main/") + "\t7\t Main forged field\n");
}

TEST_F(ServerCommands, UsageErrors)
{
    const std::pair<const char*, const char*> cases[] = {
        {"publish-server", "publish-server"},
        {"publish-server a.uva b.uva --url http://h/", "publish-server"},
        {"publish-server a.uva --url", "publish-server"},
        {"publish-server a.uva --url ftp://h/", "publish-server"},
        {"publish-server a.uva --config A --url http://h/", "publish-server"},
        {"list-server extra --url http://h/", "list-server"},
        {"list-server --frobnicate", "list-server"},
        {"fetch-server http://h/a.uva", "fetch-server"},
        {"fetch-server h/a.uva out.uva", "fetch-server"},
        {"fetch-server http://h/a.uva out.uva --section x", "fetch-server"},
    };
    // Each case is malformed for the command named beside it. It must exit 2 and print that
    // command's usage on stderr.
    for (const auto& [args, command] : cases) {
        const RunResult r = Run(args);
        EXPECT_EQ(r.status, 2) << args;
        EXPECT_NE(r.err.find(std::string("Usage: quor ") + command), std::string::npos) << args << r.err;
    }
}

} // namespace
} // namespace quor::apptest
