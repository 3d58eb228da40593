// NetworkSettings.h: the stored server-extension ("quornet") and FTP ("ftpnet")
// configurations: the defaults written on the first start, and the saved
// password, which is kept only while "savePass" is on.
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

} // namespace quor
