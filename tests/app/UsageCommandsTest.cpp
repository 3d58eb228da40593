// quor usage and quor delete-objects on a small hypertext: a picture on a
// page, a file in a prototype, a page in the page tree and behind a special link.
#include "core/base/ByteWriter.h"
#include "core/model/TUVAset.h"
#include "core/model/TUVAtesto.h"
#include "core/model/records/PlacementRecord.h"
#include "core/model/records/SpecialLinkRecord.h"

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <string>
#include <vector>
#include <sys/wait.h>
#include <unistd.h>

namespace quor {
namespace {

namespace fs = std::filesystem;

// status stays -1 when the command could not be started or did not exit normally.
struct RunResult {
    int status = -1;
    std::string out;
    std::string err;
};

// Runs quor under timeout (killed 5 seconds after the 120-second limit). stdout is read through
// the pipe and stderr goes to stderr.txt, which each call overwrites.
RunResult Quor(const std::string& args, const fs::path& dir)
{
    const fs::path errFile = dir / "stderr.txt";
    const std::string cmd = std::string("timeout -k 5 120 '") + QUOR_EXE + "' " + args + " 2>'" + errFile.string() + "'";
    RunResult r;
    FILE* p = ::popen(cmd.c_str(), "r");
    if (!p)
        return r;
    std::array<char, 4096> buf{};
    std::size_t n;
    while ((n = std::fread(buf.data(), 1, buf.size(), p)) > 0)
        r.out.append(buf.data(), n);
    const int st = ::pclose(p);
    // Only a normal exit yields the program's code, so a kill by signal or by the timeout shows as
    // -1.
    r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    std::ifstream e(errFile);
    r.err.assign(std::istreambuf_iterator<char>(e), {});
    return r;
}

std::string FileBytes(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Builds an album in which the photo is placed on Guide, Target is reached through a jump link on
// Guide, and data.zip is referenced from the Widget prototype. The page tree has a line for each
// of the three pages.
class UsageCommands : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir = fs::temp_directory_path() /
              ("quor-usage-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
        file = dir / "album.uva";

        TUVAset doc;
        // A negative subKind leaves the object's default subkind in place.
        auto add = [&](int kind, int subKind = -1) {
            auto o = TUVAoggetto::CreateCleared(&doc, kind);
            o->MarkInUse();
            if (subKind >= 0)
                o->SetSubKind(subKind);
            return doc.Register(std::move(o));
        };
        auto page = [&](const char* title) {
            auto* p = static_cast<TUVAtesto*>(add(testoHtml));
            p->SetTitle(title);
            return p;
        };
        page("Cover");
        TUVAtesto* guide = page("Guide");
        TUVAtesto* target = page("Target");
        TUVAoggetto* image = add(immagine);
        image->SetName("photo");
        image->SetFileName("photo.gif");
        image->SetContentBytes({'G', 'I', 'F', '8', '9', 'a'});
        image->SetI32(174, 6);
        TUVAoggetto* placement = add(immagineNew);
        placement->SetI32(records::PlacementRecord::kImage, image->Index());
        placement->SetName("photo on guide");
        TUVAoggetto* jump = add(speclink, records::SpecialLinkRecord::kJump);
        jump->SetI32(records::SpecialLinkRecord::kTarget, target->GetRef());
        // Guide's text holds the tags of the placement and the jump, which is how Guide comes to
        // use both the photo and Target.
        guide->SetText("<Z S0 >" + RefTag(placement->GetRef()) + RefTag(jump->GetRef()) + "<%>");
        TUVAoggetto* attached = add(genLink);
        attached->SetFileName("data.zip");
        attached->SetContentBytes({'z', 'i', 'p'});
        attached->SetI32(85, 3);
        TUVAoggetto* prototype = add(custom);
        prototype->SetName("Widget");
        ByteWriter w;
        w.I32(4);
        // The prototype's content carries the attached object's reference, and that reference is
        // what makes data.zip count as used by Widget.
        w.I32(attached->GetRef());
        prototype->SetContentBytes(std::move(w.Data()));
        // The root line and one line per page index 0, 1 and 2. Deleting page 2 must remove its
        // line.
        const std::string tree = "a0,-2,Album\r\na1,0,x\r\na1,1,x\r\na1,2,x\r\n";
        doc.PageTreeObject()->SetContentBytes({tree.begin(), tree.end()});
        ASSERT_TRUE(doc.SaveToFile(file.string()));
    }
    void TearDown() override { fs::remove_all(dir); }
    // Single quotes keep a path with spaces as one shell word.
    std::string F() const { return "'" + file.string() + "'"; }

    fs::path dir;
    fs::path file;
};

TEST_F(UsageCommands, UsagePrintsTheDeleteDialogsLines)
{
    // --kind takes names or numbers and can repeat. A used object gets "+" and its users, an
    // unused one gets "- ... seems unused", with names upper-cased.
    RunResult r = Quor("usage " + F() + " --kind images --kind files --kind 0", dir);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out,
              "+ \"PHOTO\" is present in/ linked from/ used by:\n"
              "    - Guide   {in text}\n"
              "+ \"DATA.ZIP\" is present in/ linked from/ used by:\n"
              "    - Widget   {in prototype object}\n"
              "- \"COVER\" seems unused\n"
              "- \"GUIDE\" seems unused\n"
              "+ \"TARGET\" is present in/ linked from/ used by:\n"
              "    - Guide   {as/in special link}\n");

    // Without --kind: every kind of the album, in its order (images first, image placements last).
    r = Quor("usage " + F(), dir);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(r.out.starts_with("+ \"PHOTO\""));
    EXPECT_NE(r.out.find("- \"WIDGET\" seems unused\n"), std::string::npos);
    EXPECT_TRUE(r.out.ends_with("+ \"PHOTO ON GUIDE\" is present in/ linked from/ used by:\n    - Guide   {in text}\n"));
}

TEST_F(UsageCommands, DeleteObjectsReportsAndDeletesOnlyWithYes)
{
    const std::string before = FileBytes(file);
    // 5:0 names the same image as images:0 below. Without --yes the report is printed, stderr says
    // nothing was deleted, and the file stays byte-identical.
    RunResult r = Quor("delete-objects " + F() + " 5:0 0:2", dir);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out,
              "+ \"PHOTO\" is present in/ linked from/ used by:\n"
              "    - Guide   {in text}\n"
              "+ \"TARGET\" is present in/ linked from/ used by:\n"
              "    - Guide   {as/in special link}\n");
    EXPECT_NE(r.err.find("nothing deleted"), std::string::npos);
    EXPECT_EQ(FileBytes(file), before);

    // The cover is kept, and an index that names no object is reported on stderr without failing
    // the run.
    r = Quor("delete-objects --yes " + F() + " images:0 0:2 0:0 3:9", dir);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("photo [X] Deleted [X] Deleted\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("Target [X] Deleted [X] Deleted\n"), std::string::npos);
    EXPECT_NE(r.out.find("Cover (kept: the first page is never deleted)\n"), std::string::npos);
    EXPECT_NE(r.err.find("3:9 names no object"), std::string::npos);

    // Reloads the saved file. The deletions also cleared the jump's target, removed the placement
    // tag from Guide's text and dropped page 2's line from the tree.
    TUVAset doc;
    ASSERT_TRUE(doc.LoadFromFile(file.string()).Loaded());
    EXPECT_TRUE(doc.GetObject(immagine, 0)->IsDeleted());
    EXPECT_TRUE(doc.GetPage(2)->IsDeleted());
    EXPECT_FALSE(doc.GetPage(0)->IsDeleted());
    EXPECT_EQ(doc.GetObject(speclink, 0)->I32(records::SpecialLinkRecord::kTarget), kNoRef);
    EXPECT_EQ(doc.GetPage(1)->Text().find(RefTag(MakeRef(immagineNew, 0))), std::string::npos);
    EXPECT_EQ(doc.PageTreeObject()->ContentText(), "a0,-2,Album\r\na1,0,x\r\na1,1,x\r\n");
}

TEST_F(UsageCommands, BadArgumentsAreUsageErrors)
{
    // Each of these is a usage error with exit 2; a missing file is exit 1 instead.
    for (const std::string& args : std::vector<std::string>{"usage", "usage " + F() + " --kind", "usage " + F() + " --kind 99",
                                   "delete-objects " + F(), "delete-objects " + F() + " 5", "delete-objects " + F() + " x:1"}) {
        const RunResult r = Quor(args, dir);
        EXPECT_EQ(r.status, 2) << args;
        EXPECT_NE(r.err.find("Usage: quor"), std::string::npos) << args;
    }
    const RunResult missing = Quor("usage '" + (dir / "none.uva").string() + "'", dir);
    EXPECT_EQ(missing.status, 1);
}

} // namespace
} // namespace quor
