// PublishFtpCommandTest.cpp: quor publish-ftp against an FTP server on
// 127.0.0.1: what arrives, what a second run sends, where the password and
// the server come from, and how usage errors end.
#include "ExportHtmlFixture.h"
#include "../core/network/LoopbackFtpServer.h"

#include <algorithm>
#include <sstream>

namespace quor::apptest {
namespace {

using quor::testing::LoopbackFtpServer;

// A trailing newline adds no empty last element, so "a\nb\n" gives two lines.
std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        out.push_back(line);
    return out;
}

// Regular files below root, as sorted root-relative paths with forward slashes such as
// "img/a.gif", so two trees compare equal whatever order the directory iteration takes.
std::vector<std::string> FilesIn(const fs::path& root)
{
    std::vector<std::string> out;
    for (const auto& e : fs::recursive_directory_iterator(root))
        if (e.is_regular_file())
            out.push_back(e.path().lexically_relative(root).generic_string());
    std::sort(out.begin(), out.end());
    return out;
}

std::string Read(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class PublishFtpCommand : public ::testing::Test {
protected:
    // The folder name carries the process id and the test name, so tests and concurrent runs get
    // separate folders. The config folder becomes XDG_CONFIG_HOME in Run, and site is the folder
    // Url points at.
    void SetUp() override
    {
        ASSERT_TRUE(server.Running());
        dir = fs::temp_directory_path() / ("quor-publish-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir / "config");
        fs::create_directories(server.Root() / "site");
        file = dir / "guide.uva";
        // copy_file throws if the target already exists; the remove_all above prevents that.
        fs::copy_file(fs::path(QUOR_SOURCE_DIR) / "samples" / "sample.uva", file);
    }
    void TearDown() override { fs::remove_all(dir); }

    // Runs quor with its settings in a fresh folder.
    RunResult Run(const std::string& args, const std::string& env = {})
    {
        // QUOR_FTP_PASSWORD is emptied before `env` is applied, so a password from the caller's
        // environment never reaches quor. An assignment in `env` still wins, because the shell
        // applies assignments left to right.
        return RunShell("XDG_CONFIG_HOME=" + Quote(dir / "config") + " QUOR_FTP_PASSWORD= " + env + " '" + QUOR_EXE +
                            "' " + args,
                        dir);
    }
    std::string Url(const std::string& userInfo = "quor:s3cret") const
    {
        // The default user info carries the password in the URL; passing just "quor" makes quor
        // look for the password elsewhere.
        return "ftp://" + userInfo + "@127.0.0.1:" + std::to_string(server.Port()) + "/site/";
    }

    LoopbackFtpServer server;
    fs::path dir;
    fs::path file;
};

TEST_F(PublishFtpCommand, PublishesTheSiteThenOnlyWhatChangedAndEverythingWithAll)
{
    RunResult r = Run("publish-ftp " + Quote(file) + " --url " + Url());
    ASSERT_EQ(r.status, 0) << r.err;
    std::vector<std::string> lines = Lines(r.out);
    ASSERT_GE(lines.size(), 4u);
    // The first run finds no release on the server; every file is then printed once, with the
    // version file as the last one sent.
    EXPECT_EQ(lines.front(), "No release of this hypertext was on server");
    EXPECT_EQ(lines.back(), "Publishing OK.");
    EXPECT_EQ(lines[lines.size() - 2], "/site/sample_ver.html") << "the version file goes last";

    // Exactly the files export-html makes with the same options, byte for byte.
    ASSERT_EQ(Run("export-html " + Quote(file) + " " + Quote(dir / "export")).status, 0);
    std::vector<std::string> expected = FilesIn(dir / "export");
    expected.push_back("sample_ver.html");
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(FilesIn(server.Root() / "site"), expected);
    for (const auto& name : FilesIn(dir / "export"))
        EXPECT_EQ(Read(server.Root() / "site" / name), Read(dir / "export" / name)) << name;
    // Dropping the first line (release status) and the last line ("Publishing OK.") leaves the
    // sent paths; they are sorted because only the version file's place is fixed.
    std::vector<std::string> sent(lines.begin() + 1, lines.end() - 1);
    std::sort(sent.begin(), sent.end());
    std::vector<std::string> onServer;
    for (const auto& name : expected)
        onServer.push_back("/site/" + name);
    EXPECT_EQ(sent, onServer) << "each file sent is printed once";

    // Nothing changed: only the style sheet and the version file go again.
    r = Run("publish-ftp " + Quote(file) + " --url " + Url());
    ASSERT_EQ(r.status, 0) << r.err;
    lines = Lines(r.out);
    ASSERT_EQ(lines.size(), 4u) << r.out;
    EXPECT_TRUE(lines[0].starts_with("Release currently on server: ")) << lines[0];
    EXPECT_EQ(lines[1], "/site/sample_style.css");
    EXPECT_EQ(lines[2], "/site/sample_ver.html");

    r = Run("publish-ftp " + Quote(file) + " --all --url " + Url());
    ASSERT_EQ(r.status, 0) << r.err;
    // With --all every file goes again, so the output is each expected file plus the release line
    // and the OK line.
    EXPECT_EQ(Lines(r.out).size(), expected.size() + 2);
}

TEST_F(PublishFtpCommand, PasswordFromTheEnvironmentAndClearFailures)
{
    // With the user alone in the URL and an empty QUOR_FTP_PASSWORD, there is no password at all.
    RunResult r = Run("publish-ftp " + Quote(file) + " --url " + Url("quor"));
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("Insert password!"), std::string::npos) << r.err;

    r = Run("publish-ftp " + Quote(file) + " --url " + Url("quor"), "QUOR_FTP_PASSWORD=wrong");
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("Connection impossible"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("Login refused"), std::string::npos) << r.err;
    // A refused login leaves the server root without a single file.
    EXPECT_TRUE(FilesIn(server.Root()).empty());

    // The loopback server offers no TLS, so --require-tls ends with status 1 even with the right
    // password.
    r = Run("publish-ftp " + Quote(file) + " --require-tls --url " + Url("quor"), "QUOR_FTP_PASSWORD=s3cret");
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("does not offer TLS"), std::string::npos) << r.err;

    r = Run("publish-ftp " + Quote(file) + " --url " + Url("quor"), "QUOR_FTP_PASSWORD=s3cret");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(fs::exists(server.Root() / "site" / "sample_ver.html"));
}

TEST_F(PublishFtpCommand, NamedConfigurationOfTheSettings)
{
#ifndef QUOR_APP_HAS_SETTINGS
    GTEST_SKIP() << "this build of quor keeps no settings";
#endif
    fs::create_directories(dir / "config" / "ZR");
    std::ofstream ini(dir / "config" / "ZR" / "Quor3.0E.ini");
    // Entry 0 names a host under the reserved .invalid domain, which never resolves, so a
    // successful upload proves entry 1 was chosen. "--config loopback" matches "Loopback" despite
    // the different case.
    ini << "[ftpnet]\nnumConfTot=2\n"
        << "0\\nomeConf=Default\n0\\server=nowhere.invalid\n"
        << "1\\nomeConf=Loopback\n1\\server=127.0.0.1\n1\\port=" << server.Port()
        << "\n1\\user=quor\n1\\BaseDir=/site/\n1\\savePass=1\n1\\pass=s3cret\n";
    ini.close();
    const RunResult r = Run("publish-ftp " + Quote(file) + " --config loopback");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(fs::exists(server.Root() / "site" / "sample_ver.html"));
    // A configuration name that is not in the file is a usage error (status 2), not a connection
    // failure.
    EXPECT_EQ(Run("publish-ftp " + Quote(file) + " --config Other").status, 2);
}

TEST_F(PublishFtpCommand, UsageErrors)
{
    // The cases are: no file, an option alone, two files, --url without a value, an unknown
    // option, a non-FTP URL, and --config together with --url; each must end with status 2 and
    // print the usage text.
    for (const std::string args : {"", " --all", " a.uva b.uva", " a.uva --url", " a.uva --frobnicate",
                                   " a.uva --url http://x/", " a.uva --config A --url ftp://h/"}) {
        const RunResult r = Run("publish-ftp" + args);
        EXPECT_EQ(r.status, 2) << args;
        EXPECT_NE(r.err.find("Usage: quor publish-ftp"), std::string::npos) << args;
    }
}

} // namespace
} // namespace quor::apptest
