// The usage report of the delete dialog and the deletion itself, on one small
// hypertext: a picture on a page, a file in a prototype, a page in the page
// tree and behind a special link (and an untagged button that links to it).
#include "../QueuePoster.h"

#include "core/base/ByteWriter.h"
#include "core/model/HeaderLayout.h"
#include "core/model/ObjectDeletion.h"
#include "core/model/PageRefRewriter.h"
#include "core/model/TUVAset.h"
#include "core/model/TUVAtesto.h"
#include "core/model/TZuPropLoader.h"
#include "core/model/TZuSearchThread.h"
#include "core/model/UsageReport.h"
#include "core/model/records/ButtonRecord.h"
#include "core/model/records/PlacementRecord.h"
#include "core/model/records/SpecialLinkRecord.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace quor {
namespace {

namespace fs = std::filesystem;
using records::ButtonRecord;
using records::PlacementRecord;
using records::SpecialLinkRecord;

// Builds one small hypertext in which each kind of reference the deletion must clear is present
// once, then clears the modified flag so tests see only their own changes.
class Album : public ::testing::Test {
protected:
    Album()
    {
        // The cover is added first, making it the first page, which deletion keeps.
        cover = AddPage("Cover", "<Z S0 >cover");
        guide = AddPage("Guide", "");
        target = AddPage("Target", "<Z S0 >target");

        image = Add(immagine);
        image->SetName("photo");
        image->SetContentBytes({'G', 'I', 'F'});
        placement = Add(immagineNew);
        // The placement names its image by index, not by ref.
        placement->SetI32(PlacementRecord::kImage, image->Index());
        jump = Add(speclink, SpecialLinkRecord::kJump);
        // A special link of the jump subkind that points at the target page by ref.
        jump->SetI32(SpecialLinkRecord::kTarget, target->GetRef());
        // The guide's text tags the placement and the jump, so the guide is the page reported as
        // using both the image and the target.
        guide->SetText("<Z S0 >see " + RefTag(placement->GetRef()) + " and " + RefTag(jump->GetRef()) + "<%>");
        button = Add(bottoneCGI);   // in no page: only the sweep of every object reaches it
        button->SetI32(ButtonRecord::kLink, target->GetRef());

        file = Add(genLink);
        file->SetFileName("data.zip");
        // The attached file's unpacked copy lives in the working folder; deleting the object must
        // remove it.
        unpacked = doc.MakeTempFileName("data.zip");
        std::ofstream(unpacked) << "zip";
        file->SetExternalFile(unpacked);
        prototype = Add(custom);
        prototype->SetName("Widget");
        // The prototype's content holds a reference list naming the attached file, read back after
        // deletion with ReferenceListOf.
        ByteWriter w;
        w.I32(4);
        w.I32(file->GetRef());
        w.I32(0);   // no properties defined
        prototype->SetContentBytes(std::move(w.Data()));

        // Nothing refers to this keyword, so the report must call it unused.
        spare = Add(keyword);
        spare->SetName("spare");

        // Page tree text with the target under a part and the guide beside that part; deleting the
        // target must drop its line and keep the rest.
        const std::string tree = "a0,-2,Book\r\na1,-3,Part\r\na2," + std::to_string(target->GetRef()) + ",x\r\na1," +
                                 std::to_string(guide->GetRef()) + ",x\r\n";
        doc.PageTreeObject()->SetContentBytes({tree.begin(), tree.end()});
        // The cover page setting names the target's index, so deleting the target must reset it.
        header::SetCoverPage(doc.Header(), target->Index());
        doc.SetModified(false);
    }

    TUVAoggetto* Add(int kind, int subKind = -1)
    {
        auto o = TUVAoggetto::CreateCleared(&doc, kind);
        o->MarkInUse();
        // A negative subKind keeps the subkind of the cleared object.
        if (subKind >= 0)
            o->SetSubKind(subKind);
        return doc.Register(std::move(o));
    }
    TUVAtesto* AddPage(const char* title, const std::string& text)
    {
        auto* page = static_cast<TUVAtesto*>(Add(testoHtml));
        page->SetTitle(title);
        if (!text.empty())
            page->SetText(text);
        return page;
    }
    // Every object that refers to `ref`, by any field, tag or marker.
    int Users(ObjectRef ref)
    {
        // Scans every kind and counts each live object other than the one named by ref that still
        // refers to it.
        int users = 0;
        for (int kind = 0; kind < kKindCount; ++kind)
            for (const auto& o : doc.List(kind))
                if (o && !o->IsDeleted() && o->GetRef() != ref && o->IsReferencing(ref))
                    ++users;
        return users;
    }

    TUVAset doc;
    TUVAtesto* cover = nullptr;
    TUVAtesto* guide = nullptr;
    TUVAtesto* target = nullptr;
    TUVAoggetto* image = nullptr;
    TUVAoggetto* placement = nullptr;
    TUVAoggetto* jump = nullptr;
    TUVAoggetto* button = nullptr;
    TUVAoggetto* file = nullptr;
    TUVAoggetto* prototype = nullptr;
    TUVAoggetto* spare = nullptr;
    std::string unpacked;
};

TEST_F(Album, ReportSaysWhereEachObjectIsUsed)
{
    using Lines = std::vector<std::string>;
    // The image is used through the placement, yet the report names the guide, the page whose text
    // tags that placement.
    EXPECT_EQ(UsageLines(doc, image->GetRef()),
              (Lines{"+ \"PHOTO\" is present in/ linked from/ used by:", "    - Guide   {in text}"}));
    EXPECT_EQ(UsageLines(doc, file->GetRef()),
              (Lines{"+ \"DATA.ZIP\" is present in/ linked from/ used by:", "    - Widget   {in prototype object}"}));
    // Only the guide is listed for the target, although the button, the page tree and the cover
    // setting also refer to it.
    EXPECT_EQ(UsageLines(doc, target->GetRef()),
              (Lines{"+ \"TARGET\" is present in/ linked from/ used by:", "    - Guide   {as/in special link}"}));
    EXPECT_EQ(UsageLines(doc, spare->GetRef()), (Lines{"- \"SPARE\" seems unused"}));
    // A ref that names no object gives no lines at all.
    EXPECT_TRUE(UsageLines(doc, MakeRef(immagine, 77)).empty());
    std::atomic<bool> stop{true};
    // A stop flag that is already set ends the report before any line is produced.
    EXPECT_TRUE(UsageLines(doc, image->GetRef(), &stop).empty());
}

TEST_F(Album, DeletingLeavesNoReferenceAndAFreedSlotInheritsNothing)
{
    const ObjectRef imageRef = image->GetRef(), fileRef = file->GetRef(), targetRef = target->GetRef();
    int lastDone = 0, steps = 0;
    // Ref 0 names the first page, which is kept, and the keyword at index 99 does not exist;
    // results come back in the order asked.
    const auto results = DeleteObjects(doc, {imageRef, fileRef, targetRef, 0, MakeRef(keyword, 99)},
                                       [&](int done, int total) {
                                           EXPECT_LE(done, total);
                                           EXPECT_GE(done, lastDone);
                                           lastDone = done;
                                           ++steps;
                                       });
    ASSERT_EQ(results.size(), 5u);
    EXPECT_EQ(results[0].outcome, DeletionOutcome::Deleted);
    EXPECT_EQ(results[1].outcome, DeletionOutcome::Deleted);
    EXPECT_EQ(results[2].outcome, DeletionOutcome::Deleted);
    EXPECT_EQ(results[3].outcome, DeletionOutcome::KeptFirstPage);
    EXPECT_EQ(results[4].outcome, DeletionOutcome::Missing);
    // More than five steps means progress is reported during the work, not just once per object.
    EXPECT_GT(steps, 5);
    EXPECT_TRUE(doc.Modified());

    EXPECT_TRUE(image->IsDeleted());
    EXPECT_TRUE(file->IsDeleted());
    EXPECT_TRUE(target->IsDeleted());
    EXPECT_FALSE(cover->IsDeleted());
    // The placement lost its image: its tag is neutralised and it is cleared.
    EXPECT_TRUE(placement->IsDeleted());
    EXPECT_EQ(guide->Text().find(RefTag(placement->GetRef())), std::string::npos);
    // The special link (tagged in a page) and the button (in no page) lost the page.
    EXPECT_EQ(jump->I32(SpecialLinkRecord::kTarget), kNoRef);
    EXPECT_EQ(button->I32(ButtonRecord::kLink), kNoRef);
    // The prototype's list keeps the position, naming nothing.
    ASSERT_EQ(TZuPropLoader::ReferenceListOf(*prototype->Content()->Bytes()), (std::vector<ObjectRef>{kNoRef}));
    // The page tree lost the page's node; the cover page went back to 0.
    EXPECT_EQ(doc.PageTreeObject()->ContentText(),
              "a0,-2,Book\r\na1,-3,Part\r\na1," + std::to_string(guide->GetRef()) + ",x\r\n");
    EXPECT_EQ(header::CoverPage(doc.Header()), 0);
    // The unpacked file of the attached file is gone from the working folder.
    EXPECT_FALSE(fs::exists(unpacked));

    // New objects take the freed slots and nothing refers to them.
    EXPECT_EQ(doc.AddNewPage(), RefIndex(targetRef));
    auto freshImage = TUVAoggetto::CreateCleared(&doc, immagine);
    freshImage->MarkInUse();
    EXPECT_EQ(doc.Register(std::move(freshImage))->GetRef(), imageRef);
    auto freshFile = TUVAoggetto::CreateCleared(&doc, genLink);
    freshFile->MarkInUse();
    EXPECT_EQ(doc.Register(std::move(freshFile))->GetRef(), fileRef);
    // For each reused slot, no object refers to it and the report says it is unused, proving every
    // old reference was cleared and not left behind.
    for (ObjectRef ref : {imageRef, fileRef, targetRef}) {
        EXPECT_EQ(Users(ref), 0) << std::hex << ref;
        ASSERT_EQ(UsageLines(doc, ref).size(), 1u);
        EXPECT_NE(UsageLines(doc, ref)[0].find("seems unused"), std::string::npos);
    }
}

TEST_F(Album, AFileOfTheUsersIsNeverDeleted)
{
    const fs::path outside = fs::temp_directory_path() / ("quor-users-file-" + std::to_string(::getpid()));
    std::ofstream(outside) << "mine";
    // The external file now lies outside the working folder; deleting the object must leave it on
    // disk.
    file->SetExternalFile(outside.string());   // as a pasted transfer record may leave it
    const auto results = DeleteObjects(doc, {file->GetRef()});
    EXPECT_EQ(results[0].outcome, DeletionOutcome::Deleted);
    EXPECT_TRUE(fs::exists(outside));
    fs::remove(outside);
}

TEST(DeletionMarks, SayWhatHappened)
{
    // Each outcome maps to its own mark; a failure adds its message after the mark.
    EXPECT_EQ(DeletionMark({1, DeletionOutcome::Deleted, ""}), " [X] Deleted [X] Deleted");
    EXPECT_EQ(DeletionMark({0, DeletionOutcome::KeptFirstPage, ""}), " (kept: the first page is never deleted)");
    EXPECT_EQ(DeletionMark({5, DeletionOutcome::Failed, "disk full"}), " [!] Not deleted: disk full");
    EXPECT_EQ(DeletionMark({5, DeletionOutcome::Missing, ""}).find("Deleted"), std::string::npos);
}

TEST_F(Album, TheReportThreadHandsLinesOverAndEnds)
{
    // A version-1 page is converted on the caller's thread, before the worker reads.
    guide->SetU8(page::kTextFormat, 1);
    // The old tag names the image by its ref in hex.
    guide->SetText("see <$" + RefHex(image->GetRef()) + "> here");
    testing::QueuePoster ui;
    // The middle ref names no object; the report skips it instead of sending an empty result.
    TZuSearchThread report(doc, {spare->GetRef(), MakeRef(immagine, 99), image->GetRef()}, ui);
    std::vector<std::vector<std::string>> found;
    report.OnFound = [&](const std::vector<std::string>& lines) { found.push_back(lines); };
    report.Start();
    EXPECT_EQ(guide->TextFormat(), 2);
    // PumpUntil runs posted callbacks on this thread until the report ends, so OnFound runs here
    // and not on the worker.
    ASSERT_TRUE(ui.PumpUntil([&] { return report.Ended(); }));
    ASSERT_EQ(found.size(), 2u);   // the ref that names nothing is skipped
    EXPECT_EQ(found[0], (std::vector<std::string>{"- \"SPARE\" seems unused"}));
    // The image gets a heading line and one line for the guide.
    EXPECT_EQ(found[1].size(), 2u);
    EXPECT_FALSE(report.Running());
}

TEST_F(Album, AStoppedReportDeliversNothingMore)
{
    testing::QueuePoster ui;
    TZuSearchThread report(doc, {image->GetRef(), file->GetRef(), target->GetRef()}, ui);
    int found = 0;
    bool ended = false;
    report.OnFound = [&](const std::vector<std::string>&) { ++found; };
    report.OnEnd = [&] { ended = true; };
    report.Start();
    // Stopping and joining before any posted callback runs; running the queue afterwards must not
    // call OnFound or OnEnd.
    report.StopAndJoin();
    ui.RunPending();
    EXPECT_EQ(found, 0);
    EXPECT_FALSE(ended);
    EXPECT_FALSE(report.Ended());
}

} // namespace
} // namespace quor
