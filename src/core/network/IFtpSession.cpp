#include "core/network/IFtpSession.h"

#include "core/network/FtpPath.h"

namespace quor {

FtpResult IFtpSession::List(const std::string& dir, std::vector<FtpEntry>& entries)
{
    entries.clear();
    if (auto r = CheckRemoteName(dir); !r.Ok())
        return r;
    return DoList(dir, entries);
}

FtpResult IFtpSession::Cwd(const std::string& dir)
{
    if (auto r = CheckRemoteName(dir); !r.Ok())
        return r;
    return DoCwd(dir);
}

FtpResult IFtpSession::Mkd(const std::string& path)
{
    if (auto r = CheckRemoteName(path); !r.Ok())
        return r;
    return DoMkd(path);
}

FtpResult IFtpSession::Rmd(const std::string& path)
{
    if (auto r = CheckRemoteName(path); !r.Ok())
        return r;
    return DoRmd(path);
}

FtpResult IFtpSession::Delete(const std::string& path)
{
    if (auto r = CheckRemoteName(path); !r.Ok())
        return r;
    return DoDelete(path);
}

FtpResult IFtpSession::Rename(const std::string& from, const std::string& to)
{
    if (auto r = CheckRemoteName(from); !r.Ok())
        return r;
    if (auto r = CheckRemoteName(to); !r.Ok())
        return r;
    return DoRename(from, to);
}

FtpResult IFtpSession::Upload(const std::string& localPath, const std::string& remotePath)
{
    if (auto r = CheckRemoteName(remotePath); !r.Ok())
        return r;
    return DoUpload(localPath, remotePath);
}

FtpResult IFtpSession::UploadBytes(std::span<const std::uint8_t> bytes, const std::string& remotePath)
{
    if (auto r = CheckRemoteName(remotePath); !r.Ok())
        return r;
    return DoUploadBytes(bytes, remotePath);
}

FtpResult IFtpSession::Download(const std::string& remotePath, const std::string& localPath)
{
    if (auto r = CheckRemoteName(remotePath); !r.Ok())
        return r;
    return DoDownload(remotePath, localPath);
}

FtpResult IFtpSession::DownloadBytes(const std::string& remotePath, std::vector<std::uint8_t>& out,
                                     std::size_t limit)
{
    out.clear();
    if (auto r = CheckRemoteName(remotePath); !r.Ok())
        return r;
    return DoDownloadBytes(remotePath, out, limit);
}

} // namespace quor
