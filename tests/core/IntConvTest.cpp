/*
 * Runs one table of texts through both converters, which have to agree: where TryStrToInt gives a
 * value, StrToInt returns the same one, and where it gives nothing, StrToInt throws Error with a
 * message quoting the text. A last test checks that message on its own.
 */
#include "IntConv.h"

#include "Error.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <string>

namespace qvl {
namespace {

struct ConvCase {
    std::string Text;
    std::optional<int32_t> Expected;
};

// Leading spaces, one sign and then a $ or 0x prefix are accepted in that order; a tab, a trailing
// space or a second sign is not. Decimals must fit int32_t, but hex may fill all 32 bits and
// wraps: $FFFFFFFF is -1, and -0x80000000 negates to itself. Leading zeros never overflow, so
// $000000001 is 1 while $100000000 is rejected.
const ConvCase ConvCases[] = {
    {"0", 0},
    {"12", 12},
    {" 12", 12},
    {"   -7", -7},
    {"+5", 5},
    {"007", 7},
    {"-0", 0},
    {"2147483647", std::numeric_limits<int32_t>::max()},
    {"-2147483648", std::numeric_limits<int32_t>::min()},
    {"00000000002147483647", std::numeric_limits<int32_t>::max()},
    {"$10", 16},
    {"$ff", 255},
    {"0x1F", 31},
    {"0X1f", 31},
    {"-$10", -16},
    {"-0x10", -16},
    {" +0x10", 16},
    {"$FFFFFFFF", -1},
    {"$7FFFFFFF", std::numeric_limits<int32_t>::max()},
    {"0x80000000", std::numeric_limits<int32_t>::min()},
    {"-0x80000000", std::numeric_limits<int32_t>::min()},
    {"$000000001", 1},
    {"", std::nullopt},
    {" ", std::nullopt},
    {"-", std::nullopt},
    {"+", std::nullopt},
    {"12 ", std::nullopt},
    {"1.5", std::nullopt},
    {"1a", std::nullopt},
    {"a1", std::nullopt},
    {"\t12", std::nullopt},
    {"- 12", std::nullopt},
    {"--1", std::nullopt},
    {"+-1", std::nullopt},
    {"2147483648", std::nullopt},
    {"-2147483649", std::nullopt},
    {"99999999999999999999", std::nullopt},
    {"$", std::nullopt},
    {"0x", std::nullopt},
    {"-$", std::nullopt},
    {"$G", std::nullopt},
    {"0x1G", std::nullopt},
    {"$100000000", std::nullopt},
    {"0x0x1", std::nullopt},
    {"$-1", std::nullopt},
    {"12abc", std::nullopt},
};

class IntConvTable : public testing::TestWithParam<ConvCase> {};

TEST_P(IntConvTable, ConvertsOrRejects)
{
    const ConvCase& c = GetParam();
    EXPECT_EQ(TryStrToInt(c.Text), c.Expected) << "'" << c.Text << "'";
    if (c.Expected) {
        EXPECT_EQ(StrToInt(c.Text), *c.Expected);
    } else {
        try {
            StrToInt(c.Text);
            // Reached only if StrToInt returned, since a throw skips it; without it a wrongly
            // accepted text would pass unnoticed.
            ADD_FAILURE() << "no error for '" << c.Text << "'";
        } catch (const Error& e) {
            EXPECT_EQ(std::string(e.what()), "'" + c.Text + "' is not a valid integer value");
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Texts, IntConvTable, testing::ValuesIn(ConvCases));

TEST(IntConv, MessageQuotesTheTextAsGiven)
{
    EXPECT_EQ(InvalidIntegerMessage(""), "'' is not a valid integer value");
    EXPECT_EQ(InvalidIntegerMessage(" 12 "), "' 12 ' is not a valid integer value");
}

} // namespace
} // namespace qvl
