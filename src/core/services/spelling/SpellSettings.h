// SpellSettings.h: the spelling values of the settings key "orto": seven
// option flags, the dialog's progress bar, the live check and the language.
// A flag value "1" sets and "0" clears its option bit; any other text, or none,
// leaves the bit as it was (the checker's default).
#pragma once

#include "core/shell/ISettingsStore.h"

#include <cstdint>
#include <string_view>
#include <utility>

namespace quor {

inline constexpr std::string_view kSpellSettingsKey = "orto";
inline constexpr std::uint16_t kDefaultSpellLanguage = 1040;

struct SpellSettings {
    std::uint16_t options = 15;
    bool showProgress = true;   // "progr"
    bool autoCheck = true;      // "auto": anything but "0"
    std::uint16_t language = kDefaultSpellLanguage;   // "lang": not a number gives 1040

    // Value name and option bit of the seven flags.
    static constexpr std::pair<std::string_view, std::uint16_t> kFlags[] = {
        {"userDic", 1}, {"caps", 2}, {"roman", 8}, {"start", 16}, {"repeat", 64}, {"point", 256}, {"rate", 1024}};

    // `current` supplies what the store leaves unchanged.
    static SpellSettings Read(const ISettingsStore& store, const SpellSettings& current);
    // The flags, "progr" and "auto" (the language is written on its own).
    void Write(ISettingsStore& store) const;
    static void WriteLanguage(ISettingsStore& store, std::uint16_t language);
};

} // namespace quor
