// SpellLanguages.cpp: the table of language numbers and the dictionary lookup.
#include "core/services/spelling/SpellLanguages.h"

#include <algorithm>
#include <charconv>
#include <filesystem>

namespace quor {
namespace {

// One table row: the locale number, the dictionary file name without extension, and the English
// name shown.
struct LanguageRow {
    std::uint16_t lcid;
    const char* code;
    const char* name;
};

// The first row of a primary language is its default sublanguage.
constexpr LanguageRow kLanguages[] = {
    {1026, "bg_BG", "Bulgarian"},
    {1027, "ca_ES", "Catalan"},
    {1029, "cs_CZ", "Czech"},
    {1030, "da_DK", "Danish"},
    {1031, "de_DE", "German (Germany)"},
    {2055, "de_CH", "German (Switzerland)"},
    {3079, "de_AT", "German (Austria)"},
    {1032, "el_GR", "Greek"},
    {1033, "en_US", "English (United States)"},
    {2057, "en_GB", "English (United Kingdom)"},
    {3081, "en_AU", "English (Australia)"},
    {4105, "en_CA", "English (Canada)"},
    {5129, "en_NZ", "English (New Zealand)"},
    {7177, "en_ZA", "English (South Africa)"},
    {1034, "es_ES", "Spanish (Spain)"},
    {3082, "es_ES", "Spanish (Spain)"},
    {2058, "es_MX", "Spanish (Mexico)"},
    {1035, "fi_FI", "Finnish"},
    {1036, "fr_FR", "French (France)"},
    {2060, "fr_BE", "French (Belgium)"},
    {3084, "fr_CA", "French (Canada)"},
    {4108, "fr_CH", "French (Switzerland)"},
    {1038, "hu_HU", "Hungarian"},
    {1039, "is_IS", "Icelandic"},
    {1040, "it_IT", "Italian (Italy)"},
    {2064, "it_CH", "Italian (Switzerland)"},
    {1043, "nl_NL", "Dutch (Netherlands)"},
    {2067, "nl_BE", "Dutch (Belgium)"},
    {1044, "nb_NO", "Norwegian (Bokmal)"},
    {2068, "nn_NO", "Norwegian (Nynorsk)"},
    {1045, "pl_PL", "Polish"},
    {1046, "pt_BR", "Portuguese (Brazil)"},
    {2070, "pt_PT", "Portuguese (Portugal)"},
    {1048, "ro_RO", "Romanian"},
    {1049, "ru_RU", "Russian"},
    {1050, "hr_HR", "Croatian"},
    {1051, "sk_SK", "Slovak"},
    {1053, "sv_SE", "Swedish"},
    {1055, "tr_TR", "Turkish"},
    {1058, "uk_UA", "Ukrainian"},
    {1060, "sl_SI", "Slovenian"},
    {1061, "et_EE", "Estonian"},
    {1062, "lv_LV", "Latvian"},
    {1063, "lt_LT", "Lithuanian"},
};

// Linear search; the first row with the number wins.
const LanguageRow* RowOf(std::uint16_t lcid)
{
    for (const auto& row : kLanguages)
        if (row.lcid == lcid)
            return &row;
    return nullptr;
}

} // namespace

std::vector<std::string> SpellLanguages::DefaultSearchPath()
{
    // Only the system-wide folder; callers pass other folders to the constructor.
    return {"/usr/share/hunspell"};
}

SpellLanguages::SpellLanguages(std::vector<std::string> searchPath)
    : m_searchPath(std::move(searchPath))
{
}

std::optional<SpellLanguage> SpellLanguages::Installed(std::uint16_t lcid) const
{
    const LanguageRow* row = RowOf(lcid);
    if (!row)
        return std::nullopt;
    // The first search folder holding both NAME.aff and NAME.dic as regular files wins. A
    // file-system error makes is_regular_file false, so it counts as absent.
    for (const auto& folder : m_searchPath) {
        const std::filesystem::path base = std::filesystem::path(folder) / row->code;
        std::filesystem::path aff = base;
        std::filesystem::path dic = base;
        aff += ".aff";
        dic += ".dic";
        std::error_code ec;
        if (std::filesystem::is_regular_file(aff, ec) && std::filesystem::is_regular_file(dic, ec))
            return SpellLanguage{lcid, row->code, row->name, aff.string(), dic.string()};
    }
    return std::nullopt;
}

std::optional<SpellLanguage> SpellLanguages::Find(std::uint16_t lcid) const
{
    // Find(3082) tries es_ES for 3082, then es_ES for 1034, then any other Spanish row, such as
    // es_MX for 2058, in table order.
    if (auto exact = Installed(lcid))
        return exact;
    // Example: 2057 (en_GB) gives (2057 & 0x3FF) | 0x400 = 1033 (en_US); 3082 gives 1034.
    const auto primary = static_cast<std::uint16_t>((lcid & 0x3FF) | 0x400);
    if (auto deflt = Installed(primary))
        return deflt;
    // A language whose default sublanguage number is not the table's first row
    // (Spanish: 1034 and 3082 both name Spain) takes that row.
    for (const auto& row : kLanguages)
        if ((row.lcid & 0x3FF) == (lcid & 0x3FF) && row.lcid != lcid && row.lcid != primary)
            if (auto other = Installed(row.lcid); other)
                return other;
    return std::nullopt;
}

// Lists each table row that has its own installed files. Find's fallbacks are not used here, so a
// sublanguage appears only with its own dictionary.
std::vector<SpellLanguage> SpellLanguages::Installed() const
{
    std::vector<SpellLanguage> out;
    for (const auto& row : kLanguages) {
        if (row.lcid == 1034)
            continue;   // the same dictionary as 3082
        if (auto lang = Installed(row.lcid))
            out.push_back(*lang);
    }
    // Sorted by the English name shown, not by number.
    std::sort(out.begin(), out.end(),
              [](const SpellLanguage& a, const SpellLanguage& b) { return a.name < b.name; });
    return out;
}

std::optional<std::uint16_t> SpellLanguages::Parse(std::string_view text)
{
    unsigned value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // A text that is wholly a number is taken as is, whether it is in the table or not. 0 or a
    // value above 65535 gives nullopt without trying codes, while "1033x" goes on to the code
    // lookup.
    if (!text.empty() && ec == std::errc() && end == text.data() + text.size())
        return value > 0 && value <= 0xFFFF ? std::optional<std::uint16_t>(static_cast<std::uint16_t>(value))
                                            : std::nullopt;
    std::string code(text);
    // Hyphens become underscores, so "en-US" matches en_US; an empty text matches no code.
    std::replace(code.begin(), code.end(), '-', '_');
    // Row 1034 is passed over, so "es_ES" parses to 3082.
    for (const auto& row : kLanguages)
        if (row.lcid != 1034 && code == row.code)
            return row.lcid;
    return std::nullopt;
}

std::string SpellLanguages::CodeOf(std::uint16_t lcid)
{
    const LanguageRow* row = RowOf(lcid);
    // An unknown number gives an empty string.
    return row ? row->code : std::string();
}

std::string SpellLanguages::NameOf(std::uint16_t lcid)
{
    const LanguageRow* row = RowOf(lcid);
    return row ? row->name : std::string();
}

} // namespace quor
