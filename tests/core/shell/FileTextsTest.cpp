// Masks, size texts and shortened paths of the file browser and find file.
#include "core/shell/FileMask.h"
#include "core/shell/FileTexts.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>

namespace quor {
namespace {

struct MaskCase {
    const char* mask;
    const char* name;
    bool matches;
};

void PrintTo(const MaskCase& c, std::ostream* os) { *os << c.mask << " ~ " << c.name; }

class MaskMatching : public ::testing::TestWithParam<MaskCase> {};

TEST_P(MaskMatching, TakesTheNamesItShould)
{
    EXPECT_EQ(FileMask(GetParam().mask).Matches(GetParam().name), GetParam().matches);
}

INSTANTIATE_TEST_SUITE_P(Cases, MaskMatching, ::testing::Values(
    MaskCase{"*.UVA", "book.uva", true},                  // case is ignored both ways
    MaskCase{"*.uva", "BOOK.UVA", true},
    MaskCase{"*.uva", "book.uvax", false},
    MaskCase{"*.uva", "uva", false},
    MaskCase{"*.*", "README", true},                       // "*.*" takes names without a dot
    MaskCase{"*.*;", "a.b", true},                         // the browser's default mask
    MaskCase{"*.gif; *.JPG", "photo.jpg", true},           // several patterns, blanks around them
    MaskCase{"*.gif;*.jpg", "photo.png", false},
    MaskCase{"pic?.gif", "pic1.gif", true},
    MaskCase{"pic?.gif", "pic12.gif", false},
    MaskCase{"*a*b*c", "xxaxxbxxbxc", true},               // backtracking over several stars
    MaskCase{"a*", "\xC3\xA8" "a", false},
    MaskCase{"\xC3\xA8*", "\xC3\xA8t\xC3\xA9.txt", true},  // non-ASCII bytes compared as they are
    MaskCase{"", "anything", false},                       // no pattern takes nothing
    MaskCase{" ; ", "anything", false}));

struct SizeCase {
    std::uint64_t bytes;
    const char* file;    // size column of a file row
    const char* drive;   // size of a drive
};

void PrintTo(const SizeCase& c, std::ostream* os) { *os << c.bytes; }

class SizeTexts : public ::testing::TestWithParam<SizeCase> {};

TEST_P(SizeTexts, FileAndDriveForms)
{
    EXPECT_EQ(FileSizeText(GetParam().bytes), GetParam().file);
    EXPECT_EQ(DriveSizeText(GetParam().bytes), GetParam().drive);
}

constexpr std::uint64_t kGiB = 1024ULL * 1024 * 1024;

INSTANTIATE_TEST_SUITE_P(Cases, SizeTexts, ::testing::Values(
    SizeCase{0, "0 KB", "0 Byte(s)"},
    SizeCase{1, "1 KB", "1 Byte(s)"},
    SizeCase{512, "1 KB", "512 Byte(s)"},
    SizeCase{1023, "1 KB", "1023 Byte(s)"},
    SizeCase{1024, "1 KB", "1 KByte"},
    SizeCase{1536, "1 KB", "1.5 KByte"},
    SizeCase{1048575, "1023 KB", "1020 KByte"},              // three significant digits
    SizeCase{1048576, "1 MB", "1 MByte"},
    SizeCase{3000000, "2.86 MB", "2.86 MByte"},
    SizeCase{10480000, "9.99 MB", "9.99 MByte"},
    SizeCase{10484000, "10 MB", "10 MByte"},                  // 9.998 rounds up to 10
    SizeCase{kGiB - 1, "1020 MB", "1020 MByte"},
    SizeCase{kGiB, "1.00 GB", "1 GByte"},
    SizeCase{kGiB * 3 / 2, "1.50 GB", "1.5 GByte"},
    SizeCase{kGiB * 2000, "2000.00 GB", "2000 GByte"}));

TEST(SizeTexts, UseTheLocaleDecimalSeparator)
{
    EXPECT_EQ(FileSizeText(3000000, ','), "2,86 MB");
    EXPECT_EQ(DriveSizeText(kGiB * 3 / 2, ','), "1,5 GByte");
}

struct PathCase {
    const char* path;
    const char* shown;
};

void PrintTo(const PathCase& c, std::ostream* os) { *os << c.path; }

class ShortPaths : public ::testing::TestWithParam<PathCase> {};

TEST_P(ShortPaths, KeepHeadAndTail) { EXPECT_EQ(ShortPathText(GetParam().path), GetParam().shown); }

INSTANTIATE_TEST_SUITE_P(Cases, ShortPaths, ::testing::Values(
    PathCase{"/home/a/b.uva", "/home/a/b.uva"},
    PathCase{"/23456789012345678901234567890", "/23456789012345678901234567890"},   // 30: as it is
    PathCase{"/home/someone/work/books/a.uva", "/home/someone/work/books/a.uva"},
    // 40 characters: first three, "...", last 26.
    PathCase{"/home/someone/hypertexts/2024/guides.uva", "/ho...hypertexts/2024/guides.uva"},
    // Counted in characters: each "è" is one (two bytes), and none is cut.
    PathCase{"/\xC3\xA8\xC3\xA8\xC3\xA8/aaaaaaaaaaaaaaaaaaaaaaaaaaaaaa/\xC3\xA8.uva",
             "/\xC3\xA8\xC3\xA8...aaaaaaaaaaaaaaaaaaaa/\xC3\xA8.uva"}));

} // namespace
} // namespace quor
