// RtfFixture.h: small hypertexts built in memory for the RTF and text
// converter tests, temporary folders, and runners for the outside programs
// used as oracles (skipped when absent).
#pragma once

#include "core/base/RecordingMessages.h"
#include "core/conversion/rtf/TUVAtortf.h"
#include "core/conversion/text/TUVAtoTxt.h"
#include "core/model/ObjectKind.h"
#include "core/model/styles/ParagraphStyle.h"
#include "core/model/TUVAset.h"
#include "core/model/TUVAtesto.h"
#include "core/model/records/PageRecord.h"
#include "core/model/records/PlacementRecord.h"
#include "core/model/records/ShortObjectRecord.h"
#include "core/model/records/TableRecord.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <sys/wait.h>
#include <vector>

namespace quor::rtftest {

namespace fs = std::filesystem;

// A fresh folder under the system temporary folder, removed afterwards.
class TempFolder {
public:
    // The folder name joins two random_device values; create_directories throws if the folder
    // cannot be made.
    TempFolder()
    {
        std::random_device rd;
        m_path = fs::temp_directory_path() / ("quor-rtf-" + std::to_string(rd()) + std::to_string(rd()));
        fs::create_directories(m_path);
    }
    // Gives the owner full rights first so remove_all can enter folders a test left unreadable;
    // the error_code overloads keep the destructor from throwing.
    ~TempFolder()
    {
        std::error_code ec;
        fs::permissions(m_path, fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(m_path, ec);
    }
    const fs::path& Path() const { return m_path; }
    // Yields a string, for fields and calls that take a path as std::string.
    std::string operator/(std::string_view name) const { return (m_path / name).string(); }

private:
    fs::path m_path;
};

// Reads the whole file in binary; a file that cannot be opened gives an empty string.
inline std::string ReadFile(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Truncates or creates the file; write errors are not reported.
inline void WriteFile(const fs::path& p, std::string_view bytes)
{
    std::ofstream(p, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

inline bool HaveProgram(const char* name)
{
    // The shell's command -v finds the program on PATH; the name is passed unquoted.
    return std::system((std::string("command -v ") + name + " >/dev/null 2>&1").c_str()) == 0;
}

// Runs a shell command; its standard output, or nullopt when it fails.
inline std::optional<std::string> RunCommand(const std::string& command)
{
    FILE* p = ::popen(command.c_str(), "r");
    if (!p)
        return std::nullopt;
    std::string out;
    std::array<char, 4096> buf{};
    std::size_t n;
    while ((n = std::fread(buf.data(), 1, buf.size(), p)) > 0)
        out.append(buf.data(), n);
    // A command that fails to exit normally or exits non-zero gives nullopt, and whatever it
    // printed is dropped.
    const int st = ::pclose(p);
    if (!WIFEXITED(st) || WEXITSTATUS(st) != 0)
        return std::nullopt;
    return out;
}

// Wraps the text in single quotes so the shell takes a path with spaces as one word.
inline std::string Quote(const std::string& s) { return "'" + s + "'"; }

// The words of a text: runs of letters and digits (ASCII and Latin-1
// letters of Windows-1252), everything else separates.
inline std::vector<std::string> Words(std::string_view text)
{
    std::vector<std::string> words;
    std::string w;
    for (const char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        // Every byte from 0xC0 up counts as a letter; the other high bytes, such as 0x80 (the euro
        // sign in Windows-1252), separate words. "caf\xE9, 5" gives "caf\xE9" and "5".
        const bool letter = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c >= 0xC0;
        if (letter) {
            w += ch;
        } else if (!w.empty()) {
            words.push_back(w);
            w.clear();
        }
    }
    // A word that runs to the end of the text is kept too.
    if (!w.empty())
        words.push_back(w);
    return words;
}

inline std::string Ref(int kind, int index)
{
    char buf[16];
    // Two hex digits of kind and six of index between "<$" and ">", eleven characters in all: kind
    // 3 and index 12 give "<$0300000c>".
    std::snprintf(buf, sizeof buf, "<$%02x%06x>", kind, index);
    return buf;
}

// A hypertext in memory with helpers for the objects converters meet.
class DocFixture : public ::testing::Test {
protected:
    DocFixture()
    {
        // A new empty document that reports into `messages` and names exported files with the "ab"
        // prefix.
        doc.NewDocument();
        doc.SetMessages(&messages);
        doc.SetExpPrefix("ab");
    }

    TUVAtesto* AddPage(std::string_view markup, std::string_view title = "Page")
    {
        // The object is marked in use before it is registered, then cast to a page because it was
        // made with the page kind.
        auto obj = TUVAoggetto::CreateCleared(&doc, testoHtml);
        obj->MarkInUse();
        auto* page = static_cast<TUVAtesto*>(doc.Register(std::move(obj)));
        page->SetText(markup);
        page->SetTitle(title);
        return page;
    }
    TUVAoggetto* Add(int kind, int subKind = -1)
    {
        auto obj = TUVAoggetto::CreateCleared(&doc, kind);
        obj->MarkInUse();
        // A negative subKind leaves the kind's default in place.
        if (subKind >= 0)
            obj->SetSubKind(subKind);
        return doc.Register(std::move(obj));
    }
    // A table of rows x columns; `kinds` and `widths` per column (default:
    // percent columns sharing 100).
    TUVAoggetto* AddTable(int rows, int columns, std::vector<int> kinds = {}, std::vector<int> widths = {})
    {
        TUVAoggetto* t = Add(tabellaHtml);
        // `rec` is a view over the record's bytes, so the column settings go straight into the
        // table.
        records::TableRecord rec(t->Record().data());
        t->SetU8(records::TableRecord::kRows, static_cast<std::uint8_t>(rows));
        t->SetU8(records::TableRecord::kColumns, static_cast<std::uint8_t>(columns));
        // Only the first 50 columns get a kind and width; missing widths share 100 by integer
        // division, so three columns get 33 each, 99 in all.
        for (int c = 0; c < columns && c < 50; ++c) {
            const auto col = static_cast<std::size_t>(c);
            rec.SetColumnKind(col, static_cast<std::uint8_t>(col < kinds.size() ? kinds[col] : 0));
            rec.SetColumnWidth(col, static_cast<std::int16_t>(col < widths.size() ? widths[col] : 100 / columns));
        }
        return t;
    }
    // A comment (short object of sub-kind 10).
    TUVAoggetto* AddComment(std::string_view text)
    {
        TUVAoggetto* c = Add(shortObj, records::ShortObjectRecord::kText);
        c->SetContentBytes(std::vector<std::uint8_t>(text.begin(), text.end()));
        return c;
    }
    // A picture holding `bytes` and a placement showing it at w x h pixels.
    TUVAoggetto* AddPicture(std::string_view fileName, const std::vector<std::uint8_t>& bytes, int w, int h)
    {
        TUVAoggetto* pic = Add(immagine, 1);
        pic->SetFileName(fileName);
        // The picture's own size goes at fixed record offsets; the placement is sized at the same
        // w and h, percent 0, and is what the function returns.
        pic->SetI16(85, static_cast<std::int16_t>(w));
        pic->SetI16(87, static_cast<std::int16_t>(h));
        pic->SetContentBytes(bytes);
        TUVAoggetto* p = Add(immagineNew, 1);
        records::PlacementRecord rec(p->Record().data());
        rec.SetImage(pic->Index());
        p->SetI16(records::PlacementRecord::kNaturalWidth, static_cast<std::int16_t>(w));
        p->SetI16(records::PlacementRecord::kNaturalHeight, static_cast<std::int16_t>(h));
        p->SetI16(records::PlacementRecord::kWidth, static_cast<std::int16_t>(w));
        p->SetI16(records::PlacementRecord::kHeight, static_cast<std::int16_t>(h));
        p->SetU8(records::PlacementRecord::kPercent, 0);
        return p;
    }
    template <class F>
    void EditStyle(int index, F edit)
    {
        TUVAoggetto* obj = doc.GetObject(stileParagrafo, index);
        // Decodes the first kStyleRecordSize bytes of the style's record, lets `edit` change them,
        // then encodes them back in place.
        ParagraphStyle st = ParagraphStyle::Decode(std::span<const std::uint8_t>(obj->Record().data(), kStyleRecordSize));
        edit(st);
        st.Encode(std::span<std::uint8_t>(obj->Record().data(), kStyleRecordSize));
    }
    // A new style made by `edit` from the defaults; its index.
    template <class F>
    int AddStyle(std::string_view name, F edit)
    {
        auto obj = TUVAoggetto::CreateCleared(&doc, stileParagrafo);
        ParagraphStyle st;
        // Unlike EditStyle, this starts from a default ParagraphStyle with state 1, and encodes it
        // before the object is registered.
        st.state = 1;
        st.name = std::string(name);
        edit(st);
        st.Encode(std::span<std::uint8_t>(obj->Record().data(), kStyleRecordSize));
        obj->MarkInUse();
        return doc.Register(std::move(obj))->Index();
    }
    std::vector<int> AllPages() const
    {
        // Every page index up to the count, deleted pages included, unlike PageTexts.
        std::vector<int> all;
        for (int i = 0; i < doc.ObjectCount(testoHtml); ++i)
            all.push_back(i);
        return all;
    }
    // Texts of the live pages, without their final NUL.
    std::vector<std::string> PageTexts() const
    {
        std::vector<std::string> texts;
        for (int i = 0; i < doc.ObjectCount(testoHtml); ++i) {
            // Missing and deleted pages are skipped, so the positions in the result need not match
            // page indices.
            if (TUVAtesto* p = doc.GetPage(i); p && !p->IsDeleted()) {
                std::string t = p->Text();
                // Drops only one trailing NUL; any earlier NULs stay.
                if (!t.empty() && t.back() == '\0')
                    t.pop_back();
                texts.push_back(t);
            }
        }
        return texts;
    }
    std::string Text(int page) const
    {
        // GetPage is dereferenced without a check, so `page` must name an existing page.
        std::string t = doc.GetPage(page)->Text();
        if (!t.empty() && t.back() == '\0')
            t.pop_back();
        return t;
    }

    // Declared before `doc`, so it is destroyed after the document that holds a pointer to it.
    RecordingMessages messages;
    TUVAset doc;
};

} // namespace quor::rtftest
