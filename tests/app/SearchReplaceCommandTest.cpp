// SearchReplaceCommandTest.cpp: quor search --replace on a hypertext whose
// pages hold own text, a table with two cells and a deleted page: the
// replaced texts, the pages left alone and the saved file.
#include "ExportHtmlFixture.h"

#include <cstdio>
#include <map>

namespace quor::apptest {
namespace {

// The text of a page markup as a reader sees it: "/" starts a paragraph,
// "#" stands for an object tag, "|" ends a table cell; other tags vanish and
// the three escapes are decoded.
std::string Shape(const std::string& markup)
{
    std::string out;
    std::size_t i = 0;
    while (i < markup.size()) {
        if (markup[i] == '<') {
            const std::size_t gt = markup.find('>', i);
            if (markup[i + 1] == 'Z')
                out += '/';
            else if (markup[i + 1] == '$')
                out += '#'; // the fixture has objects only, no links
            else if (markup.compare(i, 3, "<T>") == 0)
                out += '|';
            i = gt == std::string::npos ? markup.size() : gt + 1;
            continue;
        }
        char c = markup[i++];
        if (c == '&') {
            for (const auto& [name, ch] : {std::pair<std::string, char>{"amp;", '&'}, {"lt;", '<'}, {"gt;", '>'}}) {
                if (markup.compare(i, name.size(), name) == 0) {
                    c = ch;
                    i += name.size();
                    break;
                }
            }
        }
        out += c;
    }
    return out;
}

// Each object of a dump by its kind and index, as the JSON text of that object.
std::map<std::pair<int, int>, std::string> Objects(const std::string& dump)
{
    std::map<std::pair<int, int>, std::string> objects;
    const std::string marker = "{\"kind\":";
    std::size_t at = dump.find(marker);
    while (at != std::string::npos) {
        const std::size_t next = dump.find(marker, at + 1);
        const std::string one = dump.substr(at, next == std::string::npos ? std::string::npos : next - at);
        const int kind = std::stoi(one.substr(marker.size()));
        const std::size_t index = one.find("\"index\":");
        objects[{kind, index == std::string::npos ? -1 : std::stoi(one.substr(index + 8))}] = one;
        at = next;
    }
    return objects;
}

std::string DumpedText(const std::string& object)
{
    const std::size_t text = object.find("\"text\":\"");
    std::string t;
    for (std::size_t i = text + 8; text != std::string::npos && i < object.size() && object[i] != '"'; ++i) {
        if (object[i] == '\\')
            ++i;
        t += object[i];
    }
    return t;
}

class SearchReplaceCommandTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir = fs::temp_directory_path() / ("quor-replace-" + std::to_string(::getpid()));
        fs::create_directories(dir);
        file = dir / "doc.uva";
        TUVAset doc;
        doc.NewDocument();
        first = doc.ObjectCount(testoHtml);
        auto table = TUVAoggetto::CreateCleared(&doc, tabellaHtml);
        table->MarkInUse();
        table->SetU8(records::TableRecord::kRows, 1);
        table->SetU8(records::TableRecord::kColumns, 2);
        const ObjectRef ref = doc.Register(std::move(table))->GetRef();
        char tag[16];
        std::snprintf(tag, sizeof tag, "<$%08x>", static_cast<unsigned>(ref));
        const std::string pages[] = {
            std::string("<Z S0 >a cat, Cat &amp; concat<Z S0 >bat ") + tag +
                "<Z S1 >cat a<T><Z S1 >a-cat<Z S1 >catcat<T><Z S0 >end",
            "<Z S0 >nothing here, only dogs",
            "<Z S0 >a cat in a deleted page",
        };
        for (int p = 0; p < 3; ++p) {
            auto obj = TUVAoggetto::CreateCleared(&doc, testoHtml);
            obj->MarkInUse();
            auto* page = static_cast<TUVAtesto*>(doc.Register(std::move(obj)));
            page->SetTitle("P" + std::to_string(p));
            page->SetText(pages[p]);
            if (p == 2)
                page->SetSubKind(KindInfoOf(testoHtml).deletedSubKind);
        }
        ASSERT_TRUE(doc.SaveToFile(file.string(), 2));
        before = Dump(file);
        // Every save raises the revision of every object: what a replace
        // leaves alone is compared with a plain resave of the file.
        const RunResult resave = Quor("resave " + Quote(file) + " " + Quote(dir / "ref.uva"), dir);
        ASSERT_EQ(resave.status, 0) << resave.err;
        resaved = Dump(dir / "ref.uva");
    }
    void TearDown() override
    {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    std::string Dump(const fs::path& f)
    {
        const RunResult d = Quor("dump " + Quote(f), dir);
        EXPECT_EQ(d.status, 0) << d.err;
        return d.out;
    }
    RunResult Replace(const std::string& args) { return Quor("search " + Quote(file) + " " + args, dir); }
    fs::path dir;
    fs::path file;
    int first = 0;
    std::string before;
    std::string resaved;
};

TEST_F(SearchReplaceCommandTest, OwnTextAndCellsAreReplacedOnceEach)
{
    struct Case {
        const char* args;
        int count;
        const char* shape; // of the first page afterwards
    };
    const Case cases[] = {
        {"a --replace aa", 11, "/aa caat, Caat & concaat/baat #/caat aa|/aa-caat/caatcaat|/end"},
        {"a --replace aa --whole-word", 3, "/aa cat, Cat & concat/bat #/cat aa|/aa-cat/catcat|/end"},
        {"cat --replace concat", 7,
         "/a concat, concat & conconcat/bat #/concat a|/a-concat/concatconcat|/end"},
        {"cat --replace concat --whole-word", 4, "/a concat, concat & concat/bat #/concat a|/a-concat/catcat|/end"},
        {"Cat --replace dog --match-case", 1, "/a cat, dog & concat/bat #/cat a|/a-cat/catcat|/end"},
        // An empty replacement deletes; the table's tag stays, with its cells.
        {"cat --replace ''", 7, "/a ,  & con/bat #/ a|/a-/|/end"},
        {"'\"t \"' --replace ''", 3, "/a cat, Ca& concat/ba#/caa|/a-cat/catcat|/end"},
        // Markup characters in the replacement are escaped, not read as tags.
        {"concat --replace '<Z S1 >&'", 1, "/a cat, Cat & <Z S1 >&/bat #/cat a|/a-cat/catcat|/end"},
    };
    for (const Case& c : cases) {
        SetUp();
        const RunResult r = Replace(c.args);
        ASSERT_EQ(r.status, 0) << c.args << r.err;
        EXPECT_EQ(r.out, std::to_string(first) + "\tP0\t" + std::to_string(c.count) + "\ntotal\t1\t" +
                             std::to_string(c.count) + "\n")
            << c.args;
        const auto after = Objects(Dump(file));
        const auto old = Objects(resaved);
        EXPECT_EQ(Shape(DumpedText(after.at({0, first}))), c.shape) << c.args;
        // Only the changed page differs: the others, the deleted one and the
        // table object are as they were.
        for (const auto& [key, text] : old) {
            if (key == std::pair<int, int>{0, first})
                continue;
            ASSERT_TRUE(after.count(key)) << c.args << " lost object " << key.first << "/" << key.second;
            EXPECT_EQ(after.at(key), text) << c.args << " changed object " << key.first << "/" << key.second;
        }
        EXPECT_TRUE(fs::exists(dir / "doc.bak")) << c.args;
    }
}

TEST_F(SearchReplaceCommandTest, OutputFileNothingFoundAndUsage)
{
    const fs::path out = dir / "out.uva";
    const RunResult r = Replace("cat --replace dog -o " + Quote(out));
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(Dump(file), before) << "the source is left as it was";
    EXPECT_EQ(Shape(DumpedText(Objects(Dump(out)).at({0, first}))), "/a dog, dog & condog/bat #/dog a|/a-dog/dogdog|/end");

    // Nothing found: exit 1, the file is not rewritten.
    const auto stamp = fs::last_write_time(file);
    const RunResult none = Replace("zebra --replace dog");
    EXPECT_EQ(none.status, 1);
    EXPECT_EQ(none.out, "total\t0\t0\n");
    EXPECT_EQ(fs::last_write_time(file), stamp);
    EXPECT_FALSE(fs::exists(dir / "doc.bak"));

    for (const char* bad : {"cat --replace", "'cat and dog' --replace x", "'cat or dog' --replace x", "cat -o x.uva",
                            "cat --replace x -o", "cat --replace x --keyword k"}) {
        const RunResult u = Replace(bad);
        EXPECT_EQ(u.status, 2) << bad;
        EXPECT_TRUE(u.out.empty()) << bad;
    }
    EXPECT_EQ(Dump(file), before);
}

// A table inside a cell of another: the inner cells are replaced as well, and
// both tags stay where they were.
TEST(SearchReplaceNested, InnerCellsAreReplacedAndTagsKept)
{
    const fs::path dir = fs::temp_directory_path() / ("quor-replace-nested-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const fs::path file = dir / "n.uva";
    int first = 0;
    {
        TUVAset doc;
        doc.NewDocument();
        first = doc.ObjectCount(testoHtml);
        const auto tableTag = [&doc](int rows, int columns) {
            auto table = TUVAoggetto::CreateCleared(&doc, tabellaHtml);
            table->MarkInUse();
            table->SetU8(records::TableRecord::kRows, static_cast<std::uint8_t>(rows));
            table->SetU8(records::TableRecord::kColumns, static_cast<std::uint8_t>(columns));
            char tag[16];
            std::snprintf(tag, sizeof tag, "<$%08x>", static_cast<unsigned>(doc.Register(std::move(table))->GetRef()));
            return std::string(tag);
        };
        const std::string outer = tableTag(1, 2);
        const std::string inner = tableTag(2, 1);
        auto obj = TUVAoggetto::CreateCleared(&doc, testoHtml);
        obj->MarkInUse();
        auto* page = static_cast<TUVAtesto*>(doc.Register(std::move(obj)));
        page->SetTitle("N");
        page->SetText("<Z S0 >cat " + outer + "<Z S1 >x " + inner + "<Z S1 >cat<T><Z S1 >a cat<T><T><Z S1 >cat<T>" +
                      "<Z S0 >last cat");
        ASSERT_TRUE(doc.SaveToFile(file.string(), 2));
    }
    const RunResult r = Quor("search " + Quote(file) + " cat --replace concat", dir);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, std::to_string(first) + "\tN\t5\ntotal\t1\t5\n");
    const RunResult d = Quor("dump " + Quote(file), dir);
    EXPECT_EQ(Shape(DumpedText(Objects(d.out).at({0, first}))),
              "/concat #/x #/concat|/a concat||/concat|/last concat");
    std::error_code ec;
    fs::remove_all(dir, ec);
}

} // namespace
} // namespace quor::apptest
