// The delete dialog on a small hypertext (a picture placed on a page, a page
// behind a special link): the report, OK only after it, Cancel deleting
// nothing, and OK deleting with every reference.
#include "gui/model/TFcancella.h"

#include "core/model/TUVAset.h"
#include "core/model/TUVAtesto.h"
#include "core/model/records/PlacementRecord.h"
#include "core/model/records/SpecialLinkRecord.h"

#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace quor {
namespace {

using records::PlacementRecord;
using records::SpecialLinkRecord;

// The fixture holds Cover, Guide and Target pages, an image, a placement that names the image by
// index, and a jump link to Target. Guide's text refers to both the placement and the jump.
class DeleteDialog : public ::testing::Test {
protected:
    DeleteDialog()
    {
        AddPage("Cover", "<Z S0 >cover");
        guide = AddPage("Guide", "");
        target = AddPage("Target", "<Z S0 >target");
        image = Add(immagine);
        image->SetName("photo");
        image->SetContentBytes({'G', 'I', 'F'});
        placement = Add(immagineNew);
        // The placement refers to the image by index, not by reference.
        placement->SetI32(PlacementRecord::kImage, image->Index());
        jump = Add(speclink, SpecialLinkRecord::kJump);
        jump->SetI32(SpecialLinkRecord::kTarget, target->GetRef());
        guide->SetText("<Z S0 >see " + RefTag(placement->GetRef()) + " and " + RefTag(jump->GetRef()) + "<%>");
        doc.SetModified(false);
    }
    TUVAoggetto* Add(int kind, int subKind = -1)
    {
        auto o = TUVAoggetto::CreateCleared(&doc, kind);
        o->MarkInUse();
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
    static bool WaitForReport(TFcancella& d)
    {
        // The report runs in the background; the wait is at most 10 seconds.
        return QTest::qWaitFor([&] { return d.ReportEnded(); }, 10000);
    }

    TUVAset doc;
    TUVAtesto* guide = nullptr;
    TUVAtesto* target = nullptr;
    TUVAoggetto* image = nullptr;
    TUVAoggetto* placement = nullptr;
    TUVAoggetto* jump = nullptr;
};

TEST_F(DeleteDialog, ReportsBeforeOkAndCancelDeletesNothing)
{
    TFcancella d(doc, {placement->GetRef(), target->GetRef()});
    // Each selected reference gives one line, before the dialog is even shown.
    EXPECT_EQ(d.SelectedLines().size(), 2);
    d.show();
    EXPECT_FALSE(d.OkButton()->isEnabled());   // not before the report has ended
    ASSERT_TRUE(WaitForReport(d));
    EXPECT_TRUE(d.OkButton()->isEnabled());
    const QStringList lines = d.ReferenceLines();
    ASSERT_GE(lines.size(), 4);
    // A "+" line names an object, and an indented "- " line names a page that refers to it: here
    // Guide refers to the placement. TARGET appears exactly once.
    EXPECT_TRUE(lines[0].startsWith("+ \"")) << lines[0].toStdString();
    EXPECT_TRUE(lines[1].startsWith("    - Guide   {")) << lines[1].toStdString();
    EXPECT_TRUE(lines.filter("TARGET").size() == 1);

    d.CancelButton()->click();
    EXPECT_EQ(d.result(), QDialog::Rejected);
    EXPECT_FALSE(placement->IsDeleted());
    EXPECT_FALSE(target->IsDeleted());
    EXPECT_TRUE(guide->IsReferencing(placement->GetRef()));
    EXPECT_FALSE(doc.Modified());
}

TEST_F(DeleteDialog, OkDeletesWithEveryReferenceAndMarksTheLines)
{
    const ObjectRef placementRef = placement->GetRef(), targetRef = target->GetRef();
    int before = 0, after = 0;
    // MakeRef(testoHtml, 0) is the first page, Cover, which must survive.
    TFcancella d(doc, {placementRef, targetRef, MakeRef(testoHtml, 0)});
    d.BeforeDelete = [&] { ++before; };
    d.AfterDelete = [&] { ++after; };
    d.show();
    ASSERT_TRUE(WaitForReport(d));
    d.OkButton()->click();
    EXPECT_EQ(d.result(), QDialog::Accepted);
    // Each hook runs once, around the whole deletion.
    EXPECT_EQ(before, 1);
    EXPECT_EQ(after, 1);
    const QStringList lines = d.SelectedLines();
    ASSERT_EQ(lines.size(), 3);
    EXPECT_TRUE(lines[0].endsWith("[X] Deleted [X] Deleted")) << lines[0].toStdString();
    EXPECT_TRUE(lines[1].endsWith("[X] Deleted [X] Deleted")) << lines[1].toStdString();
    EXPECT_FALSE(lines[2].contains("[X] Deleted"));   // the first page stays
    EXPECT_TRUE(doc.GetObjectByRef(placementRef)->IsDeleted());
    EXPECT_TRUE(doc.GetObjectByRef(targetRef)->IsDeleted());
    EXPECT_FALSE(guide->IsReferencing(placementRef));
    EXPECT_FALSE(jump->IsReferencing(targetRef));   // the special link no longer leads there
    EXPECT_TRUE(doc.Modified());
}

TEST_F(DeleteDialog, ClosingWhileTheReportRunsIsSafe)
{
    // 300 pages that refer to the placement keep the report running when reject() comes.
    for (int i = 0; i < 300; ++i)
        AddPage("Filler", "<Z S0 >filler " + RefTag(placement->GetRef()) + "<%>");
    auto* d = new TFcancella(doc, {placement->GetRef(), image->GetRef()});
    d->show();
    d->reject();
    // The dialog is destroyed while its report may still run, and nothing may be deleted.
    delete d;
    QTest::qWait(20);   // whatever the stopped report posted is dropped
    EXPECT_FALSE(placement->IsDeleted());
}

} // namespace
} // namespace quor
