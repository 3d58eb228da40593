// Open-by-type, save formats, the caption, the page spin and link routing.
#include "core/model/ObjectKind.h"
#include "core/model/TUVAset.h"
#include "core/model/TUVAtesto.h"
#include "core/model/links/LinkOperations.h"
#include "core/model/records/ShortObjectRecord.h"
#include "core/model/records/SpecialLinkRecord.h"
#include "core/shell/navigation/LinkRouting.h"
#include "core/shell/navigation/ShellRules.h"

#include <gtest/gtest.h>

namespace quor {
namespace {

TEST(ShellRules, OpenKindByExtension)
{
    // Extensions compare in any case; only gif and jpg refocus, jpeg, bmp and wmf are ignored, and
    // a dot in a folder name is not an extension.
    const std::pair<const char*, OpenKind> cases[] = {
        {"/a/B.UVA", OpenKind::Hypertext}, {"x.gif", OpenKind::Refocus},  {"x.JPG", OpenKind::Refocus},
        {"x.jpeg", OpenKind::Ignored},     {"x.bmp", OpenKind::Ignored},  {"x.wmf", OpenKind::Ignored},
        {"x.Html", OpenKind::Html},        {"x.htm", OpenKind::Html},     {"x.txt", OpenKind::TextImport},
        {"x.cpp", OpenKind::TextImport},   {"x.wri", OpenKind::TextImport}, {"/d.uva/noext", OpenKind::Ignored},
    };
    for (const auto& [path, kind] : cases)
        EXPECT_EQ(OpenKindOf(path), kind) << path;
}

TEST(ShellRules, SaveFormatFollowsTextExtensionsFirst)
{
    // A text extension wins over the filter index given: .txt and .PAS give 5 whatever the index;
    // .uva gives 1, .htm 3, and no extension returns the index unchanged.
    EXPECT_EQ(SaveFormatIndex("/a/x.txt", 1), 5);   // ".uva" filter entry, text file name
    EXPECT_EQ(SaveFormatIndex("/a/x.PAS", 3), 5);
    EXPECT_EQ(SaveFormatIndex("/a/x.uva", 3), 1);
    EXPECT_EQ(SaveFormatIndex("/a/x.htm", 3), 3);
    EXPECT_EQ(SaveFormatIndex("/a/x", -1), -1);
}

TEST(ShellRules, CaptionSpinAndQuestion)
{
    // The caption shows the file name only, plus " [example]" for a file in the examples folder.
    EXPECT_EQ(WindowCaption("Untitled", "/opt/q/es_uva"), "Untitled - Quor");
    EXPECT_EQ(WindowCaption("/home/me/site.uva", "/opt/q/es_uva"), "site.uva - Quor");
    EXPECT_EQ(WindowCaption("/opt/q/es_uva/index.uva", "/opt/q/es_uva/"), "index.uva [example] - Quor");
    // Spaces around the number are trimmed; negative, non-numeric, empty and overlong input all
    // give 0.
    EXPECT_EQ(PageSpinValue("12"), 12);
    EXPECT_EQ(PageSpinValue(" 3 "), 3);
    EXPECT_EQ(PageSpinValue("-4"), 0);
    EXPECT_EQ(PageSpinValue("x1"), 0);
    EXPECT_EQ(PageSpinValue(""), 0);
    EXPECT_EQ(PageSpinValue("99999999999999"), 0);
    // Out of range means value at or past the count: 5 of 5 is out, 4 of 5 is in.
    EXPECT_TRUE(PageSpinOutOfRange(5, 5));
    EXPECT_FALSE(PageSpinOutOfRange(4, 5));
    EXPECT_EQ(SaveQuestion("/a/b.uva"), "Save modifications to /a/b.uva?");
    EXPECT_FALSE(NeedsSaveQuestion(true, true, false));
    EXPECT_TRUE(NeedsSaveQuestion(false, true, true));
    // The file name is lowercased and cut to its first 16 characters, "my.very.long.hyp".
    EXPECT_EQ(ExportPrefixFor("/a/My.Very.Long.Hypertext.Name.uva"), "my.very.long.hyp");
}

class LinkRoutingTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        doc.NewDocument();
        // Four pages in browse group 1 with browse order 0 to 3, so special links can step between
        // them.
        for (int i = 0; i < 4; ++i) {
            auto page = std::make_unique<TUVAtesto>(&doc);
            page->MarkInUse();
            page->SetI16(page::kBrowseGroup, 1);
            page->SetI16(page::kBrowseOrder, static_cast<std::int16_t>(i));
            doc.Register(std::move(page));
        }
    }
    // Every link made here has anchor 2; without a target the reference is kNoRef.
    TUVAoggetto* SpecialLink(int subKind, ObjectRef target = kNoRef)
    {
        auto o = TUVAoggetto::CreateCleared(&doc, speclink);
        o->MarkInUse();
        o->SetSubKind(subKind);
        records::SpecialLinkRecord rec(o->Record().data());
        rec.SetTarget(target);
        rec.SetAnchor(2);
        return doc.Register(std::move(o));
    }
    TUVAset doc;
};

TEST_F(LinkRoutingTest, PlansByLinkKind)
{
    // A null object plans nothing.
    EXPECT_EQ(PlanLink(doc, nullptr, 0, false).kind, LinkActionKind::Ignore);
    const auto page = PlanLink(doc, doc.GetPage(2), 0, false);
    EXPECT_EQ(page.kind, LinkActionKind::ShowPage);
    EXPECT_EQ(page.page, 2);

    struct AddressCase {
        const char* address;
        LinkActionKind kind;
    };
    // The address prefix decides the kind; mailto goes to OpenUrl like http, and the address is
    // passed through unchanged.
    for (const auto& c : {AddressCase{"quor://x.uva|2", LinkActionKind::QuorAddress},
                          AddressCase{"prog:notes.txt", LinkActionKind::Program},
                          AddressCase{"http://example.org/", LinkActionKind::OpenUrl},
                          AddressCase{"mailto:a@b.c", LinkActionKind::OpenUrl}}) {
        auto link = links::NewInternetLink(doc, c.address);
        const auto a = PlanLink(doc, link.get(), 0, false);
        EXPECT_EQ(a.kind, c.kind) << c.address;
        EXPECT_EQ(a.address, c.address);
    }

    const auto jump = PlanLink(doc, SpecialLink(1, MakeRef(testoHtml, 3)), 0, false);
    EXPECT_EQ(jump.kind, LinkActionKind::ShowPage);
    EXPECT_EQ(jump.page, 3);
    EXPECT_EQ(jump.anchor, 2);
    // From page 1, sub kind 5 steps forward to page 2 and sub kind 4 back to page 0, ignoring the
    // target.
    EXPECT_EQ(PlanLink(doc, SpecialLink(5), 1, false).page, 2);
    EXPECT_EQ(PlanLink(doc, SpecialLink(4), 1, false).page, 0);
    // A target page that does not exist, and sub kind 3, give Unsupported.
    EXPECT_EQ(PlanLink(doc, SpecialLink(1, MakeRef(testoHtml, 99)), 0, false).kind, LinkActionKind::Unsupported);
    EXPECT_EQ(PlanLink(doc, SpecialLink(3), 0, false).kind, LinkActionKind::Unsupported);

    // A short object runs the special link it refers to, in preview only.
    auto opener = TUVAoggetto::CreateCleared(&doc, shortObj);
    opener->MarkInUse();
    opener->SetSubKind(13);
    // The value field holds the special link's reference; the opener itself is not registered and
    // is owned by the test.
    opener->SetI32(records::ShortObjectRecord::kValue, SpecialLink(5)->GetRef());
    // With the preview flag true the opener follows sub kind 5 from page 0 to page 1; without it
    // the plan is Unsupported.
    EXPECT_EQ(PlanLink(doc, opener.get(), 0, true).page, 1);
    EXPECT_EQ(PlanLink(doc, opener.get(), 0, false).kind, LinkActionKind::Unsupported);
}

TEST_F(LinkRoutingTest, QuorAddressesAgainstTheOpenDocument)
{
    struct Case {
        const char* address;
        bool stop, otherFile;
        std::string file;
        int page;
    };
    // The document is untitled (no file name).
    const Case untitled[] = {
        {"quor://Untitled|2", false, false, "", 2},
        {"quor:|", false, false, "", -2},
        {"quor:other.uva", false, false, "", 0},   // no bar: this document's cover page
        {"quor:///abs/other.uva|3", false, true, "/abs/other.uva", 3},
        {"http://x", true, false, "", 0},
    };
    for (const auto& c : untitled) {
        const auto p = PlanQuorAddress(doc, "Untitled", c.address);
        EXPECT_EQ(p.stop, c.stop) << c.address;
        EXPECT_EQ(p.otherFile, c.otherFile) << c.address;
        EXPECT_EQ(p.file, c.file) << c.address;
        if (!c.stop)
            EXPECT_EQ(p.page, c.page) << c.address;
    }
    // An untitled target from a named document stops.
    doc.RecordFileName("/work/a.uva");
    // Once the document has a file name, an untitled target stops.
    EXPECT_TRUE(PlanQuorAddress(doc, "/work/a.uva", "quor://Untitled|1").stop);
    const auto same = PlanQuorAddress(doc, "/work/a.uva", "quor:///work/a.uva|1");
    EXPECT_FALSE(same.otherFile);
    EXPECT_EQ(same.page, 1);
    // A relative file name is resolved against the open file's folder.
    const auto rel = PlanQuorAddress(doc, "/work/a.uva", "quor:b.uva|");
    EXPECT_TRUE(rel.otherFile);
    EXPECT_EQ(rel.file, "/work/b.uva");
    EXPECT_EQ(rel.page, -2);
}

} // namespace
} // namespace quor
