// WorkingFolder.cpp: per-document temporary folder.
#include "core/model/WorkingFolder.h"

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <random>
#include <system_error>

#include <unistd.h>

namespace quor {

namespace fs = std::filesystem;

namespace {

// The counter starts at 1. Each WorkingFolder takes the next id atomically, so folders built on
// different threads still get distinct ids.
std::atomic<unsigned> g_nextDocumentId{1};

std::string Hex8(unsigned v)
{
    char buf[16];
    // This gives 8 upper-case hex digits, so 255 becomes "000000FF".
    std::snprintf(buf, sizeof buf, "%08X", v);
    return buf;
}

std::string Hex3(unsigned v)
{
    char buf[8];
    // The value is masked to 12 bits, so there are always exactly 3 digits: 0x1234 gives "234".
    std::snprintf(buf, sizeof buf, "%03X", v & 0xFFFu);
    return buf;
}

} // namespace

WorkingFolder::WorkingFolder() : m_documentId(g_nextDocumentId.fetch_add(1)) {}

WorkingFolder::~WorkingFolder()
{
    if (!m_created)
        return;
    std::error_code ec;
    // The error_code overload keeps the destructor from throwing; failures are ignored.
    fs::remove_all(fs::path(m_path), ec);
}

const std::string& WorkingFolder::Path()
{
    if (m_created)
        return m_path;
    // The folder is created on first use. On failure Path returns an empty string and m_created
    // stays false, so the next call tries again.
    std::error_code ec;
    const fs::path temp = fs::temp_directory_path(ec);
    if (ec || temp.empty()) {
        m_path.clear();
        return m_path;
    }
    // The name is pid and document id in hex, so pid 0x1A2B with id 3 gives "00001A2B_00000003".
    const fs::path folder = temp / (Hex8(static_cast<unsigned>(::getpid())) + "_" + Hex8(m_documentId));
    // A folder left with the same name is emptied and removed first; its error is deliberately
    // discarded.
    fs::remove_all(folder, ec);
    ec.clear();
    fs::create_directories(folder, ec);
    if (ec || !fs::is_directory(folder)) {
        m_path.clear();
        return m_path;
    }
    m_path = folder.generic_string();
    // Trailing slashes are trimmed, but a lone "/" is kept.
    while (m_path.size() > 1 && m_path.back() == '/')
        m_path.pop_back();
    m_created = true;
    return m_path;
}

void WorkingFolder::ClearFiles()
{
    if (!m_created)
        return;
    std::error_code ec;
    // Only regular files and symlinks go; subfolders stay. The walk stops at the first iteration
    // error.
    for (fs::directory_iterator it(m_path, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code fileEc;
        if (it->is_regular_file(fileEc) || it->is_symlink(fileEc))
            fs::remove(it->path(), fileEc);
    }
}

bool WorkingFolder::Contains(const std::string& path) const
{
    if (!m_created || path.empty())
        return false;
    std::error_code ec;
    // Both paths are canonicalised, so ".." and symlinks resolve before comparing.
    const std::string p = fs::weakly_canonical(fs::path(path), ec).generic_string();
    if (ec)
        return false;
    const std::string f = fs::weakly_canonical(fs::path(m_path), ec).generic_string();
    if (ec)
        return false;
    // The path must lie strictly inside the folder: "/tmp/f" does not contain "/tmp/fx/a" or
    // itself.
    return p.size() > f.size() + 1 && p.compare(0, f.size(), f) == 0 && p[f.size()] == '/';
}

std::string WorkingFolder::MakeTempFileName(std::string_view name)
{
    const std::string& folder = Path();
    if (folder.empty())
        return {};
    std::string base(name);
    // Only the last path component is kept, split on either kind of slash.
    const auto slash = base.find_last_of("/\\");
    if (slash != std::string::npos)
        base.erase(0, slash + 1);
    std::string candidate = folder + "/" + base;
    // The generator is thread_local, so concurrent callers never share its state.
    static thread_local std::mt19937 rng{std::random_device{}()};
    std::uniform_int_distribution<unsigned> dist(0, 4095);
    std::error_code ec;
    // On a clash the name becomes "re" plus 6 random hex digits plus the original extension, so
    // "pic.png" may become "re0A3F1C.png". This repeats until the name is free, and the file is
    // not created.
    while (fs::exists(fs::path(candidate), ec)) {
        const fs::path prev(candidate);
        candidate = folder + "/re" + Hex3(dist(rng)) + Hex3(dist(rng)) + prev.extension().string();
    }
    return candidate;
}

} // namespace quor
