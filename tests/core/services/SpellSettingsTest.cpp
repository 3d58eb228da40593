// The values of "orto": flags set, clear or leave their bits; the language
// falls back to 1040 for a text that is not a number.
#include "core/services/spelling/SpellSettings.h"
#include "core/shell/MemorySettingsStore.h"

#include <gtest/gtest.h>

namespace quor {
namespace {

TEST(SpellSettings, FlagsSetClearOrLeaveTheirBits)
{
    MemorySettingsStore store;
    store.SetValue("orto", "userDic", "0");   // clears 1
    store.SetValue("orto", "caps", "yes");    // leaves 2
    store.SetValue("orto", "repeat", "1");    // sets 64
    store.SetValue("orto", "point", "1");     // sets 256
    store.SetValue("orto", "progr", "0");
    store.SetValue("orto", "auto", "maybe");  // anything but "0" is on
    SpellSettings current;
    current.options = 15;
    current.autoCheck = false;
    const SpellSettings s = SpellSettings::Read(store, current);
    EXPECT_EQ(s.options, 2 + 4 + 8 + 64 + 256);
    EXPECT_FALSE(s.showProgress);
    EXPECT_TRUE(s.autoCheck);
    EXPECT_EQ(s.language, 1040);
}

TEST(SpellSettings, LanguageValues)
{
    const std::pair<const char*, int> cases[] = {{"1033", 1033}, {"it", 1040}, {"", 1040}, {"70000", 1040}, {"1031x", 1040}};
    for (const auto& [text, expected] : cases) {
        MemorySettingsStore store;
        store.SetValue("orto", "lang", text);
        SpellSettings current;
        current.language = 2057;
        EXPECT_EQ(SpellSettings::Read(store, current).language, expected) << text;
    }
    MemorySettingsStore empty;
    SpellSettings current;
    current.language = 2057;
    EXPECT_EQ(SpellSettings::Read(empty, current).language, 2057);   // missing: unchanged
}

TEST(SpellSettings, WrittenValuesReadBack)
{
    MemorySettingsStore store;
    SpellSettings s;
    s.options = 1 + 16 + 1024 + 4;   // 4 has no value of its own
    s.showProgress = false;
    s.autoCheck = false;
    s.Write(store);
    SpellSettings::WriteLanguage(store, 1033);
    EXPECT_EQ(store.Value("orto", "start"), "1");
    EXPECT_EQ(store.Value("orto", "caps"), "0");
    SpellSettings fresh;
    fresh.options = 4;
    const SpellSettings back = SpellSettings::Read(store, fresh);
    EXPECT_EQ(back.options, s.options);
    EXPECT_FALSE(back.showProgress);
    EXPECT_FALSE(back.autoCheck);
    EXPECT_EQ(back.language, 1033);
}

} // namespace
} // namespace quor
