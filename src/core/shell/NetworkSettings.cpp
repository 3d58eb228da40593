/*
 * Reads and writes the numbered FTP and server-extension configurations stored under "ftpnet" and
 * "quornet", together with each tree's "numConfTot" count. WriteDefaultNetworkConfigurations seeds
 * one default configuration into each tree that has no count yet. The Read functions fall back to
 * a default for each missing value, the Write functions store every field, and the Find functions
 * scan indexes 0 to count-1 by name. The FTP password passes only through ReadFtpPassword and
 * WriteFtpPassword, which tie it to "savePass".
 */
#include "core/shell/NetworkSettings.h"

#include "core/shell/LocalizationText.h"

namespace quor {

// The separator is a single backslash, so n = 2 gives "ftpnet" + "\" + "2".
std::string FtpConfigurationKey(int n)
{
    return std::string(kFtpnetKey) + "\\" + std::to_string(n);
}

std::string QuornetConfigurationKey(int n)
{
    return std::string(kQuornetKey) + "\\" + std::to_string(n);
}

// Only the presence of "numConfTot" decides; values already stored under a configuration key are
// overwritten only when the count is missing. The result is 0, 1 or 2.
int WriteDefaultNetworkConfigurations(ISettingsStore& s)
{
    int written = 0;
    // Each tree is checked on its own, so a store with only an FTP count still gets the
    // server-extension default.
    if (!s.Value(kQuornetKey, "numConfTot")) {
        s.WriteValue(kQuornetKey, "numConfTot", "1");
        s.WriteValue(kQuornetKey, "numSelectedConf", "0");
        const std::string k = QuornetConfigurationKey(0);
        s.WriteValue(k, "directoryGet", "c:\\temp");
        s.WriteValue(k, "quorBaseDir", "/scripts/cgi-quor/");
        s.WriteValue(k, "quorBaseDir2", "/scripts/cgi-quor/");
        s.WriteValue(k, "quorCGI", "quord.dll");
        s.WriteValue(k, "quorUpCGI", "quorupd.dll");
        s.WriteValue(k, "nomeConf", "DefaultNT");
        s.WriteValue(k, "port", "80");
        s.WriteValue(k, "server", kPlaceholderHost);
        s.WriteValue(k, "sezione", "0");
        s.WriteValue(k, "timeout", "30");
        s.WriteValue(k, "user", "default");
        ++written;
    }
    if (!s.Value(kFtpnetKey, "numConfTot")) {
        s.WriteValue(kFtpnetKey, "numConfTot", "1");
        s.WriteValue(kFtpnetKey, "numSelectedConf", "0");
        // The FTP tree also gets "numSelectedConf0" to "numSelectedConf2", each "0".
        s.WriteValue(kFtpnetKey, "numSelectedConf0", "0");
        s.WriteValue(kFtpnetKey, "numSelectedConf1", "0");
        s.WriteValue(kFtpnetKey, "numSelectedConf2", "0");
        const std::string k = FtpConfigurationKey(0);
        s.WriteValue(k, "BaseDir", "/");
        s.WriteValue(k, "nomeConf", "Default");
        s.WriteValue(k, "port", "21");
        s.WriteValue(k, "savePass", "0");
        s.WriteValue(k, "server", kPlaceholderHost);
        s.WriteValue(k, "timeout", "30");
        s.WriteValue(k, "user", "anonymous");
        s.WriteValue(k, "useScript", "0");
        ++written;
    }
    return written;
}

// A stored "pass" is ignored, and an empty text is returned, unless "savePass" reads as one.
std::string ReadFtpPassword(const ISettingsStore& store, int n)
{
    const std::string key = FtpConfigurationKey(n);
    if (!store.ReadFlagOne(key, "savePass"))
        return {};
    return store.ReadValue(key, "pass");
}

void WriteFtpPassword(ISettingsStore& store, int n, bool savePass, std::string_view password)
{
    const std::string key = FtpConfigurationKey(n);
    // The flag is written before the password, and turning it off erases any stored "pass".
    store.WriteValueFlag(key, "savePass", savePass);
    if (savePass)
        store.WriteValue(key, "pass", password);
    else
        store.RemoveValue(key, "pass");
}

int FtpConfigurationCount(const ISettingsStore& store)
{
    const int n = store.ReadInt(kFtpnetKey, "numConfTot", 0);
    // A negative stored count is treated as 0, so the loops in the Find functions never run for
    // it.
    return n < 0 ? 0 : n;
}

FtpConfiguration ReadFtpConfiguration(const ISettingsStore& store, int n)
{
    const std::string key = FtpConfigurationKey(n);
    FtpConfiguration c;
    // Unlike ReadValue, this keeps a stored empty text and uses the default only when the value is
    // missing.
    const auto text = [&](std::string_view name, std::string def) {
        return store.Value(key, name).value_or(std::move(def));
    };
    c.name = store.ReadValue(key, "nomeConf");
    // The server is cut to 79 characters both here and when written.
    c.server = text("server", std::string(kPlaceholderHost)).substr(0, 79);
    c.timeout = store.ReadInt(key, "timeout", 30);
    c.port = store.ReadInt(key, "port", 21);
    c.baseDir = text("BaseDir", "/");
    c.user = text("user", "unknown");
    c.www = store.ReadValue(key, "www");
    c.script = store.ReadValue(key, "script");
    c.scriptParameters = store.ReadValue(key, "scriptm");
    c.useScript = store.ReadFlagOne(key, "useScript");
    c.savePass = store.ReadFlagOne(key, "savePass");
    // The password comes through ReadFtpPassword, so it stays empty whenever "savePass" is off.
    c.password = ReadFtpPassword(store, n);
    c.requireTls = store.ReadFlagOne(key, "requireTls");
    c.certSha256 = store.ReadValue(key, "certSha256");
    return c;
}

void WriteFtpConfiguration(ISettingsStore& store, int n, const FtpConfiguration& c)
{
    const std::string key = FtpConfigurationKey(n);
    store.WriteValue(key, "nomeConf", c.name);
    store.WriteValue(key, "server", c.server.substr(0, 79));
    store.WriteValue(key, "timeout", std::to_string(c.timeout));
    store.WriteValue(key, "port", std::to_string(c.port));
    store.WriteValue(key, "BaseDir", c.baseDir);
    store.WriteValue(key, "user", c.user);
    store.WriteValue(key, "www", c.www);
    store.WriteValue(key, "script", c.script);
    store.WriteValue(key, "scriptm", c.scriptParameters);
    store.WriteValueFlag(key, "useScript", c.useScript);
    store.WriteValueFlag(key, "requireTls", c.requireTls);
    store.WriteValue(key, "certSha256", c.certSha256);
    // "savePass" is written only here, through WriteFtpPassword, which also stores or removes
    // "pass".
    WriteFtpPassword(store, n, c.savePass, c.password);
}

// Only indexes below "numConfTot" are searched, and the first name that matches wins.
int FindFtpConfiguration(const ISettingsStore& store, std::string_view name)
{
    const int count = FtpConfigurationCount(store);
    for (int i = 0; i < count; ++i)
        if (EqualsNoCase(store.ReadValue(FtpConfigurationKey(i), "nomeConf"), name))
            return i;
    return -1;
}

int QuornetConfigurationCount(const ISettingsStore& store)
{
    const int n = store.ReadInt(kQuornetKey, "numConfTot", 0);
    return n < 0 ? 0 : n;
}

QuornetConfiguration ReadQuornetConfiguration(const ISettingsStore& store, int n)
{
    const std::string key = QuornetConfigurationKey(n);
    QuornetConfiguration c;
    const auto text = [&](std::string_view name, std::string def) {
        return store.Value(key, name).value_or(std::move(def));
    };
    c.name = store.ReadValue(key, "nomeConf");
    c.server = text("server", std::string(kPlaceholderHost));
    c.port = store.ReadInt(key, "port", 80);
    c.timeout = store.ReadInt(key, "timeout", 30);
    c.user = text("user", "unknown");
    // The fallbacks are the struct's own initial values, e.g. "/scripts/cgi-quor/" for both
    // folders.
    c.uploadFolder = text("quorBaseDir", c.uploadFolder);
    c.templateFolder = text("quorBaseDir2", c.templateFolder);
    c.uploadProgram = text("quorUpCGI", c.uploadProgram);
    c.viewerProgram = text("quorCGI", c.viewerProgram);
    c.section = store.ReadInt(key, "sezione", 0);
    // "directoryGet" has no default; a missing value gives an empty folder.
    c.getFolder = store.ReadValue(key, "directoryGet");
    c.https = store.ReadFlagOne(key, "https");
    c.caFile = store.ReadValue(key, "caFile");
    return c;
}

// No password field exists here, so nothing of the kind is written.
void WriteQuornetConfiguration(ISettingsStore& store, int n, const QuornetConfiguration& c)
{
    const std::string key = QuornetConfigurationKey(n);
    store.WriteValue(key, "nomeConf", c.name);
    store.WriteValue(key, "server", c.server);
    store.WriteValue(key, "port", std::to_string(c.port));
    store.WriteValue(key, "timeout", std::to_string(c.timeout));
    store.WriteValue(key, "user", c.user);
    store.WriteValue(key, "quorBaseDir", c.uploadFolder);
    store.WriteValue(key, "quorBaseDir2", c.templateFolder);
    store.WriteValue(key, "quorUpCGI", c.uploadProgram);
    store.WriteValue(key, "quorCGI", c.viewerProgram);
    store.WriteValue(key, "sezione", std::to_string(c.section));
    store.WriteValue(key, "directoryGet", c.getFolder);
    store.WriteValueFlag(key, "https", c.https);
    store.WriteValue(key, "caFile", c.caFile);
}

int FindQuornetConfiguration(const ISettingsStore& store, std::string_view name)
{
    const int count = QuornetConfigurationCount(store);
    for (int i = 0; i < count; ++i)
        if (EqualsNoCase(store.ReadValue(QuornetConfigurationKey(i), "nomeConf"), name))
            return i;
    return -1;
}

} // namespace quor
