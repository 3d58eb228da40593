// NetworkSettings.h: the stored server-extension ("quornet") and FTP ("ftpnet")
// configurations: the defaults written on the first start, and the saved FTP
// password, which is kept only while "savePass" is on. A server-extension
// password is never stored.
#pragma once

#include "core/shell/ISettingsStore.h"

#include <string>

namespace quor {

inline constexpr std::string_view kQuornetKey = "quornet";
inline constexpr std::string_view kFtpnetKey = "ftpnet";
// Host name of the default configurations until the user enters a real one.
inline constexpr std::string_view kPlaceholderHost = "server.example.com";

// Writes the default server-extension configuration when "quornet" has no
// "numConfTot", and the default FTP configuration when "ftpnet" has none.
// Returns how many of the two were written.
int WriteDefaultNetworkConfigurations(ISettingsStore& store);

// Key of configuration n: "ftpnet\\" + n.
std::string FtpConfigurationKey(int n);
std::string QuornetConfigurationKey(int n);

// The stored password of FTP configuration n; empty unless "savePass" is "1".
std::string ReadFtpPassword(const ISettingsStore& store, int n);

// Stores "savePass" and, while it is on, the password; turning it off removes a
// stored password so that it does not stay on disk.
void WriteFtpPassword(ISettingsStore& store, int n, bool savePass, std::string_view password);

// One FTP configuration, "ftpnet\\" + n, with the defaults shown for missing
// values. "requireTls" ("1": never log in without TLS) and "certSha256" (the
// SHA-256 fingerprint of a certificate accepted without a trusted authority)
// extend the stored fields; older releases ignore them.
struct FtpConfiguration {
    std::string name;                               // "nomeConf"
    std::string server{kPlaceholderHost};           // "server", at most 79 characters
    int timeout = 30;                               // "timeout", seconds
    int port = 21;                                  // "port"
    std::string baseDir = "/";                      // "BaseDir"
    std::string user = "unknown";                   // "user"
    std::string www;                                // "www"
    std::string script;                             // "script"
    std::string scriptParameters;                   // "scriptm"
    bool useScript = false;                         // "useScript"
    bool savePass = false;                          // "savePass"
    std::string password;                           // "pass", only while savePass
    bool requireTls = false;                        // "requireTls"
    std::string certSha256;                         // "certSha256"
};

// "numConfTot" of "ftpnet"; 0 when missing.
int FtpConfigurationCount(const ISettingsStore& store);
FtpConfiguration ReadFtpConfiguration(const ISettingsStore& store, int n);
// Writes every field; the password only while savePass is on (removed otherwise).
void WriteFtpConfiguration(ISettingsStore& store, int n, const FtpConfiguration& c);
// Index of the configuration named `name` (compared without regard to case), or -1.
int FindFtpConfiguration(const ISettingsStore& store, std::string_view name);

// One server-extension configuration, "quornet\\" + n, with the dialog's
// defaults for missing values. "https" ("1": the server is reached over
// HTTPS; missing: HTTP, as configurations stored by older releases are) and
// "caFile" (a file of certificates trusted besides the system's) extend the
// stored fields; older releases ignore them.
struct QuornetConfiguration {
    std::string name;                                  // "nomeConf"
    std::string server{kPlaceholderHost};              // "server"
    int port = 80;                                     // "port"
    int timeout = 30;                                  // "timeout", seconds
    std::string user = "unknown";                      // "user"
    std::string uploadFolder = "/scripts/cgi-quor/";   // "quorBaseDir": where both programs are
    std::string templateFolder = "/scripts/cgi-quor/"; // "quorBaseDir2": where "template.htm" is
    std::string uploadProgram = "quorupd.dll";         // "quorUpCGI"
    std::string viewerProgram = "quord.dll";           // "quorCGI"
    int section = 0;                                   // "sezione": the section index last chosen
    std::string getFolder;                             // "directoryGet": where fetched hypertexts go
    bool https = false;                                // "https"
    std::string caFile;                                // "caFile"
};

// "numConfTot" of "quornet"; 0 when missing.
int QuornetConfigurationCount(const ISettingsStore& store);
QuornetConfiguration ReadQuornetConfiguration(const ISettingsStore& store, int n);
void WriteQuornetConfiguration(ISettingsStore& store, int n, const QuornetConfiguration& c);
// Index of the configuration named `name` (compared without regard to case), or -1.
int FindQuornetConfiguration(const ISettingsStore& store, std::string_view name);

} // namespace quor
