// LoopbackPublishTest.cpp: the libcurl session against a real FTP server
// started on 127.0.0.1 for each test, in clear and with TLS: what arrives on
// the server's disk, what a dropped connection and a Stop leave behind, and
// how certificates and "Require TLS" are enforced before the password goes out.
#include "LoopbackFtpServer.h"
#include "../conversion/HtmlExportFixture.h"

#include "core/network/CurlFtpSession.h"
#include "core/network/FtpPublisher.h"
#include "core/network/PublishPlan.h"
#include "core/network/VersionFile.h"

#include <atomic>
#include <chrono>
#include <thread>

namespace quor::testing {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Connection settings for the loopback server. Only when pin is true is the server's own
// fingerprint pinned; the tls field keeps its default.
FtpServer ServerOf(const LoopbackFtpServer& s, bool pin)
{
    FtpServer server;
    server.host = "127.0.0.1";
    server.port = s.Port();
    server.user = LoopbackFtpServer::kUser;
    server.password = LoopbackFtpServer::kPassword;
    server.timeoutSeconds = 10;
    if (pin)
        server.pinnedSha256 = s.Fingerprint();
    return server;
}

// The fixture builds a small site, exports it, publishes it and compares the server's disk with
// the export.
class LoopbackPublish : public HtmlExportTest {
protected:
    // Three pages (one showing a picture, one linking an attached file of
    // `attachedSize` bytes) exported into TmpExpHtml with pictures in "images/".
    void MakeSite(std::size_t attachedSize = 3000)
    {
        doc.SetExpPrefix("site");
        doc.RecordFileName("/home/author/site.uva");
        // (i * 7919) >> 3 truncated to char gives varied, repeatable bytes including zeros: i = 0
        // gives 0, and i = 1 gives 989, stored as 0xDD.
        std::string binary(attachedSize, '\0');
        for (std::size_t i = 0; i < binary.size(); ++i)
            binary[i] = static_cast<char>((i * 7919) >> 3);
        // The picture holds CR, LF and a 0x1A byte, so any change made to the bytes in transit
        // shows up in the byte comparison.
        picture = AddPicture("photo.gif", "GIF89a\x01\x00\r\n\x1a binary");
        attached = AddFile("data.bin", binary);
        AddPage("<Z S0 >" + Ref(immagineNew, AddPlacement(picture)->Index()), "Cover");
        AddPage("<Z S0 >" + Ref(genLink, attached->Index()) + "data<%>", "Data");
        AddPage("<Z S0 >third", "Third");
        // Pictures and attached files go into "images/".
        conv.ExpSepImage = true;
        conv.ExportPath = Export().string();
        Reexport();
    }
    void Reexport()
    {
        // Clearing first means Items() reflects only the objects of this export.
        resources.Clear();
        conv.AskBeforeReplacing = false;   // the private working folder of a publish
        ASSERT_TRUE(conv.ExportAllPages(resources)) << conv.LastError();
    }
    fs::path Export() const { return tmp.Path() / "TmpExpHtml"; }
    std::vector<PublishItem> Items()
    {
        std::vector<ObjectRef> refs;
        for (auto* obj : resources.Items())
            refs.push_back(obj->GetRef());
        return PublishItemsOf(conv, refs);
    }
    // Plans the publish for base folder "/", runs it, and writes the outcome back into the
    // document and the items. That write-back also happens after a failed run, so a later Publish
    // can resend what was left.
    PublishOutcome Publish(IFtpSession& session, std::vector<PublishItem>& items, int published,
                           FtpTransferControl* control = nullptr)
    {
        const PublishPlan plan = PreparePublish(conv, items, "/");
        FtpPublisher publisher;
        const PublishOutcome out = publisher.Run(session, plan, control);
        ApplyPublishOutcome(doc, items, out, plan.revision, published);
        return out;
    }
    // Every file on the server equals the one exported, and nothing else is there
    // but the version file.
    void ExpectServerHoldsTheExport(const LoopbackFtpServer& server)
    {
        // The version file is expected on the server even though it is not part of the export.
        std::vector<std::string> expected = FilesBelow(Export());
        expected.push_back("site_ver.html");
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(FilesBelow(server.Root()), expected);
        for (const auto& name : FilesBelow(Export()))
            EXPECT_EQ(ReadFile(server.Root() / name), ReadFile(Export() / name)) << name;
    }

    TempFolder tmp;
    TUVAoggetto* picture = nullptr;
    TUVAoggetto* attached = nullptr;
};

class LoopbackPublishModes : public LoopbackPublish, public ::testing::WithParamInterface<bool> {};

TEST_P(LoopbackPublishModes, FirstPublishSendsTheExportByteForByteAndTheSecondOnlyTheChangedPage)
{
    const bool tls = GetParam();
    // With TLS the certificate is pinned (ServerOf's second argument); in clear there is nothing
    // to pin.
    LoopbackFtpServer server({.tls = tls});
    ASSERT_TRUE(server.Running());
    MakeSite();
    CurlFtpSession session(ServerOf(server, tls));

    auto items = Items();
    // The first publish passes -1 as the published revision, both to CheckModified and to Publish.
    CheckModified(items, -1);
    PublishOutcome out = Publish(session, items, -1);
    ASSERT_EQ(out.status, PublishStatus::Ok) << out.error.message;
    EXPECT_EQ(session.Encrypted(), tls);
    ExpectServerHoldsTheExport(server);
    // The version file names the document and the revision one below the current one, after the
    // publish.
    EXPECT_EQ(ReadFile(server.Root() / "site_ver.html"), VersionFileText("/home/author/site.uva", doc.Revision() - 1));

    // The author changes the third page and stores it.
    TUVAtesto* third = doc.GetPage(2);
    third->SetText("<Z S0 >third, changed");
    // Stamping the page with the current revision makes it count as changed against the revision
    // read from the server.
    third->SetRevision(doc.Revision());
    Reexport();
    const PublishedRevision onServer = ReadPublishedRevision(session, "/", "site_ver.html");
    ASSERT_EQ(onServer.revision, doc.Revision() - 1) << onServer.error.message;
    items = Items();
    CheckModified(items, onServer.revision);
    out = Publish(session, items, onServer.revision);
    ASSERT_EQ(out.status, PublishStatus::Ok) << out.error.message;
    // Only the stylesheet, the changed page (index 2) and the version file are sent, with the
    // version file last.
    EXPECT_EQ(out.uploaded, (std::vector<std::string>{"/site_style.css", "/site_000002.html", "/site_ver.html"}));
    ExpectServerHoldsTheExport(server);
}

INSTANTIATE_TEST_SUITE_P(Connection, LoopbackPublishModes, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Tls" : "Plain"; });

TEST_F(LoopbackPublish, DroppedConnectionGivesAClearErrorAndTheNextPublishCompletes)
{
    // The server hangs up after 200000 bytes of one upload; the 1 MiB attached file passes that
    // point.
    LoopbackFtpServer server({.dropOnceAfter = 200000});
    ASSERT_TRUE(server.Running());
    MakeSite(1 << 20);
    CurlFtpSession session(ServerOf(server, false));
    auto items = Items();
    CheckModified(items, -1);

    PublishOutcome out = Publish(session, items, -1);
    EXPECT_EQ(out.status, PublishStatus::Failed);
    EXPECT_EQ(out.error.error, FtpError::ConnectionLost) << out.error.message;
    // The error names the file whose upload broke.
    EXPECT_NE(out.error.message.find("/images/site_g000000.bin"), std::string::npos) << out.error.message;
    // The cut upload must not appear under its final name, and no version file is written after a
    // failure.
    EXPECT_FALSE(fs::exists(server.Root() / "images" / "site_g000000.bin")) << "a broken upload replaced nothing";
    EXPECT_FALSE(fs::exists(server.Root() / "site_ver.html"));

    // The same items are published again; those that were never sent are still checked and go out
    // this time.
    out = Publish(session, items, -1);   // the items not sent are still checked
    ASSERT_EQ(out.status, PublishStatus::Ok) << out.error.message;
    ExpectServerHoldsTheExport(server);   // the broken upload's temporary file is gone too
}

TEST_F(LoopbackPublish, StopDuringALargeUploadEndsPromptlyAndReportsNothingPublished)
{
    // At 4 MiB read per second, the 24 MiB file needs about six seconds, so the stop lands in the
    // middle of its upload.
    LoopbackFtpServer server({.readLimit = 4 << 20});
    ASSERT_TRUE(server.Running());
    MakeSite(24 << 20);
    CurlFtpSession session(ServerOf(server, false));
    FtpTransferControl control;
    session.SetControl(&control);
    auto items = Items();
    CheckModified(items, -1);

    std::atomic<long long> stoppedAt{0};
    std::thread stopper([&] {
        // The stopper waits until 1 MiB has been transferred, or until the main thread has set
        // stoppedAt.
        while (control.done.load() < (1 << 20) && !stoppedAt)
            std::this_thread::sleep_for(2ms);
        // The time is stored as a tick count, because it is kept in a std::atomic<long long>.
        stoppedAt = std::chrono::steady_clock::now().time_since_epoch().count();
        control.abort = true;
    });
    const PublishOutcome out = Publish(session, items, -1, &control);
    const auto ended = std::chrono::steady_clock::now().time_since_epoch().count();
    // If the stopper never fired, stoppedAt takes the end time. That also ends the stopper's loop,
    // so the join below returns.
    stoppedAt = stoppedAt ? stoppedAt.load() : ended;
    stopper.join();

    EXPECT_EQ(out.status, PublishStatus::Interrupted);
    EXPECT_STREQ(PublishStatusText(out.status), "Interrupted by user");
    // Publish must end within 1.5 s of the abort.
    EXPECT_LT(std::chrono::steady_clock::duration(ended - stoppedAt.load()), 1500ms);
    EXPECT_FALSE(fs::exists(server.Root() / "images" / "site_g000000.bin"));
    EXPECT_FALSE(fs::exists(server.Root() / "site_ver.html"));
    for (const auto& item : items) {
        if (item.ref == attached->GetRef()) {
            // The interrupted file stays checked, so the next publish sends it.
            EXPECT_TRUE(item.checked) << "not reported as published";
        }
    }
}

// Each case fails before the password is sent: the trace shows no PASS.
struct RefusalCase {
    const char* name;
    bool serverTls;
    FtpTls policy;
    // Whether the settings pin nothing, the server's own fingerprint, or a different one.
    enum { NoPin, RightPin, WrongPin } pin;
    FtpError error;
};

class LoopbackRefusal : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(LoopbackRefusal, NeverSendsThePasswordUnprotected)
{
    const RefusalCase& c = GetParam();
    LoopbackFtpServer server({.tls = c.serverTls});
    ASSERT_TRUE(server.Running());
    FtpServer config = ServerOf(server, c.pin == RefusalCase::RightPin);
    config.tls = c.policy;
    if (c.pin == RefusalCase::WrongPin)
        config.pinnedSha256 = std::string(95, '0').replace(2, 1, ":");
    CurlFtpSession session(config);
    std::vector<std::string> trace;
    // Collects every trace line, so the loop below can check that no PASS command was sent.
    session.SetTrace([&](const std::string& line, int) { trace.push_back(line); });
    const FtpResult r = session.Connect();
    EXPECT_EQ(r.error, c.error) << r.message;
    EXPECT_FALSE(session.Connected());
    for (const auto& line : trace)
        EXPECT_FALSE(line.starts_with("PASS")) << line;
    // A certificate refusal must quote the server's fingerprint in its message.
    if (c.error == FtpError::TlsCertificate) {
        EXPECT_NE(r.message.find(server.Fingerprint()), std::string::npos) << "the message shows what to pin";
    }
}

// Require TLS against a clear server gives TlsRequired. TLS offered without a pin gives
// TlsCertificate. A wrong pin with TLS required gives TlsPinMismatch.
INSTANTIATE_TEST_SUITE_P(
    Cases, LoopbackRefusal,
    ::testing::Values(
        RefusalCase{"RequireTlsAgainstAPlainServer", false, FtpTls::Required, RefusalCase::NoPin, FtpError::TlsRequired},
        RefusalCase{"UntrustedCertificate", true, FtpTls::IfOffered, RefusalCase::NoPin, FtpError::TlsCertificate},
        RefusalCase{"PinOfAnotherCertificate", true, FtpTls::Required, RefusalCase::WrongPin,
                    FtpError::TlsPinMismatch}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LoopbackSession, WrongPasswordAndRequiredTlsWithAPinnedCertificate)
{
    LoopbackFtpServer server({.tls = true});
    ASSERT_TRUE(server.Running());
    FtpServer config = ServerOf(server, true);
    config.tls = FtpTls::Required;
    config.password = "wrong";
    CurlFtpSession refused(config);
    // A wrong password over pinned, required TLS fails as Login.
    EXPECT_EQ(refused.Connect().error, FtpError::Login);

    config.password = LoopbackFtpServer::kPassword;
    CurlFtpSession session(config);
    ASSERT_TRUE(session.Connect().Ok());
    EXPECT_TRUE(session.Encrypted());
    std::string dir;
    // After logging in, the session reports the server root as its folder.
    ASSERT_TRUE(session.Pwd(dir).Ok());
    EXPECT_EQ(dir, "/");
}

TEST(LoopbackSession, ListsFoldersAndFilesWithTheirSizes)
{
    LoopbackFtpServer server;
    ASSERT_TRUE(server.Running());
    fs::create_directories(server.Root() / "pages" / "sub dir");
    std::ofstream(server.Root() / "pages" / "a b.htm") << "12345";
    CurlFtpSession session(ServerOf(server, false));
    std::vector<FtpEntry> entries;
    ASSERT_TRUE(session.List("/pages/", entries).Ok());
    // Sorted by name, so the checks do not depend on the order in which the server lists entries.
    std::sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) { return a.name < b.name; });
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].name, "a b.htm");
    EXPECT_EQ(entries[0].kind, FtpEntry::File);
    EXPECT_EQ(entries[0].size, 5);
    EXPECT_EQ(entries[1].name, "sub dir");
    EXPECT_EQ(entries[1].kind, FtpEntry::Directory);
    // Folder operations on names with blanks.
    EXPECT_TRUE(session.Mkd("/pages/new one").Ok());
    EXPECT_TRUE(fs::is_directory(server.Root() / "pages" / "new one"));
    EXPECT_TRUE(session.Rename("/pages/a b.htm", "/pages/c.htm").Ok());
    EXPECT_TRUE(fs::exists(server.Root() / "pages" / "c.htm"));
    EXPECT_TRUE(session.Delete("/pages/c.htm").Ok());
    EXPECT_TRUE(session.Rmd("/pages/new one").Ok());
    // A refused command returns Refused with reply code 550.
    const FtpResult missing = session.Delete("/pages/none.htm");
    EXPECT_EQ(missing.error, FtpError::Refused);
    EXPECT_EQ(missing.replyCode, 550);
    EXPECT_TRUE(session.Connected()) << "a refused command keeps the connection";
}

TEST(LoopbackSession, AFailedDownloadLeavesTheLocalFileAsItWas)
{
    LoopbackFtpServer server;
    ASSERT_TRUE(server.Running());
    std::ofstream(server.Root() / "remote.uva", std::ios::binary) << "new content";
    TempFolder local;
    const fs::path keep = local.Path() / "keep.uva";
    std::ofstream(keep, std::ios::binary) << "precious";
    CurlFtpSession session(ServerOf(server, false));

    // A failed download must leave the existing file unchanged.
    EXPECT_EQ(session.Download("/missing.uva", keep.string()).error, FtpError::Refused);
    EXPECT_EQ(ReadFile(keep), "precious");
    EXPECT_EQ(FilesBelow(local.Path()), std::vector<std::string>{"keep.uva"}) << "no temporary file left";

    // A successful download replaces the file's content and leaves no other file in the folder.
    ASSERT_TRUE(session.Download("/remote.uva", keep.string()).Ok());
    EXPECT_EQ(ReadFile(keep), "new content");
    EXPECT_EQ(FilesBelow(local.Path()), std::vector<std::string>{"keep.uva"});
}

} // namespace
} // namespace quor::testing
