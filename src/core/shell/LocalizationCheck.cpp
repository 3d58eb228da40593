/*
 * Checks a window's localisation text against the list of its localisable component properties.
 * CheckLocalizationText reads the text's lines two at a time as a key and its value. It
 * lower-cases each key and asks Fit, entry by entry, whether the key names a simple property, a
 * list count, a list item or a collection item field, and the first entry that fits wins. Key
 * shapes are built with SimpleIdent, ListSection and LocalizationText::Key, so this check agrees
 * with whatever writes keys through those same functions. IsLocalizablePropertyName is a separate
 * lookup against two fixed name tables.
 */
#include "core/shell/LocalizationCheck.h"

#include <array>
#include <cctype>

namespace quor {

namespace {

// Name tables for IsLocalizablePropertyName; they are written in lower case but compared without
// regard to case.
constexpr std::array<std::string_view, 3> kMenuAndWindowProperties = {"caption", "text", "hint"};
constexpr std::array<std::string_view, 11> kComponentProperties = {
    "caption", "text", "hint", "strings", "items", "lines",
    "filter", "columns", "title", "tabs", "imageindexes"};

// An empty text is rejected so that a key ending in "item" with no index does not fit; only '0' to
// '9' count, with no sign or blank.
bool AllDigits(std::string_view s)
{
    if (s.empty())
        return false;
    for (char c : s) {
        if (c < '0' || c > '9')
            return false;
    }
    return true;
}

// Blanks on both sides are stripped, then one sign: " -12 " and "+7" pass, while "+", "1 2" and ""
// fail.
bool IsNumberText(std::string_view s)
{
    while (!s.empty() && s.front() == ' ')
        s.remove_prefix(1);
    while (!s.empty() && s.back() == ' ')
        s.remove_suffix(1);
    if (!s.empty() && (s.front() == '+' || s.front() == '-'))
        s.remove_prefix(1);
    return AllDigits(s);
}

bool StartsWith(std::string_view s, std::string_view prefix)
{
    return s.size() >= prefix.size() && s.substr(0, prefix.size()) == prefix;
}

// Of these, only Count leads to a further check of the value line.
enum class KeyFit { None, Simple, Count, Item, Field };

// How a lower-cased key line fits one entry.
KeyFit Fit(std::string_view key, const LocalizableEntry& e)
{
    // A simple entry fits only one exact key, e.g. component "button1" and property "caption" give
    // "*_*button1_caption".
    if (e.shape == PropertyShape::Simple)
        return key == LocalizationText::Key("_", SimpleIdent(e.component, e.property)) ? KeyFit::Simple
                                                                                      : KeyFit::None;
    // List and collection keys share this prefix, e.g. "*_.listbox1_items*", after which "count",
    // "item" + index or "item" + index + "_" + field may follow.
    const std::string prefix = "*" + AsciiLower(ListSection(e.component, e.property)) + "*";
    if (!StartsWith(key, prefix))
        return KeyFit::None;
    std::string_view rest = key.substr(prefix.size());
    if (rest == "count")
        return KeyFit::Count;
    if (!StartsWith(rest, "item"))
        return KeyFit::None;
    // For "*_.grid1_columns*item2_width", rest is now "2_width".
    rest.remove_prefix(4);
    const std::size_t underscore = rest.find('_');
    // A plain indexed item fits both string lists and collections.
    if (underscore == std::string_view::npos)
        return AllDigits(rest) ? KeyFit::Item : KeyFit::None;
    // Only collections accept a field suffix, and the part before the underscore must be all
    // digits.
    if (e.shape != PropertyShape::Collection || !AllDigits(rest.substr(0, underscore)))
        return KeyFit::None;
    const std::string_view field = rest.substr(underscore + 1);
    // The field must be one of the entry's listed fields, compared without regard to case.
    for (const auto& f : e.fields) {
        if (EqualsNoCase(f, field))
            return KeyFit::Field;
    }
    return KeyFit::None;
}

} // namespace

// Windows and menu items are checked against the shorter table only, so "items" is localisable for
// a list box but not for a menu item.
bool IsLocalizablePropertyName(std::string_view name, bool menuItemOrWindow)
{
    if (menuItemOrWindow) {
        for (auto p : kMenuAndWindowProperties) {
            if (EqualsNoCase(p, name))
                return true;
        }
        return false;
    }
    for (auto p : kComponentProperties) {
        if (EqualsNoCase(p, name))
            return true;
    }
    return false;
}

std::string SimpleIdent(std::string_view component, std::string_view property)
{
    return AsciiLower(component) + "_" + AsciiLower(property);
}

std::string ListSection(std::string_view component, std::string_view property)
{
    return "_." + AsciiLower(component) + "_" + AsciiLower(property);
}

// A fitting key whose value lacks the leading blank yields a problem but is still matched, so one
// pair can yield two problems.
std::vector<std::string> CheckLocalizationText(const LocalizationText& text,
                                               const std::vector<LocalizableEntry>& entries)
{
    std::vector<std::string> problems;
    const auto& lines = text.Lines();
    // Lines are taken in pairs: even indexes are keys, the following odd index is the value;
    // problem texts use 1-based line numbers.
    for (std::size_t i = 0; i < lines.size(); i += 2) {
        const std::string lineNo = "line " + std::to_string(i + 1) + ": ";
        const std::string key = AsciiLower(lines[i]);
        // A key on the last line has no value; it is reported and the walk stops.
        if (i + 1 >= lines.size()) {
            problems.push_back(lineNo + "key \"" + lines[i] + "\" has no value line");
            break;
        }
        const std::string& value = lines[i + 1];
        // The value line is reported under its own number, one after the key's.
        if (value.empty() || value.front() != ' ')
            problems.push_back("line " + std::to_string(i + 2) + ": value does not begin with a blank");
        KeyFit fit = KeyFit::None;
        // The search stops at the first entry that fits, so later entries are not consulted for
        // that key.
        for (const auto& e : entries) {
            fit = Fit(key, e);
            if (fit != KeyFit::None)
                break;
        }
        if (fit == KeyFit::None) {
            problems.push_back(lineNo + "key \"" + lines[i] + "\" names no component property of the window");
            continue;
        }
        // The first character of the value, normally the blank, is skipped before the number test:
        // " 3" passes, while an empty value tests "" and fails.
        if (fit == KeyFit::Count && !IsNumberText(std::string_view(value).substr(value.empty() ? 0 : 1)))
            problems.push_back("line " + std::to_string(i + 2) + ": count is not a number");
    }
    return problems;
}

} // namespace quor
