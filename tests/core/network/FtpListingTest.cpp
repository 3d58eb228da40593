// FtpListingTest.cpp: listings from servers (untrusted text) and the gate
// through which their names become local paths; names with line breaks never
// reach a server.
#include "FakeFtpSession.h"

#include "core/network/FtpListParser.h"
#include "core/network/FtpPath.h"

#include <gtest/gtest.h>

namespace quor::testing {
namespace {

using E = FtpEntry;

TEST(FtpListParserTest, MachineListing)
{
    // The cdir and pdir lines are dropped, and fact names are matched in any case ("Type",
    // "Modify"). A symlink type becomes Link. Negative and overflowing sizes become 0. A line with
    // no space has no name and is dropped.
    const std::string body =
        "type=cdir;modify=20240101000000; .\r\n"
        "type=pdir; ..\r\n"
        "type=file;size=1234;modify=20231212101530;perm=r; page one.htm\r\n"
        "Type=dir;Modify=20231111090000; images\r\n"
        "type=OS.unix=symlink;size=9; latest\r\n"
        "type=file;size=-5; negative\r\n"
        "type=file;size=99999999999999999999; huge\r\n"
        "no-space-no-name\r\n";
    // modify is shown as "YYYY-MM-DD HH:MM", as 20231212101530 becomes "2023-12-12 10:15". A
    // missing modify leaves the date empty, and names keep their inner spaces.
    EXPECT_EQ(ParseMlsd(body), (std::vector<E>{
                                   {E::File, 1234, "page one.htm", "2023-12-12 10:15"},
                                   {E::Directory, 0, "images", "2023-11-11 09:00"},
                                   {E::Link, 9, "latest", ""},
                                   {E::File, 0, "negative", ""},
                                   {E::File, 0, "huge", ""},
                               }));
}

TEST(FtpListParserTest, UnixAndDosListings)
{
    // The total line, the ".." entry, the garbage line and a line with no name are all dropped. A
    // line without a group column is still read.
    const std::string body =
        "total 12\r\n"
        "-rw-r--r--   1 owner group      2048 Dec 12 10:10 a file.htm\r\n"
        "drwxr-xr-x   2 owner group      4096 Jan  3  2023 images\r\n"
        "lrwxrwxrwx   1 owner group         7 Feb 01 09:00 link -> target\r\n"
        "-rw-r--r--   1 owner     17 Mar 05 11:11 nogroup.txt\r\n"
        "drwxr-xr-x   2 owner group      4096 Dec 12 10:10 ..\r\n"
        "12-12-23  10:10AM       <DIR>          Old Folder\r\n"
        "12-12-23  10:11AM                  512 dos.txt\r\n"
        "garbage line\r\n"
        "-rw-r--r-- 1 x y 5 Dec 12 10:10\r\n";
    // The link target after "->" is removed. A DOS <DIR> entry gets size 0. Runs of blanks in
    // dates collapse, so "Jan  3  2023" becomes "Jan 3 2023".
    EXPECT_EQ(ParseList(body), (std::vector<E>{
                                   {E::File, 2048, "a file.htm", "Dec 12 10:10"},
                                   {E::Directory, 4096, "images", "Jan 3 2023"},
                                   {E::Link, 7, "link", "Feb 01 09:00"},
                                   {E::File, 17, "nogroup.txt", "Mar 05 11:11"},
                                   {E::Directory, 0, "Old Folder", "12-12-23 10:10AM"},
                                   {E::File, 512, "dos.txt", "12-12-23 10:11AM"},
                               }));
}

TEST(FtpPathTest, ListingNamesNeverLeaveTheLocalFolder)
{
    // Refused: "." and "..", empty names, either slash, absolute paths, a colon as in a drive
    // name, a line break, and a trailing dot or space. "..hidden" is accepted because it is not
    // the name "..".
    const std::pair<const char*, bool> cases[] = {
        {"page.htm", true}, {"with space.txt", true}, {"..", false},     {".", false},
        {"", false},        {"../up.htm", false},     {"a/b", false},    {"a\\b", false},
        {"/etc/passwd", false}, {"c:x", false},       {"a\nb", false},   {"trailing.", false},
        {"trailing ", false}, {"..hidden", true},
    };
    for (const auto& [name, ok] : cases) {
        const auto path = SafeLocalChild("/tmp/dl", name);
        EXPECT_EQ(path.has_value(), ok) << name;
        if (path) {
            // An accepted name is appended to the folder with a single slash.
            EXPECT_EQ(*path, std::string("/tmp/dl/") + name);
        }
    }
}

TEST(FtpPathTest, RemoteFolders)
{
    // An empty folder becomes "/", and a bare name gains both a leading and a trailing slash.
    EXPECT_EQ(RemoteDir(""), "/");
    EXPECT_EQ(RemoteDir("site"), "/site/");
    EXPECT_EQ(JoinRemote("/site", "a.htm"), "/site/a.htm");
    EXPECT_EQ(ParentRemoteDir("/a/b/"), "/a/");
    EXPECT_EQ(ParentRemoteDir("/a"), "/");
    // The parent of the root is the root itself.
    EXPECT_EQ(ParentRemoteDir("/"), "/");
    EXPECT_EQ(RemoteBaseName("/a/b.htm"), "b.htm");
}

// Every operation that names something on the server refuses CR and LF
// before the name reaches the connection.
TEST(FtpPathTest, NamesWithLineBreaksNeverReachTheServer)
{
    // The fake is used without an engine; the bad name carries a second command after CR LF.
    FakeFtpSession s;
    const std::string bad = "/site/a.htm\r\nDELE /index.htm";
    std::vector<FtpEntry> entries;
    std::vector<std::uint8_t> bytes;
    // Covers every naming operation, both sides of Rename, and a lone LF in the last call.
    const std::vector<FtpResult> results = {
        s.List(bad, entries),  s.Cwd(bad),           s.Mkd(bad),
        s.Rmd(bad),            s.Delete(bad),        s.Rename("/ok", bad),
        s.Rename(bad, "/ok"),  s.Upload("/dev/null", bad), s.UploadBytes({}, bad),
        s.Download(bad, "/tmp/x"), s.DownloadBytes(bad, bytes, 10), s.Mkd("/a\nb"),
    };
    for (const auto& r : results) {
        EXPECT_EQ(r.error, FtpError::BadName);
        EXPECT_NE(r.message.find("line break"), std::string::npos);
    }
    // No line was recorded, and every Do method records through Op, so none of the calls got past
    // the name check.
    EXPECT_TRUE(s.ops.empty());
}

} // namespace
} // namespace quor::testing
