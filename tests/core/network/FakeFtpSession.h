// FakeFtpSession.h: a scripted IFtpSession for the engine and publisher
// tests. It keeps a small in-memory server (folders and files), records every
// operation that reaches it as one line ("STOR /site/a.htm"), and fails the
// operations a test scripts.
#pragma once

#include "core/network/FtpPath.h"
#include "core/network/IFtpSession.h"

#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace quor::testing {

class FakeFtpSession : public IFtpSession {
public:
    // The operation whose line equals `op` fails with `result` (once).
    void FailOn(std::string op, FtpResult result) { m_failures.push_back({std::move(op), std::move(result)}); }

    // Every line that goes through Op is appended in arrival order, including operations that then
    // fail or are aborted. QUIT is appended directly.
    std::vector<std::string> ops;
    // Keys are the remote paths exactly as the operations receive them (e.g. "/site/a.htm"), with
    // no normalisation, so a test must look up the same spelling the code under test used.
    std::map<std::string, std::string> files;   // remote path -> content
    // Folders are kept in RemoteDir form with a trailing slash (e.g. "/site/"). The root is
    // present from the start so that listing "/" works without a prior MKD.
    std::set<std::string> dirs{"/"};
    // Set only by the outcome of DoConnect and cleared by Quit; tests may also set it directly.
    bool connected = false;
    // Nothing in the fake changes this; a test sets it to make Encrypted() report a protected
    // connection.
    bool encrypted = false;
    // Runs as each operation arrives, before it takes effect (e.g. to press Stop).
    std::function<void(const std::string& op)> onOp;
    // Installed through SetControl. Op reads its abort flag after onOp has run, so a hook that
    // sets abort makes that same operation fail as Aborted.
    FtpTransferControl* control = nullptr;

    bool Connected() const override { return connected; }
    bool Encrypted() const override { return encrypted; }
    // Recorded without going through Op, so neither a scripted failure nor an abort can affect
    // QUIT.
    void Quit() override
    {
        ops.push_back("QUIT");
        connected = false;
    }
    void SetControl(FtpTransferControl* c) override { control = c; }
    // Trace lines are ignored; the fake never produces any.
    void SetTrace(FtpTraceFn) override {}

protected:
    // A scripted CONNECT failure or an abort leaves the session disconnected, because the
    // connected state copies the result.
    FtpResult DoConnect() override
    {
        FtpResult r = Op("CONNECT");
        connected = r.Ok();
        return r;
    }
    // The folder is reported as "/" even when PWD fails.
    FtpResult DoPwd(std::string& dir) override
    {
        dir = "/";
        return Op("PWD");
    }
    // Found entries are appended to `entries` without clearing it first.
    FtpResult DoList(const std::string& dir, std::vector<FtpEntry>& entries) override
    {
        FtpResult r = Op("LIST " + dir);
        if (!r.Ok())
            return r;
        // Normalising to the trailing-slash form lets plain prefix tests match: "/site" becomes
        // "/site/".
        const std::string d = RemoteDir(dir);
        // A direct subfolder starts with d, is not d itself, and has no slash after d except its
        // final one. With d "/site/" and sub "/site/img/", find gives 9 == size-1, so "img" is
        // listed; "/site/img/x/" gives 9 != 11 and is skipped.
        for (const auto& sub : dirs)
            if (sub != d && sub.starts_with(d) && sub.find('/', d.size()) == sub.size() - 1)
                entries.push_back({FtpEntry::Directory, 0, sub.substr(d.size(), sub.size() - d.size() - 1), ""});
        // A file is listed when no slash follows the folder prefix; its size is the content
        // length, and its date is left empty.
        for (const auto& [path, content] : files)
            if (path.starts_with(d) && path.find('/', d.size()) == std::string::npos)
                entries.push_back({FtpEntry::File, static_cast<std::int64_t>(content.size()), path.substr(d.size()), ""});
        return r;
    }
    FtpResult DoCwd(const std::string& dir) override { return Op("CWD " + dir); }
    // The folder is added only after MKD succeeds. Creating an existing folder is still recorded
    // in ops but returns a 550 Refused. Parent folders are neither checked nor created.
    FtpResult DoMkd(const std::string& path) override
    {
        FtpResult r = Op("MKD " + path);
        if (r.Ok() && !dirs.insert(RemoteDir(path)).second)
            return FtpResult::Fail(FtpError::Refused, "550 exists", 550);
        return r;
    }
    // Only the folder's own entry is erased; files and subfolders stored under it stay in `files`
    // and `dirs`. A missing folder still succeeds.
    FtpResult DoRmd(const std::string& path) override
    {
        FtpResult r = Op("RMD " + path);
        if (r.Ok())
            dirs.erase(RemoteDir(path));
        return r;
    }
    // The exact key is erased; deleting a file that is not there still succeeds.
    FtpResult DoDelete(const std::string& path) override
    {
        FtpResult r = Op("DELE " + path);
        if (r.Ok())
            files.erase(path);
        return r;
    }
    // Only files move, and an existing target is overwritten. Renaming a folder or a missing path
    // succeeds without changing any state.
    FtpResult DoRename(const std::string& from, const std::string& to) override
    {
        FtpResult r = Op("RENAME " + from + " " + to);
        if (r.Ok() && files.count(from)) {
            files[to] = files[from];
            files.erase(from);
        }
        return r;
    }
    // Op runs before the local file is opened, so a scripted failure or an abort never touches the
    // disk. An unreadable local file fails as LocalFile after STOR is already recorded.
    FtpResult DoUpload(const std::string& localPath, const std::string& remotePath) override
    {
        FtpResult r = Op("STOR " + remotePath);
        if (!r.Ok())
            return r;
        std::ifstream in(localPath, std::ios::binary);
        if (!in)
            return FtpResult::Fail(FtpError::LocalFile, "Cannot open " + localPath);
        // Replaces any earlier content stored at this path.
        files[remotePath].assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        return r;
    }
    // Records the same STOR line as DoUpload, so one FailOn entry covers both kinds of upload.
    FtpResult DoUploadBytes(std::span<const std::uint8_t> bytes, const std::string& remotePath) override
    {
        FtpResult r = Op("STOR " + remotePath);
        if (r.Ok())
            files[remotePath].assign(bytes.begin(), bytes.end());
        return r;
    }
    // Records the same RETR line as DoDownloadBytes.
    FtpResult DoDownload(const std::string& remotePath, const std::string& localPath) override
    {
        FtpResult r = Op("RETR " + remotePath);
        if (r.Ok())
            std::ofstream(localPath, std::ios::binary) << files[remotePath];
        return r;
    }
    // A missing file gives 550 Refused. A file longer than `limit` gives TooLarge and leaves `out`
    // untouched. A size equal to the limit is accepted.
    FtpResult DoDownloadBytes(const std::string& remotePath, std::vector<std::uint8_t>& out,
                              std::size_t limit) override
    {
        FtpResult r = Op("RETR " + remotePath);
        if (!r.Ok())
            return r;
        const auto it = files.find(remotePath);
        if (it == files.end())
            return FtpResult::Fail(FtpError::Refused, "550 not found", 550);
        if (it->second.size() > limit)
            return FtpResult::Fail(FtpError::TooLarge, "too large");
        out.assign(it->second.begin(), it->second.end());
        return r;
    }

private:
    // The order is: record, run the hook, check for abort, then apply a scripted failure. An abort
    // wins over a scripted failure and leaves that failure queued for a later operation.
    FtpResult Op(const std::string& line)
    {
        ops.push_back(line);
        if (onOp)
            onOp(line);
        if (control && control->abort.load())
            return FtpResult::Fail(FtpError::Aborted, "Interrupted by user");
        // The earliest matching entry is used and erased, so a repeated identical operation
        // succeeds unless it was scripted more than once.
        for (auto it = m_failures.begin(); it != m_failures.end(); ++it) {
            if (it->first == line) {
                FtpResult r = it->second;
                m_failures.erase(it);
                return r;
            }
        }
        return FtpResult::Success();
    }

    // Kept in insertion order; duplicates are allowed, and each one fails a single occurrence.
    std::vector<std::pair<std::string, FtpResult>> m_failures;
};

} // namespace quor::testing
