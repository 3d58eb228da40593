// FtpConfigurationTest.cpp: server addresses from the command line and the
// stored FTP configurations with their defaults.
#include "core/network/FtpUrl.h"
#include "core/shell/MemorySettingsStore.h"
#include "core/shell/NetworkSettings.h"

#include <gtest/gtest.h>

namespace quor {
namespace {

// One row of the URL table. On rows with ok false, the remaining fields are not read.
struct UrlCase {
    const char* url;
    bool ok;
    const char* host;
    int port;
    const char* user;
    const char* password;
    const char* dir;
};

TEST(FtpUrlTest, ParsesEveryPartAndRefusesWhatCannotBeSent)
{
    // The accepted rows check percent-decoding, a slash added to the folder, the default port 21
    // with user "anonymous", an '@' inside the password ("me:p@ss@h" gives "p@ss"), and the
    // brackets stripped from IPv6. The refused rows cover another scheme, an empty host, ports 0
    // and 70000, junk after the port, encoded CR/LF, and a bad escape.
    const UrlCase cases[] = {
        {"ftp://me:pw@example.org:2121/www/site/", true, "example.org", 2121, "me", "pw", "/www/site/"},
        {"ftp://example.org", true, "example.org", 21, "anonymous", "", "/"},
        {"ftp://a%40b:p%3Ass@h/dir%20one", true, "h", 21, "a@b", "p:ss", "/dir one/"},
        {"ftp://me:p@ss@h/", true, "h", 21, "me", "p@ss", "/"},
        {"ftp://[::1]:21/x/", true, "::1", 21, "anonymous", "", "/x/"},
        {"http://example.org/", false, "", 0, "", "", ""},
        {"ftp://:pw@/", false, "", 0, "", "", ""},
        {"ftp://h:0/", false, "", 0, "", "", ""},
        {"ftp://h:70000/", false, "", 0, "", "", ""},
        {"ftp://h:21x/", false, "", 0, "", "", ""},
        {"ftp://me:pw%0D%0AQUIT@h/", false, "", 0, "", "", ""},
        {"ftp://h/a%0Ab/", false, "", 0, "", "", ""},
        {"ftp://h/bad%zz/", false, "", 0, "", "", ""},
    };
    for (const auto& c : cases) {
        std::string error;
        const auto s = ParseFtpUrl(c.url, error);
        // ASSERT rather than EXPECT, so the fields of an empty optional are never read.
        ASSERT_EQ(s.has_value(), c.ok) << c.url << " " << error;
        if (!s) {
            // Every refusal must come with an error text.
            EXPECT_FALSE(error.empty());
            continue;
        }
        EXPECT_EQ(s->host, c.host) << c.url;
        EXPECT_EQ(s->port, c.port) << c.url;
        EXPECT_EQ(s->user, c.user) << c.url;
        EXPECT_EQ(s->password, c.password) << c.url;
        EXPECT_EQ(s->baseDir, c.dir) << c.url;
    }
}

TEST(FtpConfigurationTest, MissingValuesShowTheDefaults)
{
    MemorySettingsStore store;
    // Index 4 is read from an empty store, so every field falls back to its default.
    const FtpConfiguration c = ReadFtpConfiguration(store, 4);
    EXPECT_EQ(c.server, kPlaceholderHost);
    EXPECT_EQ(c.timeout, 30);
    EXPECT_EQ(c.port, 21);
    EXPECT_EQ(c.baseDir, "/");
    EXPECT_EQ(c.user, "unknown");
    EXPECT_FALSE(c.savePass);
    EXPECT_FALSE(c.requireTls);
    EXPECT_EQ(FtpConfigurationCount(store), 0);
}

TEST(FtpConfigurationTest, RoundTripAndLookupByName)
{
    MemorySettingsStore store;
    // Declares two stored configurations before index 1 is written.
    store.WriteValue(kFtpnetKey, "numConfTot", "2");
    FtpConfiguration c;
    c.name = "Production";
    // A 100-character server name comes back with 79 characters, so it is shortened on the way
    // through the store.
    c.server = std::string(100, 'h');
    c.port = 990;
    c.user = "me";
    c.baseDir = "/www/";
    c.savePass = true;
    c.password = "pw";
    c.requireTls = true;
    c.certSha256 = "AB:CD";
    WriteFtpConfiguration(store, 1, c);
    FtpConfiguration back = ReadFtpConfiguration(store, 1);
    EXPECT_EQ(back.server.size(), 79u);
    EXPECT_EQ(back.password, "pw");
    EXPECT_TRUE(back.requireTls);
    EXPECT_EQ(back.certSha256, "AB:CD");
    // The lookup finds "Production" from "production", so matching ignores case; an unknown name
    // gives -1.
    EXPECT_EQ(FindFtpConfiguration(store, "production"), 1);
    EXPECT_EQ(FindFtpConfiguration(store, "staging"), -1);

    // requireTls becomes FtpTls::Required and certSha256 becomes pinnedSha256 on the connection
    // settings.
    const FtpServer s = ServerOf(back);
    EXPECT_EQ(s.port, 990);
    EXPECT_EQ(s.tls, FtpTls::Required);
    EXPECT_EQ(s.pinnedSha256, "AB:CD");

    // Rewriting with savePass off must remove the "pass" value stored under the configuration's
    // key, not just leave it behind.
    c.savePass = false;
    WriteFtpConfiguration(store, 1, c);
    EXPECT_FALSE(store.Value(FtpConfigurationKey(1), "pass").has_value()) << "the password leaves the settings";
}

} // namespace
} // namespace quor
