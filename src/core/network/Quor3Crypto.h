// Quor3Crypto.h: the digest and the cipher of the server-extension login,
// bit for bit as the server programs expect them: MD5, single DES in ECB mode
// without padding, and the "letters" in which both travel (each byte as two
// capital letters, "A" plus its low four bits, then "A" plus its high four).
// Both are weak; they are kept only because the servers speak nothing else.
//
// DES lives in OpenSSL 3's legacy provider. It is loaded into a library
// context of its own, so the rest of the program (TLS above all) keeps the
// default providers untouched; without it the password change fails with a
// message that says so, and nothing is sent.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace quor {

using Md5Digest = std::array<std::uint8_t, 16>;

// nullopt only when libcrypto refuses MD5 (a FIPS-only system).
std::optional<Md5Digest> Md5(std::string_view bytes);

// Single DES in ECB mode; `data` must be a whole number of 8-byte blocks.
// nullopt, with the reason in `error`, when DES is not available.
std::optional<std::string> DesEcbEncrypt(std::string_view key8, std::string_view data, std::string& error);

// Each byte as two letters "A".."P": low four bits first.
std::string LettersOf(std::string_view bytes);

// The login token: the letters of MD5(challenge + password). Both are bytes
// as sent (the password in Windows-1252).
std::optional<std::string> Quor3Token(std::string_view challenge, std::string_view password);

// The new password as the password change sends it: `newPassword` followed by
// 19 carriage returns and cut to 16 bytes, encrypted with DES under the first
// 8 bytes of MD5(current password) (each zero byte made 1), as 32 letters.
std::optional<std::string> Quor3NewPassword(std::string_view currentPassword, std::string_view newPassword,
                                            std::string& error);

} // namespace quor
