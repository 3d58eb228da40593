// TextConverterTest.cpp: the plain-text converter: markup to text (pages,
// tables, entities, template fields), text files and pasted text to markup.
#include "RtfFixture.h"

#include "core/base/ByteReader.h"
#include "core/conversion/text/PlainTextWriter.h"
#include "core/model/file/OutputFile.h"

namespace quor::rtftest {
namespace {

class TextConverterTest : public DocFixture {
protected:
    TextConverterTest() { conv.LinkedUVAset = &doc; }
    // Clears the injected write failure after every test, so a test that stops between setting and
    // clearing it cannot make later tests' writes fail.
    void TearDown() override { OutputFile::FailAtWriteForTesting(0); }

    // The converter under test; the constructor links it to the fixture's document, so pages,
    // tables and short objects added through the fixture are what it reads.
    TUVAtoTxt conv;
};

struct TextCase {
    const char* name;
    std::string markup;
    std::string text;
};

class PlainText : public TextConverterTest, public ::testing::WithParamInterface<TextCase> {
protected:
    // Builds the objects the cases refer to by index. Tables 0 to 3 and short objects 0 and 1 get
    // these indices from their order of creation, which Ref(tabellaHtml, i) and Ref(shortObj, i)
    // rely on. Tables 2 and 3 have zero rows or zero columns, so they have no cells.
    void SetUp() override
    {
        AddTable(2, 3);                           // 0
        AddTable(1, 1);                           // 1
        AddTable(0, 3);                           // 2: no cells
        AddTable(2, 0);                           // 3: no cells
        TUVAoggetto* image = Add(shortObj, records::ShortObjectRecord::kImageField);
        // The TemplateFields case expects this value to come out as "!RefI:0500000a", which is
        // eight lower-case hex digits.
        records::ShortObjectRecord(image->Record().data()).SetValue(0x0500000A);
        TUVAoggetto* parameter = Add(shortObj, records::ShortObjectRecord::kParameter);
        // The TemplateFields case expects these content bytes to come out as "!ReCP:width!".
        parameter->SetContentBytes({'w', 'i', 'd', 't', 'h'});
    }
};

TEST_P(PlainText, IsWrittenFromMarkup)
{
    EXPECT_EQ(conv.PlainText(GetParam().markup), GetParam().text);
}

// A reference to table 0, which has 2 rows of 3 cells. In TableRowsAndCells its six "<T>" ends
// give "a\tb\tc\r\nd\te\tf": cells are joined by tabs, and rows end with CR LF.
const std::string kTable0 = Ref(tabellaHtml, 0);

// Paragraphs are joined by CR LF, with no line end after the last one. In
// TablesWithoutCellsOpenNothing the empty line comes from the paragraph holding table 2's
// reference. The cell-less table 3 and its stray "<T>" add nothing. In Entities, "&#1;" is below
// 0x20 and is dropped, while "&#65;" gives "A".
INSTANTIATE_TEST_SUITE_P(
    Cases, PlainText,
    ::testing::Values(
        TextCase{"ParagraphsOnLines", "<Z S0 >one<Z S0 A2 >two<Z S0 >three", "one\r\ntwo\r\nthree"},
        TextCase{"TableRowsAndCells",
                 "<Z S0 >before<Z S0 >" + kTable0 +
                     "<Z S1 >a<T><Z S1 >b<T><Z S1 >c<T><Z S1 >d<T><Z S1 >e<T><Z S1 >f<T><Z S0 >after",
                 "before\r\na\tb\tc\r\nd\te\tf\r\nafter"},
        TextCase{"CellParagraphsJoin", "<Z S0 >" + Ref(tabellaHtml, 1) + "<Z S1 >x<Z S1 >y<T>", "xy\r\n"},
        TextCase{"TablesWithoutCellsOpenNothing",
                 "<Z S0 >a<Z S0 >" + Ref(tabellaHtml, 2) + "<Z S0 >b" + Ref(tabellaHtml, 3) + "<T><Z S0 >c",
                 "a\r\n\r\nb\r\nc"},
        TextCase{"Entities", "<Z S0 >&lt;a&gt; &amp; &nbsp;&eacute;&#1;&#65;", "<a> & \xA0\xE9" "A"},
        TextCase{"TagsLeftOut", "<Z S0 >a<Y y1 >b<$01000000>c<%>d<X whatever>e", "abcde"},
        TextCase{"SkippedBlocks", "<Z S0 >a<D x>hidden<d>b<R>gone", "ab"},
        TextCase{"TagWithoutEndStops", "<Z S0 >a<Z S0 b", "a"},
        TextCase{"CellEndOutsideTable", "<Z S0 >a<T>b", "ab"},
        TextCase{"NothingBeforeFirstTag", "junk<Z S0 >a", "a"},
        TextCase{"TemplateFields", "<Z S0 >src=" + Ref(shortObj, 0) + " w=" + Ref(shortObj, 1),
                 "src=!RefI:0500000a w=!ReCP:width!"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TextConverterTest, ClipboardTextEndsWithNul)
{
    std::string out;
    // The input is 22 bytes with a NUL after "b". Conversion stops there, so "c" never appears.
    // The clipboard text keeps a NUL terminator, which makes the expected output 5 bytes.
    ASSERT_TRUE(conv.ConvertSelection(std::string("<Z S0 >a<Z S0 >b\0<Z S0 >c", 22), out));
    EXPECT_EQ(out, std::string("a\r\nb\0", 5));
}

TEST_F(TextConverterTest, PagesAreSeparatedByALineEnd)
{
    TempFolder dir;
    AddPage("<Z S0 >first<Z S0 >last of one");
    AddPage("<Z S0 >deleted")->Clear();
    AddPage("<Z S0 >second");
    conv.ExportFileName = dir / "out.txt";
    std::vector<int> progress;
    // Each callback is packed as pag*100 + tot*10 + phase. The expected 31, 131 and 231 mean pages
    // 0, 1 and 2 of 3, all in phase 1. The cleared page 1 is still reported, but it adds no text
    // and no extra line end.
    conv.OnExpProgress = [&](TUVAconv&, int pag, int tot, int phase) { progress.push_back(pag * 100 + tot * 10 + phase); };
    ASSERT_TRUE(conv.ExportPages({0, 1, 2}));
    EXPECT_EQ(ReadFile(conv.ExportFileName), "first\r\nlast of one\r\nsecond");
    EXPECT_EQ(progress, (std::vector<int>{31, 131, 231}));
}

TEST_F(TextConverterTest, AFailedWriteIsReportedAndKeepsTheOldFile)
{
    TempFolder dir;
    AddPage("<Z S0 >new text");
    conv.ExportFileName = dir / "out.txt";
    WriteFile(conv.ExportFileName, "old");
    // While a write failure is injected, the export must return false. The old file content must
    // stay, one error message must name the file, and the folder must hold only out.txt.
    OutputFile::FailAtWriteForTesting(1);
    EXPECT_FALSE(conv.ExportPages({0}));
    // Cleared here so that the missing-folder export below fails only because its folder does not
    // exist.
    OutputFile::FailAtWriteForTesting(0);
    EXPECT_EQ(ReadFile(conv.ExportFileName), "old");
    EXPECT_EQ(messages.Texts(), std::vector<std::string>{std::string(kErrorWritingFile) + conv.ExportFileName});
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.Path()), fs::directory_iterator()), 1) << "no temporary file left";

    // A folder that does not exist.
    messages.Clear();
    conv.ExportFileName = dir / "missing/out.txt";
    EXPECT_FALSE(conv.ExportPage(0));
    EXPECT_EQ(messages.Messages().size(), 1u);
}

TEST_F(TextConverterTest, TextFilesBecomePages)
{
    TempFolder dir;
    // Expected results: the tab becomes eight spaces, and "<", ">" and "&" are escaped. The \x01
    // control byte is dropped. CR LF and LF both end a paragraph, and the trailing LF adds no
    // empty paragraph. "é" becomes 0xE9 and "€" becomes 0x80.
    WriteFile(dir.Path() / "utf8.txt", "caf\xC3\xA9 \xE2\x82\xAC\r\n\ta<b>&c\x01\nlast\n");
    // These bytes are not valid UTF-8, so they are kept as single bytes. A lone CR also ends a
    // paragraph, and the upper-case ".TXT" is accepted.
    WriteFile(dir.Path() / "ansi.TXT", "caf\xE9\rx");
    // The UTF-8 byte order mark is dropped, and "ü" becomes 0xFC.
    WriteFile(dir.Path() / "bom.txt", "\xEF\xBB\xBFz\xC3\xBC");
    // This is UTF-16 little-endian behind an FF FE mark. "h", "é" and CR LF convert as usual, and
    // the last code unit is written as "?".
    WriteFile(dir.Path() / "utf16.txt", std::string("\xFF\xFEh\0\xE9\0\r\0\n\0\x3B\x26", 12));
    WriteFile(dir.Path() / "empty.txt", "");
    // Six paths give five pages, because the missing file is only reported. The return value is
    // the index of the first new page. The empty file still yields a page with one empty
    // paragraph.
    const int first = conv.ImportFiles(
        {dir / "utf8.txt", dir / "Missing.txt", dir / "ansi.TXT", dir / "bom.txt", dir / "utf16.txt", dir / "empty.txt"},
        false);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(PageTexts(), (std::vector<std::string>{"<Z S0 >caf\xE9 \x80<Z S0 >        a&lt;b&gt;&amp;c<Z S0 >last",
                                                     "<Z S0 >caf\xE9<Z S0 >x", "<Z S0 >z\xFC", "<Z S0 >h\xE9<Z S0 >?",
                                                     "<Z S0 >"}));
    EXPECT_EQ(messages.Texts(), std::vector<std::string>{std::string(kImportProblems) + (dir / "Missing.txt") + "\r\n"});
}

TEST_F(TextConverterTest, ImportedPagesTakeTheImportBackground)
{
    TempFolder dir;
    WriteFile(dir.Path() / "a.txt", "a");
    // A cleared page leaves a free slot, so the imported page lands at index 0 and carries the
    // import colour and picture.
    AddPage("<Z S0 >x")->Clear();   // a free slot is reused
    conv.ImportBackgroundColour = 0x123456;
    conv.ImportBackgroundPicture = 3;
    EXPECT_EQ(conv.ImportFiles({dir / "a.txt"}, false), 0);
    const records::ConstPageRecord rec(doc.GetPage(0)->Record().data());
    EXPECT_EQ(rec.BackgroundColour(), 0x123456u);
    EXPECT_EQ(rec.BackgroundImage(), 3);
    EXPECT_EQ(Text(0), "<Z S0 >a");
}

struct Pasted {
    // Each object is loaded and saved again, so records can be compared and reloaded later.
    std::vector<std::pair<int, std::vector<std::uint8_t>>> objects;   // (kind, transfer record)
    int paragraphs = -1;
    std::string markup;
};

// Parses the paste stream in this order: three int32 values 1, 0, 0; an object count; for each
// object its kind, its index and its record; a paragraph count; and finally the markup. A short
// stream makes value_or yield -1, which skips the object loop instead of reading past the end.
Pasted ReadStream(const std::string& out)
{
    Pasted p;
    ByteReader in(std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(out.data()), out.size()));
    EXPECT_EQ(in.I32(), 1);
    EXPECT_EQ(in.I32(), 0);
    EXPECT_EQ(in.I32(), 0);
    const int n = in.I32().value_or(-1);
    for (int i = 0; i < n; ++i) {
        const int kind = in.I32().value_or(-1);
        // Objects are numbered by their position in the stream, starting at 0.
        EXPECT_EQ(in.I32(), i);
        TUVAoggetto obj;
        EXPECT_TRUE(obj.LoadFromStream(in));
        p.objects.emplace_back(kind, obj.SaveToStream());
    }
    p.paragraphs = in.I32().value_or(-1);
    // Everything after the paragraph count is the markup, including its trailing NULs.
    p.markup.assign(out.begin() + static_cast<std::ptrdiff_t>(in.Offset()), out.end());
    return p;
}

TEST_F(TextConverterTest, PastedTextBecomesParagraphs)
{
    std::string out;
    // Every paragraph takes style 5. The tab becomes eight spaces, and \x02 is dropped. The "\n\n"
    // gives an empty third paragraph, which makes 4 in all. The markup ends with two NULs, for 60
    // bytes in total.
    ASSERT_TRUE(conv.ConvertToMarkup("one\ttab\r\n<two>\x02\n\nthree", out, false, 5));
    Pasted p = ReadStream(out);
    EXPECT_TRUE(p.objects.empty());
    EXPECT_EQ(p.paragraphs, 4);
    EXPECT_EQ(p.markup, std::string("<Z S5 >one        tab<Z S5 >&lt;two&gt;<Z S5 ><Z S5 >three\0\0", 60));

    // Even empty input yields one empty paragraph.
    ASSERT_TRUE(conv.ConvertToMarkup("", out, false, 1));
    p = ReadStream(out);
    EXPECT_EQ(p.paragraphs, 1);
    EXPECT_EQ(p.markup, std::string("<Z S1 >\0\0", 9));
}

TEST_F(TextConverterTest, PasteIntoAWrapperMakesTemplateFields)
{
    std::string out;
    // Because this paste goes into a wrapper, it creates a "Code" style in Courier New 10.
    // "!RefI:0000002a" becomes an image field with value 0x2a = 42. "!ReCP:width!" becomes a
    // parameter field, and so does "!ReCP:open", which has no closing "!". "!nothing" and
    // "!RefL:zz" stay as text. Each field becomes "<$FF00000n>", where n is its object index, and
    // the quote marks are not escaped.
    ASSERT_TRUE(conv.ConvertToMarkup("<img src=\"!RefI:0000002a\" w=!ReCP:width! !nothing !RefL:zz !ReCP:open", out, true, 0));
    const int code = doc.StyleIndex("Code");
    ASSERT_GE(code, 2);
    const ParagraphStyle style = ParagraphStyle::Decode(
        std::span<const std::uint8_t>(doc.GetObject(stileParagrafo, code)->Record().data(), kStyleRecordSize));
    EXPECT_EQ(style.fontName, "Courier New");
    EXPECT_EQ(style.fontSize, 10);

    Pasted p = ReadStream(out);
    ASSERT_EQ(p.objects.size(), 3u);
    const std::string z = "<Z S" + std::to_string(code) + " >";
    EXPECT_EQ(p.markup, z + "&lt;img src=\"<$FF000000>\" w=<$FF000001> !nothing !RefL:zz <$FF000002>" + std::string(2, '\0'));
    TUVAoggetto field;
    ByteReader in(p.objects[0].second);
    ASSERT_TRUE(field.LoadFromStream(in));
    EXPECT_EQ(field.Kind(), shortObj);
    EXPECT_EQ(field.SubKind(), records::ShortObjectRecord::kImageField);
    EXPECT_EQ(records::ConstShortObjectRecord(field.Record().data()).Value(), 42);
    TUVAoggetto param;
    ByteReader in2(p.objects[2].second);
    ASSERT_TRUE(param.LoadFromStream(in2));
    EXPECT_EQ(param.SubKind(), records::ShortObjectRecord::kParameter);
    EXPECT_EQ(param.ContentText(), "open");

    // The style is made once.
    const int styles = doc.ObjectCount(stileParagrafo);
    ASSERT_TRUE(conv.ConvertToMarkup("x", out, true, 0));
    EXPECT_EQ(doc.ObjectCount(stileParagrafo), styles);
}

} // namespace
} // namespace quor::rtftest
