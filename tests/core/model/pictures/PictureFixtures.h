// PictureFixtures.h: small pictures made in the tests, and a scratch folder.
#pragma once

#include "core/model/pictures/TUVApicture.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace quor::test {

// A picture whose pixel (x, y) is `colours[(x + y) % colours.size()]`.
inline TUVApicture Pattern(int w, int h, const std::vector<std::uint32_t>& colours)
{
    // The colour cycles along diagonals. With {R, G, B}, pixel (1, 1) gets colours[2] = B and
    // pixel (2, 1) gets colours[0] = R. The list must hold at least one colour.
    TUVApicture pic(PictureFormat::None, w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            pic.SetPixel(x, y, colours[static_cast<std::size_t>(x + y) % colours.size()]);
    return pic;
}

// A fresh temporary folder that lives as long as the object. Paths handed out by File and Write
// all lie inside it.
class ScratchDir {
public:
    ScratchDir()
    {
        std::random_device rd;
        // The random number keeps parallel or repeated runs from sharing a folder.
        m_path = std::filesystem::temp_directory_path() / ("quor-pictures-" + std::to_string(rd()));
        std::filesystem::create_directories(m_path);
    }
    ~ScratchDir()
    {
        // The error_code overload keeps removal failures from throwing out of the destructor.
        std::error_code ec;
        std::filesystem::remove_all(m_path, ec);
    }
    std::string File(const std::string& name) const { return (m_path / name).string(); }
    std::string Write(const std::string& name, const std::vector<std::uint8_t>& bytes) const
    {
        const std::string path = File(name);
        // Parent folders are created first, so names such as "folder/Logo.GIF" can be written
        // directly.
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        return path;
    }

private:
    std::filesystem::path m_path;
};

inline std::vector<std::uint8_t> ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    // Reads every byte in binary mode. A file that cannot be opened gives an empty vector. The
    // extra parentheses make this a construction rather than a function declaration.
    return std::vector<std::uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

} // namespace quor::test
