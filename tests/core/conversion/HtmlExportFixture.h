// HtmlExportFixture.h: small hypertexts built in memory for the web export
// tests, and helpers to read what the converter writes.
#pragma once

#include "core/base/RecordingMessages.h"
#include "core/conversion/HtmlBodyWriter.h"
#include "core/conversion/TUVAtoHtml.h"
#include "core/model/ObjectKind.h"
#include "core/model/styles/ParagraphStyle.h"
#include "core/model/TUVAset.h"
#include "core/model/TUVAtesto.h"
#include "core/model/records/PageRecord.h"
#include "core/model/records/TableRecord.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include <unistd.h>

namespace quor::testing {

class HtmlExportTest : public ::testing::Test {
protected:
    HtmlExportTest()
    {
        doc.NewDocument();
        doc.SetMessages(&messages);
        doc.SetExpPrefix("ab");
        conv.LinkedUVAset = &doc;
    }

    // A live page with `markup` (a NUL is appended) at the next free index.
    TUVAtesto* AddPage(std::string_view markup, std::string_view title = "Page")
    {
        auto obj = TUVAoggetto::CreateCleared(&doc, testoHtml);
        obj->MarkInUse();
        auto* page = static_cast<TUVAtesto*>(doc.Register(std::move(obj)));
        page->SetText(markup);
        page->SetTitle(title);
        return page;
    }
    // `count` pages of plain text; returns the last.
    TUVAtesto* AddPages(int count)
    {
        TUVAtesto* last = nullptr;
        for (int i = 0; i < count; ++i)
            last = AddPage("<Z S0 >p");
        return last;
    }
    // A live object of `kind` with `subKind`, registered.
    TUVAoggetto* Add(int kind, int subKind = -1)
    {
        auto obj = TUVAoggetto::CreateCleared(&doc, kind);
        obj->MarkInUse();
        if (subKind >= 0)
            obj->SetSubKind(subKind);
        return doc.Register(std::move(obj));
    }
    // A picture (kind 5) holding `bytes`, stored under `fileName`.
    TUVAoggetto* AddPicture(std::string_view fileName, std::string bytes = "GIF89a")
    {
        TUVAoggetto* pic = Add(immagine, 0);
        pic->SetFileName(fileName);
        pic->SetCounted(5, 71, "pic");
        pic->SetContentBytes(std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
        return pic;
    }
    TUVAoggetto* AddFile(std::string_view fileName, std::string bytes = "data")
    {
        TUVAoggetto* file = Add(genLink, 4);
        file->SetFileName(fileName);
        file->SetContentBytes(std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
        return file;
    }
    // A placement (kind 16) of `picture`, 40 x 30 pixels.
    TUVAoggetto* AddPlacement(TUVAoggetto* picture, std::string_view alt = "alt")
    {
        TUVAoggetto* p = Add(immagineNew, 1);
        p->SetI32(0, picture->Index());
        p->SetI32(5, -1);
        p->SetI32(9, -1);
        p->SetU8(13, 4);
        p->SetI16(15, 40);
        p->SetI16(17, 30);
        p->SetI16(19, 40);
        p->SetI16(21, 30);
        p->SetU8(23, 0);
        p->SetCounted(28, 32, alt);
        for (std::size_t z = 0; z < 30; ++z)
            p->SetI32(73 + 16 * z, -1);
        return p;
    }
    TUVAoggetto* AddAddress(std::string_view url)
    {
        TUVAoggetto* link = Add(internetLink, 4);
        link->SetCounted(5, 127, url);
        return link;
    }
    // A table of rows x columns percent columns of equal width, 100 percent wide.
    TUVAoggetto* AddTable(int rows, int columns)
    {
        TUVAoggetto* t = Add(tabellaHtml, 2);
        records::TableRecord rec(t->Record().data());
        rec.SetWidthMode(1);
        t->SetU8(89, 100);
        t->SetU8(90, 2);
        t->SetU8(91, 3);
        t->SetU8(92, 1);
        t->SetU8(93, static_cast<std::uint8_t>(rows));
        t->SetU8(94, static_cast<std::uint8_t>(columns));
        t->SetU8(96, 1);
        t->SetI32(207, -1);
        for (int c = 0; c < columns; ++c) {
            rec.SetColumnKind(static_cast<std::size_t>(c), 0);
            rec.SetColumnWidth(static_cast<std::size_t>(c), static_cast<std::int16_t>(100 / columns));
        }
        t->FreeContent();
        return t;
    }
    // Style 0 ("[no style]") with its defaults changed by `edit`.
    template <class F>
    void EditStyle(int index, F edit)
    {
        TUVAoggetto* obj = doc.GetObject(stileParagrafo, index);
        ParagraphStyle st = ParagraphStyle::Decode(std::span<const std::uint8_t>(obj->Record().data(), obj->Record().size()));
        edit(st);
        st.Encode(std::span<std::uint8_t>(obj->Record().data(), obj->Record().size()));
    }

    // The content pass (mode 0) of `page`, written as part of a page file.
    std::string Body(TUVAtesto* page, BodyMode mode = kBodyContent)
    {
        ctx = HtmlFileContext{};
        ctx.filePage = page;
        ctx.frameDocuments = &frameDocuments;
        ctx.resources = &resources;
        std::string out;
        conv.WriteBody(out, mode, page, ctx);
        return out;
    }
    std::string PageFile(TUVAtesto* page, ExportKind kind = kPageFile)
    {
        return conv.WritePageFile(page, kind == kPageFile ? &frameDocuments : nullptr, resources, kind);
    }

    static std::string Ref(int kind, int index)
    {
        char buf[16];
        std::snprintf(buf, sizeof buf, "<$%02x%06x>", kind, index);
        return buf;
    }

    RecordingMessages messages;
    TUVAset doc;
    TUVAtoHtml conv;
    HtmlFileContext ctx;
    ExportList frameDocuments;
    ExportList resources;
};

// A fresh folder under the system temporary folder, removed afterwards.
class TempFolder {
public:
    TempFolder()
    {
        std::random_device rd;
        m_path = std::filesystem::temp_directory_path() / ("quor-export-" + std::to_string(rd()) + std::to_string(rd()));
        std::filesystem::create_directories(m_path);
    }
    ~TempFolder()
    {
        std::error_code ec;
        std::filesystem::permissions(m_path, std::filesystem::perms::owner_all, std::filesystem::perm_options::add, ec);
        std::filesystem::remove_all(m_path, ec);
    }
    const std::filesystem::path& Path() const { return m_path; }
    std::string Str() const { return m_path.string(); }

private:
    std::filesystem::path m_path;
};

// A tmpfs of `kilobytes` mounted on a fresh folder for as long as this lives,
// to fill a disk for real. Mounting needs root; Mounted() tells whether it worked.
class SmallTmpfs {
public:
    explicit SmallTmpfs(int kilobytes)
    {
        if (::geteuid() != 0)
            return;
        const std::string command = "mount -t tmpfs -o size=" + std::to_string(kilobytes) + "k quor-test '" +
                                    m_folder.Str() + "' 2>/dev/null";
        m_mounted = std::system(command.c_str()) == 0;
    }
    ~SmallTmpfs()
    {
        if (m_mounted)
            std::system(("umount '" + m_folder.Str() + "'").c_str());
    }
    SmallTmpfs(const SmallTmpfs&) = delete;
    SmallTmpfs& operator=(const SmallTmpfs&) = delete;
    bool Mounted() const { return m_mounted; }
    const std::filesystem::path& Path() const { return m_folder.Path(); }

private:
    TempFolder m_folder;
    bool m_mounted = false;
};

inline std::string ReadFile(const std::filesystem::path& p)
{
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Every file below `root`, as generic relative paths.
inline std::vector<std::string> FilesBelow(const std::filesystem::path& root)
{
    std::vector<std::string> out;
    for (const auto& e : std::filesystem::recursive_directory_iterator(root)) {
        if (e.is_regular_file())
            out.push_back(e.path().lexically_relative(root).generic_string());
    }
    std::sort(out.begin(), out.end());
    return out;
}

} // namespace quor::testing
