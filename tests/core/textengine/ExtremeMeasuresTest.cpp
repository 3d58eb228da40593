// Indents, spacings, line heights and font sizes from markup are kept within
// the 16-bit range of the paragraph-style record, so that layout can add them
// up; values inside that range read unchanged. Layout itself never wraps
// around, however many paragraphs or lines it stacks. Run under the
// sanitizers, any overflow here stops the test.
#include "ParagraphBuilder.h"
#include "core/textengine/MarkupReader.h"
#include "core/textengine/MarkupWriter.h"
#include "core/textengine/TUVAboxModel.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace quor {
namespace {

class ExtremeMeasures : public ::testing::Test {
protected:
    FixedMetrics metrics{7, 11, 3};
    StyleTable styles;

    ParagraphList Read(const std::string& markup) const
    {
        MarkupReadOptions opts;
        opts.styles = &styles;
        opts.metrics = &metrics;
        return MarkupReader::ReadAll(markup, opts);
    }
};

TEST_F(ExtremeMeasures, ValuesBeyondTheStyleRecordAreCutAndSaneOnesKept)
{
    using Getter = std::int32_t (TUVAParaStyle::*)() const;
    struct Case {
        const char* field;
        Getter get;
        std::int32_t read;
    } cases[] = {
        {"l2147483647", &TUVAParaStyle::LeftIndent, 32767},
        {"l-2147483648", &TUVAParaStyle::LeftIndent, -32768},
        {"l32768", &TUVAParaStyle::LeftIndent, 32767},
        {"l50", &TUVAParaStyle::LeftIndent, 50},
        {"r2147483647", &TUVAParaStyle::RightIndent, 32767},
        {"I-2147483648", &TUVAParaStyle::FirstIndent, -32768},
        {"I-38", &TUVAParaStyle::FirstIndent, -38},
        {"t2147483647", &TUVAParaStyle::SpaceAbove, 32767},
        {"b-99999", &TUVAParaStyle::SpaceBelow, -32768},
        {"L2147483647", &TUVAParaStyle::LineHeight, 32767},
        {"L-32000", &TUVAParaStyle::LineHeight, -32000}, // "no fixed height" as the dialog stores it
        {"s2147483647", &TUVAParaStyle::Size, 32767},
        {"s-2147483648", &TUVAParaStyle::Size, -32768},
        {"s12", &TUVAParaStyle::Size, 12},
        {"S2147483647", &TUVAParaStyle::LinkSize, 32767},
        {"S-1", &TUVAParaStyle::LinkSize, -1},
    };
    for (const Case& c : cases) {
        const ParagraphList pars = Read(std::string("<Z S0 ") + c.field + " >x");
        ASSERT_EQ(pars.size(), 1u) << c.field;
        const TUVAParaStyle& s = pars[0]->Style();
        EXPECT_EQ((s.*c.get)(), c.read) << c.field;
        // What is written reads back the same: the cut value is stable.
        std::string out;
        MarkupWriter::WriteParagraphs(pars, out);
        const ParagraphList again = Read(out);
        ASSERT_EQ(again.size(), 1u) << c.field;
        EXPECT_EQ((again[0]->Style().*c.get)(), c.read) << c.field << " " << out;
    }
    // A run font's size too.
    const ParagraphList run = Read("<Z S0 ><Y s2147483647 >x");
    ASSERT_EQ(run.size(), 1u);
    EXPECT_EQ(run[0]->FontAt(0).size, 32767);
}

TEST_F(ExtremeMeasures, LayoutAddsExtremeMeasuresUpWithoutWrapping)
{
    const char* headers[] = {
        "<Z S0 L2147483647 l2147483647 r2147483647 >",
        "<Z S0 L-2147483648 l-2147483648 r-2147483648 I-2147483648 >",
        "<Z S0 l2147483647 I2147483647 N6 >",
        "<Z S0 l-2147483648 I-2147483648 N10 >",
        "<Z S0 t2147483647 b2147483647 >",
        "<Z S0 t-2147483648 b-2147483648 >",
        "<Z S0 s2147483647 L2147483647 A2 >",
    };
    for (const char* header : headers) {
        std::string markup;
        for (int i = 0; i < 4; ++i)
            markup += std::string(header) + "some words to break over lines";
        TUVAboxModel box(metrics);
        box.SetTextWidth(120);
        box.SetParagraphs(Read(markup));
        ASSERT_EQ(box.Count(), 4) << header;
        for (int i = 0; i < box.Count(); ++i) {
            const TUVAparag& par = box.At(i);
            const ParagraphMeasures m = ParagraphMeasures::Of(par, 0);
            const TUVAline& first = par.Lines().front();
            const TUVAline& last = par.Lines().back();
            // Computed wide: equal only when layout did not wrap around.
            const std::int64_t indent = std::int64_t{m.left} + m.effectiveFirst + par.markerShift;
            EXPECT_EQ(first.indentOffset, indent) << header << " #" << i;
            const std::int64_t next = std::int64_t{par.topY} + m.spaceAbove + last.y + last.height + m.spaceBelow;
            EXPECT_EQ(std::int64_t{par.bottomY} + 1, next) << header << " #" << i;
            if (i + 1 < box.Count()) {
                EXPECT_EQ(box.At(i + 1).topY, next) << header << " #" << i;
            }
        }
        EXPECT_GE(box.WidestNeeded(), box.TextWidth()) << header;
    }
}

TEST_F(ExtremeMeasures, TallContentStopsGrowingInsteadOfWrapping)
{
    // 40000 paragraphs with 65534 pixels of spacing each pass 2^31 pixels.
    std::string markup;
    for (int i = 0; i < 40000; ++i)
        markup += "<Z S0 t32767 b32767 >x";
    TUVAboxModel box(metrics);
    box.SetParagraphs(Read(markup));
    ASSERT_EQ(box.Count(), 40000);
    for (int i = 1; i < box.Count(); ++i)
        ASSERT_GE(box.At(i).topY, box.At(i - 1).topY) << i;
    EXPECT_EQ(box.ContentHeight(), kLayoutLimit);
    // Whatever lies beyond the limit, hit testing still answers a paragraph.
    const TCaretPos hit = box.HitTest(0, box.ContentHeight() - 1);
    EXPECT_GE(hit.paragraph, 0);
    EXPECT_LT(hit.paragraph, box.Count());
}

} // namespace
} // namespace quor
