// HtmlImportFixture.h: a scratch folder of small HTML files written by the
// tests, a hypertext to import them into, and readers of what the import made.
#pragma once

#include "MarkupTables.h"

#include "core/base/RecordingMessages.h"
#include "core/conversion/htmlimport/HtmlImporter.h"
#include "core/model/ObjectKind.h"
#include "core/model/TUVAset.h"
#include "core/model/TUVAtesto.h"
#include "core/model/pictures/GifCodec.h"
#include "core/model/pictures/PictureStore.h"
#include "core/model/pictures/TUVApicture.h"
#include "core/textengine/MarkupText.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace quor::testing {

namespace fs = std::filesystem;

class HtmlImportTest : public ::testing::Test {
protected:
    HtmlImportTest()
    {
        std::random_device rd;
        root = fs::temp_directory_path() / ("quor-htmlimport-" + std::to_string(rd()) + std::to_string(rd()));
        fs::create_directories(root);
        doc.NewDocument();
        doc.SetMessages(&messages);
        importer.Options.reportProblems = false;
    }
    ~HtmlImportTest() override
    {
        std::error_code ec;
        fs::remove_all(root, ec);
    }

    // Writes `text` as the file `name` under the scratch folder; its path.
    std::string Write(const std::string& name, std::string_view text)
    {
        const fs::path p = root / name;
        fs::create_directories(p.parent_path());
        std::ofstream out(p, std::ios::binary);
        out.write(text.data(), static_cast<std::streamsize>(text.size()));
        return p.string();
    }
    // A small GIF of `colour` (RGBA; different colours make different pictures).
    std::string WriteGif(const std::string& name, std::uint32_t colour = 0xFF0000FF, int w = 4, int h = 3)
    {
        TUVApicture pic(PictureFormat::None, w, h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                pic.SetPixel(x, y, colour);
        std::vector<std::uint8_t> bytes;
        std::string error;
        EXPECT_TRUE(EncodeGif(pic, bytes, error)) << error;
        return Write(name, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    }

    // Imports one page written from `html`; its index (-1 when none was made).
    int ImportHtml(std::string_view html, const std::string& name = "page.html")
    {
        result = importer.ImportFiles({Write(name, html)});
        return result.pages.empty() ? -1 : result.pages.front().index;
    }
    // The markup of the page made from `html` (checked for sound tables).
    std::string MarkupOf(std::string_view html)
    {
        const int index = ImportHtml(html);
        EXPECT_GE(index, 0);
        return index >= 0 ? Text(index) : std::string();
    }
    // Stored text of page `index`, without its final NUL.
    std::string Text(int index)
    {
        TUVAtesto* page = doc.GetPage(index);
        if (!page)
            return {};
        std::string t = page->Text();
        if (!t.empty() && t.back() == '\0')
            t.pop_back();
        EXPECT_EQ(CheckMarkupTables(doc, t), "") << t;
        return t;
    }
    // The markup without its font tags ("<Y ...>"), for readable expectations.
    static std::string WithoutFonts(std::string_view m)
    {
        std::string out;
        std::size_t i = 0;
        while (i < m.size()) {
            if (m.compare(i, 2, "<Y") == 0) {
                const std::size_t gt = m.find('>', i);
                i = gt == std::string_view::npos ? m.size() : gt + 1;
                continue;
            }
            out += m[i++];
        }
        return out;
    }
    // Plain text of the page made from `html`, paragraphs separated by "|".
    std::string PlainOf(std::string_view html) { return MarkupText::PlainText(MarkupOf(html), "|"); }

    TUVAoggetto* Object(ObjectRef ref) { return doc.GetObjectByRef(ref); }
    // The live objects of `kind`.
    std::vector<TUVAoggetto*> Live(int kind)
    {
        std::vector<TUVAoggetto*> out;
        for (const auto& o : doc.List(kind))
            if (o && !o->IsDeleted())
                out.push_back(o.get());
        return out;
    }

    fs::path root;
    RecordingMessages messages;
    TUVAset doc;
    PictureStore pictures{doc};
    htmlimport::HtmlImporter importer{doc, pictures};
    htmlimport::HtmlImportResult result;
};

} // namespace quor::testing
