/*
 * Parses a whole text as a signed 32-bit integer, in one pass over spaces, sign, prefix and
 * digits. TryStrToInt reports a bad text as nullopt, and StrToInt turns that into an Error.
 */
#include "IntConv.h"

#include "Error.h"

#include <limits>

namespace qvl {

namespace {

int HexDigitValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

} // namespace

std::optional<int32_t> TryStrToInt(std::string_view text)
{
    std::size_t i = 0;
    while (i < text.size() && text[i] == ' ')
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }

    bool hex = false;
    if (i < text.size() && text[i] == '$') {
        hex = true;
        i += 1;
    } else if (i + 1 < text.size() && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X')) {
        hex = true;
        i += 2;
    }
    // An empty text, or a sign or prefix with no digits after it, is no number.
    if (i == text.size())
        return std::nullopt;

    const int base = hex ? 16 : 10;
    // Hexadecimal is a 32-bit pattern, so it may reach 0xFFFFFFFF; decimal reaches the
    // magnitude of INT32_MIN only with a minus sign.
    const uint64_t limit = hex ? 0xFFFFFFFFull
                               : (negative ? uint64_t{1} << 31 : uint64_t{std::numeric_limits<int32_t>::max()});
    uint64_t value = 0;
    for (; i < text.size(); ++i) {
        const int digit = HexDigitValue(text[i]);
        // Letters count as digits up to 15, so the base test is what rejects "1a" in decimal.
        if (digit < 0 || digit >= base)
            return std::nullopt;
        value = value * base + static_cast<uint64_t>(digit);
        // Checked after each digit, so value stays within 32 bits before the next multiplication
        // and cannot overflow 64, however long the text.
        if (value > limit)
            return std::nullopt;
    }

    uint32_t bits = static_cast<uint32_t>(value);
    // Unsigned negation is defined for every pattern: "-2147483648" stays 0x80000000, which is
    // INT32_MIN. "$FFFFFFFF" gives -1 and "-$FFFFFFFF" gives 1.
    if (negative)
        bits = 0u - bits;
    return static_cast<int32_t>(bits);
}

int32_t StrToInt(std::string_view text)
{
    if (const std::optional<int32_t> value = TryStrToInt(text))
        return *value;
    throw Error(InvalidIntegerMessage(text));
}

std::string InvalidIntegerMessage(std::string_view text)
{
    constexpr std::string_view suffix = "' is not a valid integer value";
    std::string message;
    message.reserve(1 + text.size() + suffix.size());
    message.push_back('\'');
    message.append(text).append(suffix);
    return message;
}

} // namespace qvl
