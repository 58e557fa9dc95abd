#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace qvl {

// The text-to-integer conversion of the options file and the mark fields: leading
// spaces, one sign, decimal or hexadecimal after "$" or "0x", nothing after the
// digits, signed 32-bit range.
std::optional<int32_t> TryStrToInt(std::string_view text);
// Throws qvl::Error("'<text>' is not a valid integer value").
int32_t StrToInt(std::string_view text);
std::string InvalidIntegerMessage(std::string_view text);

} // namespace qvl
