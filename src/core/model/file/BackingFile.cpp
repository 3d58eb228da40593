#include "core/model/file/BackingFile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quor {

namespace {

// What a file that is no regular file is, for the reason of the refusal.
std::string NotRegularReason(mode_t mode)
{
    if (S_ISDIR(mode))
        return SystemReason(EISDIR);
    if (S_ISFIFO(mode))
        return "not a regular file (a fifo)";
    if (S_ISSOCK(mode))
        return "not a regular file (a socket)";
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return "not a regular file (a device)";
    return "not a regular file";
}

std::shared_ptr<BackingFile> Refuse(FileError* error, const std::string& path, std::string reason)
{
    if (error)
        *error = FileError{path, std::move(reason)};
    return nullptr;
}

} // namespace

std::string SystemReason(int errorNumber)
{
    return std::strerror(errorNumber);
}

std::shared_ptr<BackingFile> BackingFile::Open(const std::string& path, FileError* error)
{
    // A fifo would block open() until a writer comes, a device could do
    // anything: look before opening, and open without blocking in case the
    // name was swapped in between, then look again at what was opened.
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0)
        return Refuse(error, path, SystemReason(errno));
    if (!S_ISREG(st.st_mode))
        return Refuse(error, path, NotRegularReason(st.st_mode));
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0)
        return Refuse(error, path, SystemReason(errno));
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        const std::string reason = NotRegularReason(st.st_mode);
        ::close(fd);
        return Refuse(error, path, reason);
    }
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
        const std::string reason = SystemReason(errno);
        ::close(fd);
        return Refuse(error, path, reason);
    }
    if (error)
        *error = FileError{};
    return std::shared_ptr<BackingFile>(new BackingFile(fd, path, static_cast<std::uint64_t>(st.st_size)));
}

BackingFile::BackingFile(int fd, std::string path, std::uint64_t size) : m_fd(fd), m_path(std::move(path)), m_size(size) {}

BackingFile::~BackingFile()
{
    ::close(m_fd);
}

bool BackingFile::ReadInto(std::uint64_t offset, std::span<std::uint8_t> out)
{
    if (offset > m_size || out.size() > m_size - offset)
        return false;
    std::size_t done = 0;
    while (done < out.size()) {
        const ssize_t n = ::pread(m_fd, out.data() + done, out.size() - done, static_cast<off_t>(offset + done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;   // error, or the file shrank under us
        done += static_cast<std::size_t>(n);
    }
    return true;
}

} // namespace quor
