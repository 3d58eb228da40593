/*
 * Gives the settings store its helpers and its typed reads and writes, all built on Value,
 * SetValue and KeyExists. Keys split into parts at either kind of slash, integers are parsed
 * strictly with a default, and flags are stored as "1" and "0". ReadByFullPath turns a full path
 * into a key and a value name before reading.
 */
#include "core/shell/ISettingsStore.h"

#include "core/base/IMessages.h"
#include "core/shell/LocalizationText.h"

#include <charconv>

namespace quor {

// Both '\\' and '/' separate parts and empty parts are dropped: "a//b/" gives {"a", "b"}.
std::vector<std::string> SplitSettingsKey(std::string_view key)
{
    std::vector<std::string> parts;
    std::string part;
    for (char c : key) {
        if (c == '\\' || c == '/') {
            if (!part.empty())
                parts.push_back(part);
            part.clear();
        } else {
            part.push_back(c);
        }
    }
    if (!part.empty())
        parts.push_back(part);
    return parts;
}

// Blanks and tabs around the text and one leading '+' are accepted, and from_chars takes a '-'
// itself; an empty text, trailing characters or a value outside int range give `def`: " +12 "
// gives 12, "12x" gives def.
int ParseSettingInt(std::string_view text, int def)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    if (text.empty())
        return def;
    int value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value, 10);
    if (ec != std::errc() || end != text.data() + text.size())
        return def;
    return value;
}

std::string ISettingsStore::ReadValue(std::string_view key, std::string_view name) const
{
    return Value(key, name).value_or(std::string());
}

void ISettingsStore::WriteValue(std::string_view key, std::string_view name, std::string_view text)
{
    SetValue(key, name, text);
}

void ISettingsStore::WriteValueFlag(std::string_view key, std::string_view name, bool on)
{
    SetValue(key, name, on ? "1" : "0");
}

int ISettingsStore::ReadInt(std::string_view key, std::string_view name, int def) const
{
    const auto v = Value(key, name);
    return v ? ParseSettingInt(*v, def) : def;
}

bool ISettingsStore::ReadFlagOne(std::string_view key, std::string_view name) const
{
    return ReadValue(key, name) == "1";
}

bool ISettingsStore::ReadFlagNotZero(std::string_view key, std::string_view name) const
{
    // A missing value reads as empty, so this flag is on unless the text is exactly "0", whereas
    // ReadFlagOne is off unless it is exactly "1".
    return ReadValue(key, name) != "0";
}

std::string ISettingsStore::ReadByFullPath(std::string_view path, IMessages& messages) const
{
    std::vector<std::string> parts = SplitSettingsKey(path);
    const std::vector<std::string> root = SplitSettingsKey(kSettingsRoot);
    // The root is stripped only when the path has more parts than the root and each root part
    // matches ignoring case; with root parts R1 and R2, "R1/R2/Sub/Name" reads value "Name" of key
    // "Sub".
    bool underRoot = parts.size() > root.size();
    for (std::size_t i = 0; underRoot && i < root.size(); ++i)
        underRoot = EqualsNoCase(parts[i], root[i]);
    if (underRoot)
        parts.erase(parts.begin(), parts.begin() + static_cast<std::ptrdiff_t>(root.size()));
    std::string name;
    // The last part is the value name and the rest is joined with '\\' into the key, so a one-part
    // path names a value of the empty key.
    if (!parts.empty()) {
        name = parts.back();
        parts.pop_back();
    }
    std::string key;
    for (const auto& p : parts)
        key += (key.empty() ? "" : "\\") + p;
    // A missing key is reported through `messages` and reads as empty.
    if (!KeyExists(key)) {
        messages.Error("Tmp err msg. Key non trovata nel registry:" + key + " : " + name);
        return {};
    }
    return ReadValue(key, name);
}

} // namespace quor
