// ExportedNameTest.cpp: the naming rule of exported files and the reduction of
// names taken from the document to safe base names.
#include "HtmlExportFixture.h"

#include "core/conversion/HtmlText.h"
#include "core/model/HeaderLayout.h"

namespace quor::testing {
namespace {

class ExportedNameTest : public HtmlExportTest {};

TEST_F(ExportedNameTest, PagesAreNamedByIndexExceptTheCoverPage)
{
    // Pages are named with the prefix "ab", an underscore and the index as six hex digits, so
    // index 31 gives "00001f". The cover page gets "index" instead.
    TUVAtesto* cover = AddPage("<Z S0 >");
    TUVAtesto* page31 = nullptr;
    for (int i = 1; i <= 31; ++i)
        page31 = AddPage("<Z S0 >");
    header::SetCoverPage(doc.Header(), 0);

    EXPECT_EQ(conv.ExportedName(cover, kPageFile), "ab_index.html");
    EXPECT_EQ(conv.ExportedName(page31, kPageFile), "ab_00001f.html");
    // Frame documents use a hyphen where page files use an underscore, so the two never share a
    // name.
    EXPECT_EQ(conv.ExportedName(page31, kFrameDocument), "ab-00001f.html");
    conv.ExpTipoExt = TExpTipoExt::etHtm;
    // ExpTipoExt changes only the extension, not the rest of the name.
    EXPECT_EQ(conv.ExportedName(page31, kPageFile), "ab_00001f.htm");

    // The cover page is "index" whatever its index.
    header::SetCoverPage(doc.Header(), 31);
    EXPECT_EQ(conv.ExportedName(page31, kPageFile), "ab_index.htm");
    // Once it is no longer the cover, page 0 goes back to its numbered name.
    EXPECT_EQ(conv.ExportedName(cover, kPageFile), "ab_000000.htm");
    EXPECT_EQ(conv.StyleSheetName(), "ab_style.css");
}

TEST_F(ExportedNameTest, PicturesAndFilesFollowTheOptions)
{
    // Pictures get an "i" and files a "g" before the index, and the original extension keeps its
    // case. A placement is named after the picture it places. The ".CLASS" and ".mov" files keep
    // their whole original name even with ExpOrigName off.
    TUVAoggetto* pic = AddPicture("Photo.JPG");
    TUVAoggetto* placement = AddPlacement(pic);
    TUVAoggetto* pdf = AddFile("manual.pdf");
    TUVAoggetto* applet = AddFile("Applet.CLASS");
    TUVAoggetto* movie = AddFile("clip.mov");

    EXPECT_EQ(conv.ExportedName(pic, kResourceFile), "ab_i000000.JPG");
    EXPECT_EQ(conv.ExportedName(placement, kPageFile), "ab_i000000.JPG");
    EXPECT_EQ(conv.ExportedName(pdf, kPageFile), "ab_g000000.pdf");
    EXPECT_EQ(conv.ExportedName(applet, kPageFile), "Applet.CLASS");
    EXPECT_EQ(conv.ExportedName(movie, kPageFile), "clip.mov");

    conv.ExpOrigName = true;
    conv.ExpSepImage = true;
    // With both options set, the original name is used inside "images/", for attached files as
    // well as pictures.
    EXPECT_EQ(conv.ExportedName(pic, kPageFile), "images/Photo.JPG");
    EXPECT_EQ(conv.ExportedName(pdf, kResourceFile), "images/manual.pdf");
}

TEST_F(ExportedNameTest, AddressesAndQuorLinks)
{
    AddPage("<Z S0 >");
    AddPage("<Z S0 >");
    EXPECT_EQ(conv.ExportedName(AddAddress("http://example.org/a?b=1"), kPageFile), "http://example.org/a?b=1");
    // A "quor:" address into this hypertext leads to the exported page itself.
    EXPECT_EQ(conv.ExportedName(AddAddress("quor:|1"), kPageFile), "ab_000001.html");
    // With no page number, the quor address leads to the cover page's file.
    EXPECT_EQ(conv.ExportedName(AddAddress("quor:"), kPageFile), "ab_index.html");
    // Another hypertext that does not exist gives no name.
    EXPECT_EQ(conv.ExportedName(AddAddress("quor:///nowhere/missing.uva|3"), kPageFile), "");
    // Objects that are not files have no name.
    EXPECT_EQ(conv.ExportedName(Add(keyword), kPageFile), "");
}

// Nothing stored in a hypertext may lead outside the export folder.
TEST_F(ExportedNameTest, NamesFromTheDocumentAreReducedToSafeBaseNames)
{
    // The prefix keeps only its last path part: "../../x" gives "x", which then starts every
    // generated name.
    doc.SetExpPrefix("../../x");
    TUVAoggetto* pic = AddPicture("..\\..\\evil.gif");
    TUVAoggetto* odd = AddPicture("a.gif/../../../etc");
    TUVAoggetto* file = AddFile("/etc/passwd");
    EXPECT_EQ(conv.SafePrefix(), "x");
    EXPECT_EQ(conv.ExportedName(pic, kResourceFile), "x_i000000.gif");
    // The reduced name "etc" has no extension, so the numbered name gets none either.
    EXPECT_EQ(conv.ExportedName(odd, kResourceFile), "x_i000001");
    conv.ExpOrigName = true;
    // Original names are cut down to the part after the last slash or backslash.
    EXPECT_EQ(conv.ExportedName(pic, kResourceFile), "evil.gif");
    EXPECT_EQ(conv.ExportedName(odd, kResourceFile), "etc");
    EXPECT_EQ(conv.ExportedName(file, kResourceFile), "passwd");

    TUVAtesto* page = AddPage("<Z S0 >");
    records::PageRecord(page->Record().data()).SetAlias("../../../pwn.htm");
    // Page aliases get the same reduction when used as redirect names.
    EXPECT_EQ(conv.RedirectName(page), "pwn.htm");
    records::PageRecord(page->Record().data()).SetAlias(" .. ");
    // An alias that reduces to nothing gives neither a redirect name nor redirect page text.
    EXPECT_EQ(conv.RedirectName(page), "");
    EXPECT_EQ(conv.RedirectPageText(page), "");
}

struct SafeNameCase {
    std::string_view in;
    std::string_view base;
    std::string_view extension;
};

class SafeNames : public ::testing::TestWithParam<SafeNameCase> {};

TEST_P(SafeNames, KeepOnlyAPlainName)
{
    // From the table: a leading dot and ".." parts are dropped from the base, yet ".hidden" still
    // counts as an extension. The characters : * ? " < > | # % ' and control bytes become "_".
    // Bytes above 0x7F are kept.
    EXPECT_EQ(html::SafeBaseName(GetParam().in), GetParam().base);
    EXPECT_EQ(html::SafeExtension(GetParam().in), GetParam().extension);
}

INSTANTIATE_TEST_SUITE_P(Table, SafeNames, ::testing::Values(
    SafeNameCase{"photo.gif", "photo.gif", ".gif"},
    SafeNameCase{"my photo.jpeg", "my photo.jpeg", ".jpeg"},
    SafeNameCase{"../../up.gif", "up.gif", ".gif"},
    SafeNameCase{"C:\\dir\\pic.bmp", "pic.bmp", ".bmp"},
    SafeNameCase{"..", "", ""},
    SafeNameCase{" . ", "", ""},
    SafeNameCase{".hidden", "hidden", ".hidden"},
    SafeNameCase{"a:b*c?d\"e<f>g|h#i%j'k", "a_b_c_d_e_f_g_h_i_j_k", ""},
    SafeNameCase{"x.g\x01if", "x.g_if", ".g_if"},
    SafeNameCase{"noext", "noext", ""},
    SafeNameCase{"caf\xE9.png", "caf\xE9.png", ".png"}));

} // namespace
} // namespace quor::testing
