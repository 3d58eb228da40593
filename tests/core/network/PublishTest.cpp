// PublishTest.cpp: the upload plan and the version file, driven through a
// scripted session: which operations reach the server, in which order, with
// which bytes, and what a publish writes back into the hypertext.
#include "FakeFtpSession.h"
#include "../conversion/HtmlExportFixture.h"

#include "core/network/FtpPublisher.h"
#include "core/network/PublishPlan.h"
#include "core/network/VersionFile.h"
#include "core/model/records/PageRecord.h"

namespace quor::testing {
namespace {

// Fixture that builds a three-page hypertext, exports it into a temporary folder and turns every
// exported resource into a publish item. Tests then drive Publish against a scripted FTP session
// and check the operations it recorded, the bytes it stored and what ApplyPublishOutcome wrote
// back into the items and the document.
class PublishTest : public HtmlExportTest {
protected:
    // A hypertext with the prefix "Guide": a cover page showing a picture, a
    // page that links an attached file and has the alternative file name
    // "welcome.htm", and a third plain page. Exported with pictures in "images/".
    void SetUp() override
    {
        // The prefix names every exported file ("Guide_index.html", "Guide_000001.html", ...), and
        // its lower-cased form names the version file "guide_ver.html".
        doc.SetExpPrefix("Guide");
        picture = AddPicture("photo.gif", "GIF89a-picture");
        file = AddFile("notes.txt", "attached notes");
        // The cover page places the picture, which the publish later stores as
        // images/Guide_i000000.gif.
        AddPage("<Z S0 >" + Ref(immagineNew, AddPlacement(picture)->Index()), "Cover");
        TUVAtesto* second = AddPage("<Z S0 >" + Ref(genLink, file->Index()) + "notes<%>", "Second");
        // With this alias the second page is uploaded twice: as Guide_000001.html and, right after
        // it, as welcome.htm.
        records::PageRecord(second->Record().data()).SetAlias("welcome.htm");
        AddPage("<Z S0 >plain", "Third");
        // Pictures and attached files go to a separate folder, which is why a publish sends "MKD
        // /site/images" before the first file in it.
        conv.ExpSepImage = true;
        conv.ExportPath = (tmp.Path() / "TmpExpHtml").string();
        // This path is what the version file shows after "Hypertext :".
        doc.RecordFileName("/home/author/guide.uva");
        conv.AskBeforeReplacing = false;   // the private working folder of a publish
        // An ASSERT in SetUp ends the test at once; LastError gives the export's reason.
        ASSERT_TRUE(conv.ExportAllPages(resources)) << conv.LastError();
        std::vector<ObjectRef> refs;
        // The refs of every resource are collected so that PublishItemsOf lists both the attached
        // file and the picture.
        for (auto* obj : resources.Items())
            refs.push_back(obj->GetRef());
        items = PublishItemsOf(conv, refs);
        // The session and the publisher share one control, so a test can set control.abort from
        // inside a server operation and the running publish sees it.
        server.SetControl(&control);
    }

    // Plans the publish, runs it, then writes the outcome back, in that order. publishedRevision
    // is the revision the server already has; -1 means the server has no version file. The plan's
    // revision is kept in the member for the assertions.
    PublishOutcome Publish(int publishedRevision = -1)
    {
        // Every remote path starts with "/site", e.g. "STOR /site/Guide_style.css".
        const PublishPlan plan = PreparePublish(conv, items, "/site");
        revision = plan.revision;
        const PublishOutcome out = publisher.Run(server, plan, &control);
        ApplyPublishOutcome(doc, items, out, plan.revision, publishedRevision);
        return out;
    }
    std::vector<std::string> Titles() const
    {
        std::vector<std::string> t;
        for (const auto& i : items)
            t.push_back(i.title);
        return t;
    }
    std::vector<bool> Checks() const
    {
        std::vector<bool> c;
        for (const auto& i : items)
            c.push_back(i.checked);
        return c;
    }

    TempFolder tmp;
    TUVAoggetto* picture = nullptr;
    TUVAoggetto* file = nullptr;
    std::vector<PublishItem> items;
    FakeFtpSession server;
    FtpTransferControl control;
    FtpPublisher publisher;
    // The revision of the last planned publish; it stays 0 until Publish has run.
    int revision = 0;
};

// The style sheet comes first, then attached files, then pictures, then pages in page order.
TEST_F(PublishTest, ListOrderIsStyleSheetThenFilesPicturesAndPages)
{
    EXPECT_EQ(Titles(), (std::vector<std::string>{"Text styles", "notes.txt", "pic", "Cover", "Second", "Third"}));
}

TEST_F(PublishTest, FirstPublishSendsEveryItemInListOrderWithTheVersionFileLast)
{
    // With -1 (no version file) every item is checked, so everything is sent.
    CheckModified(items, -1);
    const PublishOutcome out = Publish();

    EXPECT_EQ(out.status, PublishStatus::Ok);
    EXPECT_STREQ(PublishStatusText(out.status), "Publishing OK.");
    // The images folder is made just before its first file, each page's alias follows that page,
    // and the version file goes last, after all items.
    EXPECT_EQ(server.ops, (std::vector<std::string>{
                              "CONNECT",
                              "STOR /site/Guide_style.css",
                              "MKD /site/images",
                              "STOR /site/images/Guide_g000000.txt",
                              "STOR /site/images/Guide_i000000.gif",
                              "STOR /site/Guide_index.html",
                              "STOR /site/Guide_000001.html",
                              "STOR /site/welcome.htm",
                              "STOR /site/Guide_000002.html",
                              "STOR /site/guide_ver.html",
                          }));
    // Seven Uploading states, one for each STOR before the version file; the single MakingFolder
    // sits where the MKD ran.
    EXPECT_EQ(publisher.Trace(), (std::vector<PublishState>{
                                     PublishState::Idle, PublishState::Connecting, PublishState::Uploading,
                                     PublishState::MakingFolder, PublishState::Uploading, PublishState::Uploading,
                                     PublishState::Uploading, PublishState::Uploading, PublishState::Uploading,
                                     PublishState::Uploading, PublishState::SendingVersion, PublishState::Done}));
    // Files go byte for byte: the stored picture, the exported page.
    EXPECT_EQ(server.files["/site/images/Guide_i000000.gif"], "GIF89a-picture");
    EXPECT_EQ(server.files["/site/images/Guide_g000000.txt"], "attached notes");
    EXPECT_EQ(server.files["/site/Guide_index.html"],
              ReadFile(tmp.Path() / "TmpExpHtml" / "Guide_index.html"));
    // R is one below the document's current revision; the version file carries it twice.
    const std::string r = std::to_string(doc.Revision() - 1);
    // The number appears in the visible "Version   :" line and again in the <!--VER=R--> marker
    // that ParseVersionFile reads; lines end in CRLF.
    EXPECT_EQ(server.files["/site/guide_ver.html"],
              "<HTML><HEAD><TITLE>Version</TITLE></HEAD>\r\n<BODY>QUOR. Please don't delete.<BR>\r\n"
              "Hypertext :/home/author/guide.uva<BR>\r\nVersion   :" + r + "<BR>\r\n<!--VER=" + r +
                  "--><BR>\r\n</BODY>");
    // Everything sent is unchecked and carries version R.
    EXPECT_EQ(Checks(), std::vector<bool>(6, false));
    // ApplyPublishOutcome stamps sent objects with the plan's revision.
    EXPECT_EQ(picture->GetRevision(), revision);
    EXPECT_EQ(doc.GetPage(1)->GetRevision(), revision);
}

TEST_F(PublishTest, NothingCheckedStillSendsTheVersionFileAndKeepsRecentPagesModified)
{
    for (auto& i : items)
        i.checked = false;
    doc.SetModified(false);
    // Note that the argument "revision" below is still 0: it is read before Publish stores the
    // plan's revision.
    const int pageVersion = doc.GetPage(2)->GetRevision();   // stored at the current revision: R + 1
    const PublishOutcome out = Publish(revision);
    EXPECT_EQ(out.status, PublishStatus::Ok);
    // With nothing checked only the connection and the version file reach the server.
    EXPECT_EQ(server.ops, (std::vector<std::string>{"CONNECT", "STOR /site/guide_ver.html"}));
    // The unsent page moves one revision up and the document is flagged modified again, so the
    // page stays newer than the revision the server now records.
    EXPECT_EQ(doc.GetPage(2)->GetRevision(), pageVersion + 1);
    EXPECT_TRUE(doc.Modified());
}

// An item left unchecked that the server does not have yet still counts as
// modified after the publish, whatever its kind.
TEST_F(PublishTest, AnUncheckedModifiedItemStaysModifiedUntilPublished)
{
    // With R the current publish revision, the server is taken to hold R - 5.
    const int r = doc.Revision() - 1;
    const int published = r - 5;
    picture->SetRevision(r - 2);   // newer than the server's revision, older than R
    file->SetRevision(published);  // what the server has
    // Only the picture and the file are passed as refs here.
    items = PublishItemsOf(conv, {picture->GetRef(), file->GetRef()});
    // Only the style sheet stays checked; the picture and the file are left unsent.
    for (auto& i : items)
        i.checked = i.kind == PublishItemKind::StyleSheet;
    doc.SetModified(false);
    Publish(published);

    // A copy, so rechecking does not change the items the publish used.
    std::vector<PublishItem> again = items;
    // Against R the picture (R - 2) no longer counts as newer, yet it is checked, because it was
    // never sent; the file (R - 5) was already on the server.
    CheckModified(again, r);   // the revision the server now records
    for (const auto& i : again) {
        if (i.ref == picture->GetRef()) {
            EXPECT_TRUE(i.checked) << "the picture was never sent";
        }
        if (i.ref == file->GetRef()) {
            EXPECT_FALSE(i.checked) << "the server has the attached file";
        }
    }
    // An unsent item keeps its revision.
    EXPECT_EQ(file->GetRevision(), published);
    EXPECT_TRUE(doc.Modified());
}

// Worked through with 12: the style sheet is always checked, the page of version 12 is not (not
// newer), 13 and 14 are, and the picture of version 0 is not.
TEST(CheckModifiedTest, ChecksItemsNewerThanThePublishedRevisionAndAlwaysTheStyleSheet)
{
    std::vector<PublishItem> items = {
        {PublishItemKind::StyleSheet, kNoRef, "css", std::nullopt, false},
        {PublishItemKind::Page, 1, "a", 12, true},
        {PublishItemKind::Page, 2, "b", 13, false},
        {PublishItemKind::Picture, 3, "c", 0, false},
        {PublishItemKind::AttachedFile, 4, "d", 14, false},
    };
    CheckModified(items, 12);
    EXPECT_EQ((std::vector<bool>{items[0].checked, items[1].checked, items[2].checked, items[3].checked,
                                 items[4].checked}),
              (std::vector<bool>{true, false, true, false, true}));
    // With -1 even the picture of version 0 is checked.
    CheckModified(items, -1);   // no version file: everything of version 0 or more
    for (const auto& i : items)
        EXPECT_TRUE(i.checked) << i.title;
}

// One failure of the server and how far the publish got.
struct FailureCase {
    const char* name;
    const char* failingOp;
    FtpError error;
    PublishStatus status;
    std::size_t opsRun;          // operations that reached the server
    // Items before this index end up unchecked; the rest stay checked.
    std::size_t itemsDone;       // items handled before the failure
};

class PublishFailure : public PublishTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(PublishFailure, EndsAtTheFirstFailureAndKeepsTheServersRevision)
{
    const FailureCase& c = GetParam();
    CheckModified(items, -1);
    // A Stop is scripted by raising the abort flag when the operation reaches the server; every
    // other error is a failing reply with code 550.
    if (c.error == FtpError::Aborted)
        server.onOp = [&](const std::string& op) {
            if (op == c.failingOp)
                control.abort = true;
        };
    else
        server.FailOn(c.failingOp, FtpResult::Fail(c.error, "scripted", 550));
    const PublishOutcome out = Publish();

    EXPECT_EQ(out.status, c.status);
    EXPECT_EQ(out.error.error, c.error);
    EXPECT_EQ(server.ops.size(), c.opsRun);
    // The failing operation is the last one the server saw: nothing runs after it.
    EXPECT_EQ(server.ops.back(), c.failingOp);
    EXPECT_FALSE(out.versionSent);
    EXPECT_EQ(server.files.count("/site/guide_ver.html"), 0u);
    EXPECT_EQ(out.itemsDone, c.itemsDone);
    // Items handled before the failure were sent and unchecked; the failing one and all after it
    // stay checked for the next publish.
    for (std::size_t i = 0; i < items.size(); ++i)
        EXPECT_EQ(items[i].checked, i >= c.itemsDone) << items[i].title;
}

// Traced against the full run: a refused MKD comes after CONNECT and the style sheet, so 3
// operations and 1 item; a drop on Guide_000001.html is operation 7, after 4 items (style sheet,
// notes, pic, Cover); a refused welcome.htm is operation 8 and still counts 4 items, since the
// alias belongs to the unfinished second page; a refused version file comes after all 6 items yet
// the status is Failed.
INSTANTIATE_TEST_SUITE_P(
    Cases, PublishFailure,
    ::testing::Values(FailureCase{"LoginRefused", "CONNECT", FtpError::Login, PublishStatus::Failed, 1, 0},
                      FailureCase{"ImageFolderRefused", "MKD /site/images", FtpError::Connect,
                                  PublishStatus::ImageFolder, 3, 1},
                      FailureCase{"ConnectionDropsOnAPage", "STOR /site/Guide_000001.html",
                                  FtpError::ConnectionLost, PublishStatus::Failed, 7, 4},
                      FailureCase{"RedirectPageRefused", "STOR /site/welcome.htm", FtpError::Refused,
                                  PublishStatus::Failed, 8, 4},
                      FailureCase{"StopDuringAPicture", "STOR /site/images/Guide_i000000.gif", FtpError::Aborted,
                                  PublishStatus::Interrupted, 5, 2},
                      FailureCase{"VersionFileRefused", "STOR /site/guide_ver.html", FtpError::Refused,
                                  PublishStatus::Failed, 10, 6}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PublishTest, StatusTextsOfTheOutcomes)
{
    EXPECT_STREQ(PublishStatusText(PublishStatus::Interrupted), "Interrupted by user");
    EXPECT_STREQ(PublishStatusText(PublishStatus::ImageFolder), "Error creating image directory");
    EXPECT_STREQ(PublishStatusText(PublishStatus::Failed), "Error");
    // The image-folder failure has its own numeric code, -20.
    EXPECT_EQ(PublishStatusCode(PublishStatus::ImageFolder), -20);
}

// Servers refuse MKD of a folder that is there; the second publish goes on.
TEST_F(PublishTest, AnImagesFolderThatExistsAlreadyIsUsed)
{
    // The fake lists the folder as already present, so MKD fails and the publisher lists the
    // parent folder before going on.
    server.dirs.insert("/site/images/");
    CheckModified(items, -1);
    const PublishOutcome out = Publish();
    EXPECT_EQ(out.status, PublishStatus::Ok) << out.error.message;
    EXPECT_EQ(server.ops[2], "MKD /site/images");
    EXPECT_EQ(server.ops[3], "LIST /site/");
    EXPECT_EQ(server.ops[4], "STOR /site/images/Guide_g000000.txt");
}

TEST_F(PublishTest, SecondPublishSendsOnlyWhatChangedSinceTheServersRevision)
{
    CheckModified(items, -1);
    ASSERT_EQ(Publish().status, PublishStatus::Ok);
    // The version file is read back from what the first publish stored.
    const PublishedRevision onServer = ReadPublishedRevision(server, "/site/", "guide_ver.html");
    ASSERT_EQ(onServer.revision, revision);
    // The author stores page 1 again after the publish.
    doc.GetPage(1)->SetRevision(doc.Revision());
    items = PublishItemsOf(conv, {picture->GetRef(), file->GetRef()});
    CheckModified(items, onServer.revision);
    server.ops.clear();
    ASSERT_EQ(Publish(onServer.revision).status, PublishStatus::Ok);
    // The style sheet is always resent; page 1 goes out with its alias welcome.htm; with no
    // picture or file sent there is no MKD either.
    EXPECT_EQ(server.ops, (std::vector<std::string>{"STOR /site/Guide_style.css", "STOR /site/Guide_000001.html",
                                                    "STOR /site/welcome.htm", "STOR /site/guide_ver.html"}));
}

// files is the server's content before the read, failures the operations scripted to fail,
// revision the expected result (-1 for none) and ops the expected operations.
struct RevisionCase {
    const char* name;
    std::map<std::string, std::string> files;
    std::vector<std::pair<std::string, FtpError>> failures;
    int revision;
    std::vector<std::string> ops;
};

class ReadRevision : public ::testing::TestWithParam<RevisionCase> {};

TEST_P(ReadRevision, FindsTheVersionFileInTheListingAndReadsItsMarker)
{
    const RevisionCase& c = GetParam();
    FakeFtpSession server;
    // Marked connected, so no CONNECT appears among the operations.
    server.connected = true;
    server.files = c.files;
    for (const auto& [op, error] : c.failures)
        server.FailOn(op, FtpResult::Fail(error, "550 no", 550));
    // The folder is given without a trailing slash; the listing shows "/w/", so one is added.
    const PublishedRevision r = ReadPublishedRevision(server, "/w", "guide_ver.html");
    EXPECT_EQ(r.revision, c.revision);
    EXPECT_EQ(server.ops, c.ops);
    // A negative revision means no release was found.
    if (c.revision < 0) {
        EXPECT_EQ(PublishedRevisionText(r.revision), "No release of this hypertext was on server");
    } else {
        EXPECT_EQ(PublishedRevisionText(r.revision), "Release currently on server: " + std::to_string(c.revision));
    }
}

// The file is fetched only when the listing names it. When the .html fetch fails the short ".htm"
// name is tried once; if that fails too, or the marker holds no number, the result is -1.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReadRevision,
    ::testing::Values(
        RevisionCase{"NotListed", {{"/w/other_ver.html", "<!--VER=3-->"}}, {}, -1, {"LIST /w/"}},
        RevisionCase{"Twelve",
                     {{"/w/guide_ver.html", VersionFileText("c:\\g.uva", 12)}},
                     {},
                     12,
                     {"LIST /w/", "RETR /w/guide_ver.html"}},
        RevisionCase{"ShortNameWhenTheFullOneFails",
                     {{"/w/guide_ver.html", "x"}, {"/w/guide_ver.htm", "a\r\n<!--VER=7--><BR>\r\n"}},
                     {{"RETR /w/guide_ver.html", FtpError::Refused}},
                     7,
                     {"LIST /w/", "RETR /w/guide_ver.html", "RETR /w/guide_ver.htm"}},
        RevisionCase{"BothFail",
                     {{"/w/guide_ver.html", "x"}},
                     {{"RETR /w/guide_ver.html", FtpError::Refused}},
                     -1,
                     {"LIST /w/", "RETR /w/guide_ver.html", "RETR /w/guide_ver.htm"}},
        RevisionCase{"NoNumber",
                     {{"/w/guide_ver.html", "<!--VER=abc-->"}},
                     {},
                     -1,
                     {"LIST /w/", "RETR /w/guide_ver.html"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(VersionFileTest, NameIsTheLowerCasedPrefix)
{
    EXPECT_EQ(VersionFileName("Guide"), "guide_ver.html");
}

// Lines are searched in order and the first marker of a line decides. "12abc" is no whole number,
// so the next line's -3 counts; an empty first marker ends the search with nothing even though 5
// follows; an unterminated marker, an empty text and a number beyond int all give nothing.
TEST(VersionFileTest, MarkerIsTheFirstLineWhoseTextIsAWholeNumber)
{
    const std::pair<std::string, std::optional<int>> cases[] = {
        {VersionFileText("f.uva", 12), 12},
        {"<!--VER=12abc--><BR>\r\n<!--VER=-3-->\r\n", -3},
        {"<!--VER=--> <!--VER=5-->\n", std::nullopt},   // only the first marker of a line counts
        {"<!--VER=99", std::nullopt},
        {"", std::nullopt},
        {"<!--VER=99999999999999-->", std::nullopt},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(ParseVersionFile(text), expected) << text;
}

} // namespace
} // namespace quor::testing
