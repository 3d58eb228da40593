#include "core/shell/PseudoFileSystems.h"

#include <array>
#include <fstream>
#include <sstream>

#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/sysmacros.h>

namespace quor {

namespace {

constexpr std::array<std::string_view, 22> kPseudoTypes = {
    "proc",     "sysfs",      "devtmpfs", "devpts",     "cgroup",   "cgroup2",   "debugfs",    "tracefs",
    "securityfs", "pstore",   "bpf",      "configfs",   "fusectl",  "mqueue",    "hugetlbfs",  "binfmt_misc",
    "efivarfs", "selinuxfs",  "autofs",   "rpc_pipefs", "nsfs",     "nfsd"};

// Magic numbers (statfs f_type) of the same file systems, for when the mount
// table is not there. devtmpfs reports tmpfs's number and is known only by name.
constexpr std::array<unsigned long, 17> kPseudoMagics = {
    0x9fa0UL,      // proc
    0x62656572UL,  // sysfs
    0x1cd1UL,      // devpts
    0x27e0ebUL,    // cgroup
    0x63677270UL,  // cgroup2
    0x64626720UL,  // debugfs
    0x74726163UL,  // tracefs
    0x73636673UL,  // securityfs
    0x6165676cUL,  // pstore
    0xcafe4a11UL,  // bpf
    0x62656570UL,  // configfs
    0x65735543UL,  // fusectl
    0x19800202UL,  // mqueue
    0x958458f6UL,  // hugetlbfs
    0x42494e4dUL,  // binfmt_misc
    0xde5e81e4UL,  // efivarfs
    0xf97cff8cUL,  // selinuxfs
};

} // namespace

bool PseudoFileSystems::IsPseudoType(std::string_view type)
{
    for (auto t : kPseudoTypes)
        if (t == type)
            return true;
    return false;
}

PseudoFileSystems::PseudoFileSystems()
{
    // mountinfo: id parent major:minor root mountpoint options... - type source superoptions
    std::ifstream in("/proc/self/mountinfo");
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::string id, parent, majorMinor;
        if (!(fields >> id >> parent >> majorMinor))
            continue;
        const auto dash = line.find(" - ");
        const auto colon = majorMinor.find(':');
        if (dash == std::string::npos || colon == std::string::npos)
            continue;
        std::istringstream tail(line.substr(dash + 3));
        std::string type;
        tail >> type;
        unsigned major = 0, minor = 0;
        try {
            major = static_cast<unsigned>(std::stoul(majorMinor.substr(0, colon)));
            minor = static_cast<unsigned>(std::stoul(majorMinor.substr(colon + 1)));
        } catch (...) {
            continue;
        }
        const dev_t dev = makedev(major, minor);
        if (IsPseudoType(type))
            m_pseudo.insert(dev);
        else
            m_real.insert(dev);
    }
    // A device that carries both kinds of mount is walked.
    for (dev_t d : m_real)
        m_pseudo.erase(d);
}

bool PseudoFileSystems::IsPseudo(dev_t device, int fd) const
{
    if (m_pseudo.count(device))
        return true;
    if (m_real.count(device) || fd < 0)
        return false;
    struct statfs fs {};
    if (::fstatfs(fd, &fs) != 0)
        return false;
    const auto magic = static_cast<unsigned long>(fs.f_type) & 0xFFFFFFFFUL;
    for (unsigned long m : kPseudoMagics)
        if (m == magic)
            return true;
    return false;
}

bool PseudoFileSystems::IsPseudoPath(const std::string& path) const
{
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0)
        return false;
    if (m_pseudo.count(st.st_dev))
        return true;
    if (m_real.count(st.st_dev))
        return false;
    struct statfs fs {};
    if (::statfs(path.c_str(), &fs) != 0)
        return false;
    const auto magic = static_cast<unsigned long>(fs.f_type) & 0xFFFFFFFFUL;
    for (unsigned long m : kPseudoMagics)
        if (m == magic)
            return true;
    return false;
}

} // namespace quor
