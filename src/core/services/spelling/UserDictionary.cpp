// UserDictionary.cpp: read, lock, write-then-rename.
#include "core/services/spelling/UserDictionary.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sys/file.h>
#include <unistd.h>

namespace quor {
namespace {

// Closes a descriptor on every path out.
struct Fd {
    // -1 means "no descriptor". The destructor closes only non-negative values.
    int fd = -1;
    ~Fd()
    {
        if (fd >= 0)
            ::close(fd);
    }
};

// A single write may take fewer bytes than offered, so the loop drops what was written and tries
// again. For example, 10 bytes with 4 written leaves 6 to go. EINTR is retried. Any other error
// returns false with errno left as the write set it.
bool WriteAll(int fd, std::string_view data)
{
    while (!data.empty()) {
        const ssize_t n = ::write(fd, data.data(), data.size());
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        data.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

} // namespace

std::string UserDictionary::DefaultFolder()
{
    std::filesystem::path base;
    const char* xdg = std::getenv("XDG_DATA_HOME");
    // Only an absolute XDG_DATA_HOME is used. When HOME is also unset, the base becomes the
    // relative ".local/share".
    if (xdg && *xdg == '/') {
        base = xdg;
    } else {
        const char* home = std::getenv("HOME");
        base = std::filesystem::path(home ? home : "") / ".local" / "share";
    }
    return (base / "ZR" / "Quor3.0E").string();
}

UserDictionary::UserDictionary(std::string folder)
    : m_folder(std::move(folder)), m_path((std::filesystem::path(m_folder) / "CUSTOM.DIC").string())
{
}

std::vector<std::string> UserDictionary::Read() const
{
    std::vector<std::string> words;
    // A missing or unreadable file makes getline fail at once, so the result is an empty list.
    std::ifstream in(m_path, std::ios::binary);
    std::string line;
    while (std::getline(in, line)) {
        // A trailing '\r' is removed so that files with CRLF line ends give the same words.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.empty() || line.find('\0') != std::string::npos)
            continue;
        // Duplicates are dropped and the first occurrence keeps its place.
        if (std::find(words.begin(), words.end(), line) == words.end())
            words.push_back(line);
    }
    return words;
}

UserDictionary::AddResult UserDictionary::Add(std::string_view utf8Word)
{
    AddResult result;
    // The explicit length 3 keeps the '\0' in the set; as a plain C string it would end before it.
    if (utf8Word.empty() || utf8Word.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos) {
        result.error = "not a word";
        return result;
    }
    // The error text uses errno as it is when `fail` runs, so each failure path must call it with
    // that failure's errno still set.
    const auto fail = [&](const std::string& path) {
        result.error = "cannot write " + path + ": " + std::strerror(errno);
        return result;
    };
    std::error_code ec;
    // A failure here is not checked. It shows up as a failed open of the lock file just below.
    std::filesystem::create_directories(m_folder, ec);

    // The lock file stays: the dictionary itself is replaced by each write, so
    // a lock on it would not be seen by a writer that opened the new file.
    const std::string lockPath = m_path + ".lock";
    Fd lock;
    lock.fd = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (lock.fd < 0)
        return fail(lockPath);
    // flock blocks until other processes release the lock, which happens when their descriptor
    // closes. The lock is held until `lock` is destroyed on return.
    while (::flock(lock.fd, LOCK_EX) != 0) {
        if (errno != EINTR)
            return fail(lockPath);
    }

    // The list is reread under the lock, so words that other processes added in the meantime are
    // kept in the new file.
    result.words = Read();
    const std::string word(utf8Word);
    if (std::find(result.words.begin(), result.words.end(), word) != result.words.end()) {
        // A word that is already listed succeeds without any write.
        result.ok = true;
        return result;
    }
    result.words.push_back(word);

    std::string temp = m_path + ".XXXXXX";
    Fd out;
    // mkstemp replaces the X's in `temp` in place. The temporary file therefore sits beside the
    // dictionary, and the rename stays within one file system.
    out.fd = ::mkstemp(temp.data());
    if (out.fd < 0)
        return fail(m_path);
    std::string data;
    for (const auto& w : result.words)
        data += w + "\n";
    // fsync puts the data on disk before the rename can make it the dictionary. errno is saved
    // across unlink so that the message names the write error.
    if (!WriteAll(out.fd, data) || ::fsync(out.fd) != 0) {
        const int saved = errno;
        ::unlink(temp.c_str());
        errno = saved;
        return fail(temp);
    }
    ::close(out.fd);
    // The descriptor was just closed by hand. Resetting it stops the destructor from closing it a
    // second time.
    out.fd = -1;
    if (beforeRename)
        beforeRename();
    // rename replaces the old file in one step. On failure the temporary file is removed and the
    // old dictionary stays.
    if (::rename(temp.c_str(), m_path.c_str()) != 0) {
        const int saved = errno;
        ::unlink(temp.c_str());
        errno = saved;
        return fail(m_path);
    }
    result.ok = true;
    return result;
}

} // namespace quor
