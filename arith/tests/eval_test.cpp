// SPDX-License-Identifier: GPL-3.0-or-later
// Tests of the expression evaluator: values, messages, arithmetic faults, nesting and rnd().
#include "arith/eval.h"
#include "base/tests/fakes.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace quorix {
namespace {

using fakes::FakeRandom;

// One evaluation with a fresh generator, so that each table row stands alone.
EvalResult EvaluateOnce(const std::string& text) {
    FakeRandom random = FakeRandom::Scripted();
    return Evaluate(text, random);
}

struct ValueCase {
    const char* text;
    double value;
};

TEST(EvaluateValues, OperatorsLevelsAndGrouping) {
    const ValueCase cases[] =
        {
            {"1 + 2 * 3", 7},    {"(1 + 2) * 3", 9}, {"10-4-3", 3}, // left grouping
            {"2 ^ 3 ^ 2", 64},                                      // "^" groups from the left too
            {"-2 ^ 2", -4},                                         // unary minus looser than "^"
            {"2 ^ -1", 0.5}, // ... but it may start the power's operand
            {"-2 * 3", -6},      {"--3", 3},         {"8 / 4 / 2", 1},
            {"(-2) ^ 3", -8},                    // a negative base with a whole power is fine
            {"0 ^ 0", 1},        {"1=1=-1", -1}, // (1=1) is -1, and -1=-1 is -1
            {"1 < 2", -1},       {"3 > 4", 0},       {"2 <> 3", -1},
            {"1 <> 1", 0},       {"2 <= 2", -1},     {"3 >= 4", 0},
            {"(1 < 2) * 5", -5}, // true is the number -1
            {"1 + 1 = 2", -1},   // comparisons looser than "+"
        };
    for (const auto& [text, value] : cases) {
        const EvalResult outcome = EvaluateOnce(text);
        EXPECT_TRUE(outcome.ok()) << text;
        EXPECT_DOUBLE_EQ(outcome.value(), value) << text;
        EXPECT_EQ(outcome.message(), "") << text;
    }
}

TEST(EvaluateValues, WholeNumberOperatorsRoundTiesToEven) {
    const ValueCase cases[] = {
        {"7 \\ 2", 3},
        {"-7 \\ 2", -3}, // truncated toward zero
        {"7.5 \\ 2", 4}, // 7.5 rounds to 8
        {"2.5 \\ 1", 2}, // ties to even: 2.5 gives 2
        {"3.5 \\ 1", 4}, // 3.5 gives 4
        {"-2.5 \\ 1", -2},
        {"-3.5 \\ 1", -4},
        {"2.6 \\ 1", 3},
        {"4.5 \\ 1", 4},
        {"5.5 \\ 1", 6},
        {"0.49999999999999994 \\ 1", 0}, // just below a half: floor(x + 0.5) would give 1
        {"-0.49999999999999994 \\ 1", 0},
        {"7 mod 3", 1},
        {"-7 mod 3", -1}, // sign of the left operand
        {"7 mod -3", 1},
        {"5 MOD 3", 2},
        {"7 mod 4 \\ 2", 1}, // "\" binds tighter than "mod"
        {"1 + 7 mod 4", 4},  // "mod" tighter than "+"
        {"2 * 3 mod 4", 2},
        {"5 and 3", 1},
        {"2.5 and 3", 2}, // the operands are rounded first
        {"3.5 and 7", 4},
        {"1 or 2 xor 3", 0}, // (1 or 2) xor 3
        {"1 or 2", 3},
        {"6 xor 3", 5},
        {"0 imp 0", -1},
        {"-1 imp 0", 0},
        {"1 eqv 1", -1},
        {"1 eqv 0", -2},
        {"not 0", -1},
        {"not 1", -2},
        {"NOT 1 = 2", -1},  // not (1=2)
        {"not 0 and 0", 0}, // (not 0) and 0
        {"2147483647 and -1", 2147483647},
        {"-2147483648 \\ 1", -2147483648.0},
        {"-2147483648 mod -1", 0},
        {"2147483646.5 or 0", 2147483646}, // a tie just inside the range
    };
    for (const auto& [text, value] : cases) {
        const EvalResult outcome = EvaluateOnce(text);
        EXPECT_TRUE(outcome.ok()) << text;
        EXPECT_EQ(outcome.value(), value) << text;
        EXPECT_EQ(outcome.message(), "") << text;
    }
}

TEST(EvaluateValues, NumbersAndBlanks) {
    const ValueCase cases[] = {
        {"1.2.3", 1.2},
        {".", 0},
        {"007", 7},
        {"1.", 1},
        {".5", 0.5},
        {"1..2", 1},
        {"0.1", 0.1},
        {"3.14159", 3.14159},
        {"12345678901234567890", 12345678901234567890.0},
        {"0.30000000000000000000000001", 0.30000000000000000000000001},
        {"123456789012.3456789", 123456789012.3456789},
        {"0000000000000000007", 7},
        {"999999999999999", 999999999999999.0},
        {"9007199254740993", 9007199254740993.0}, // 2^53 + 1: a tie, rounded to even
        {"1.5.9.9", 1.5},
        {"12345678901234567.5.5", 12345678901234567.5},
        {" \t\r\n1\t+\n2\r ", 3},
    };
    // Every number must be the double nearest to the decimal, as the compiler reads it.
    for (const auto& [text, value] : cases) {
        const EvalResult outcome = EvaluateOnce(text);
        EXPECT_TRUE(outcome.ok()) << text;
        EXPECT_EQ(outcome.value(), value) << text;
    }
}

TEST(EvaluateValues, NumberTooSmallToTellFromZeroIsZero) {
    const EvalResult outcome = EvaluateOnce("0." + std::string(400, '0') + "1");
    EXPECT_TRUE(outcome.ok());
    EXPECT_EQ(outcome.value(), 0.0);
}

TEST(EvaluateValues, Functions) {
    const ValueCase cases[] = {
        {"ABS(-3)", 3},  {"Abs(0.5)", 0.5},       {"sin (0)", 0}, // a blank before the bracket
        {"cos(0)", 1},   {"tan(0)", 0},           {"atn(1) * 4", std::numbers::pi},
        {"exp(0)", 1},   {"log(exp(2))", 2},      {"fix(-2.5)", -2},
        {"fix(2.7)", 2}, {"int(-2.5)", -3},       {"int(2.7)", 2},
        {"sgn(-7)", -1}, {"sgn(0)", 0},           {"sgn(0.1)", 1},
        {"sqr(16)", 4},  {"sqr(abs(-9)) + 1", 4},
    };
    for (const auto& [text, value] : cases) {
        const EvalResult outcome = EvaluateOnce(text);
        EXPECT_TRUE(outcome.ok()) << text;
        EXPECT_DOUBLE_EQ(outcome.value(), value) << text;
    }
}

struct MessageCase {
    std::string text;
    std::string message;
};

// Each failing text fails with the first error's message.
void ExpectMessages(const std::vector<MessageCase>& cases) {
    for (const auto& [text, message] : cases) {
        const EvalResult outcome = EvaluateOnce(text);
        EXPECT_FALSE(outcome.ok()) << text;
        EXPECT_EQ(outcome.message(), message) << text;
    }
}

TEST(EvaluateMessages, SyntaxErrors) {
    ExpectMessages({
        {"", "syntax error, token = ''"},
        {" \t\r\n", "syntax error, token = ''"},
        {"3 +", "syntax error, token = ''"},
        {"+3", "syntax error, token = '+'"},
        {"1 2", "syntax error, token = '2'"},
        {"1e5", "syntax error, token = 'e5'"},
        {"AND 1", "syntax error, token = 'And'"},
        {"1 + MOD", "syntax error, token = 'Mod'"},
        {"2x3", "syntax error, token = 'x3'"},
        {"3%4", "syntax error, token = '%'"},
        {"1,5", "syntax error, token = ','"},
        {"1 >> 2", "syntax error, token = '>>'"},
        {"1 << 2", "syntax error, token = '<'"},
        {"1 +\v2", "syntax error, token = '\v'"}, // only four blank characters are skipped
        {"(1))", "syntax error, token = ')'"},
        {"*", "syntax error, token = '*'"},
    });
}

TEST(EvaluateMessages, MissingBrackets) {
    ExpectMessages({
        {"(1", "expected ), got ''"},
        {"((2", "expected ), got ''"}, // shown once only
        {"(1 2)", "expected ), got '2'"},
        {"sin 1", "expected (, got '1'"},
        {"pi", "expected (, got ''"},
        {"abs(1", "expected ), got ''"},
    });
}

TEST(EvaluateMessages, UndefinedFunctions) {
    ExpectMessages({
        {"FOO(1)", "undefined function 'Foo'"},
        {"sQRT(4)", "undefined function 'sqrt'"},
        {"x_Y9(1)", "undefined function 'x_y9'"},
        {"_(1)", "undefined function '_'"},
        {"E(1)", "undefined function 'E'"},
    });
}

TEST(EvaluateMessages, ArithmeticFaults) {
    ExpectMessages({
        {"1/0", "division by zero"},
        {"0/0", "division by zero"},
        {"8/(3-3)", "division by zero"},
        {"1/-0", "division by zero"},
        {"7 \\ 0.4", "division by zero"}, // 0.4 rounds to 0
        {"7 \\ 0", "division by zero"},
        {"7 mod 0", "division by zero"},
        {"7 mod -0.5", "division by zero"}, // -0.5 rounds to 0
        {"2147483648 and 1", "overflow"},
        {"2147483647.5 or 0", "overflow"}, // the tie rounds to the even 2147483648
        {"-2147483649 \\ 1", "overflow"},
        {"not 3000000000", "overflow"},
        {"-2147483648 \\ -1", "overflow"}, // the quotient 2147483648 does not fit
        {"10 ^ 309", "overflow"},
        {"10 ^ 308 * 10", "overflow"},
        {"10 ^ 308 + 10 ^ 308", "overflow"},
        {"-(10 ^ 308) - 10 ^ 308", "overflow"},
        {"exp(1000)", "overflow"},
        {"1" + std::string(400, '0'), "overflow"},
        {"sqr(-1)", "invalid argument"},
        {"log(0)", "invalid argument"},
        {"log(-1)", "invalid argument"},
        {"(-8) ^ 0.5", "invalid argument"},
        {"0 ^ -1", "invalid argument"},
    });
}

TEST(EvaluateMessages, OnlyTheFirstErrorIsShown) {
    ExpectMessages({
        {"1/0 + sqr(-1) +", "division by zero"},
        {"(1/0", "division by zero"},
        {"(1 + foo(2)", "undefined function 'foo'"},
        {"sqr(-1) / 0", "invalid argument"},
        {"((((", "syntax error, token = ''"},
    });
}

std::string Repeat(std::string_view piece, int times) {
    std::string text;
    for (int i = 0; i < times; ++i) {
        text += piece;
    }
    return text;
}

TEST(EvaluateValues, RunsOfBracketsAreReadLikeNestedOnes) {
    const std::string million(1000000, '(');
    const struct {
        std::string text;
        double value;
    } cases[] = {
        {"((2))", 2},
        {"((1+2)*3+1)*2", 20}, // each bracket of the run goes on with its own operators
        {"(((1+1)*3)+1)", 7},
        {"((1)+(2))", 3},
        {"((2)^3)", 8},
        {"-((2))^2", -4}, // the run is the operand of "-", and "^" still binds tighter
        {"((1 + 2) = 3)", -1},
        {"((7) mod 4 \\ 2)", 1},
        {std::string(10000, '(') + "4*6*1*1" + std::string(10000, ')'), 24},
        {million + "4*6*1*1" + std::string(million.size(), ')'), 24},
    };
    for (const auto& c : cases) {
        const EvalResult outcome = EvaluateOnce(c.text);
        const std::string shown = c.text.substr(0, 40);
        EXPECT_TRUE(outcome.ok()) << shown;
        EXPECT_DOUBLE_EQ(outcome.value(), c.value) << shown;
        EXPECT_EQ(outcome.message(), "") << shown;
    }
}

TEST(EvaluateMessages, RunsOfBracketsReportLikeNestedOnes) {
    const std::string million(1000000, '(');
    ExpectMessages({
        {"((1)", "expected ), got ''"},
        {"((1) 2)", "expected ), got '2'"},
        {"((1))2", "syntax error, token = '2'"},
        {"(()", "syntax error, token = ')'"},
        {"((1)+)", "syntax error, token = ')'"},
        {million, "syntax error, token = ''"},
        {million + "1", "expected ), got ''"},
        {million + "4*6*1*1" + std::string(999999, ')'), "expected ), got ''"},
    });
}

TEST(EvaluateMessages, DeepNestingIsRefusedWithoutExhaustingTheStack) {
    // Nesting with something between the levels still recurses, and is cut off.
    const std::string tooDeep = "expression too deeply nested";
    ExpectMessages({
        {std::string(100000, '-') + "1", tooDeep},
        {Repeat("not ", 50000) + "0", tooDeep},
        {Repeat("abs(", 50000), tooDeep},
        {Repeat("1+(", 50000) + "1", tooDeep},
        {Repeat("-(", 50000) + "1", tooDeep},
        {Repeat("2^((", 50000) + "1", tooDeep},
    });
}

TEST(EvaluateValues, OrdinaryNestingIsWellWithinTheLimit) {
    // Hundreds of levels, far more than any formula of the game, which never has more than
    // four runs of brackets and three operators.
    const struct {
        std::string text;
        double value;
    } cases[] = {
        {Repeat("1+(", 400) + "1" + std::string(400, ')'), 401},
        {Repeat("-(", 400) + "1" + std::string(400, ')'), 1},
        {Repeat("abs(", 900) + "-1" + std::string(900, ')'), 1},
        {std::string(900, '-') + "1", 1},
        {Repeat("not ", 900) + "0", 0},
    };
    for (const auto& c : cases) {
        const EvalResult outcome = EvaluateOnce(c.text);
        EXPECT_TRUE(outcome.ok()) << c.text.substr(0, 40);
        EXPECT_EQ(outcome.value(), c.value) << c.text.substr(0, 40);
        EXPECT_EQ(outcome.message(), "") << c.text.substr(0, 40);
    }
}

TEST(EvaluateFailure, GivesTheMessageAndNoValue) {
    // The parse has reached 1 when it meets the 2; a caller must not take that for the value.
    const EvalResult outcome = EvaluateOnce("1 2");
    EXPECT_FALSE(outcome.ok());
    EXPECT_EQ(outcome.message(), "syntax error, token = '2'");
    EXPECT_EQ(outcome.value(), 0);
}

// The evaluator keeps nothing between calls: one generator across several evaluations, and the
// messages of all of them in order.
class EvaluateSequence : public ::testing::Test {
protected:
    bool Eval(const std::string& text) {
        const EvalResult result = Evaluate(text, random);
        value = result.value();
        if (!result.ok()) {
            messages.push_back(result.message());
        }
        return result.ok();
    }
    FakeRandom random = FakeRandom::Scripted({0.25, 0.75, 0.5});
    double value = 0.0;
    std::vector<std::string> messages;
};

TEST_F(EvaluateSequence, AFailureLeavesNoErrorForTheNextEvaluation) {
    EXPECT_FALSE(Eval("(1"));
    EXPECT_TRUE(Eval("2 * 3"));
    EXPECT_EQ(value, 6);
    EXPECT_FALSE(Eval("1/0"));
    EXPECT_EQ(messages, (std::vector<std::string>{"expected ), got ''", "division by zero"}));
}

TEST_F(EvaluateSequence, RndDrawsTheNextNumberForAPositiveArgument) {
    EXPECT_TRUE(Eval("rnd(1)"));
    EXPECT_EQ(value, 0.25);
    EXPECT_TRUE(Eval("RND(7) + rnd(0.5)"));
    EXPECT_EQ(value, 0.75 + 0.5);
    EXPECT_EQ(random.draws, 3u);
}

TEST_F(EvaluateSequence, RndOfZeroRepeatsTheLastNumber) {
    EXPECT_TRUE(Eval("rnd(1) - rnd(0)"));
    EXPECT_EQ(value, 0.0);
    EXPECT_TRUE(Eval("rnd(-0)")); // minus zero is zero
    EXPECT_EQ(value, 0.25);
    EXPECT_EQ(random.draws, 1u);
}

TEST_F(EvaluateSequence, RndOfANegativeArgumentDependsOnItAlone) {
    std::vector<double> seen;
    for (const char* text : {"rnd(-3)", "rnd(1)", "rnd(-3)", "rnd(-4)", "rnd(-3.5)"}) {
        ASSERT_TRUE(Eval(text)) << text;
        seen.push_back(value);
    }
    EXPECT_EQ(seen[0], seen[2]); // the draw in between changed nothing
    EXPECT_NE(seen[0], seen[3]);
    EXPECT_NE(seen[0], seen[4]);
    for (const double number : {seen[0], seen[3], seen[4]}) {
        EXPECT_GE(number, 0.0);
        EXPECT_LT(number, 1.0);
    }
    EXPECT_EQ(random.draws, 1u);
}

TEST_F(EvaluateSequence, RndDoesNotDrawWhileTheParseWindsDown) {
    // The missing "(" is reported first; the bracketed rnd(1) after it is parsed, not applied.
    EXPECT_FALSE(Eval("sin 1 (rnd(1))"));
    EXPECT_EQ(messages, std::vector<std::string>{"expected (, got '1'"});
    EXPECT_EQ(random.draws, 0u);
}

// Evaluate reads a formula of whole numbers, + - * / and brackets, as the game's are, by a
// parser of its own, and leaves everything else to the full parser: on any text the two ways
// must give the same value to the bit, the same message and the same draws. Checks that for
// `text`, and tells through `evaluated` whether it evaluated.
bool SameAsInFull(const std::string& text, bool* evaluated = nullptr) {
    FakeRandom shortcutRandom = FakeRandom::Scripted({0.25, 0.75});
    FakeRandom fullRandom = FakeRandom::Scripted({0.25, 0.75});
    const EvalResult shortcut = Evaluate(text, shortcutRandom);
    const EvalResult full = EvaluateInFull(text, fullRandom);
    const bool same = shortcut.ok() == full.ok() &&
                      std::bit_cast<std::uint64_t>(shortcut.value()) ==
                          std::bit_cast<std::uint64_t>(full.value()) &&
                      shortcut.message() == full.message() &&
                      shortcutRandom.draws == fullRandom.draws;
    EXPECT_TRUE(same) << text.substr(0, 60) << ": " << shortcut.value() << " '"
                      << shortcut.message() << "' against " << full.value() << " '"
                      << full.message() << "'";
    if (evaluated != nullptr) {
        *evaluated = full.ok();
    }
    return same;
}

TEST(EvaluateShortcut, PlayFormulasAndSlipsInThemAsInFull) {
    // Four numbers in each bracketing a player can give them, or none, with every operator and
    // 0 among the values so that divisions by zero come up; then each formula with a slip: a
    // character inserted, replaced or deleted, from what the shortcut reads and what it leaves
    // to the full parser.
    const std::string shapes[] = {"((a#b)#c)#d", "(a#b)#(c#d)", "(a#(b#c))#d", "a#((b#c)#d)",
                                  "a#(b#(c#d))", "a#b#c#d",     "(a#b#c)#d",   "a#(b#c)#d"};
    const std::string slips = "0123456789+-*/(). x%^\\a\t";
    std::mt19937 engine(24);
    auto draw = [&engine](std::size_t n) { return static_cast<std::size_t>(engine() % n); };
    int successes = 0;
    int failures = 0;
    for (int round = 0; round < 4000; ++round) {
        for (const std::string& shape : shapes) {
            std::string text;
            for (const char ch : shape) {
                if (ch >= 'a' && ch <= 'd') {
                    text += std::to_string(draw(11));
                } else if (ch == '#') {
                    text += "+-*/"[draw(4)];
                } else {
                    text += ch;
                }
            }
            std::string slipped = text;
            const std::size_t at = draw(text.size() + 1);
            const char slip = slips[draw(slips.size())];
            switch (draw(3)) {
            case 0:
                slipped.insert(at, 1, slip);
                break;
            case 1:
                slipped.replace(at, 1, 1, slip);
                break;
            default:
                slipped.erase(at, 1);
                break;
            }
            for (const std::string& t : {text, slipped}) {
                bool evaluated = false;
                if (!SameAsInFull(t, &evaluated)) {
                    return;
                }
                ++(evaluated ? successes : failures);
            }
        }
    }
    // Both outcomes must have been compared many times over.
    EXPECT_GT(successes, 10000);
    EXPECT_GT(failures, 5000);
}

TEST(EvaluateShortcut, NumbersAndNestingAtItsEdgesAsInFull) {
    std::vector<std::string> texts = {
        // Numbers up to 15 digits are the shortcut's, longer ones and those with a point the
        // full parser's; read digit by digit, this one of 17 digits would be rounded twice and
        // come out one bit off.
        "999999999999999*3",
        "1000000000000000*3",
        "0000000000000007+1",
        "98716875787155147*1",
        "1.5+2",
        "1.+2",
        ".5*4",
        "1..2",
        // Divisions by zero, either sign of zero.
        "7/0",
        "0/0",
        "(8-8)/(0*5)",
        "1/(2-2)+3",
        "1/(0*(0-1))",
        // Malformed, and what the shortcut does not read: blanks, signs of other grammars.
        "(1+2",
        "(1+2))",
        "1+",
        "+1",
        "-1+2",
        "()",
        "",
        "3 +4",
        "3+4 ",
        "2x3",
        "3%4",
        "(3)(4)",
    };
    // Products and sums that leave the double range, at every length around where they do.
    std::string product = "1";
    for (int i = 0; i < 25; ++i) {
        product += "*999999999999999";
        texts.push_back(product);
        texts.push_back(product + "+" + product);
        texts.push_back("0-" + product + "-" + product);
        texts.push_back("1/(1/" + product + ")");
    }
    // Brackets nested to either side of where the shortcut hands over, and of where the full
    // parser refuses "1+2*(" as too deeply nested (past 333); as a run and with operators
    // between; closed, unclosed and over-closed.
    for (int depth = 1; depth <= 400; ++depth) {
        const std::string open(static_cast<std::size_t>(depth), '(');
        const std::string close(static_cast<std::size_t>(depth), ')');
        std::string nested;
        for (int i = 0; i < depth; ++i) {
            nested += "1+2*(";
        }
        for (const std::string& text :
             {open + "4*6" + close, open + "4*6" + close + ")", open + "4*6" + close.substr(1),
              nested + "3" + close, nested + "3" + close.substr(1)}) {
            texts.push_back(text);
        }
    }
    for (const std::string& text : texts) {
        if (!SameAsInFull(text)) {
            return;
        }
    }
}

} // namespace
} // namespace quorix
