// ImportContext.h: what the files of one HTML import run share: the
// hypertext and its picture store, the objects added, the files that may be
// read, the style sheets and pictures already read, the problems met and the
// characters that could not be kept.
#pragma once

#include "core/conversion/htmlimport/ImportObjects.h"
#include "core/conversion/htmlimport/ImportScope.h"
#include "core/conversion/htmlimport/LocalFiles.h"

#include <atomic>
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

namespace quor {
class IMessages;
class PictureStore;
class TUVAset;
} // namespace quor

namespace quor::htmlimport {

class ImportContext {
public:
    ImportContext(TUVAset& doc, PictureStore& pictures, IMessages& messages)
        : doc(doc), pictures(pictures), messages(messages), objects(doc)
    {
    }

    TUVAset& doc;
    PictureStore& pictures;
    IMessages& messages;
    ImportObjects objects;
    LocalFiles files;
    ImportScope scope;

    // Canonical path of a style sheet -> the classes it defines.
    std::unordered_map<std::string, std::vector<std::pair<std::string, int>>> styleSheets;
    // Canonical path of a picture -> its image index, -1 when it could not be loaded.
    std::unordered_map<std::string, int> pictureIndexes;

    std::vector<std::string> problems;
    int lostCharacters = 0;
    const std::atomic<bool>* stop = nullptr;
    bool preview = false;
    std::optional<int> language;   // set by a legacy language comment

    // Adds a problem to the report (each text once).
    void Problem(std::string text)
    {
        if (m_reported.insert(text).second)
            problems.push_back(std::move(text));
    }
    bool StopRequested() const { return stop && stop->load(std::memory_order_relaxed); }

private:
    std::unordered_set<std::string> m_reported;
};

} // namespace quor::htmlimport
