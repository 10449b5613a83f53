// SPDX-License-Identifier: GPL-3.0-or-later
// Numbers held as text and the ties-to-even rounding.
#include "arith/numtext.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

struct ParseCase {
    std::string text;
    double value;
};

TEST(LeadingNumber, TakesTheLongestLeadingDecimalNumber) {
    // Blanks before the number are skipped, but a sign must touch its digits: "- 5" gives 0.
    // Reading stops at the first character that cannot continue a plain decimal, so "1.2.3" gives
    // 1.2 and "1e3" gives 1, not 1000.
    const ParseCase cases[] = {
        {"20000", 20000.0}, {"  42", 42.0}, {"\t7abc", 7.0}, {"1.2.3", 1.2}, {".5", 0.5},
        {"5.", 5.0},        {"007", 7.0},   {"1e3", 1.0},    {"-3", -3.0},   {"+3", 3.0},
        {"1 2", 1.0},       {"", 0.0},      {"   ", 0.0},    {"abc", 0.0},   {".", 0.0},
        {"-", 0.0},         {"x5", 0.0},    {"- 5", 0.0},    {"--5", 0.0},   {"7.50", 7.5},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(quorix::LeadingNumber(c.text), c.value) << '"' << c.text << '"';
    }
}

TEST(LeadingNumber, HugeNumbersReadAsInfinityAndTinyOnesAsZero) {
    // 400 digits exceed the largest double, about 1.8e308.
    const std::string nines(400, '9');
    EXPECT_EQ(quorix::LeadingNumber(nines), HUGE_VAL);
    EXPECT_EQ(quorix::LeadingNumber("-" + nines), -HUGE_VAL);
    // This is 1e-401, below the smallest subnormal double, about 4.9e-324.
    EXPECT_EQ(quorix::LeadingNumber("0." + std::string(400, '0') + "1"), 0.0);
}

TEST(RoundHalfEven, TiesGoToTheEvenNeighbour) {
    // The last row is the largest double below 0.5; adding 0.5 and taking the floor would give 1.
    const struct {
        double x;
        double rounded;
    } cases[] = {{2.5, 2.0},   {3.5, 4.0},     {-2.5, -2.0}, {-3.5, -4.0},
                 {0.5, 0.0},   {-0.5, -0.0},   {2.4, 2.0},   {2.6, 3.0},
                 {-2.6, -3.0}, {1e300, 1e300}, {4.0, 4.0},   {0.49999999999999994, 0.0}};
    for (const auto& c : cases) {
        // Zeros compare equal whatever their sign, so the -0.5 row accepts either.
        EXPECT_EQ(quorix::RoundHalfEven(c.x), c.rounded) << c.x;
    }
}

} // namespace
