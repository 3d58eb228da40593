// The markup engine on a real document: styles read live from kind-17 objects,
// and the version-1 page upgrade making its objects in the page's document.
#include "core/model/TUVAset.h"
#include "core/model/TUVAtesto.h"
#include "core/model/styles/DocumentStyleSource.h"
#include "core/model/DocumentVersion1Objects.h"
#include "core/textengine/MarkupReader.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace quor {
namespace {

// Builds a cleared object of the given kind, marks it in use so the set treats it as live, and
// hands ownership to the set; the returned pointer belongs to the set and is valid only while the
// set lives.
TUVAoggetto* AddLive(TUVAset& set, int kind)
{
    auto obj = TUVAoggetto::CreateCleared(&set, kind);
    obj->MarkInUse();
    return set.Register(std::move(obj), -1);
}

TEST(DocumentStyles, ParagraphsFollowTheStyleObjectsAsTheyChange)
{
    TUVAset set;
    set.NewDocument();
    // The reader gets this source rather than copies of the styles, so each paragraph looks its
    // style up whenever it is asked, which the checks after the edits rely on.
    const DocumentStyleSource styles(set);
    MarkupReadOptions opts;
    opts.styles = &styles;
    // Three paragraphs: style 0 with its own r3 override, style 1, and style 9, for which a new
    // document has no style object.
    const ParagraphList pars = MarkupReader::ReadAll("<Z S0 r3 >a<Z S1 >b<Z S9 >c", opts);
    ASSERT_EQ(pars.size(), 3u);
    EXPECT_EQ(pars[0]->Style().LeftIndent(), 10);
    EXPECT_EQ(pars[0]->Style().Name(), "Times New Roman");
    EXPECT_EQ(pars[1]->Style().LeftIndent(), 0); // "[no style intab]"
    EXPECT_EQ(pars[2]->Style().StyleId(), 0);    // unknown id: style 0

    // The style object is changed after the paragraphs were read; the first paragraph must show
    // the new left indent, proving the style is read live and not copied at read time.
    set.GetObject(stileParagrafo, 0)->SetI16(StyleOffset::kLeftIndent, 33);
    set.GetObject(stileParagrafo, 0)->SetI16(StyleOffset::kRightIndent, 44);
    EXPECT_EQ(pars[0]->Style().LeftIndent(), 33);
    // The style object now says 44, but the paragraph's own r3 still wins: its overrides sit on
    // top of the live style.
    EXPECT_EQ(pars[0]->Style().RightIndent(), 3); // an override stays
}

// Each test gets a new document holding one live page, with text colour 0 and link colour 0xFF0000
// set before any text is converted.
class PageUpgrade : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_set.NewDocument();
        auto page = TUVAoggetto::CreateCleared(&m_set, testoHtml);
        page->MarkInUse();
        m_page = static_cast<TUVAtesto*>(m_set.Register(std::move(page), -1));
        ASSERT_NE(m_page, nullptr);
        m_page->SetI32(page::kTextColour, 0);
        m_page->SetI32(page::kLinkColour, 0xFF0000);
    }
    // Conversion acts only on pages in format 1, so the text is stored and then flagged as
    // version-1; afterwards the page is expected in format 2.
    void SetOldText(std::string_view text)
    {
        m_page->SetText(text);
        m_page->SetU8(page::kTextFormat, 1);
    }

    TUVAset m_set;
    TUVAtesto* m_page = nullptr;
};

TEST_F(PageUpgrade, ImagesBecomePlacementsAndTheTextBecomesMarkup)
{
    TUVAoggetto* image = AddLive(m_set, immagine);
    ASSERT_NE(image, nullptr);
    // The old tag names the image itself; after conversion it must name a new immagineNew
    // placement instead.
    SetOldText("A<$05000000>B");
    EXPECT_TRUE(DocumentVersion1Objects::ConvertPage(*m_page));
    EXPECT_EQ(m_page->TextFormat(), 2);
    ASSERT_EQ(m_set.ObjectCount(immagineNew), 1);
    const TUVAoggetto* placement = m_set.GetObject(immagineNew, 0);
    ASSERT_NE(placement, nullptr);
    // The expected text ends in a NUL byte, so the stored text carries its terminator inside the
    // string.
    EXPECT_EQ(m_page->Text(), std::string("<Z S0 C0000FF >A<$10000000>B") + '\0');
    // Already converted: nothing more happens.
    EXPECT_FALSE(DocumentVersion1Objects::ConvertPage(*m_page));
    // The refused second call must not make a second placement either.
    EXPECT_EQ(m_set.ObjectCount(immagineNew), 1);
}

TEST_F(PageUpgrade, TablesTakeTheirShapeFromTheTableRecord)
{
    TUVAoggetto* table = AddLive(m_set, tabellaHtml);
    ASSERT_NE(table, nullptr);
    // Three raw bytes of the table record are set here; the cell and paragraph markup expected
    // below follows from them.
    table->SetU8(93, 1);
    table->SetU8(94, 2);
    table->SetU8(95, 1);
    SetOldText("<$08000000>a<TF>b<TE>c");
    ASSERT_TRUE(DocumentVersion1Objects::ConvertPage(*m_page));
    const std::string run = "<Y c000000 F\"Times New Roman\" s12 y0 p0 >";
    // Each old <TF> and <TE> becomes a <T> followed by a new paragraph tag and the same run; the
    // paragraph after <TE> returns to S0 A0, the first page paragraph's style.
    EXPECT_EQ(m_page->Text(), "<Z S0 C0000FF ><$08000000><Z S1 A1 C0000FF >" + run + "a<T><Z S1 A1 C0000FF >" + run +
                                  "b<T><Z S0 A0 C0000FF >" + run + "c" + '\0');
}

TEST_F(PageUpgrade, FormInputsWithSubKindsTenToFourteenBecomeShortObjects)
{
    // Only this input gets a subkind in the ten-to-fourteen range; the second keeps its cleared
    // subkind, so its tag must come through unchanged.
    TUVAoggetto* input = AddLive(m_set, inputStat);
    ASSERT_NE(input, nullptr);
    input->SetSubKind(12);
    TUVAoggetto* other = AddLive(m_set, inputStat);
    ASSERT_NE(other, nullptr);
    SetOldText("<$14000000><$14000001>");
    ASSERT_TRUE(DocumentVersion1Objects::ConvertPage(*m_page));
    // The converted copy is the newest shortObj, so it sits at the last index.
    const int shortIndex = m_set.ObjectCount(shortObj) - 1;
    ASSERT_GE(shortIndex, 0);
    const TUVAoggetto* copy = m_set.GetObject(shortObj, shortIndex);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->SubKind(), 12);
    // The original input is only marked deleted, so the pointer stays usable for this check.
    EXPECT_TRUE(input->IsDeleted());
    char tag[16];
    // The expected tag is built the same way the markup names the copy: a fixed prefix followed by
    // the short object's index as six lowercase hex digits.
    std::snprintf(tag, sizeof tag, "<$0b%06x>", shortIndex);
    EXPECT_EQ(m_page->Text(), std::string("<Z S0 C0000FF >") + tag + "<$14000001>" + '\0');
}

} // namespace
} // namespace quor
