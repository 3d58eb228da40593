// ReplacingFile.h: an export file written under a temporary name beside its
// final name and renamed over it only once every byte is written and synced,
// so that a failed export never leaves a truncated file under the final name
// and never destroys the file it was to replace.
#pragma once

#include "core/model/file/OutputFile.h"

#include <string>
#include <string_view>

namespace quor {

class ReplacingFile {
public:
    explicit ReplacingFile(std::string target);
    ~ReplacingFile();   // an uncommitted file is deleted
    ReplacingFile(const ReplacingFile&) = delete;
    ReplacingFile& operator=(const ReplacingFile&) = delete;

    const std::string& Target() const { return m_target; }

    // Creates the temporary file in the target's folder, with the permission
    // bits of the file it will replace (or the usual ones for a new file).
    bool Open();
    // Every call after a failure fails too.
    bool Write(std::string_view bytes);
    // Appends the whole content of the file at `path`.
    bool AppendFile(const std::string& path);
    // Flushes, syncs, closes and renames over the target. On failure the
    // temporary file is deleted and the target is left as it was.
    bool Commit();
    // Deletes the temporary file; the target is left as it was.
    void Abandon();

private:
    std::string m_target;
    OutputFile m_out;
    bool m_failed = false;
};

} // namespace quor
