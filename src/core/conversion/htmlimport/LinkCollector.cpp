// LinkCollector.cpp: following the links of a site.
#include "core/conversion/htmlimport/LinkCollector.h"

#include "core/conversion/htmlimport/HtmlCharset.h"
#include "core/conversion/htmlimport/HtmlTag.h"
#include "core/conversion/htmlimport/ImportScope.h"
#include "core/conversion/htmlimport/LocalFiles.h"
#include "core/model/AnsiCase.h"

#include <algorithm>
#include <cstring>
#include <unordered_set>

namespace quor::htmlimport {

namespace fs = std::filesystem;

namespace {

// Lowered generic paths are the keys for every duplicate test here, so paths that differ only in
// case count as one file.
std::string Key(const fs::path& p) { return AnsiLower(p.generic_string()); }

bool NamesPage(std::string_view reference)
{
    std::string lower = AnsiLower(reference);
    // Trailing blanks and control bytes are trimmed before the extension is read.
    while (!lower.empty() && static_cast<unsigned char>(lower.back()) <= 32)
        lower.pop_back();
    const std::size_t slash = lower.find_last_of("/\\");
    const std::string_view segment = slash == std::string::npos ? std::string_view(lower) : std::string_view(lower).substr(slash + 1);
    // The extension is taken from the last segment after "/" or "\", with nothing stripped after
    // it: "Dir\Index.HTM " gives ".htm" and is a page, but "page.htm#top" gives ".htm#top" and is
    // not.
    const std::size_t dot = segment.rfind('.');
    if (dot == std::string_view::npos)
        return false;
    const std::string_view extension = segment.substr(dot);
    return extension == ".htm" || extension == ".html" || extension == ".txt";
}

} // namespace

LinkCollector::LinkCollector(LocalFiles& files, const ImportScope& scope, std::vector<std::string>& problems)
    : m_files(files), m_scope(scope), m_problems(problems)
{
}

std::vector<fs::path> LinkCollector::Collect(const fs::path& start, int levels, const std::atomic<bool>* stop)
{
    std::vector<fs::path> list;
    std::unordered_set<std::string> listed;
    std::vector<fs::path> frontier{start};
    for (int level = 0; level < levels && !frontier.empty(); ++level) {
        std::vector<fs::path> next;
        for (const fs::path& file : frontier) {
            // A stop request discards everything and returns an empty list, not the part collected
            // so far.
            if (stop && stop->load(std::memory_order_relaxed))
                return {};
            // At the cap the current level ends; on each later level the first file breaks out
            // again, so nothing more is added.
            if (list.size() >= kMaxFiles)
                break;
            // The start page passes this test on level 0 and is listed; it is taken out only at
            // the end. A file reached again on a later level is skipped.
            if (!listed.insert(Key(file)).second)
                continue;
            list.push_back(file);
            // The files named by the last frontier would not be listed.
            if (level + 1 < levels && LocalFiles::Check(file) == LocalFiles::Status::Ok)
                Scan(file, next);
        }
        frontier = std::move(next);
    }
    const std::string startKey = Key(start);
    // Every entry equal to the start page without regard to case is removed.
    list.erase(std::remove_if(list.begin(), list.end(), [&](const fs::path& p) { return Key(p) == startKey; }),
               list.end());
    return list;
}

void LinkCollector::Scan(const fs::path& page, std::vector<fs::path>& next)
{
    std::string bytes;
    const LocalFiles::Status status = LocalFiles::Read(page, LocalFiles::kMaxPageBytes, bytes);
    // An unreadable page is reported and adds no links.
    if (status != LocalFiles::Status::Ok) {
        m_problems.push_back(LocalFiles::Describe(status, page));
        return;
    }
    const std::string text = HtmlCharset::Decode(bytes);
    const std::string_view view(text);
    const fs::path folder = page.parent_path();
    std::string base;
    // `seen` only keeps one page from naming the same file twice; files named by several pages are
    // merged by `listed` in Collect.
    std::unordered_set<std::string> seen;
    std::size_t i = 0;
    while (i < view.size()) {
        const void* lt = std::memchr(view.data() + i, '<', view.size() - i);
        if (!lt)
            break;
        const auto at = static_cast<std::size_t>(static_cast<const char*>(lt) - view.data());
        HtmlTag tag(view, at);
        // A tag's end is never before its "<" plus one, so the scan always moves on. An unclosed
        // tag ends at the end of the text and so ends the scan.
        i = std::max(tag.End(), at + 1);
        if (tag.IsEndTag())
            continue;
        tag.ReadAttributes();
        if (tag.Is("BASE", true)) {
            if (const auto href = tag.Raw("HREF"))
                base = AnsiLower(*href).find("http:") != std::string::npos ? std::string() : std::string(*href);
            continue;
        }
        auto reference = tag.Raw("HREF");
        // SRC is used only when HREF is absent; an empty HREF still blocks SRC.
        if (!reference)
            reference = tag.Raw("SRC");
        if (!reference || !NamesPage(*reference) || LocalFiles::IsUrl(*reference))
            continue;
        const auto path = LocalFiles::LocalPath(folder, base + std::string(*reference), false);
        if (!path)
            continue;
        const auto found = m_files.Find(*path);
        // The path Find returns is preferred; otherwise the path is canonicalized here so that the
        // scope test and the keys compare resolved paths.
        const fs::path target = found ? *found : LocalFiles::Canonical(*path);
        // A start page passes this test for any target.
        if (!m_scope.Allows(target, page)) {
            m_problems.push_back("Outside the folder of the start page, not followed: " + LocalFiles::DocumentName(target));
            continue;
        }
        if (seen.insert(Key(target)).second)
            next.push_back(target);
    }
}

} // namespace quor::htmlimport
