// TemplateMask.h: the model files of an HTML wrapper: which files of the model
// folder a mask such as "*.lk_txt;" or "*.ogg_txt;*.jav_txt;*.ocx_txt" lists,
// and the extension a saved model gets. Every non-empty piece between ";" is a
// pattern, the last one too when no ";" follows it.
#pragma once

#include "core/shell/FileMask.h"

#include <string>
#include <string_view>
#include <vector>

namespace quor {

class TemplateMask {
public:
    explicit TemplateMask(std::string_view mask = "*.*;");

    const std::string& Text() const { return m_text; }
    const FileMask& Patterns() const { return m_mask; }

    // The mask from its second character up to the first ";" (".lk_txt" for
    // "*.lk_txt;"); empty when that holds a wildcard, so that no file is
    // ever named "a.*".
    std::string DefaultExtension() const;
    // `name` with the default extension, unless it ends with it already.
    std::string WithExtension(std::string_view name) const;
    // The ordinary files of `folder` (names only), pattern by pattern in the
    // mask's order, each pattern's files by name; a file listed once.
    std::vector<std::string> ModelFiles(const std::string& folder) const;

    // The model folder: `directory` itself with `dirApp`, else
    // <templatesRoot>/<directory> (the root alone when `directory` is empty).
    static std::string ModelFolder(const std::string& templatesRoot, const std::string& directory, bool dirApp);

private:
    std::string m_text;
    FileMask m_mask;
};

} // namespace quor
