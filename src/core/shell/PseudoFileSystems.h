// PseudoFileSystems.h: the kernel's pseudo file systems (proc, sysfs, devpts,
// cgroups, debugfs...), which the file browser and find file never walk:
// their entries are no files of the author's, and some are endless or block.
//
// Known by the device of each mount (from /proc/self/mountinfo) and, where
// that table cannot be read, by the file system's magic number.
#pragma once

#include <set>
#include <string>
#include <string_view>
#include <sys/types.h>

namespace quor {

class PseudoFileSystems {
public:
    // Reads the mount table now.
    PseudoFileSystems();

    // Whether a folder on device `device` lies on a pseudo file system; `fd`,
    // when not -1, is the open folder, asked for its file system's magic
    // number when the device is not in the table.
    bool IsPseudo(dev_t device, int fd = -1) const;
    // Same for a path (not followed when it is a symbolic link).
    bool IsPseudoPath(const std::string& path) const;

    // Whether a file system type name ("proc", "sysfs", ...) is a pseudo one.
    static bool IsPseudoType(std::string_view type);

private:
    std::set<dev_t> m_pseudo;
    std::set<dev_t> m_real;
};

} // namespace quor
