// The extra HTML of objects as their properties block keeps it, with every
// kind of template field.
#include "core/model/WrapperBlock.h"

#include "core/base/ByteWriter.h"
#include "core/conversion/text/TUVAtoTxt.h"
#include "core/model/ObjectKind.h"
#include "core/model/TUVAoggetto.h"
#include "core/model/TUVAset.h"
#include "core/model/clipboard/ObjectStream.h"
#include "core/model/records/ShortObjectRecord.h"

#include <gtest/gtest.h>

namespace quor {
namespace {

using records::ShortObjectRecord;

// The text holds one marker of each field, and the test expects them to come back as eight
// embedded objects of sub-kinds 21 to 28, in the order they appear in the text. For example, the
// three ffffffff values read as -1, "title" gives 0 and 00000002 gives 2.
TEST(WrapperBlock, EveryFieldThroughABlockAndBack)
{
    const std::string text = "<A x=!RefI:05000002 !RefL:01000003 !RefP:01000004>\r\n"
                             "!RefF:ffffffff !RefX:ffffffff!RefY:ffffffff !ReCP:title! !ReCF:00000002 end";
    const auto block = WrapperBlock::Block(text);
    // A block is a 4-byte leading length followed by the text with no terminator. Here the leading
    // length is zero, so nothing is skipped before the text.
    ASSERT_EQ(block.size(), 4 + text.size());
    EXPECT_EQ(block[0] | block[1] | block[2] | block[3], 0);
    EXPECT_EQ(WrapperBlock::Text(block), text);

    // Read into a wrapper editor's hypertext, the markers become fields...
    TUVAset doc;
    TUVAtoTxt txt;
    txt.LinkedUVAset = &doc;
    std::string stream;
    // The markup comes out as an object stream, so it is read back with the same parser that
    // clipboard pastes use.
    ASSERT_TRUE(txt.ConvertToMarkup(WrapperBlock::Text(block), stream, true, 0));
    auto parsed = ObjectStream::Parse(std::span<const std::uint8_t>(
                                          reinterpret_cast<const std::uint8_t*>(stream.data()), stream.size()),
                                      doc);
    ASSERT_TRUE(parsed);
    std::vector<int> kinds;
    std::vector<std::int32_t> values;
    for (const auto& e : parsed->embedded) {
        kinds.push_back(e.object->SubKind());
        values.push_back(ShortObjectRecord(e.object->Record().data()).Value());
    }
    EXPECT_EQ(kinds, (std::vector<int>{21, 22, 23, 24, 25, 26, 27, 28}));
    EXPECT_EQ(values, (std::vector<std::int32_t>{0x05000002, 0x01000003, 0x01000004, -1, -1, -1, 0, 2}));

    // ... and written out again they give the same text.
    txt.RegistryLookup = [&](int n) -> TUVAoggetto* {
        // Maps index n to the nth parsed embedded object, so the fields in the markup can be
        // turned back into their markers. Any index outside the list gives null.
        return n >= 0 && n < static_cast<int>(parsed->embedded.size()) ? parsed->embedded[n].object.get() : nullptr;
    };
    EXPECT_EQ(txt.PlainText(parsed->markup), text);
}

// The leading int32 counts bytes to skip after it, and the text runs from there to a NUL or the
// end. For example, length 2 over "xyhello" skips "xy" and gives "hello". A negative length, or
// one reaching the end or past it, gives "", and so does a block shorter than 4 bytes.
TEST(WrapperBlock, LeadingLengthNeverReadsPastTheBlock)
{
    struct Case {
        const char* why;
        std::int32_t length;
        std::string rest;
        std::string text;
    } cases[] = {
        {"skipped part, then the text", 2, "xyhello", "hello"},
        {"text ends at a NUL", 0, std::string("ab\0cd", 5), "ab"},
        {"length past the end", 40, "short", ""},
        {"negative length", -8, "text", ""},
        {"length up to the end exactly", 4, "abcd", ""},
    };
    for (const Case& c : cases) {
        ByteWriter w;
        w.I32(c.length);
        w.Text(c.rest);
        EXPECT_EQ(WrapperBlock::Text(w.Data()), c.text) << c.why;
    }
    EXPECT_EQ(WrapperBlock::Text(std::vector<std::uint8_t>{1, 0}), "");
}

TEST(WrapperBlock, AnUnchangedEditorLeavesTheBlock)
{
    TUVAset doc;
    auto link = TUVAoggetto::CreateCleared(&doc, internetLink);
    const std::vector<std::uint8_t> old = {6, 0, 0, 0, 'a', 'b', 'c', 'd', 'e', 'f', 'H', 'i'};
    link->SetPropertiesBytes(old);
    EXPECT_EQ(WrapperBlock::TextOf(*link), "Hi");
    // With the last argument false the stored bytes stay as they were, including the six skipped
    // bytes "abcdef", and the result is the size of the kept block, 12.
    EXPECT_EQ(WrapperBlock::Store(*link, "other", false), old.size());
    EXPECT_EQ(*link->Properties()->Bytes(), old);
    // When the text is stored as changed, the skipped bytes are not kept: 4 length bytes + 5 for
    // "other" = 9.
    EXPECT_EQ(WrapperBlock::Store(*link, "other", true), 9u);
    EXPECT_EQ(WrapperBlock::TextOf(*link), "other");
}

} // namespace
} // namespace quor
