#include <gtest/gtest.h>

#include "text/Numbers.h"

namespace velquo {
namespace {

TEST(FormatNumber, DecimalWithoutPadding) {
    EXPECT_EQ(FormatNumber(0), "0");
    EXPECT_EQ(FormatNumber(7), "7");
    EXPECT_EQ(FormatNumber(-42), "-42");
    EXPECT_EQ(FormatNumber(INT32_MAX), "2147483647");
    EXPECT_EQ(FormatNumber(INT32_MIN), "-2147483648");
}

TEST(NumberOrDefault, WholeNumbersOrTheDefault) {
    struct Case {
        const char* text;
        int32_t expected;
    };
    const Case cases[] = {
        {"90", 90},
        {"+5", 5},
        {"-12", -12},
        {"007", 7},
        {"", 50},
        {"abc", 50},
        {"12a", 50},
        {"1.5", 50},
        {" 12", 50},
        {"+", 50},
        {"-", 50},
        {"+-3", 50},
        {"2147483647", 2147483647},
        {"-2147483648", INT32_MIN},
        {"2147483648", 50},
        {"99999999999", 50},
    };
    for (const Case& c : cases) EXPECT_EQ(NumberOrDefault(c.text, 50), c.expected) << '"' << c.text << '"';
}

}  // namespace
}  // namespace velquo
