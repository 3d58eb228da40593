// A page's text and background copied into a page of the same or another hypertext.
#include "core/shell/linking/PageCopy.h"

#include "core/base/RecordingMessages.h"
#include "core/model/ObjectKind.h"
#include "core/model/ObjectRef.h"
#include "core/model/PageRefRewriter.h"
#include "core/model/TUVAoggetto.h"
#include "core/model/TUVAset.h"
#include "core/model/TUVAtesto.h"
#include "core/model/records/PageRecord.h"
#include "core/textengine/MarkupText.h"

#include <gtest/gtest.h>

namespace quor {
namespace {

// Messages is declared before doc, so the document is destroyed first while its message sink still
// exists.
struct Hypertext {
    Hypertext()
    {
        doc.SetMessages(&messages);
        doc.NewDocument();
    }
    // The document keeps ownership; the returned pointer stays valid while doc lives.
    TUVAoggetto* AddLink(const std::string& address)
    {
        auto o = TUVAoggetto::CreateCleared(&doc, internetLink);
        o->MarkInUse();
        o->SetName(address);
        return doc.Register(std::move(o));
    }
    int AddPage(const std::string& text)
    {
        const int page = doc.AddNewPage();
        doc.GetPage(page)->SetText(text);
        return page;
    }
    std::string Text(int page) { return MarkupText::PlainText(doc.GetPage(page)->Text()); }
    // Null slots and deleted links are skipped.
    int LiveLinks() const
    {
        int n = 0;
        for (const auto& o : doc.List(internetLink))
            n += o && !o->IsDeleted();
        return n;
    }
    // Link addresses in the order their tags appear in the page text.
    std::vector<std::string> LinkAddresses(int page)
    {
        std::vector<std::string> out;
        for (const auto& t : PageRefRewriter::FindTags(doc.GetPage(page)->Text()))
            if (RefKind(t.ref) == internetLink)
                out.push_back(doc.GetObjectByRef(t.ref)->GetName());
        return out;
    }

    RecordingMessages messages;
    TUVAset doc;
};

std::string LinkedText(TUVAoggetto* link)
{
    // The plain text of this markup is "See here now", with "here" carrying the link.
    return "<Z S0 >See " + RefTag(link->GetRef()) + "here<%> now";
}

TEST(PageCopy, TextAndLinksComeAlongFromEitherHypertext)
{
    Hypertext from;
    const int source = from.AddPage(LinkedText(from.AddLink("http://example.org/")));
    // A green colour on the source lets the target's colour tell whether the background was
    // copied.
    records::PageRecord(from.doc.GetPage(source)->Record().data()).SetBackgroundImage(-1);
    from.doc.GetPage(source)->SetI32(page::kBackgroundColour, 0x00FF00);

    // First copies within one hypertext, then into a fresh one; each pass pastes twice into the
    // same page, without and then with the background.
    for (bool sameHypertext : {true, false}) {
        Hypertext other;
        Hypertext& to = sameHypertext ? from : other;
        const int target = to.doc.AddNewPage();
        for (bool background : {false, true}) {
            const PageCopyResult r = CopyPageInto(from.doc, source, to.doc, target, background);
            ASSERT_TRUE(r.done) << r.error;
            EXPECT_TRUE(r.textPasted);
            const std::uint32_t colour =
                records::ConstPageRecord(to.doc.GetPage(target)->Record().data()).BackgroundColour();
            if (background)
                EXPECT_EQ(colour, 0x00FF00u);
            else
                EXPECT_NE(colour, 0x00FF00u);
        }
        // Pasted twice: the first paste replaced the new page's empty paragraph.
        EXPECT_EQ(to.Text(target), "See here now\r\nSee here now") << sameHypertext;
        EXPECT_EQ(to.LinkAddresses(target), (std::vector<std::string>{"http://example.org/", "http://example.org/"}));
        // Both pastes refer to one link, whether it was already in the hypertext or was added by
        // the first paste.
        EXPECT_EQ(to.LiveLinks(), 1);   // equal links are stored once
        EXPECT_TRUE(to.doc.Modified());
    }
    EXPECT_EQ(from.Text(source), "See here now");   // the source never changes
}

TEST(PageCopy, EmptySourcePastesNothingAndMissingPagesChangeNothing)
{
    Hypertext h;
    const int empty = h.doc.AddNewPage();
    const int target = h.AddPage("<Z S0 >Kept");
    PageCopyResult r = CopyPageInto(h.doc, empty, h.doc, target, false);
    EXPECT_TRUE(r.done);
    EXPECT_FALSE(r.textPasted);
    EXPECT_EQ(h.Text(target), "Kept");

    // A missing source page, a missing target page, and a page copied into itself are each refused
    // with an error.
    for (auto [from, to] : {std::pair{999, target}, std::pair{empty, 999}, std::pair{target, target}}) {
        r = CopyPageInto(h.doc, from, h.doc, to, true);
        EXPECT_FALSE(r.done);
        EXPECT_FALSE(r.error.empty());
    }
    EXPECT_EQ(h.Text(target), "Kept");
}

} // namespace
} // namespace quor
