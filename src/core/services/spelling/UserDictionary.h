// UserDictionary.h: the author's own words, the file CUSTOM.DIC in Quor's data
// folder: UTF-8, one word per line. Several running Quor programs may add words
// at the same time: Add takes a lock, rereads the file, appends the word when
// it is missing and writes the whole list to a temporary file in the same
// folder that is renamed over the old one, so the file on disk is always either
// the old list or the new one, never a part of one.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace quor {

class UserDictionary {
public:
    // $XDG_DATA_HOME/ZR/Quor3.0E, or ~/.local/share/ZR/Quor3.0E.
    static std::string DefaultFolder();

    explicit UserDictionary(std::string folder);

    const std::string& Path() const { return m_path; }

    // The words of the file (empty when there is none or it cannot be read).
    std::vector<std::string> Read() const;

    struct AddResult {
        bool ok = false;
        std::string error;                 // "cannot write PATH: reason"
        std::vector<std::string> words;    // the list as written, words of others included
    };
    // A word with a line break or a zero byte, or an empty one, is refused.
    AddResult Add(std::string_view utf8Word);

    // Runs after the temporary file is complete and before it is renamed.
    std::function<void()> beforeRename;

private:
    std::string m_folder;
    std::string m_path;
};

} // namespace quor
