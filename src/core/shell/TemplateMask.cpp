#include "core/shell/TemplateMask.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace quor {

namespace fs = std::filesystem;

TemplateMask::TemplateMask(std::string_view mask)
    : m_text(mask)
    , m_mask(mask)
{
}

std::string TemplateMask::DefaultExtension() const
{
    if (m_text.size() < 2)
        return {};
    const std::size_t end = m_text.find(';', 1);
    std::string ext = m_text.substr(1, end == std::string::npos ? std::string::npos : end - 1);
    if (ext.find_first_of("*?") != std::string::npos)
        return {};
    return ext;
}

std::string TemplateMask::WithExtension(std::string_view name) const
{
    const std::string ext = DefaultExtension();
    std::string out(name);
    if (ext.empty() || (out.size() >= ext.size() && out.compare(out.size() - ext.size(), ext.size(), ext) == 0))
        return out;
    return out + ext;
}

std::vector<std::string> TemplateMask::ModelFiles(const std::string& folder) const
{
    std::vector<std::string> names;
    std::error_code ec;
    for (fs::directory_iterator it(fs::path(folder), ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code typeError;
        if (it->is_regular_file(typeError))
            names.push_back(it->path().filename().string());
    }
    std::sort(names.begin(), names.end());
    std::vector<std::string> out;
    for (const std::string& pattern : m_mask.Patterns())
        for (const std::string& name : names)
            if (FileMask::MatchOne(pattern, name) && std::find(out.begin(), out.end(), name) == out.end())
                out.push_back(name);
    return out;
}

std::string TemplateMask::ModelFolder(const std::string& templatesRoot, const std::string& directory, bool dirApp)
{
    if (dirApp)
        return directory;
    if (directory.empty())
        return templatesRoot;
    return (fs::path(templatesRoot) / fs::path(directory)).string();
}

} // namespace quor
