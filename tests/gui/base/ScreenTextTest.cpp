#include "gui/base/ScreenText.h"

#include <gtest/gtest.h>

namespace quor::screen {
namespace {

TEST(ScreenText, DocumentTextKeepsOneCharacterPerByte)
{
    const std::string doc = "caff\xE8 \x80 5\r\nx";   // è, the euro sign, CR LF
    const QString s = FromDoc(doc);
    ASSERT_EQ(s.size(), static_cast<qsizetype>(doc.size()));
    EXPECT_EQ(s[4], QChar(0x00E8));
    EXPECT_EQ(s[6], QChar(0x20AC));
    EXPECT_EQ(ToDoc(s), doc);
    EXPECT_EQ(FromDocLines(doc), QStringLiteral("caff\u00E8 \u20AC 5\nx"));
    EXPECT_EQ(ToDoc(QStringLiteral("\u4E2D")), "?");   // not in the code page
}

TEST(ScreenText, FileNamesAreTheFileSystemsBytes)
{
    const std::string utf8Name = "/tmp/perch\xC3\xA9.uva";   // "perché.uva" as Linux stores it
    EXPECT_EQ(FromPath(utf8Name), QStringLiteral("/tmp/perch\u00E9.uva"));
    EXPECT_EQ(ToPath(FromPath(utf8Name)), utf8Name);
    const std::string notUtf8 = "/tmp/\xFF\xFE.uva";          // any bytes a name may hold
    EXPECT_EQ(ToPath(FromPath(notUtf8)), notUtf8);
    for (const std::string name : {"a\xF0\x9F\x98\x80" "b", "\xC0\xAF", "\xED\xA0\x80", "\xE2\x82"})
        EXPECT_EQ(ToPath(FromPath(name)), name);   // a character beyond the BMP, an overlong form, a surrogate, a cut sequence
}

} // namespace
} // namespace quor::screen
