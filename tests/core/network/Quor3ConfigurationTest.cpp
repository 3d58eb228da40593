// Quor3ConfigurationTest.cpp: server-extension configurations as stored (with
// the dialog's defaults and the https flag that older files lack), addresses
// from the command line, and what a configuration gives the engine.
#include "core/network/QueueUiWaiter.h"
#include "core/network/Quor3Url.h"
#include "core/network/TQuor3Comm.h"
#include "core/shell/MemorySettingsStore.h"
#include "core/shell/NetworkSettings.h"

#include <gtest/gtest.h>

namespace quor {
namespace {

TEST(QuornetConfigurationTest, MissingValuesShowTheDialogsDefaultsAndStoredOnesRoundTrip)
{
    MemorySettingsStore store;
    const QuornetConfiguration d = ReadQuornetConfiguration(store, 3);
    EXPECT_EQ(d.server, kPlaceholderHost);
    EXPECT_EQ(d.port, 80);
    EXPECT_EQ(d.timeout, 30);
    EXPECT_EQ(d.user, "unknown");
    EXPECT_EQ(d.uploadFolder, "/scripts/cgi-quor/");
    EXPECT_EQ(d.templateFolder, "/scripts/cgi-quor/");
    EXPECT_EQ(d.uploadProgram, "quorupd.dll");
    EXPECT_EQ(d.viewerProgram, "quord.dll");
    EXPECT_EQ(d.section, 0);
    EXPECT_FALSE(d.https) << "a configuration without the value is plain HTTP";

    // The first start's configuration, as an older release would also read it.
    ASSERT_EQ(WriteDefaultNetworkConfigurations(store), 2);
    EXPECT_EQ(QuornetConfigurationCount(store), 1);
    const QuornetConfiguration first = ReadQuornetConfiguration(store, 0);
    EXPECT_EQ(first.name, "DefaultNT");
    EXPECT_EQ(first.user, "default");
    EXPECT_EQ(first.getFolder, "c:\\temp");
    EXPECT_FALSE(store.Value(QuornetConfigurationKey(0), "https")) << "nothing new is written for old readers";

    QuornetConfiguration c;
    c.name = "Caff\xe8";
    c.server = "quor.example.org";
    c.port = 8443;
    c.timeout = 12;
    c.user = "web";
    c.uploadFolder = "/up/";
    c.templateFolder = "/tpl/";
    c.uploadProgram = "up.cgi";
    c.viewerProgram = "view.cgi";
    c.section = 2;
    c.getFolder = "/home/me/in";
    c.https = true;
    c.caFile = "/etc/quor/ca.pem";
    WriteQuornetConfiguration(store, 1, c);
    store.WriteValue(kQuornetKey, "numConfTot", "2");
    const QuornetConfiguration back = ReadQuornetConfiguration(store, 1);
    EXPECT_EQ(back.name, c.name);
    EXPECT_EQ(back.server, c.server);
    EXPECT_EQ(back.port, c.port);
    EXPECT_EQ(back.timeout, c.timeout);
    EXPECT_EQ(back.user, c.user);
    EXPECT_EQ(back.uploadFolder, c.uploadFolder);
    EXPECT_EQ(back.templateFolder, c.templateFolder);
    EXPECT_EQ(back.uploadProgram, c.uploadProgram);
    EXPECT_EQ(back.viewerProgram, c.viewerProgram);
    EXPECT_EQ(back.section, c.section);
    EXPECT_EQ(back.getFolder, c.getFolder);
    EXPECT_TRUE(back.https);
    EXPECT_EQ(back.caFile, c.caFile);
    EXPECT_EQ(store.ReadValue(QuornetConfigurationKey(1), "https"), "1");
    EXPECT_EQ(FindQuornetConfiguration(store, "CAFF\xe8"), 1);
    EXPECT_EQ(FindQuornetConfiguration(store, "none"), -1);
}

struct AddressCase {
    const char* url;
    bool ok;
    const char* server;
    int port;
    bool https;
    const char* user;
    const char* password;
    const char* folder;
};

TEST(Quor3UrlTest, ParsesEveryPartAndRefusesWhatCannotBeSent)
{
    const AddressCase cases[] = {
        {"http://web:s3cret@127.0.0.1:8080/scripts/cgi-quor/", true, "127.0.0.1", 8080, false, "web", "s3cret",
         "/scripts/cgi-quor/"},
        {"https://h/", true, "h", 443, true, "unknown", "", "/"},
        {"http://h", true, "h", 80, false, "unknown", "", "/"},
        {"http://a%40b:p%3Ass@h/cgi", true, "h", 80, false, "a@b", "p:ss", "/cgi/"},
        {"http://me:caff%C3%A8@h/", true, "h", 80, false, "me", "caff\xe8", "/"},
        {"http://[::1]:81/x/", true, "::1", 81, false, "unknown", "", "/x/"},
        {"ftp://h/", false, "", 0, false, "", "", ""},
        {"http://:pw@/", false, "", 0, false, "", "", ""},
        {"http://h:0/", false, "", 0, false, "", "", ""},
        {"http://h:70000/", false, "", 0, false, "", "", ""},
        {"http://we%0D%0Ab@h/", false, "", 0, false, "", "", ""},
        {"http://h/a%0Ab/", false, "", 0, false, "", "", ""},
        {"http://me:snow%E2%98%83man@h/", false, "", 0, false, "", "", ""},
    };
    for (const auto& c : cases) {
        std::string error;
        const auto a = ParseQuor3Url(c.url, error);
        ASSERT_EQ(a.has_value(), c.ok) << c.url << " " << error;
        if (!a) {
            EXPECT_FALSE(error.empty());
            EXPECT_EQ(error.find("snow"), std::string::npos) << "the password is never repeated";
            continue;
        }
        EXPECT_EQ(a->configuration.server, c.server) << c.url;
        EXPECT_EQ(a->configuration.port, c.port) << c.url;
        EXPECT_EQ(a->configuration.https, c.https) << c.url;
        EXPECT_EQ(a->configuration.user, c.user) << c.url;
        EXPECT_EQ(a->password, c.password) << c.url;
        EXPECT_EQ(a->configuration.uploadFolder, c.folder) << c.url;
        EXPECT_EQ(a->configuration.templateFolder, c.folder) << c.url;
    }
}

TEST(Quor3UrlTest, AConfigurationGivesTheEngineItsAddresses)
{
    QuornetConfiguration c;
    c.server = "quor.example.org";
    c.port = 8443;
    c.https = true;
    c.user = "web";
    c.uploadFolder = "/scripts/cgi-quor/";
    c.templateFolder = "tpl";
    c.caFile = "/etc/ca.pem";
    auto comm = TQuor3Comm::Create(std::make_shared<QueueUiWaiter>());
    ApplyQuornetConfiguration(*comm, c);
    EXPECT_EQ(comm->Server(), "quor.example.org");
    EXPECT_EQ(comm->Port(), "8443");
    EXPECT_EQ(comm->User(), "web");
    EXPECT_TRUE(comm->Secure());
    EXPECT_EQ(comm->CaFile(), "/etc/ca.pem");
    EXPECT_EQ(comm->Proxy(), "");
    EXPECT_FALSE(comm->NoCache());
    EXPECT_EQ(comm->CgiUpURL(), "https://quor.example.org:8443/scripts/cgi-quor/quorupd.dll");
    EXPECT_EQ(comm->CgiParseURL(), "https://quor.example.org:8443/scripts/cgi-quor/quord.dll");
    EXPECT_EQ(comm->TemplateURL(), "https://quor.example.org:8443/tpl/template.htm");
    EXPECT_EQ(Quor3ServerUrl(c, "", "x"), "https://quor.example.org:8443/x");
}

TEST(Quor3UrlTest, ChangingWhereTheEngineGoesStopsIt)
{
    auto comm = TQuor3Comm::Create(std::make_shared<QueueUiWaiter>());
    EXPECT_EQ(comm->User(), "user unknown");
    EXPECT_EQ(comm->Message(), "Error unknown! Errore sconosciuto!");
    comm->SetUser("web");
    EXPECT_EQ(comm->Status(), 0);
    EXPECT_EQ(comm->Message(), "Aborted by user");
    EXPECT_EQ(comm->SelectedSection(), -1);
}

} // namespace
} // namespace quor
