// PercentDecode.h: the %XX escapes of an address's user, password and path.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace quor {

// The decoded bytes, or nullopt when a "%" is not followed by two hex digits.
std::optional<std::string> PercentDecode(std::string_view s);

} // namespace quor
