// SpellSettings.cpp: reading and writing the key "orto".
#include "core/services/spelling/SpellSettings.h"

#include <charconv>
#include <string>

namespace quor {

SpellSettings SpellSettings::Read(const ISettingsStore& store, const SpellSettings& current)
{
    // Starts from `current`, so a value the store lacks keeps the caller's.
    SpellSettings s = current;
    for (const auto& [name, bit] : kFlags) {
        const auto v = store.Value(kSpellSettingsKey, name);
        // Only the exact texts "1" and "0" change a bit; "yes" or an absent value leaves it as it
        // was.
        if (v == "1")
            s.options = static_cast<std::uint16_t>(s.options | bit);
        else if (v == "0")
            s.options = static_cast<std::uint16_t>(s.options & ~bit);
    }
    const auto progress = store.Value(kSpellSettingsKey, "progr");
    if (progress == "1")
        s.showProgress = true;
    else if (progress == "0")
        s.showProgress = false;
    // Unlike the other values, "auto" does not fall back to `current`: an absent value also turns
    // the live check on.
    s.autoCheck = store.Value(kSpellSettingsKey, "auto") != "0";
    // An absent "lang" keeps the current language. A present one that is not a number from 1 to
    // 65535, such as "0" or "en_US", gives 1040.
    if (const auto lang = store.Value(kSpellSettingsKey, "lang")) {
        unsigned value = 0;
        const char* end = lang->data() + lang->size();
        const auto r = std::from_chars(lang->data(), end, value);
        s.language = (r.ec == std::errc() && r.ptr == end && value > 0 && value <= 0xFFFF)
                         ? static_cast<std::uint16_t>(value)
                         : kDefaultSpellLanguage;
    }
    return s;
}

void SpellSettings::Write(ISettingsStore& store) const
{
    // Every flag is written as "1" or "0", so a later Read restores the exact bits.
    for (const auto& [name, bit] : kFlags)
        store.SetValue(kSpellSettingsKey, name, (options & bit) ? "1" : "0");
    store.SetValue(kSpellSettingsKey, "progr", showProgress ? "1" : "0");
    store.SetValue(kSpellSettingsKey, "auto", autoCheck ? "1" : "0");
}

void SpellSettings::WriteLanguage(ISettingsStore& store, std::uint16_t language)
{
    store.SetValue(kSpellSettingsKey, "lang", std::to_string(language));
}

} // namespace quor
