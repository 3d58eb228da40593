// ReplacingFile.cpp: temporary file, sync, rename.
#include "core/conversion/text/ReplacingFile.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace quor {

namespace {

namespace fs = std::filesystem;

// Permission bits of the file being replaced, else those of a new file.
unsigned ModeFor(const std::string& target)
{
    struct stat st {};
    if (::stat(target.c_str(), &st) == 0 && S_ISREG(st.st_mode))
        return st.st_mode & 07777;
    // umask can only be read by setting it, so it is set and then restored at once. For example, a
    // mask of 022 gives 0644.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

} // namespace

ReplacingFile::ReplacingFile(std::string target) : m_target(std::move(target)) {}

ReplacingFile::~ReplacingFile()
{
    Abandon();
}

bool ReplacingFile::Open()
{
    // Without a target there is nothing to rename over; the failure is sticky.
    if (m_target.empty()) {
        m_failed = true;
        return false;
    }
    const fs::path target(m_target);
    fs::path dir = target.parent_path();
    if (dir.empty())
        dir = ".";
    // The temporary file is a hidden name in the target's own folder, so the final rename never
    // has to cross filesystems.
    const std::string prefix = (dir / ("." + target.filename().string() + ".tmp-")).string();
    if (!m_out.CreateUnique(prefix)) {
        m_failed = true;
        return false;
    }
    m_out.SetMode(ModeFor(m_target));
    return true;
}

bool ReplacingFile::Write(std::string_view bytes)
{
    if (m_failed || !m_out.IsOpen())
        return false;
    // The first failed write marks the file failed. Every later Write, AppendFile or Commit then
    // fails without touching the file.
    if (!m_out.Write({reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()}))
        m_failed = true;
    return !m_failed;
}

bool ReplacingFile::AppendFile(const std::string& path)
{
    if (m_failed || !m_out.IsOpen())
        return false;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    struct stat st {};
    // The whole size reported by fstat is copied from offset 0. A failed open, fstat or copy all
    // mark the file failed.
    if (fd < 0 || ::fstat(fd, &st) != 0 || !m_out.CopyFrom(fd, 0, static_cast<std::uint64_t>(st.st_size)))
        m_failed = true;
    if (fd >= 0)
        ::close(fd);
    return !m_failed;
}

bool ReplacingFile::Commit()
{
    if (m_failed || !m_out.IsOpen()) {
        Abandon();
        return false;
    }
    const std::string temp = m_out.Path();
    // The data is synced before the rename, so the target is never replaced by a file whose bytes
    // are not yet on disk. Close is tried even when the flush failed.
    bool ok = m_out.FlushAndSync();
    ok = m_out.Close() && ok;
    if (ok && std::rename(temp.c_str(), m_target.c_str()) != 0)
        ok = false;
    if (!ok) {
        std::error_code ec;
        fs::remove(temp, ec);
        m_failed = true;
    }
    return ok;
}

void ReplacingFile::Abandon()
{
    // After Commit the file is already closed, so the destructor's call does nothing.
    if (m_out.IsOpen())
        m_out.Discard();
}

} // namespace quor
