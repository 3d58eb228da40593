// DataFolders.h: where the program's own folders ("Templates",
// "HtmlTemplates", "Custom" ...) are found. Read from the user's data folder
// first, then from each folder of XDG_DATA_DIRS, then from the build tree;
// written only to the user's. Each data folder holds them under ZR/Quor3.0E,
// as the user dictionary does.
#pragma once

#include <string>
#include <vector>

namespace quor {

class DataFolders {
public:
    // `user`: the user's data folder; `shared`: the system's, in order;
    // `builtIn`: the folders beside the program or in the build tree.
    DataFolders(std::string user, std::vector<std::string> shared, std::vector<std::string> builtIn);
    // From $XDG_DATA_HOME (or ~/.local/share), $XDG_DATA_DIRS (or
    // /usr/local/share:/usr/share; relative entries are ignored) and the
    // program's folder with the source tree three levels up.
    static DataFolders FromEnvironment(const std::string& programDir);

    // The first existing folder `name` in reading order; else the user's
    // (which may not exist yet).
    std::string Find(const std::string& name) const;
    // The user's folder `name`, created when missing (failures ignored).
    std::string Writable(const std::string& name) const;
    // Every candidate folder `name`, in reading order.
    std::vector<std::string> Candidates(const std::string& name) const;

private:
    std::string m_user;
    std::vector<std::string> m_shared;
    std::vector<std::string> m_builtIn;
};

} // namespace quor
