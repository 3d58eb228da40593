// ShellRules.cpp: the main window's decisions that need no window.
#include "core/shell/navigation/ShellRules.h"

#include "core/base/Cp1252.h"
#include "core/base/IMessages.h"

#include <cctype>
#include <charconv>
#include <filesystem>

namespace quor {

namespace {

std::string Lower(std::string_view s)
{
    std::string out(s);
    for (char& c : out)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

std::string FileNameOf(std::string_view path)
{
    // Both "/" and "\" count as separators, whatever the platform.
    const auto slash = path.find_last_of("/\\");
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

} // namespace

std::string LowerExtension(std::string_view path)
{
    const std::string name = FileNameOf(path);
    // Only the file name is searched, so a dot in a folder name gives no extension. Example:
    // "C:\Docs\Note.TXT" gives ".txt".
    const auto dot = name.rfind('.');
    if (dot == std::string::npos)
        return {};
    return Lower(std::string_view(name).substr(dot));
}

OpenKind OpenKindOf(std::string_view path)
{
    const std::string ext = LowerExtension(path);
    if (ext == ".uva")
        return OpenKind::Hypertext;
    if (ext == ".gif" || ext == ".jpg")
        return OpenKind::Refocus;
    if (ext == ".htm" || ext == ".html")
        return OpenKind::Html;
    // Any extension not listed in these checks, including ".jpeg", ".bmp" and ".wmf", falls
    // through to Ignored.
    for (const char* t : {".txt", ".ini", ".asc", ".rtf", ".pas", ".c", ".cpp", ".doc", ".wri"})
        if (ext == t)
            return OpenKind::TextImport;
    return OpenKind::Ignored;
}

int SaveFormatIndex(std::string_view path, int index)
{
    const std::string ext = LowerExtension(path);
    for (const char* t : {".txt", ".c", ".pas", ".asc", ".ini"})
        if (ext == t)
            return 5;
    if (ext == ".uva")
        return 1;
    return index;
}

std::string WindowCaption(std::string_view documentName, std::string_view examplesFolder, std::string_view appTitle)
{
    std::string caption = FileNameOf(documentName);
    // The examples check compares normalised folders as text, stripping trailing "/" from the
    // examples folder the same way RecentFiles does.
    if (!examplesFolder.empty() && documentName != kUntitled) {
        namespace fs = std::filesystem;
        auto folder = fs::path(std::string(documentName)).parent_path().lexically_normal().string();
        auto examples = fs::path(std::string(examplesFolder)).lexically_normal().string();
        while (examples.size() > 1 && examples.back() == '/')
            examples.pop_back();
        if (folder == examples)
            caption += " [example]";
    }
    return caption + " - " + std::string(appTitle);
}

int PageSpinValue(std::string_view text)
{
    // Only spaces are trimmed, and one leading "+" is allowed. Examples: " +12 " gives 12; "12a"
    // gives 0 because not all characters are consumed; "-3" gives 0; a value too large for int
    // makes from_chars fail and gives 0.
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ')
        text.remove_suffix(1);
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    int v = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc() || end != text.data() + text.size() || v < 0)
        return 0;
    return v;
}

std::string SaveQuestion(std::string_view documentName)
{
    return "Save modifications to " + FileNameInMessage(documentName) + "?";
}

std::string FileNotFoundWarning(std::string_view name)
{
    return "File not found: " + FileNameInMessage(name);
}

std::string DamagedSaveQuestion(std::string_view file)
{
    std::filesystem::path backup{std::string(file)};
    // Example: "book.uva" gives "book.bak" beside it.
    backup.replace_extension(".bak");
    return "The file " + FileNameInMessage(file) +
           " was damaged when it was opened: what could not be read is missing from this hypertext.\r"
           "Save over it anyway? The damaged file is kept as " + FileNameInMessage(backup.string()) + ".";
}

bool SameFile(std::string_view a, std::string_view b)
{
    namespace fs = std::filesystem;
    const fs::path pa{std::string(a)};
    const fs::path pb{std::string(b)};
    std::error_code ec;
    // When both files exist, the result depends only on identity on disk, and an error from
    // equivalent yields false. Otherwise the absolute, normalised names are compared as text.
    if (fs::exists(pa, ec) && fs::exists(pb, ec))
        return fs::equivalent(pa, pb, ec);
    return fs::absolute(pa, ec).lexically_normal() == fs::absolute(pb, ec).lexically_normal();
}

std::string ExportPrefixFor(std::string_view path)
{
    // The prefix is document text: the name's characters, not its UTF-8 bytes,
    // and never cut inside a character.
    std::string name = Utf8ToCp1252(FileNameOf(path));
    const auto dot = name.rfind('.');
    // Everything from the last dot is dropped. Example: "C:/x/MyLongHypertextName.uva" gives
    // "mylonghypertextn".
    if (dot != std::string::npos)
        name.erase(dot);
    name = Lower(name);
    if (name.size() > 16)
        name.resize(16);
    return name;
}

} // namespace quor
