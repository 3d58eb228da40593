// IFtpSession.h: the narrow interface through which the engine and the
// publisher talk to one FTP server: log in, list, change, make and remove
// folders, transfer, rename, delete, quit.
//
// Every name goes through the public operations, which refuse a name holding
// CR or LF (it would end the command line and smuggle a command of its own)
// before the implementation sees it. Paths are absolute ("/site/page.htm").
// A transfer observes the FtpTransferControl given to SetControl: it updates
// the byte counts and ends with FtpError::Aborted soon after `abort` is set.
#pragma once

#include "core/network/FtpResult.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

namespace quor {

// One entry of a folder listing. Names come from the server: never trust them
// as paths (see SafeLocalChild).
struct FtpEntry {
    enum Kind { End = 0, Directory = 1, File = 2, Link = 3 };
    Kind kind = File;
    std::int64_t size = 0;
    std::string name;
    std::string modified;   // "YYYY-MM-DD hh:mm" when the server said, else empty

    bool operator==(const FtpEntry&) const = default;
};

// Shared between a worker and the user-interface thread.
struct FtpTransferControl {
    std::atomic<bool> abort{false};
    std::atomic<std::int64_t> done{0};
    std::atomic<std::int64_t> total{-1};   // -1 when the server does not announce it
};

// Commands and replies as they pass, for the status line (levels 0 and 1 are
// shown to people); the password is never passed on.
using FtpTraceFn = std::function<void(const std::string& line, int level)>;

class IFtpSession {
public:
    virtual ~IFtpSession() = default;

    // Connects, negotiates TLS as configured, logs in and sets binary type.
    FtpResult Connect() { return DoConnect(); }
    virtual bool Connected() const = 0;
    // True while the control connection runs over TLS.
    virtual bool Encrypted() const = 0;
    // The folder the server put us in after logging in ("/" appended when missing).
    FtpResult Pwd(std::string& dir) { return DoPwd(dir); }

    FtpResult List(const std::string& dir, std::vector<FtpEntry>& entries);
    FtpResult Cwd(const std::string& dir);
    FtpResult Mkd(const std::string& path);
    FtpResult Rmd(const std::string& path);
    FtpResult Delete(const std::string& path);
    FtpResult Rename(const std::string& from, const std::string& to);
    // Streams the local file to the server (never held whole in memory). The
    // remote file changes only when the whole file arrived.
    FtpResult Upload(const std::string& localPath, const std::string& remotePath);
    FtpResult UploadBytes(std::span<const std::uint8_t> bytes, const std::string& remotePath);
    // Writes into a temporary file beside `localPath` and renames it over
    // `localPath` only when complete: a failed download leaves an existing file as it was.
    FtpResult Download(const std::string& remotePath, const std::string& localPath);
    // At most `limit` bytes; a longer file gives FtpError::TooLarge.
    FtpResult DownloadBytes(const std::string& remotePath, std::vector<std::uint8_t>& out, std::size_t limit);
    // Logs out (QUIT) and closes the connection; harmless when not connected.
    virtual void Quit() = 0;

    virtual void SetControl(FtpTransferControl* control) = 0;
    virtual void SetTrace(FtpTraceFn trace) = 0;

protected:
    virtual FtpResult DoConnect() = 0;
    virtual FtpResult DoPwd(std::string& dir) = 0;
    virtual FtpResult DoList(const std::string& dir, std::vector<FtpEntry>& entries) = 0;
    virtual FtpResult DoCwd(const std::string& dir) = 0;
    virtual FtpResult DoMkd(const std::string& path) = 0;
    virtual FtpResult DoRmd(const std::string& path) = 0;
    virtual FtpResult DoDelete(const std::string& path) = 0;
    virtual FtpResult DoRename(const std::string& from, const std::string& to) = 0;
    virtual FtpResult DoUpload(const std::string& localPath, const std::string& remotePath) = 0;
    virtual FtpResult DoUploadBytes(std::span<const std::uint8_t> bytes, const std::string& remotePath) = 0;
    virtual FtpResult DoDownload(const std::string& remotePath, const std::string& localPath) = 0;
    virtual FtpResult DoDownloadBytes(const std::string& remotePath, std::vector<std::uint8_t>& out,
                                      std::size_t limit) = 0;
};

} // namespace quor
