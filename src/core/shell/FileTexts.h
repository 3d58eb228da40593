// FileTexts.h: the texts the file browser and find file show for sizes and
// long paths. `decimal` is the decimal separator of the user's locale.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace quor {

// Size column of a file row: 0 gives "0 KB"; 1 to 1023 bytes count as a whole
// KB; below 1024 KB the whole KB; below 1 GB the MB with three significant
// digits; from 1 GB on the GB with two decimals ("1.50 GB").
std::string FileSizeText(std::uint64_t bytes, char decimal = '.');

// Size of a drive (total or free): below 1024 the bytes + " Byte(s)"; below
// 1 MB the KB with three significant digits + " KByte"; below 1 GB the MB +
// " MByte"; otherwise the GB + " GByte" (three significant digits each).
std::string DriveSizeText(std::uint64_t bytes, char decimal = '.');

// `value` with three significant digits, trailing zeros of the fraction
// dropped ("2.86", "1.5", "10", "1020").
std::string ThreeDigits(double value, char decimal = '.');

// A path for a narrow list: longer than 30 characters it becomes its first
// three characters, "..." and its last 26. Characters are UTF-8 characters, so
// a name is never cut inside one.
std::string ShortPathText(std::string_view path);

} // namespace quor
