#include "core/shell/TFindFile.h"

#include "core/shell/FileMask.h"
#include "core/shell/PseudoFileSystems.h"

#include <deque>
#include <set>
#include <utility>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quor {

namespace {

// A folder of the queue: its path (ending in "/") and, for the start folder,
// permission to follow a link (the author may name a linked folder to search).
struct QueuedFolder {
    std::string path;
    bool followLink = false;
};

unsigned AttributesOf(const struct stat& st, bool hidden)
{
    unsigned a = hidden ? static_cast<unsigned>(faHidden) : 0u;
    if (S_ISDIR(st.st_mode))
        a |= faDirectory;
    else if (S_ISREG(st.st_mode))
        a |= faArchive;
    else
        a |= faSysFile;
    if (!S_ISDIR(st.st_mode) && (st.st_mode & S_IWUSR) == 0)
        a |= faReadOnly;
    return a;
}

class Walk {
public:
    explicit Walk(TFindFile& f) : m_f(f), m_mask(f.Filter) {}

    void Run()
    {
        std::string start = m_f.Directory;
        if (start.empty())
            return;
        if (start.back() != '/')
            start += '/';
        std::deque<QueuedFolder> queue;
        queue.push_back({start, true});
        while (!queue.empty()) {
            if (Stopping())
                return;
            QueuedFolder folder = std::move(queue.front());
            queue.pop_front();
            bool stop = false;
            if (m_f.OnNewPath)
                m_f.OnNewPath(folder.path, stop);
            if (stop) {
                m_f.Stopped = true;
                return;
            }
            Search(folder, queue);
        }
    }

private:
    bool Stopping()
    {
        if (m_f.StopFlag && m_f.StopFlag->load(std::memory_order_relaxed))
            m_f.Stopped = true;
        return m_f.Stopped;
    }

    void Search(const QueuedFolder& folder, std::deque<QueuedFolder>& queue)
    {
        int flags = O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NONBLOCK;
        if (!folder.followLink)
            flags |= O_NOFOLLOW;
        const int fd = ::open(folder.path.c_str(), flags);
        if (fd < 0) {
            ++m_f.FoldersUnreadable;
            return;
        }
        struct stat self {};
        if (::fstat(fd, &self) != 0 || !S_ISDIR(self.st_mode) ||
            !m_seen.insert({self.st_dev, self.st_ino}).second || m_pseudo.IsPseudo(self.st_dev, fd)) {
            ::close(fd);
            return;
        }
        DIR* dir = ::fdopendir(fd);
        if (!dir) {
            ::close(fd);
            ++m_f.FoldersUnreadable;
            return;
        }
        ++m_f.FoldersSearched;
        while (const dirent* e = ::readdir(dir)) {
            if (Stopping())
                break;
            const char* name = e->d_name;
            if (name[0] == '.' && (name[1] == 0 || (name[1] == '.' && name[2] == 0)))
                continue;
            unsigned char type = e->d_type;
            struct stat st {};
            bool haveStat = false;
            if (type == DT_UNKNOWN) {
                if (::fstatat(fd, name, &st, AT_SYMLINK_NOFOLLOW) != 0)
                    continue;
                haveStat = true;
                type = S_ISDIR(st.st_mode) ? DT_DIR : S_ISLNK(st.st_mode) ? DT_LNK : DT_REG;
            }
            // Only real folders are queued: a link to a folder is never followed.
            if (type == DT_DIR && m_f.Recurse)
                queue.push_back({folder.path + name + '/', false});
            if (!m_mask.Matches(name))
                continue;
            if (!haveStat || type == DT_LNK) {
                // A link stands for what it names (stat reads, it never opens);
                // a broken one is a system entry.
                const int statFlags = type == DT_LNK ? 0 : AT_SYMLINK_NOFOLLOW;
                if (::fstatat(fd, name, &st, statFlags) != 0) {
                    if (type != DT_LNK || ::fstatat(fd, name, &st, AT_SYMLINK_NOFOLLOW) != 0)
                        continue;
                    st.st_mode = (st.st_mode & ~S_IFMT) | S_IFSOCK;   // counts as a system entry
                }
            }
            const unsigned attrs = AttributesOf(st, name[0] == '.');
            if ((attrs & (faHidden | faSysFile | faDirectory)) & ~m_f.Attributes)
                continue;
            std::string path = folder.path + name;
            if (attrs & faDirectory) {
                ++m_f.FoldersFound;
            } else {
                ++m_f.FilesFound;
                if (S_ISREG(st.st_mode))
                    m_f.TotalBytes += static_cast<std::uint64_t>(st.st_size);
            }
            if (m_f.OnFind)
                m_f.OnFind(path);
            if (m_f.KeepFiles)
                m_f.Files.push_back(std::move(path));
        }
        ::closedir(dir);
    }

    TFindFile& m_f;
    FileMask m_mask;
    PseudoFileSystems m_pseudo;
    std::set<std::pair<dev_t, ino_t>> m_seen;
};

} // namespace

void TFindFile::Execute()
{
    Files.clear();
    FoldersFound = FilesFound = TotalBytes = FoldersSearched = FoldersUnreadable = 0;
    Stopped = false;
    if (BeforeExecute)
        BeforeExecute();
    Walk(*this).Run();
    if (AfterExecute)
        AfterExecute();
}

} // namespace quor
