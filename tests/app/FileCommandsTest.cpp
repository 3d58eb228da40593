// The quor program's file commands: new, dump, resave.
#include "core/base/ByteWriter.h"
#include "core/composition/objects/ClickAreas.h"
#include "core/model/ObjectKind.h"
#include "core/model/TUVAoggetto.h"
#include "core/model/TUVAset.h"
#include "core/model/TZuPropLoader.h"
#include "core/model/WrapperBlock.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// Result of one run of quor. status stays -1 when popen fails or the process does not end by a
// normal exit; out holds stdout and err holds stderr.
struct RunResult {
    int status = -1;
    std::string out;
    std::string err;
};

// Runs quor with `args` (already quoted for the shell).
RunResult Quor(const std::string& args, const fs::path& dir)
{
    // popen captures stdout only, so stderr goes to this file in the test folder. Every run
    // overwrites it, which is why listings of the folder leave out "stderr.txt".
    const fs::path errFile = dir / "stderr.txt";
    // A run that hangs (waiting on a fifo, say) fails instead of stopping the tests.
    const std::string cmd = std::string("timeout -k 5 120 '") + QUOR_EXE + "' " + args + " 2>'" + errFile.string() + "'";
    // If popen fails, the result keeps status -1 and empty streams.
    RunResult r;
    FILE* p = ::popen(cmd.c_str(), "r");
    if (!p)
        return r;
    // Reads stdout in 4096-byte chunks until end of file, so output of any length is kept whole.
    std::array<char, 4096> buf{};
    std::size_t n;
    while ((n = std::fread(buf.data(), 1, buf.size(), p)) > 0)
        r.out.append(buf.data(), n);
    // pclose waits for the shell to end. Only after that is the stderr file complete and safe to
    // read.
    const int st = ::pclose(p);
    r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    std::ifstream e(errFile);
    r.err.assign(std::istreambuf_iterator<char>(e), {});
    return r;
}

// Gives each test a folder of its own under the system temp folder. It is named after the process
// id and the test, cleared before the test and removed after it.
class FileCommands : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Parameterised tests are named "Name/case0": one folder, not two.
        std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        // A parameterised name such as "SayWhatFailedAndWhy/case3" would otherwise make a nested
        // path.
        std::replace(name.begin(), name.end(), '/', '-');
        // The process id keeps two runs of the suite at the same time from sharing folders.
        m_dir = fs::temp_directory_path() / ("quor-app-" + std::to_string(::getpid()) + "-" + name);
        // Clears anything left under the same name by an earlier run that ended before TearDown.
        fs::remove_all(m_dir);
        fs::create_directories(m_dir);
    }
    void TearDown() override { fs::remove_all(m_dir); }
    // Wraps a path inside the test folder in single quotes, so the shell passes it as one argument
    // even with spaces in it.
    std::string P(const std::string& name) const { return "'" + (m_dir / name).string() + "'"; }
    fs::path m_dir;
};

// A brand-new document file is expected to be exactly 2500 bytes long.
TEST_F(FileCommands, NewWritesTheNewDocumentFile)
{
    const RunResult r = Quor("new " + P("guide.uva"), m_dir);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(fs::file_size(m_dir / "guide.uva"), 2500u);
}

TEST_F(FileCommands, DumpPrintsHeaderKindsAndObjectsAsJson)
{
    ASSERT_EQ(Quor("new " + P("guide.uva"), m_dir).status, 0);
    const RunResult r = Quor("dump " + P("guide.uva"), m_dir);
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string& j = r.out;
    // Only the opening of the header is checked in order. The other keys below are checked for
    // presence anywhere in the output.
    EXPECT_TRUE(j.starts_with("{\"header\":{\"magic\":\"MORV\",\"title\":\"guide.\",\"info\":\"\",\"pageTree\":0,"));
    for (const char* key :
         {"\"exportPrefix\":\"guide\"", "\"password\":\"\"", "\"company\":\"\"", "\"rights\":\"\"", "\"authors\":",
          "\"lastKind\":25", "\"version\":2", "\"readOnly\":0", "\"contentsPage\":0", "\"coverPage\":0",
          "\"revision\":3", "\"contentsButton\":0", "\"searchButton\":0", "\"helpButton\":0", "\"noCoverButton\":1",
          "\"noButtons\":1", "\"fixedFont\":\"Courier New\"", "\"propFont\":\"Times New Roman\"", "\"pixelsPerInch\":",
          "\"globalHeader\":-1", "\"globalFooter\":-1", "\"customTree\":0", "\"pageColor\":12632256",
          "\"pageImage\":-1", "\"language\":1033", "\"textColor\":0", "\"linkColor\":16711680",
          "\"visitedColor\":255}"})
        EXPECT_NE(j.find(key), std::string::npos) << key;
    // The kinds array runs from kind 0 to kind 25, which matches "lastKind":25 in the header. A
    // new file holds two objects of kind 17.
    EXPECT_NE(j.find("\"kinds\":[{\"kind\":0,\"count\":0,\"recordSize\":292},"), std::string::npos);
    EXPECT_NE(j.find("{\"kind\":17,\"count\":2,\"recordSize\":103}"), std::string::npos);
    EXPECT_NE(j.find("{\"kind\":25,\"count\":0,\"recordSize\":0}],"), std::string::npos);
    // The first object dumped is kind 17, index 0, the "[no style]" entry, with empty content and
    // properties.
    EXPECT_NE(j.find("\"objects\":[{\"kind\":17,\"index\":0,\"deleted\":false,\"subKind\":1,\"name\":\"[no style]\","
                     "\"revision\":3,\"contentLength\":0,\"propertiesLength\":0},"),
              std::string::npos)
        << j;
    EXPECT_NE(j.find("\"name\":\"[no style intab]\""), std::string::npos);
    // The objects array closes the JSON, and a newline follows it.
    EXPECT_TRUE(j.ends_with("]}\n"));
}

TEST_F(FileCommands, DumpShowsPageTextAsUtf8)
{
    // A one-page file built by hand: text "<Z S0 >caf\xE9" + NUL in Windows-1252.
    quor::ByteWriter w;
    // A zeroed header with only the magic and two bytes set. Byte 1621 is the one the failed-load
    // test raises to 3 to get "Unsupported file".
    std::array<std::uint8_t, 1978> h{};
    std::memcpy(h.data(), "MORV", 4);
    h[1620] = 25;
    h[1621] = 2;
    w.Bytes(h);
    const std::string text("<Z S0 >caf\xE9\0", 12);
    // Writes one entry of three ints for each kind from 0 to 25. Only kind 0 gets nonzero values:
    // 292, the record size dump reports for kind 0, and 1 for the single page.
    for (int k = 0; k <= 25; ++k) {
        w.I32(0);
        w.I32(k == 0 ? 292 : 0);
        w.I32(k == 0 ? 1 : 0);
    }
    w.I32(292);
    // A 292-byte page record. Byte 185 holds the text length, 12, which counts the trailing NUL.
    std::vector<std::uint8_t> page(292, 0);
    page[195] = 2;
    page[185] = static_cast<std::uint8_t>(text.size());
    w.Bytes(page);
    // The page text follows the record, in Windows-1252 bytes.
    w.Text(text);
    std::ofstream(m_dir / "page.uva", std::ios::binary)
        .write(reinterpret_cast<const char*>(w.Data().data()), static_cast<std::streamsize>(w.Size()));

    const RunResult r = Quor("dump " + P("page.uva"), m_dir);
    ASSERT_EQ(r.status, 0) << r.err;
    // Byte 0xE9, é in Windows-1252, must come out as the UTF-8 pair C3 A9. The NUL that ends the
    // text is not part of the JSON string.
    EXPECT_NE(r.out.find("\"text\":\"<Z S0 >caf\xC3\xA9\"}"), std::string::npos) << r.out;
}

// A new file has revision 3, so resaving it must give 4, while the title is carried over
// unchanged.
TEST_F(FileCommands, ResaveWritesVersionTwoWithTheNextRevision)
{
    ASSERT_EQ(Quor("new " + P("a.uva"), m_dir).status, 0);
    const RunResult r = Quor("resave " + P("a.uva") + " " + P("b.uva"), m_dir);
    ASSERT_EQ(r.status, 0) << r.err;
    const RunResult d = Quor("dump " + P("b.uva"), m_dir);
    EXPECT_NE(d.out.find("\"revision\":4"), std::string::npos);
    EXPECT_NE(d.out.find("\"title\":\"a.\""), std::string::npos);
}

// Three bad inputs: a wrong magic, a newer version byte, and ten bytes too short to read. Each one
// goes through both dump and resave. The short file gets no first message, only the "Error reading
// file:" line.
TEST_F(FileCommands, FailedLoadsPrintTheMessagesAndExitWithOne)
{
    std::vector<std::uint8_t> wrongMagic(2000, 0);
    std::memcpy(wrongMagic.data(), "ABCD", 4);
    std::vector<std::uint8_t> newer(2000, 0);
    std::memcpy(newer.data(), "MORV", 4);
    // Sets the version byte to 3, above the 2 that is written.
    newer[1621] = 3;
    for (const auto& [bytes, first] :
         {std::pair{wrongMagic, std::string("Unrecognized format.\n")},
          std::pair{newer, std::string("Unsupported file. Please ask the maker of the program for a more recent "
                                       "release to open it.\n")},
          std::pair{std::vector<std::uint8_t>(10, 1), std::string()}}) {
        std::ofstream(m_dir / "bad.uva", std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        for (const char* cmd : {"dump ", "resave "}) {
            // Only resave takes a target, so the second path is appended for it alone.
            const std::string args = std::string(cmd) + P("bad.uva") + (cmd[0] == 'r' ? " " + P("out.uva") : "");
            const RunResult r = Quor(args, m_dir);
            EXPECT_EQ(r.status, 1) << cmd;
            EXPECT_EQ(r.out, "") << cmd;
            EXPECT_EQ(r.err, first + "Error reading file:" + (m_dir / "bad.uva").string() + "\n") << cmd;
            // A resave that fails must not create its target.
            EXPECT_FALSE(fs::exists(m_dir / "out.uva"));
        }
    }
    // A file that does not exist is reported with the system's reason, not with the reading error.
    const RunResult missing = Quor("dump " + P("none.uva"), m_dir);
    EXPECT_EQ(missing.status, 1);
    EXPECT_EQ(missing.err, "quor: cannot open " + (m_dir / "none.uva").string() + ": No such file or directory\n");
}

TEST_F(FileCommands, MessagesNameFilesAsTheFileSystemHasThem)
{
    // The name is UTF-8 on disk and must appear in the message byte for byte. The file starts with
    // the magic but holds garbage, so only the reading error is said.
    const std::string name = "perch\xC3\xA9.uva";   // perché.uva, UTF-8 on disk
    std::ofstream(m_dir / name, std::ios::binary) << "MORVgarbage that is no hypertext";
    const RunResult r = Quor("dump " + P(name), m_dir);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "Error reading file:" + (m_dir / name).string() + "\n");
}

// The windows' retry question has no place on the command line: a target that
// cannot be written is said once, with the system's reason, --yes or not.
TEST_F(FileCommands, UnwritableTargetSaysWhyWithoutAsking)
{
    // "plain" is a regular file, so any path beneath it fails with "Not a directory".
    std::ofstream(m_dir / "plain") << "x";
    const std::string said = "quor: cannot write " + (m_dir / "plain" / "g.uva").string() + ": Not a directory\n";
    // The message and exit code are the same with and without --yes.
    for (const char* yes : {"", "--yes "}) {
        const RunResult r = Quor(std::string("new ") + yes + P("plain/g.uva"), m_dir);
        EXPECT_EQ(r.status, 1) << yes;
        EXPECT_EQ(r.err, said) << yes;
    }
}

// Usage errors exit with 2: new with no file, dump with two files, resave with only one.
TEST_F(FileCommands, WrongArgumentsAreUsageErrors)
{
    EXPECT_EQ(Quor("new", m_dir).status, 2);
    EXPECT_EQ(Quor("dump a b", m_dir).status, 2);
    EXPECT_EQ(Quor("resave " + P("a.uva"), m_dir).status, 2);
}

// Sorted names, so two listings compare equal whatever order the directory gives.
std::vector<std::string> Listing(const fs::path& dir)
{
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir))
        names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Reads and writes that fail say what failed and the system's reason, and leave
// nothing behind (no temporary file beside a target that is a folder).
struct SystemFailure {
    // The case's name, the only thing printed when a case fails.
    const char* what;
    // Prepares the test folder before quor runs.
    std::function<void(const fs::path&)> setUp;
    std::string args;      // "@" stands for the test folder
    std::string said;      // the line on stderr; "@" as above
};

// Failures name the case, not its bytes.
void PrintTo(const SystemFailure& c, std::ostream* os)
{
    *os << c.what;
}

// Parameterised over SystemFailure, and it reuses the per-test folder of FileCommands.
class CommandFailures : public FileCommands, public ::testing::WithParamInterface<SystemFailure> {};

// Replaces each '@' with the folder path. Moving past the inserted text keeps an '@' inside the
// path from being replaced again. For example, with folder /tmp/q, "dump '@/f.uva'" becomes "dump
// '/tmp/q/f.uva'".
std::string InDir(std::string text, const fs::path& dir)
{
    for (std::size_t at = text.find('@'); at != std::string::npos; at = text.find('@', at + 1)) {
        text.replace(at, 1, dir.string());
        at += dir.string().size() - 1;
    }
    return text;
}

// a.uva is made first so resave cases have a source. The listing taken after the run must equal
// the one taken before, so a failing command leaves no file behind, such as a temporary file next
// to a folder target.
TEST_P(CommandFailures, SayWhatFailedAndWhy)
{
    const SystemFailure& c = GetParam();
    ASSERT_EQ(Quor("new " + P("a.uva"), m_dir).status, 0);
    c.setUp(m_dir);
    const auto before = Listing(m_dir);
    const RunResult r = Quor(InDir(c.args, m_dir), m_dir);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, InDir(c.said, m_dir) + "\n");
    auto after = Listing(m_dir);
    // stderr.txt is written by Quor itself, so it is dropped from both lists.
    after.erase(std::remove(after.begin(), after.end(), "stderr.txt"), after.end());
    auto expected = before;
    expected.erase(std::remove(expected.begin(), expected.end(), "stderr.txt"), expected.end());
    EXPECT_EQ(after, expected);
}

// Together with ".uva", a 300-character name exceeds the usual 255-byte limit on a name in Linux
// file systems.
const std::string kLong(300, 'n');

INSTANTIATE_TEST_SUITE_P(
    Cases, CommandFailures,
    ::testing::Values(
        SystemFailure{"reading a folder", [](const fs::path& d) { fs::create_directory(d / "adir.uva"); },
                      "dump '@/adir.uva'", "quor: cannot open @/adir.uva: Is a directory"},
        SystemFailure{"writing over a folder", [](const fs::path& d) { fs::create_directory(d / "adir.uva"); },
                      "resave '@/a.uva' '@/adir.uva'", "quor: cannot write @/adir.uva: Is a directory"},
        SystemFailure{"reading a loop of links",
                      [](const fs::path& d) {
                          // Two links that point at each other. Opening either one fails with "Too
                          // many levels of symbolic links".
                          fs::create_symlink(d / "l2.uva", d / "l1.uva");
                          fs::create_symlink(d / "l1.uva", d / "l2.uva");
                      },
                      "dump '@/l1.uva'", "quor: cannot open @/l1.uva: Too many levels of symbolic links"},
        SystemFailure{"writing through a loop of folder links",
                      [](const fs::path& d) {
                          // The same loop made of folder links, so writing a file beneath d1 fails
                          // the same way.
                          fs::create_symlink(d / "d2", d / "d1");
                          fs::create_symlink(d / "d1", d / "d2");
                      },
                      "new '@/d1/x.uva'", "quor: cannot write @/d1/x.uva: Too many levels of symbolic links"},
        SystemFailure{"reading a name too long", [](const fs::path&) {}, "dump '@/" + kLong + ".uva'",
                      "quor: cannot open @/" + kLong + ".uva: File name too long"},
        SystemFailure{"writing a name too long", [](const fs::path&) {}, "resave '@/a.uva' '@/" + kLong + ".uva'",
                      "quor: cannot write @/" + kLong + ".uva: File name too long"},
        SystemFailure{"reading a fifo", [](const fs::path& d) { ::mkfifo((d / "f.uva").c_str(), 0600); },
                      "dump '@/f.uva'", "quor: cannot open @/f.uva: not a regular file (a fifo)"},
        SystemFailure{"resaving a fifo", [](const fs::path& d) { ::mkfifo((d / "f.uva").c_str(), 0600); },
                      "resave '@/f.uva' '@/out.uva'", "quor: cannot open @/f.uva: not a regular file (a fifo)"},
        SystemFailure{"exporting a fifo", [](const fs::path& d) { ::mkfifo((d / "f.uva").c_str(), 0600); },
                      "export-html '@/f.uva' '@/site'", "quor: cannot open @/f.uva: not a regular file (a fifo)"}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

// Runs quor as an unprivileged user when the tests run as root, so that
// permissions apply; empty when that cannot be done.
std::string Unprivileged()
{
    // A user who is not root needs no prefix. A single space keeps the joined command line well
    // formed, and the empty string is kept to mean "cannot".
    if (::geteuid() != 0)
        return " ";
    // Checks first that setpriv can switch to user and group 65534 by running true that way.
    if (std::system("setpriv --reuid=65534 --regid=65534 --clear-groups true >/dev/null 2>&1") != 0)
        return {};
    return " setpriv --reuid=65534 --regid=65534 --clear-groups ";
}

// When run as root, quor runs as user 65534 through setpriv, so the permission bits apply to it.
TEST_F(FileCommands, PermissionDeniedIsSaid)
{
    const std::string as = Unprivileged();
    if (as.empty())
        GTEST_SKIP() << "running as root without setpriv";
    ASSERT_EQ(Quor("new " + P("a.uva"), m_dir).status, 0);
    // a.uva keeps only owner write, so reading it is denied both to its owner and to user 65534.
    fs::permissions(m_dir / "a.uva", fs::perms::owner_write, fs::perm_options::replace);
    fs::create_directory(m_dir / "ro");
    fs::permissions(m_dir / "ro", fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                      fs::perms::others_read | fs::perms::others_exec,
                    fs::perm_options::replace);
    // When run as root, the unprivileged user must be able to enter the test folder to reach a.uva
    // and ro. As the owner, write on ro is taken away instead.
    if (::geteuid() == 0)
        fs::permissions(m_dir, fs::perms::others_exec | fs::perms::others_read, fs::perm_options::add);
    else
        fs::permissions(m_dir / "ro", fs::perms::owner_write, fs::perm_options::remove);
    // The program itself runs as that user: "env" runs it through the prefix.
    const std::string quor = std::string("'") + QUOR_EXE + "'";
    for (const auto& [args, said] :
         {std::pair{"dump " + P("a.uva"), "quor: cannot open " + (m_dir / "a.uva").string() + ": Permission denied"},
          std::pair{"new " + P("ro/x.uva"),
                    "quor: cannot write " + (m_dir / "ro" / "x.uva").string() + ": Permission denied"}}) {
        const std::string errFile = (m_dir / "err.txt").string();
        // The run starts from "/", a folder the unprivileged user can enter.
        const std::string cmd = "cd /;" + as + quor + " " + args + " >/dev/null 2>'" + errFile + "'";
        const int st = std::system(cmd.c_str());
        EXPECT_EQ(WIFEXITED(st) ? WEXITSTATUS(st) : -1, 1) << args;
        std::ifstream e(errFile);
        const std::string err((std::istreambuf_iterator<char>(e)), {});
        EXPECT_EQ(err, said + "\n") << args;
    }
    // A write that is denied leaves nothing inside ro.
    EXPECT_EQ(Listing(m_dir / "ro"), std::vector<std::string>{});
}

// A disk that fills up: a small in-memory file system, when the tests may mount one.
TEST_F(FileCommands, FullDiskIsSaid)
{
    // Mounting a tmpfs needs root.
    if (::geteuid() != 0)
        GTEST_SKIP() << "mounting needs root";
    const fs::path small = m_dir / "small";
    fs::create_directory(small);
    if (std::system(("mount -t tmpfs -o size=64k tmpfs '" + small.string() + "' 2>/dev/null").c_str()) != 0)
        GTEST_SKIP() << "cannot mount a tmpfs here";
    {
        // A document with a 256 KiB picture, four times the 64 KiB tmpfs, so the resave must run
        // out of space.
        quor::TUVAset doc;
        auto picture = quor::TUVAoggetto::CreateCleared(&doc, quor::immagine);
        picture->MarkInUse();
        picture->SetContentBytes(std::vector<std::uint8_t>(256 * 1024, 0x5A));
        doc.Register(std::move(picture));
        ASSERT_TRUE(doc.SaveToFile((m_dir / "big.uva").string(), 2));
    }
    const RunResult r = Quor("resave " + P("big.uva") + " " + P("small/out.uva"), m_dir);
    // The listing is taken before unmounting, because after that the folder shows the empty mount
    // point instead of the tmpfs.
    const auto left = Listing(small);
    // Unmounted before TearDown removes the test folder.
    std::system(("umount '" + small.string() + "'").c_str());
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "quor: cannot write " + (small / "out.uva").string() + ": No space left on device\n");
    // A write that ran out of space leaves no partial or temporary file.
    EXPECT_EQ(left, std::vector<std::string>{});
}

// The sample is resaved into a.uva so the target holds a real hypertext larger than a new file.
TEST_F(FileCommands, NewReplacesAHypertextOnlyWithYes)
{
    ASSERT_EQ(Quor("resave " + std::string("'") + QUOR_SOURCE_DIR + "/samples/sample.uva' " + P("a.uva"), m_dir).status,
              0);
    // The size is kept to show that new without --yes left the file alone. With --yes it becomes a
    // fresh 2500-byte file.
    const auto size = fs::file_size(m_dir / "a.uva");
    const RunResult no = Quor("new " + P("a.uva"), m_dir);
    EXPECT_EQ(no.status, 1);
    EXPECT_EQ(no.err, "quor: " + (m_dir / "a.uva").string() + " exists: nothing written (--yes replaces it)\n");
    EXPECT_EQ(fs::file_size(m_dir / "a.uva"), size);
    const RunResult yes = Quor("new --yes " + P("a.uva"), m_dir);
    EXPECT_EQ(yes.status, 0) << yes.err;
    EXPECT_EQ(fs::file_size(m_dir / "a.uva"), 2500u);
}

// Custom objects: a prototype's references and declared properties, an
// instance's values, and the extra HTML of a special link and of the prototype.
TEST_F(FileCommands, DumpShowsPropertiesAndWrapperTexts)
{
    {
        quor::TUVAset doc;
        quor::TZuPropLoader defs;
        // Two declared properties with types 3 and 6. Dump lists them under "definitions" with
        // their names and types.
        defs.Properties() = {{3, "Colour", {}}, {6, "Target", {}}};
        auto proto = quor::TUVAoggetto::CreateCleared(&doc, quor::custom);
        proto->MarkInUse();
        proto->SetName("Banner");
        // 0x03000000 is 50331648 in decimal, the value dump shows under "references".
        const std::int32_t refs[] = {0x03000000};
        proto->SetContentBytes(defs.SavePrototypeContent(refs));
        // The wrapper text is stored as the properties block and comes back as "wrapperText".
        proto->SetPropertiesBytes(quor::WrapperBlock::Block("<b>!ReCP:colour!</b>"));
        doc.Register(std::move(proto));

        auto instance = quor::TUVAoggetto::CreateCleared(&doc, quor::multiMedia);
        instance->MarkInUse();
        instance->SetSubKind(6);
        // Values are set on the same loader after the prototype content was saved, so SaveValues
        // carries them into the instance.
        defs.Find("colour")->value = "#FF0000";
        defs.Find("target")->value = "16777216";
        instance->SetContentBytes(defs.SaveValues());
        doc.Register(std::move(instance));

        auto link = quor::TUVAoggetto::CreateCleared(&doc, quor::speclink);
        link->MarkInUse();
        // The quotes in this text show up escaped as \" in the JSON.
        link->SetPropertiesBytes(quor::WrapperBlock::Block("target=\"_blank\""));
        doc.Register(std::move(link));
        ASSERT_TRUE(doc.SaveToFile((m_dir / "custom.uva").string(), 2));
    }
    const RunResult r = Quor("dump " + P("custom.uva"), m_dir);
    ASSERT_EQ(r.status, 0) << r.err;
    for (const char* part : {
             R"("references":[50331648],"definitions":[{"name":"Colour","type":3},{"name":"Target","type":6}])",
             R"("wrapperText":"<b>!ReCP:colour!</b>")",
             R"("values":[{"name":"colour","value":"#FF0000"},{"name":"target","value":"16777216"}])",
             R"("wrapperText":"target=\"_blank\"")",
         })
        EXPECT_NE(r.out.find(part), std::string::npos) << part << "\n" << r.out;
}

// A file cut short: dump shows what is left and warns; resave and export-html
// write nothing unless --yes; writing over it keeps it as the backup.
TEST_F(FileCommands, DamagedFileIsSaidAndWrittenOnlyWithYes)
{
    // A page and a 1000-byte picture are saved, and then the end of the file is cut off.
    const fs::path cut = m_dir / "cut.uva";
    {
        quor::TUVAset doc;
        auto page = quor::TUVAoggetto::CreateCleared(&doc, quor::testoHtml);
        page->MarkInUse();
        page->SetName("Cover");
        doc.Register(std::move(page));
        auto picture = quor::TUVAoggetto::CreateCleared(&doc, quor::immagine);
        picture->MarkInUse();
        picture->SetFileName("p.gif");
        picture->SetContentBytes(std::vector<std::uint8_t>(1000, 0x47));
        doc.Register(std::move(picture));
        ASSERT_TRUE(doc.SaveToFile(cut.string(), 2));
    }
    // Removes the last 500 bytes, which, going by the expected warning, cuts into the picture's
    // data.
    fs::resize_file(cut, fs::file_size(cut) - 500);
    // The damaged bytes are kept to compare with the backup that resave makes later.
    const std::vector<std::uint8_t> damaged = [&] {
        std::ifstream f(cut, std::ios::binary);
        return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(f), {});
    }();
    const std::string warning = "The file is damaged: 1 object opens without its data, which lies beyond the end of "
                                "the file or cannot be read: picture 0 \"p.gif\".\n";

    // Dump still succeeds, shows what could be read and puts the warning on stderr.
    const RunResult dump = Quor("dump " + P("cut.uva"), m_dir);
    EXPECT_EQ(dump.status, 0);
    EXPECT_EQ(dump.err, warning);
    EXPECT_NE(dump.out.find("\"name\":\"Cover\""), std::string::npos);

    // Resave and export-html refuse the damaged file without --yes, exit with 1 and create no
    // target.
    const std::string refused = "quor: " + cut.string() + " is damaged: nothing written (--yes writes what could be read)\n";
    const RunResult resave = Quor("resave " + P("cut.uva") + " " + P("out.uva"), m_dir);
    EXPECT_EQ(resave.status, 1);
    EXPECT_EQ(resave.err, warning + refused);
    EXPECT_FALSE(fs::exists(m_dir / "out.uva"));
    const RunResult exported = Quor("export-html " + P("cut.uva") + " " + P("site"), m_dir);
    EXPECT_EQ(exported.status, 1);
    EXPECT_EQ(exported.err, warning + refused);
    EXPECT_FALSE(fs::exists(m_dir / "site"));

    // With --yes, resaving onto itself writes what could be read and keeps the old file as
    // cut.bak.
    const RunResult yes = Quor("resave --yes " + P("cut.uva") + " " + P("cut.uva"), m_dir);
    EXPECT_EQ(yes.status, 0);
    EXPECT_EQ(yes.err, warning);
    // The rewritten file is whole, so a second dump gives no warning.
    const RunResult again = Quor("dump " + P("cut.uva"), m_dir);
    EXPECT_EQ(again.status, 0);
    EXPECT_EQ(again.err, "");
    std::ifstream bak(m_dir / "cut.bak", std::ios::binary);
    // The backup must be the damaged file byte for byte.
    EXPECT_EQ(std::vector<std::uint8_t>(std::istreambuf_iterator<char>(bak), {}), damaged);
}

// What is no command is not taken for a file to open in the window, and with
// no display the window is not tried (Qt would abort the program).
TEST_F(FileCommands, MistypedCommandsAndMissingDisplayEndCleanly)
{
    ASSERT_EQ(Quor("new " + P("a.uva"), m_dir).status, 0);
    // Unsets every variable that could give the window a display.
    const std::string noDisplay = "env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM ";
    // Runs from the test folder. An end by signal is given the shell's 128 + signal number
    // convention, and stdout is thrown away.
    auto run = [&](const std::string& prefix, const std::string& args) {
        const std::string errFile = (m_dir / "err.txt").string();
        const std::string cmd =
            "cd '" + m_dir.string() + "' && " + prefix + "'" + QUOR_EXE + "' " + args + " >/dev/null 2>'" + errFile + "'";
        const int st = std::system(cmd.c_str());
        std::ifstream e(errFile);
        return RunResult{WIFEXITED(st) ? WEXITSTATUS(st) : 128 + WTERMSIG(st), {},
                         std::string(std::istreambuf_iterator<char>(e), {})};
    };
    // Mistyped commands and unknown options exit with 2 and print the usage list.
    for (const char* args : {"frobnicate x", "export_html a.uva site", "-x a.uva"}) {
        const RunResult r = run(noDisplay, args);
        EXPECT_EQ(r.status, 2) << args;
        EXPECT_NE(r.err.find("  export-html FILE.uva DIR"), std::string::npos) << args << r.err;
    }
    // Without an editor the window cases below cannot be checked.
    if (run(noDisplay, "missing.uva").err.find("has no editor") != std::string::npos)
        GTEST_SKIP() << "this build has no editor";
    // In a build with an editor, an unknown word is also named as being neither a command nor a
    // file.
    EXPECT_NE(run(noDisplay, "frobnicate x").err.find("\"frobnicate\" is no command and no file."),
              std::string::npos);
    const std::string said = "quor: cannot open the editor: no display to show it on (set DISPLAY or "
                             "WAYLAND_DISPLAY, or QT_QPA_PLATFORM=offscreen). The commands of quor --help need no "
                             "display.\n";
    // A missing file, an existing file, no argument at all, and an explicit xcb platform all end
    // with the same message and exit with 1.
    for (const auto& [prefix, args] : {std::pair{noDisplay, "missing.uva"}, std::pair{noDisplay, "a.uva"},
                                       std::pair{noDisplay, ""}, std::pair{noDisplay + "QT_QPA_PLATFORM=xcb ", "a.uva"}}) {
        const RunResult r = run(prefix, args);
        EXPECT_EQ(r.status, 1) << prefix << args;
        EXPECT_EQ(r.err, said) << prefix << args;
    }
}

TEST_F(FileCommands, VersionNamesTheProgram)
{
    const RunResult r = Quor("--version", m_dir);
    EXPECT_EQ(r.status, 0);
    // The output is the program name, the build's version string and a newline.
    EXPECT_EQ(r.out, "Quor " QUOR_VERSION "\n");
}

} // namespace

// A picture placement shows its shown size and its click areas, back to front.
TEST_F(FileCommands, DumpShowsAPicturesSizeAndClickAreas)
{
    // A placement whose values 80 and 40, at indexes 19 and 21, are what dump must report as
    // shownWidth and shownHeight.
    quor::TUVAset doc;
    doc.NewDocument();
    auto placement = quor::TUVAoggetto::CreateCleared(&doc, quor::immagineNew);
    placement->MarkInUse();
    placement->SetI16(19, 80);
    placement->SetI16(21, 40);
    // Each area lists link, left, top, width and height in that order, and dump must keep the
    // order given.
    const std::vector<quor::ClickArea> areas = {{0, 0, 0, 20, 20}, {1, 40, 8, 32, 24}};
    ASSERT_TRUE(quor::WriteClickAreas(*placement, areas));
    doc.Register(std::move(placement));
    doc.SetModified(true);
    ASSERT_TRUE(doc.SaveToFile((m_dir / "map.uva").string()));

    const RunResult r = Quor("dump " + P("map.uva"), m_dir);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("\"shownWidth\":80,\"shownHeight\":40,\"areas\":["
                         "{\"link\":0,\"left\":0,\"top\":0,\"width\":20,\"height\":20},"
                         "{\"link\":1,\"left\":40,\"top\":8,\"width\":32,\"height\":24}]"),
              std::string::npos)
        << r.out;
}
