/*
 * Writes a save's output through one descriptor, which comes from CreateUnique or Adopt. Write
 * gathers bytes in a buffer of up to 1 MiB that RawWrite sends to disk, and CopyFrom moves ranges
 * of another descriptor, in the kernel when it can. Fail keeps the first errno and sets m_failed,
 * after which every call returns false. Close flushes and closes; Discard drops buffered bytes,
 * closes, and deletes a file it created. A process-wide countdown lets tests make a chosen disk
 * write fail with ENOSPC.
 */
#include "core/model/file/OutputFile.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quor {

namespace {

constexpr std::size_t kBufferSize = 1 << 20;
// Shared by every OutputFile: the number of disk writes left until the injected fault, with 0
// meaning off.
std::atomic<int> g_failAt{0};

} // namespace

void OutputFile::FailAtWriteForTesting(int n)
{
    g_failAt = n;
}

bool OutputFile::InjectedFault()
{
    int left = g_failAt.load();
    // On failure compare_exchange_weak reloads `left`, so concurrent callers each take one step.
    // Only the step from 1 to 0 fails: after FailAtWriteForTesting(3), two writes pass, the third
    // fails, and the hook is then off.
    while (left > 0) {
        if (g_failAt.compare_exchange_weak(left, left - 1))
            return left == 1;
    }
    return false;
}

OutputFile::~OutputFile()
{
    Close();
}

bool OutputFile::CreateUnique(const std::string& pathPrefix)
{
    std::string pattern = pathPrefix + "XXXXXX";
    // mkstemp creates the file and replaces the six X in place, so `pattern` then holds the real
    // name that Discard removes.
    const int fd = ::mkstemp(pattern.data());
    if (fd < 0) {
        m_errno = errno;
        return false;
    }
    ::fcntl(fd, F_SETFD, FD_CLOEXEC);
    m_fd = fd;
    m_path = pattern;
    m_buffer.reserve(kBufferSize);
    m_written = 0;
    m_failed = false;
    m_errno = 0;
    return true;
}

void OutputFile::Adopt(int fd)
{
    Close();
    m_fd = fd;
    m_path.clear();
    m_buffer.reserve(kBufferSize);
    m_written = 0;
    // A negative descriptor starts out failed with EBADF, so every later call refuses.
    m_failed = fd < 0;
    m_errno = fd < 0 ? EBADF : 0;
}

bool OutputFile::Fail(int error)
{
    // Only the first error is kept. An error of 0 becomes EIO, so ErrorNumber is never 0 after a
    // failure.
    if (!m_failed)
        m_errno = error != 0 ? error : EIO;
    m_failed = true;
    return false;
}

bool OutputFile::SetMode(unsigned mode)
{
    return m_fd >= 0 && ::fchmod(m_fd, static_cast<mode_t>(mode)) == 0;
}

bool OutputFile::RawWrite(const std::uint8_t* p, std::size_t n)
{
    if (m_failed || m_fd < 0)
        return false;
    // The fault counts once per RawWrite call, not per write() system call, so flushing one whole
    // buffer is one write.
    if (InjectedFault())
        return Fail(ENOSPC);
    while (n > 0) {
        const ssize_t w = ::write(m_fd, p, n);
        if (w < 0 && errno == EINTR)
            continue;
        if (w <= 0)
            return Fail(w < 0 ? errno : ENOSPC);
        p += w;
        n -= static_cast<std::size_t>(w);
    }
    return true;
}

bool OutputFile::Flush()
{
    if (m_buffer.empty())
        return !m_failed;
    const bool ok = RawWrite(m_buffer.data(), m_buffer.size());
    m_buffer.clear();
    return ok;
}

bool OutputFile::Write(std::span<const std::uint8_t> bytes)
{
    if (m_failed || m_fd < 0)
        return false;
    m_written += bytes.size();
    // With 900 KiB buffered, 200 KiB more flushes the 900 KiB first and then buffers the 200 KiB.
    // A piece of 1 MiB or more goes straight to disk after the flush.
    if (m_buffer.size() + bytes.size() <= kBufferSize) {
        m_buffer.insert(m_buffer.end(), bytes.begin(), bytes.end());
        return true;
    }
    if (!Flush())
        return false;
    if (bytes.size() >= kBufferSize)
        return RawWrite(bytes.data(), bytes.size());
    m_buffer.insert(m_buffer.end(), bytes.begin(), bytes.end());
    return true;
}

bool OutputFile::CopyFrom(int fd, std::uint64_t offset, std::uint64_t length)
{
    // The flush comes first so the copied bytes land after everything written before.
    if (!Flush())
        return false;
    if (InjectedFault())
        return Fail(ENOSPC);
    auto inOff = static_cast<off_t>(offset);
    std::uint64_t left = length;
    // The kernel copies without passing the bytes through this process.
    while (left > 0) {
        // Each call copies at most 1 GiB. The null output offset makes it advance m_fd's position
        // as write() does.
        const ssize_t n = ::copy_file_range(fd, &inOff, m_fd, nullptr, static_cast<std::size_t>(std::min<std::uint64_t>(left, 1u << 30)), 0);
        if (n < 0 && errno == EINTR)
            continue;
        // The kernel copy is not available for these files. The read loop below continues from
        // inOff, which the kernel has already advanced past the bytes it copied.
        if (n < 0 && (errno == EXDEV || errno == ENOSYS || errno == EINVAL || errno == EOPNOTSUPP))
            break;   // fall back to reading and writing below
        if (n <= 0) {
            if (n == 0)
                break;   // source shorter than announced: reported below
            return Fail(errno);
        }
        left -= static_cast<std::uint64_t>(n);
    }
    std::vector<std::uint8_t> chunk;
    while (left > 0) {
        chunk.resize(static_cast<std::size_t>(std::min<std::uint64_t>(left, kBufferSize)));
        const ssize_t n = ::pread(fd, chunk.data(), chunk.size(), inOff);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return Fail(n < 0 ? errno : EIO);
        if (!RawWrite(chunk.data(), static_cast<std::size_t>(n)))
            return false;
        inOff += n;
        left -= static_cast<std::uint64_t>(n);
    }
    m_written += length;
    return true;
}

bool OutputFile::FlushAndSync()
{
    if (!Flush())
        return false;
    if (::fsync(m_fd) != 0)
        return Fail(errno);
    return true;
}

bool OutputFile::Close()
{
    if (m_fd < 0)
        return !m_failed;
    const bool flushed = Flush();
    // The close happens even when the flush failed, so the descriptor is always released.
    const bool closed = ::close(m_fd) == 0;
    if (!closed)
        Fail(errno);
    m_fd = -1;
    return flushed && closed && !m_failed;
}

void OutputFile::Discard()
{
    if (m_fd >= 0) {
        m_buffer.clear();
        ::close(m_fd);
        m_fd = -1;
    }
    // An adopted file has no path, so only files made by CreateUnique are deleted.
    if (!m_path.empty())
        ::unlink(m_path.c_str());
    m_path.clear();
}

} // namespace quor
