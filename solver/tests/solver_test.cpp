// SPDX-License-Identifier: GPL-3.0-or-later
// Tests of FindSolution: the fixed answers for card values, completeness against an exact
// exhaustive search, soundness for values far outside the cards, and a regression snapshot.
#include "solver/solver.h"

#include "arith/formula.h"
#include "base/random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <fstream>
#include <numeric>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace quorix {
namespace {

using Hand = std::array<std::int16_t, 4>;

const std::string kNone = "No solution!";

// Exact rational arithmetic, independent of the solver's floats: a set makes 24 when some way
// of repeatedly combining two of the remaining numbers with + - x % reaches exactly 24.
struct Fraction {
    std::int64_t num;
    std::int64_t den; // never 0
};

bool ExactlyReaches24(std::vector<Fraction>& v) {
    if (v.size() == 1)
        return v[0].num == 24 * v[0].den;
    for (std::size_t i = 0; i < v.size(); ++i) {
        for (std::size_t j = 0; j < v.size(); ++j) {
            if (i == j)
                continue;
            const Fraction a = v[i], b = v[j];
            std::vector<Fraction> rest;
            for (std::size_t k = 0; k < v.size(); ++k)
                if (k != i && k != j)
                    rest.push_back(v[k]);
            std::vector<Fraction> results = {{a.num * b.den + b.num * a.den, a.den * b.den},
                                             {a.num * b.den - b.num * a.den, a.den * b.den},
                                             {a.num * b.num, a.den * b.den}};
            if (b.num != 0)
                results.push_back({a.num * b.den, a.den * b.num});
            for (const Fraction& r : results) {
                rest.push_back(r);
                if (ExactlyReaches24(rest))
                    return true;
                rest.pop_back();
            }
        }
    }
    return false;
}

bool ExactlySolvable(const Hand& hand) {
    std::vector<Fraction> v;
    for (auto x : hand)
        v.push_back({x, 1});
    return ExactlyReaches24(v);
}

/// The numbers written in a formula, in ascending order.
std::vector<std::int64_t> NumbersIn(const std::string& formula) {
    std::vector<std::int64_t> numbers;
    for (std::size_t i = 0; i < formula.size();) {
        if (formula[i] < '0' || formula[i] > '9') {
            ++i;
            continue;
        }
        std::int64_t n = 0;
        for (; i < formula.size() && formula[i] >= '0' && formula[i] <= '9'; ++i)
            n = n * 10 + (formula[i] - '0');
        numbers.push_back(n);
    }
    std::sort(numbers.begin(), numbers.end());
    return numbers;
}

// The search exactly as the rules of the game write it, text in and text out, with the 16-bit
// integers and float targets of the original and none of the solver's shortcuts: for card
// values every answer of the solver must be this one.
namespace literal {

using I = std::int16_t;
std::string N(int v) {
    return std::to_string(v);
}

std::string Pair(I p, I q, float t) {
    if (NearlyEqual(static_cast<I>(p + q), t))
        return N(p) + "+" + N(q);
    if (NearlyEqual(static_cast<I>(p - q), t))
        return N(p) + "-" + N(q);
    if (NearlyEqual(static_cast<I>(q - p), t))
        return N(q) + "-" + N(p);
    if (NearlyEqual(static_cast<I>(p * q), t))
        return N(p) + "x" + N(q);
    if (p == 0)
        return "";
    if (NearlyEqual(p * t, q))
        return N(q) + "%" + N(p);
    if (q == 0)
        return "";
    if (NearlyEqual(q * t, p))
        return N(p) + "%" + N(q);
    return "";
}

template <class Rest> std::string Last(I n, float t, bool four, Rest rest) {
    const float f = n;
    std::string a;
    if (t > f) {
        if (!(a = rest(float(t - f))).empty())
            return a + "+" + N(n);
    } else if (!(a = rest(float(f - t))).empty()) {
        return N(n) + "-(" + a + ")";
    }
    if (!(a = rest(float(f + t))).empty())
        return a + "-" + N(n);
    if (!(a = rest(float(f * t))).empty())
        return "(" + a + ")%" + N(n);
    if ((!four || n != 0) && !(a = rest(float(t / f))).empty())
        return "(" + a + ")x" + N(n);
    if (four && t != 0 && !(a = rest(float(f / t))).empty())
        return N(n) + "%(" + a + ")";
    return "";
}

std::string Three(I p, I q, I r, float t) {
    const I order[3][3] = {{p, q, r}, {q, r, p}, {r, p, q}};
    for (const auto& o : order) {
        const std::string a =
            Last(o[2], t, false, [&](float target) { return Pair(o[0], o[1], target); });
        if (!a.empty())
            return a;
    }
    return "";
}

std::string Substitute(const std::string& a, int v, const std::string& b) {
    for (std::size_t i = 0; i < a.size();) {
        const std::size_t end = a.find_first_not_of("0123456789", i);
        const std::size_t stop = end == std::string::npos ? a.size() : end;
        if (stop > i && std::stoi(a.substr(i, stop - i)) == v)
            return a.substr(0, i) + "(" + b + ")" + a.substr(stop) + "=24";
        i = stop > i ? stop : i + 1;
    }
    return "";
}

std::string TwoPairs(I p, I q, I r, I s, float t) {
    const auto with = [&](int v, const std::string& b) {
        const std::string a = Three(p, q, static_cast<I>(v), t);
        return a.empty() ? a : Substitute(a, v, b);
    };
    std::string a;
    if (!(a = with(r + s, N(r) + "+" + N(s))).empty())
        return a;
    if (r > s) {
        if (!(a = with(r - s, N(r) + "-" + N(s))).empty())
            return a;
    } else if (r < s) {
        if (!(a = with(s - r, N(s) + "-" + N(r))).empty())
            return a;
    } else if (!(a = Pair(p, q, t)).empty()) {
        return a + "+" + N(r) + "-" + N(s) + "=24";
    }
    if (!(a = with(r * s, N(r) + "x" + N(s))).empty())
        return a;
    if (r % s == 0 && !(a = with(r / s, N(r) + "%" + N(s))).empty())
        return a;
    if (s % r == 0 && !(a = with(s / r, N(s) + "%" + N(r))).empty())
        return a;
    return "";
}

std::string FourLast(I p, I q, I r, I s, float t) {
    return Last(s, t, true, [&](float target) { return Three(p, q, r, target); });
}

std::string Find(I a, I b, I c, I d) {
    std::string x;
    if (!(x = TwoPairs(a, b, c, d, 24)).empty() || !(x = TwoPairs(a, c, b, d, 24)).empty() ||
        !(x = TwoPairs(a, d, b, c, 24)).empty())
        return x;
    if (!(x = FourLast(a, b, c, d, 24)).empty() || !(x = FourLast(b, c, d, a, 24)).empty() ||
        !(x = FourLast(c, d, a, b, 24)).empty() || !(x = FourLast(d, a, b, c, 24)).empty())
        return x + "=24";
    return "No solution!";
}

} // namespace literal

std::string HandText(const Hand& h) {
    return std::to_string(h[0]) + " " + std::to_string(h[1]) + " " + std::to_string(h[2]) + " " +
           std::to_string(h[3]);
}

/// The answer as the game shows it.
std::string Solve(const Hand& h) {
    return SolutionText(FindSolution(h[0], h[1], h[2], h[3]));
}

// A fixture because judging an answer needs the evaluator, which reports through the ports.
class SolverTest : public ::testing::Test {
protected:
    SharedRandom random{1};

    /// An answer is sound when it is the game's notation followed by "=24", uses exactly the
    /// four values, and the game's own evaluation judges it 24.
    ::testing::AssertionResult Sound(const Hand& hand, const std::string& answer) {
        const std::string suffix = "=24";
        if (answer.size() <= suffix.size() ||
            answer.compare(answer.size() - suffix.size(), suffix.size(), suffix) != 0)
            return ::testing::AssertionFailure() << HandText(hand) << ": " << answer;
        std::string formula = answer.substr(0, answer.size() - suffix.size());
        if (formula.find_first_not_of("0123456789+-x%()") != std::string::npos)
            return ::testing::AssertionFailure()
                   << HandText(hand) << ": foreign character in " << answer;
        std::vector<std::int64_t> values(hand.begin(), hand.end());
        std::sort(values.begin(), values.end());
        if (NumbersIn(formula) != values)
            return ::testing::AssertionFailure()
                   << HandText(hand) << ": values not used once each in " << answer;
        const EvalResult result = EvaluateFormula(formula, random);
        if (!result.ok())
            return ::testing::AssertionFailure()
                   << HandText(hand) << ": " << answer
                   << " rejected by the evaluator: " << result.message();
        const double value = result.value();
        if (!NearlyEqual(value, 24))
            return ::testing::AssertionFailure()
                   << HandText(hand) << ": " << answer << " is worth " << value;
        return ::testing::AssertionSuccess();
    }
};

TEST_F(SolverTest, AnswersTheDocumentedHandsExactly) {
    const struct {
        Hand hand;
        std::string answer;
    } rows[] = {
        {{1, 2, 3, 4}, "(1x2)x(3x4)=24"},
        {{4, 3, 2, 1}, "((2+1)+3)x4=24"},
        {{6, 6, 6, 6}, "6+6+(6+6)=24"},
        {{3, 8, 5, 5}, "3x8+5-5=24"},
        {{2, 2, 5, 7}, "2x5+(2x7)=24"},
        {{4, 4, 10, 10}, "((10x10)-4)%4=24"},
        {{10, 10, 4, 4}, "(10x10-4)%4=24"},
        {{1, 5, 5, 5}, "(5-(1%5))x5=24"},
        {{3, 3, 8, 8}, "8%(3-(8%3))=24"},
        {{1, 4, 5, 6}, "6%(5%4-1)=24"},
        {{2, 5, 10, 10}, "((10%5)+10)x2=24"},
        {{1, 1, 1, 1}, kNone},
        {{1, 1, 1, 9}, kNone},
        {{1, 6, 7, 8}, kNone},
        {{3, 3, 5, 8}, kNone},
        {{7, 7, 7, 7}, kNone},
        {{10, 10, 10, 10}, kNone},
    };
    for (const auto& row : rows) {
        const auto& h = row.hand;
        EXPECT_EQ(Solve(h), row.answer) << HandText(h);
    }
}

// Calls `check` with every order of every set of four values from lo to hi (order ignored).
template <class Check> void ForEverySet(std::int16_t lo, std::int16_t hi, Check check) {
    for (std::int16_t a = lo; a <= hi; ++a)
        for (std::int16_t b = a; b <= hi; ++b)
            for (std::int16_t c = b; c <= hi; ++c)
                for (std::int16_t d = c; d <= hi; ++d) {
                    Hand set = {a, b, c, d};
                    std::vector<Hand> orders;
                    do
                        orders.push_back(set);
                    while (std::next_permutation(set.begin(), set.end()));
                    check(Hand{a, b, c, d}, orders);
                }
}

TEST(SolverOrderOfTrial, EveryCardHandGetsTheAnswerOfTheLiteralSearch) {
    for (std::int16_t a = 1; a <= 10; ++a)
        for (std::int16_t b = 1; b <= 10; ++b)
            for (std::int16_t c = 1; c <= 10; ++c)
                for (std::int16_t d = 1; d <= 10; ++d)
                    ASSERT_EQ(Solve({a, b, c, d}), literal::Find(a, b, c, d))
                        << HandText({a, b, c, d});
}

// The regression snapshot beside the literal search: answers the solver gave before, for the
// values the literal search does not pin (see the file's head for what it holds and why).
TEST(SolverRegressionSnapshot, HandsOutsideTheCardsGetTheRecordedAnswers) {
    std::ifstream snapshot(QUORIX_SOLVER_SNAPSHOT);
    ASSERT_TRUE(snapshot) << QUORIX_SOLVER_SNAPSHOT;
    int hands = 0;
    for (std::string line; std::getline(snapshot, line);) {
        if (line.empty() || line[0] == '#')
            continue;
        std::istringstream fields(line);
        Hand h{};
        std::string answer;
        fields >> h[0] >> h[1] >> h[2] >> h[3] >> std::ws;
        std::getline(fields, answer); // "No solution!" holds a blank
        ASSERT_FALSE(answer.empty()) << "damaged snapshot line: " << line;
        EXPECT_EQ(Solve(h), answer) << HandText(h);
        ++hands;
    }
    EXPECT_GT(hands, 4000) << "the snapshot lost its hands";
}

// The formula comes as the tokens a hint enters one by one: a 10 is one number, never a 1 and a 0.
TEST(SolverTokens, TheFormulaIsTheTokensOfItsText) {
    using T = Token;
    const std::optional<Formula> formula = FindSolution(2, 5, 10, 10);
    ASSERT_TRUE(formula.has_value());
    EXPECT_EQ(*formula, (Formula{T::Open(), T::Open(), T::Number(10), T::Operator('%'),
                                 T::Number(5), T::Close(), T::Operator('+'), T::Number(10),
                                 T::Close(), T::Operator('x'), T::Number(2)}));
    EXPECT_EQ(FindSolution(1, 1, 1, 1), std::nullopt);
    EXPECT_EQ(SolutionText(std::nullopt), kNone);
}

/// A formula's tokens hold the four values of `hand` as numbers, only the four operators, and
/// brackets that pair up.
::testing::AssertionResult WellFormed(const Hand& hand, const Formula& formula) {
    std::vector<int> numbers;
    int open = 0;
    for (const Token& token : formula) {
        if (token.kind == TokenKind::Number) {
            numbers.push_back(token.value);
        } else if (token.kind == TokenKind::Operator &&
                   std::string_view("+-x%").find(token.symbol) == std::string_view::npos) {
            return ::testing::AssertionFailure() << HandText(hand) << ": operator " << token.symbol;
        }
        open += token.kind == TokenKind::Open ? 1 : 0;
        open -= token.kind == TokenKind::Close ? 1 : 0;
        if (open < 0)
            return ::testing::AssertionFailure() << HandText(hand) << ": \")\" before its \"(\"";
    }
    if (open != 0)
        return ::testing::AssertionFailure() << HandText(hand) << ": unclosed \"(\"";
    std::vector<int> values(hand.begin(), hand.end());
    std::sort(values.begin(), values.end());
    std::sort(numbers.begin(), numbers.end());
    if (numbers != values)
        return ::testing::AssertionFailure()
               << HandText(hand) << ": numbers are not the values in " << FormulaText(formula);
    return ::testing::AssertionSuccess();
}

TEST(SolverTokens, EveryCardFormulaHoldsTheFourValuesAsNumbersBetweenOperators) {
    for (std::int16_t a = 1; a <= 10; ++a)
        for (std::int16_t b = 1; b <= 10; ++b)
            for (std::int16_t c = 1; c <= 10; ++c)
                for (std::int16_t d = 1; d <= 10; ++d)
                    if (const auto formula = FindSolution(a, b, c, d)) {
                        ASSERT_TRUE(WellFormed({a, b, c, d}, *formula));
                    }
}

TEST_F(SolverTest, CardValuesAreSolvedInEveryOrderExactlyWhenTwentyFourCanBeMade) {
    int always = 0, never = 0, sets = 0;
    std::size_t longest = 0;
    ForEverySet(1, 10, [&](const Hand& set, const std::vector<Hand>& orders) {
        ++sets;
        int solved = 0;
        for (const Hand& h : orders) {
            const std::string answer = Solve(h);
            if (answer == kNone)
                continue;
            ++solved;
            EXPECT_TRUE(Sound(h, answer));
            EXPECT_EQ(answer.find(' '), std::string::npos) << answer;
            EXPECT_LE(answer.size(), 16u) << answer;
            longest = std::max(longest, answer.size());
        }
        const bool solvable = ExactlySolvable(set);
        EXPECT_EQ(solved, solvable ? static_cast<int>(orders.size()) : 0) << HandText(set);
        (solvable ? always : never) += 1;
    });
    EXPECT_EQ(sets, 715);
    EXPECT_EQ(always, 566);
    EXPECT_EQ(never, 149);
    EXPECT_EQ(longest, 16u);
}

TEST_F(SolverTest, FaceCardValuesUpToThirteenAreSolvedWheneverPossible) {
    ForEverySet(1, 13, [&](const Hand& set, const std::vector<Hand>& orders) {
        if (std::all_of(set.begin(), set.end(), [](auto v) { return v <= 10; }))
            return; // covered above
        const bool solvable = ExactlySolvable(set);
        for (const Hand& h : orders) {
            const std::string answer = Solve(h);
            if (answer == kNone)
                EXPECT_FALSE(solvable) << HandText(h) << " has a formula";
            else
                EXPECT_TRUE(Sound(h, answer));
        }
    });
}

TEST_F(SolverTest, ZeroNeverLeadsToADivisionByZeroOrAFalseAnswer) {
    int answered = 0, missed = 0;
    ForEverySet(0, 13, [&](const Hand& set, const std::vector<Hand>& orders) {
        if (set[0] != 0)
            return; // only the sets holding a 0 are new here
        const bool solvable = ExactlySolvable(set);
        for (const Hand& h : orders) {
            const std::string answer = Solve(h);
            if (answer != kNone) {
                ++answered;
                EXPECT_TRUE(Sound(h, answer));
            } else if (solvable) {
                ++missed;
            }
        }
    });
    // A 0 can always be added, taken away or multiplied into a bracket that makes 0, so the
    // fixed shapes reach every set with a 0 whose other three make 24.
    EXPECT_GT(answered, 0);
    EXPECT_EQ(missed, 0);
}

TEST_F(SolverTest, LargeValuesGiveOnlyFormulasThatReallyMakeTwentyFour) {
    // In single precision 24/32767 is within 0.001 of 0, so without the final check the search
    // would offer (0+0+0)x32767 here.
    const struct {
        Hand hand;
        bool solvable;
    } rows[] = {
        {{0, 0, 0, 32767}, false},     {{32767, 32767, 32767, 32767}, false},
        {{0, 1, 1, 32767}, false},     {{24, 32767, 32767, 1}, true},
        {{32767, 32767, 24, 0}, true}, {{32766, 32767, 24, 1}, true},
        {{32767, 1, 32767, 24}, true}, {{16384, 8192, 12, 1}, true},
        {{12, 32767, 2, 32767}, true}, {{32767, 32767, 1, 2}, false},
    };
    for (const auto& row : rows) {
        const auto& h = row.hand;
        ASSERT_EQ(ExactlySolvable(h), row.solvable) << HandText(h); // the table itself
        const std::string answer = Solve(h);
        if (row.solvable)
            EXPECT_TRUE(Sound(h, answer));
        else
            EXPECT_EQ(answer, kNone) << HandText(h);
    }
}

TEST_F(SolverTest, MixedSmallAndLargeValuesGiveOnlySoundAnswers) {
    // Values chosen so that many hands do make 24 (factors and multiples of 24) next to the
    // extremes of the range, every order of every combination.
    const std::int16_t values[] = {0,  1,  2,  3,   4,    6,     8,     12,
                                   24, 48, 96, 576, 1000, 16384, 32766, 32767};
    int answered = 0;
    for (auto a : values)
        for (auto b : values)
            for (auto c : values)
                for (auto d : values) {
                    const Hand h = {a, b, c, d};
                    const std::string answer = Solve(h);
                    if (answer == kNone)
                        continue;
                    ++answered;
                    ASSERT_TRUE(Sound(h, answer));
                }
    // Guards against a solver that passes by answering nothing.
    EXPECT_GT(answered, 10000);
}

TEST_F(SolverTest, RandomValuesOverTheWholeRangeGiveOnlySoundAnswers) {
    std::mt19937 engine(20240611);
    std::uniform_int_distribution<int> any(0, 32767), small(0, 30);
    int answered = 0;
    for (int i = 0; i < 20000; ++i) {
        Hand h;
        for (auto& v : h)
            v = static_cast<std::int16_t>(engine() % 2 ? any(engine) : small(engine));
        const std::string answer = Solve(h);
        if (answer != kNone) {
            ++answered;
            ASSERT_TRUE(Sound(h, answer));
        }
    }
    EXPECT_GT(answered, 0);
}

TEST(SolverNegativeValues, AreNeverWrittenIntoAFormula) {
    const Hand rows[] = {{-1, 1, 1, 24}, {4, -6, 1, 1}, {-32768, 8, 3, 1}, {3, 8, 1, -32768}};
    for (const Hand& h : rows)
        EXPECT_EQ(Solve(h), kNone) << HandText(h);
}

} // namespace
} // namespace quorix
