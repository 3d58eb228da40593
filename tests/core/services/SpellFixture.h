// SpellFixture.h: a temporary folder with small dictionaries written by the
// test, so the cases depend on no installed dictionary's content.
#pragma once

#include "core/services/spelling/TZuSpellChecker.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace quor::test {

class TempFolder {
public:
    TempFolder()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "quor-spell-XXXXXX").string();
        m_path = ::mkdtemp(pattern.data());
    }
    ~TempFolder()
    {
        std::error_code ec;
        std::filesystem::remove_all(m_path, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    const std::string& Path() const { return m_path; }
    std::string operator/(const std::string& name) const { return (std::filesystem::path(m_path) / name).string(); }

private:
    std::string m_path;
};

inline void WriteFile(const std::string& path, const std::string& bytes)
{
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

inline std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// en_US of the test: UTF-8, digits and the typographic apostrophe as word characters.
inline void WriteEnglish(const std::string& folder)
{
    WriteFile(folder + "/en_US.aff",
              "SET UTF-8\nTRY esianrtolcdugmphbyfvkwz'\nWORDCHARS 0123456789\xE2\x80\x99\n"
              "MAP 1\nMAP o\xC5\x8D\n");
    WriteFile(folder + "/en_US.dic",
              "22\nthe\ncat\ncats\nsat\non\nmat\ndog\nhouse\nred\nis\na\nhello\nworld\n"
              "don't\nI\nsun\nrun\nfun\ncatt\xC5\x8D\nwent\nhome\nand\n");
}

// it_IT of the test: ISO8859-1, so words with accents travel through the byte tables.
inline void WriteItalian(const std::string& folder)
{
    WriteFile(folder + "/it_IT.aff", "SET ISO8859-1\nTRY aioertnsclmdpgubzfvh\xE0\xE8\nMAP 2\nMAP a\xE0\nMAP e\xE8\xE9\n");
    WriteFile(folder + "/it_IT.dic", "5\nla\ncitt\xE0\nperch\xE9\n\xE8\nbella\n");
}

// pl_PL of the test: ISO8859-2; z with caron sits at another byte than in Windows-1252.
inline void WritePolish(const std::string& folder)
{
    WriteFile(folder + "/pl_PL.aff", "SET ISO8859-2\nTRY aeiouzlnrt\xBE\xB3\nMAP 1\nMAP l\xB3\n");
    WriteFile(folder + "/pl_PL.dic", "3\n\xBE" "ena\nma\xB3o\nmalo\n");
}

inline TZuSpellChecker::Config ConfigFor(const TempFolder& folder)
{
    TZuSpellChecker::Config config;
    config.searchPath = {folder.Path() + "/dict"};
    config.userFolder = folder.Path() + "/user";
    return config;
}

} // namespace quor::test
