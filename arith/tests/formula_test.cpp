// SPDX-License-Identifier: GPL-3.0-or-later
// Tests of display-formula evaluation and of the comparison by which a value makes 24.
#include "arith/formula.h"
#include "base/tests/fakes.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

namespace quorix {
namespace {

using fakes::FakeRandom;

class EvaluateFormulaTest : public ::testing::Test {
protected:
    FakeRandom random = FakeRandom::Scripted();
};

TEST_F(EvaluateFormulaTest, MapsDisplayOperatorsAndEvaluates) {
    struct Case {
        const char* formula;
        const char* mapped; // what the evaluator is given
        double value;
    };
    const Case cases[] = {
        {"4x6", "4*6", 24},
        {"(3+3%7)x7", "(3+3/7)*7", 24},
        {"10x10%(5x5)", "10*10/(5*5)", 4}, // every occurrence, not just the first
        {"(1+2)x(3+5)", "(1+2)*(3+5)", 24},
        {"9-8+7", "9-8+7", 8}, // nothing to map: reaches the evaluator unchanged
    };
    for (const auto& [formula, mapped, value] : cases) {
        const EvalResult result = EvaluateFormula(formula, random);
        EXPECT_TRUE(result.ok()) << formula << ": " << result.message();
        EXPECT_EQ(result.value(), value) << formula;
        // Exactly the mapped text's value, to the last bit.
        EXPECT_EQ(result.value(), Evaluate(mapped, random).value()) << formula;
    }
}

TEST_F(EvaluateFormulaTest, LeavesTheCallersTextAsItWas) {
    // The formula on the table keeps its "x" and "%" while it is judged.
    const std::string shown = "(3+3%7)x7";
    const EvalResult result = EvaluateFormula(shown, random);
    EXPECT_EQ(result.value(), 24);
    EXPECT_EQ(shown, "(3+3%7)x7");
}

TEST_F(EvaluateFormulaTest, EightDividedByThreeMinusEightThirdsIsNearlyButNotExactly24) {
    // 8/3 is held rounded, so 3 - 8/3 is a hair off 1/3 and the quotient misses 24 slightly.
    const double value = EvaluateFormula("8%(3-8%3)", random).value();
    EXPECT_NE(value, 24.0);
    EXPECT_TRUE(NearlyEqual(value, 24));
}

TEST_F(EvaluateFormulaTest, UpperCaseXIsNotMappedAndGivesZero) {
    const EvalResult result = EvaluateFormula("4X6", random);
    EXPECT_FALSE(result.ok());
    EXPECT_EQ(result.value(), 0.0);
    EXPECT_EQ(result.message(), "syntax error, token = 'X6'");
}

TEST_F(EvaluateFormulaTest, RejectedFormulasGiveZeroAndTheMessage) {
    struct Case {
        const char* formula;
        const char* message;
    };
    const Case cases[] = {
        {"5%(3-3)", "division by zero"}, // a bracket that comes to 0
        {"10x(1", "expected ), got ''"},
        {"", "syntax error, token = ''"},
        {"1000000x1000000x1000000%(2-2)", "division by zero"},
    };
    for (const auto& [formula, message] : cases) {
        const EvalResult result = EvaluateFormula(formula, random);
        EXPECT_FALSE(result.ok()) << formula;
        EXPECT_EQ(result.value(), 0.0) << formula;
        EXPECT_EQ(result.message(), message) << formula;
    }
}

TEST(ShownValue, TwoDecimalsWithExactHalvesAwayFromZeroOtherwiseTheShortForm) {
    const struct {
        double value;
        const char* shown;
    } cases[] = {
        // The odd eighths are the only exact halves of the second decimal a double holds.
        {0.125, "0.13"},
        {0.375, "0.38"},
        {0.625, "0.63"},
        {0.875, "0.88"},
        {-0.125, "-0.13"},
        {-0.625, "-0.63"},
        {-2.875, "-2.88"},
        {1234.375, "1234.38"},
        {9007199254740991.0 / 8, "1125899906842623.88"}, // the largest odd eighth
        {9007199254740991.0 / 4, "2251799813685247.75"},
        // Everything else rounds to the nearest of what the double really holds: 2.675 and
        // 0.145 lie a hair below their halves, 0.0625 is no tie at two decimals.
        {2.675, "2.67"},
        {0.145, "0.14"},
        {0.0625, "0.06"},
        {-0.0625, "-0.06"},
        {1.0 / 3, "0.33"},
        {2.0 / 3, "0.67"},
        {7.5, "7.50"},
        {-0.5, "-0.50"},
        {-0.001, "0.00"}, // no negative zero
        // Within 0.05 above a whole number: the shortest form.
        {10, "10"},
        {0.05, "0.05"},
        {0.001, "0.001"},
        {23.02, "23.02"},
        {-3, "-3"},
        {10000, "10000"},
        {1.0 / 7 / 1e6, "1.42857142857143e-07"},
        {-0.0, "0"},
        {std::numeric_limits<double>::infinity(), "0"},
        {std::numeric_limits<double>::quiet_NaN(), "0"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ShownValue(c.value), c.shown) << std::hexfloat << c.value;
    }
}

TEST(NearlyEqual, DoublesDifferingByLessThanOneThousandth) {
    struct Case {
        double a;
        double b;
        bool equal;
    };
    const Case cases[] = {
        {24, 24, true},
        {23.9995, 24, true},
        {24.0005, 24, true},
        {24, 24.0005, true},
        // 24.001 - 24 comes out a hair above 0.001 in doubles, and the test is strict.
        {24.001, 24, false},
        {24, 24.001, false},
        {23.999, 24, false},
        {0, 24, false},
        {-24, 24, false},
    };
    for (const auto& [a, b, equal] : cases) {
        EXPECT_EQ(NearlyEqual(a, b), equal) << a << " vs " << b;
    }
}

TEST(NearlyEqual, WholeNumberAgainstSingleWidensToSingle) {
    const std::int16_t n24 = 24;
    // 24.001 held in single precision is 24 + 524 * 2^-19 = 24.00099945..., which is within
    // the tolerance, unlike the double 24.001 above.
    EXPECT_TRUE(NearlyEqual(n24, 24.001f));
    EXPECT_TRUE(NearlyEqual(24.001f, n24));
    EXPECT_FALSE(NearlyEqual(n24, 24.002f));
    // The solver's use: a single-precision target such as 8/(3-8/3) against a whole number.
    const float eightThirds = 8.0f / 3.0f;
    EXPECT_TRUE(NearlyEqual(n24, 8.0f / (3.0f - eightThirds)));
    EXPECT_TRUE(NearlyEqual(static_cast<std::int16_t>(3) * eightThirds, std::int16_t{8}));
    EXPECT_FALSE(NearlyEqual(std::int16_t{2}, eightThirds));
}

TEST(NearlyEqual, ADoubleOnEitherSideWidensToDouble) {
    // The single 24.001f against the double 24 is compared in double: still 0.00099945 apart.
    EXPECT_TRUE(NearlyEqual(24.001f, 24.0));
    // A double 24.001 against a whole number keeps its double difference and fails.
    EXPECT_FALSE(NearlyEqual(24.001, std::int16_t{24}));
    EXPECT_FALSE(NearlyEqual(std::int16_t{24}, 24.001));
    EXPECT_TRUE(NearlyEqual(std::int16_t{24}, 23.9995));
}

} // namespace
} // namespace quorix
