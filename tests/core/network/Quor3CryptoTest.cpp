// Quor3CryptoTest.cpp: MD5, single DES in ECB mode and the letters of the
// server-extension login, against published test vectors and against values
// worked out with Python's hashlib and cryptography.
#include "core/network/Quor3Crypto.h"

#include <gtest/gtest.h>

namespace quor::testing {
namespace {

std::string Hex(std::string_view bytes)
{
    static const char* hex = "0123456789abcdef";
    std::string out;
    for (const char c : bytes) {
        out += hex[static_cast<unsigned char>(c) >> 4];
        out += hex[static_cast<unsigned char>(c) & 15];
    }
    return out;
}

TEST(Quor3Crypto, Md5AndDesMatchTheirPublishedVectors)
{
    const auto md5 = Md5("abc");   // RFC 1321
    ASSERT_TRUE(md5);
    EXPECT_EQ(Hex(std::string_view(reinterpret_cast<const char*>(md5->data()), md5->size())),
              "900150983cd24fb0d6963f7d28e17f72");
    // FIPS 81, ECB mode: key 0123456789ABCDEF, "Now is the time for all ".
    std::string error;
    const auto des = DesEcbEncrypt("\x01\x23\x45\x67\x89\xab\xcd\xef", "Now is the time for all ", error);
    ASSERT_TRUE(des) << error;
    EXPECT_EQ(Hex(*des), "3fa40e8a984d48156a271787ab8883f9893d51ec4b563b53");
    EXPECT_FALSE(DesEcbEncrypt("short", "12345678", error)) << "an 8-byte key is needed";
    EXPECT_FALSE(DesEcbEncrypt("12345678", "1234567", error)) << "whole blocks only";
}

TEST(Quor3Crypto, LettersPutTheLowHalfOfEachByteFirst)
{
    EXPECT_EQ(LettersOf(std::string("\x00\x01\x10\xff\xa5", 5)), "AABAABPPFK");
}

struct TokenCase {
    std::string challenge;
    std::string password;   // Windows-1252
    std::string token;
};

class Quor3TokenTest : public ::testing::TestWithParam<TokenCase> {};

TEST_P(Quor3TokenTest, IsTheLettersOfMd5OfChallengeAndPassword)
{
    EXPECT_EQ(Quor3Token(GetParam().challenge, GetParam().password).value_or("none"), GetParam().token);
}

// Expected values from hashlib.md5(challenge + password) in the letters above.
INSTANTIATE_TEST_SUITE_P(Vectors, Quor3TokenTest, ::testing::Values(
    TokenCase{"ABCDEFGHIJKLMNOPQRSTUVWXYZ012345", "s3cret", "DDGHPBHFIGDFJPHGCOCDPELMKGEBOCIM"},
    // A password byte above 127 is taken as its Windows-1252 byte.
    TokenCase{"", "caff\xe8", "HKBICEODELBKPMFMAEBIHPPCHNPDFPOM"}));

struct NewPasswordCase {
    std::string current;
    std::string fresh;
    std::string letters;
};

class Quor3NewPasswordTest : public ::testing::TestWithParam<NewPasswordCase> {};

TEST_P(Quor3NewPasswordTest, IsTheNewPasswordPaddedWithReturnsUnderTheDigestKey)
{
    std::string error;
    EXPECT_EQ(Quor3NewPassword(GetParam().current, GetParam().fresh, error).value_or(error), GetParam().letters);
}

// Expected values from cryptography's DES (key repeated three times) over
// (new + 19 CR)[:16] under md5(current)[:8] with zero bytes made 1.
INSTANTIATE_TEST_SUITE_P(Vectors, Quor3NewPasswordTest, ::testing::Values(
    NewPasswordCase{"s3cret", "newpass1", "LNJOAODEDAJMLHAGNAEEKBPAGMABICED"},
    // Sixteen characters leave no room for the returns.
    NewPasswordCase{"s3cret", "exactly16chars!!", "BAMPNDIJEAPHMCMFNCDCANPLFKBFJGGE"},
    // md5("pw18") begins d5 00 f2: the key's zero byte becomes 1.
    NewPasswordCase{"pw18", "abcde", "IFELLOBHKMDEGLLJCDIEAGOFNOEEDBHH"}));

} // namespace
} // namespace quor::testing
