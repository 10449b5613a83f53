// SPDX-License-Identifier: GPL-3.0-or-later
// Tests of the distinct solutions of a hand: hands worked by hand, every set of card values
// against every tree canonicalised alone, the forms of typed formulas, and the difficulty.
#include "solver/solutions.h"

#include "arith/formula.h"
#include "solver/tests/every_tree.h"
#include "base/random.h"
#include "base/tests/fakes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <map>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace quorix {
namespace {

using Hand = std::array<int, 4>;

/// The value of a display formula as the game judges it, or nothing when the evaluator refuses
/// it. The only place these tests reach the evaluator.
std::optional<double> GameValue(const std::string& formula) {
    SharedRandom random{1};
    const EvalResult result = EvaluateFormula(formula, random);
    if (!result.ok()) {
        return std::nullopt;
    }
    return result.value();
}

std::string HandText(const Hand& h) {
    return std::to_string(h[0]) + " " + std::to_string(h[1]) + " " + std::to_string(h[2]) + " " +
           std::to_string(h[3]);
}

/// A display formula read into a tree by the usual precedence (x % before + -, left to right),
/// independently of the code under test; nothing if it is not one.
class TreeReader {
public:
    explicit TreeReader(const std::string& text) : text_(text) {}
    std::optional<every_tree::Tree> Read() {
        if (Expression() < 0 || at_ != text_.size())
            return std::nullopt;
        return tree_;
    }

private:
    int Expression() {
        int left = Term();
        while (left >= 0 && at_ < text_.size() && (text_[at_] == '+' || text_[at_] == '-')) {
            const char op = text_[at_++];
            left = Join(left, op, Term());
        }
        return left;
    }
    int Term() {
        int left = Factor();
        while (left >= 0 && at_ < text_.size() && (text_[at_] == 'x' || text_[at_] == '%')) {
            const char op = text_[at_++];
            left = Join(left, op, Factor());
        }
        return left;
    }
    int Factor() {
        if (at_ < text_.size() && text_[at_] == '(') {
            ++at_;
            const int inner = Expression();
            if (at_ >= text_.size() || text_[at_++] != ')')
                return -1;
            return inner;
        }
        const std::size_t start = at_;
        while (at_ < text_.size() && std::isdigit(static_cast<unsigned char>(text_[at_])))
            ++at_;
        if (at_ == start)
            return -1;
        tree_.push_back({0, std::stoi(text_.substr(start, at_ - start)), -1, -1});
        return static_cast<int>(tree_.size()) - 1;
    }
    int Join(int left, char op, int right) {
        if (right < 0)
            return -1;
        tree_.push_back({op, 0, left, right});
        return static_cast<int>(tree_.size()) - 1;
    }

    std::string text_;
    std::size_t at_ = 0;
    every_tree::Tree tree_;
};

/// The card values of a tree, in ascending order.
std::vector<int> CardsOf(const every_tree::Tree& tree) {
    std::vector<int> cards;
    for (const auto& node : tree)
        if (node.op == 0)
            cards.push_back(node.value);
    std::sort(cards.begin(), cards.end());
    return cards;
}

/// Checks the list of one hand against every tree of it canonicalised alone: each shown formula
/// is a formula of the hand (each card once, no part below 0, whole throughout unless it needs
/// a fraction, as few brackets and then divisions as any formula of its form) that the game
/// judges 24; no two share a form; together they are every form, and each needs a fraction
/// exactly when no formula of its form is whole throughout.
::testing::AssertionResult AgreesWithEveryTree(const Hand& hand) {
    const std::vector<Solution> solutions = Solutions(hand);
    const std::map<std::string, every_tree::FormFacts> forms = every_tree::EveryForm(hand);
    std::vector<int> cards(hand.begin(), hand.end());
    std::sort(cards.begin(), cards.end());
    std::set<std::string> seen;
    auto failure = [&](const Solution& s) {
        return ::testing::AssertionFailure() << HandText(hand) << ", " << s.formula << ": ";
    };
    for (const Solution& s : solutions) {
        const auto tree = TreeReader(s.formula).Read();
        if (!tree)
            return failure(s) << "not a formula";
        if (CardsOf(*tree) != cards)
            return failure(s) << "not each card once";
        const every_tree::Reckoning r = every_tree::Reckon(*tree);
        if (!r.formula || r.value.num != 24 * r.value.den)
            return failure(s) << "does not make exactly 24 without a part below 0";
        if (!s.needsFraction && !r.whole)
            return failure(s) << "passes through a fraction";
        const auto game = GameValue(s.formula);
        if (!game || !NearlyEqual(*game, 24))
            return failure(s) << "the game does not judge it 24";
        const std::string form = every_tree::FormOf(*tree);
        if (!seen.insert(form).second)
            return failure(s) << "shares its form with another";
        const auto known = forms.find(form);
        if (known == forms.end())
            return failure(s) << "form " << form << " not found among the trees";
        if (s.needsFraction != !known->second.whole)
            return failure(s) << "needs a fraction is " << s.needsFraction;
        const int brackets = static_cast<int>(std::count(s.formula.begin(), s.formula.end(), '('));
        const int divisions = static_cast<int>(std::count(s.formula.begin(), s.formula.end(), '%'));
        if (brackets != every_tree::BracketsOf(*tree))
            return failure(s) << "has brackets that change nothing";
        if (std::pair(brackets, divisions) !=
            std::pair(known->second.brackets, known->second.divisions))
            return failure(s) << "a formula of its form has " << known->second.brackets
                              << " brackets and " << known->second.divisions << " divisions";
    }
    if (seen.size() != forms.size()) {
        auto result = ::testing::AssertionFailure()
                      << HandText(hand) << ": " << solutions.size() << " listed, " << forms.size()
                      << " forms, missing:";
        for (const auto& [form, facts] : forms)
            if (!seen.count(form))
                result << " " << form;
        return result;
    }
    return ::testing::AssertionSuccess();
}

// ---- hands worked by hand

struct Listed {
    std::string formula;
    bool needsFraction;
};

TEST(Solutions, HandsWorkedByHandFromTheRules) {
    const struct {
        Hand hand;
        std::vector<Listed> solutions;                           // in their order
        std::vector<std::pair<std::string, std::size_t>> others; // other formulas of the forms
    } rows[] = {
        {{1, 1, 1, 8}, {{"(1+1+1)x8", false}}, {{"8x(1+1+1)", 0}, {"(1+1+1)x8 = 24", 0}}},
        {{1, 2, 3, 4},
         {{"1x2x3x4", false}, {"(1+2+3)x4", false}, {"(1+3)x(2+4)", false}},
         {{"2x3x4%1", 0},
          {"4x(3x2)x1", 0},
          {"(3+2+1)x4", 1},
          {"4x(1+(2+3))", 1},
          {"(4+2)x(3+1)", 2}}},
        {{1, 6, 8, 10},
         {{"1x6+8+10", false}, {"(10-1-6)x8", false}, {"6%(10%8-1)", true}},
         {{"(6+8+10)x1", 0},
          {"6%1+8+10", 0},
          {"6+8+10%1", 0},
          {"(6+8)x1+10", 0},
          {"(6+8)%1+10", 0},
          {"(10-6-1)x8", 1},
          {"(10-(6+1))x8", 1},
          {"6%(10%8-1)", 2}}},
        {{1, 1, 5, 5},
         {{"1x5x5-1", false}, {"(1+5)x(5-1)", false}},
         {{"5x5x1-1", 0}, {"(5x5-1)%1", 0}, {"5x5-1x1", 0}, {"5x5-1%1", 0}, {"(5+1)x(5-1)", 1}}},
        {{3, 3, 8, 8}, {{"8%(3-8%3)", true}}, {{"8%(3-(8%3))", 0}}},
        {{4, 4, 10, 10}, {{"(10x10-4)%4", false}}, {{"(10x10-4)%4=24", 0}}},
        {{1, 1, 1, 9}, {}, {}},
        // Our own. Six sixes: only 6+6+6+6 and 6x6-6-6 (6x6-(6+6) is the second).
        {{6, 6, 6, 6},
         {{"6+6+6+6", false}, {"6x6-6-6", false}},
         {{"(6+6)+(6+6)", 0}, {"6x6-(6+6)", 1}}},
        // 5x5-5%5 only: the 5%5 is a quotient of cards 5, not a card 1, so it stays.
        {{5, 5, 5, 5}, {{"5x5-5%5", false}}, {{"5x5-(5%5)", 0}}},
        {{3, 3, 7, 7}, {{"(3+3%7)x7", true}}, {{"7x(3%7+3)", 0}}},
        {{2, 2, 2, 2}, {}, {}},
        // Two ones: as factors they vanish, added and taken away they stay, and 12%(1%2) is
        // 12x2 whatever the other 1 does.
        {{1, 1, 2, 12},
         {{"1+2x12-1", false},
          {"1x1x2x12", false},
          {"(1+2-1)x12", false},
          {"(1+12-1)x2", false},
          {"12%(1-1%2)", true}},
         {{"2x12+1-1", 0},
          {"2x12-(1-1)", 0},
          {"12%(1%2)x1", 1},
          {"2%(1%12)%1", 1},
          {"12x(2+1-1)", 2},
          {"2x(12+1-1)", 3}}},
    };
    for (const auto& row : rows) {
        const std::vector<Solution> solutions = Solutions(row.hand);
        std::vector<std::pair<std::string, bool>> got, want;
        for (const Solution& s : solutions)
            got.emplace_back(s.formula, s.needsFraction);
        for (const Listed& l : row.solutions)
            want.emplace_back(l.formula, l.needsFraction);
        EXPECT_EQ(got, want) << HandText(row.hand);
        for (const auto& [formula, index] : row.others)
            EXPECT_EQ(MatchSolution(formula, solutions), index)
                << HandText(row.hand) << ": " << formula;
    }
}

// ---- every set of card values

TEST(Solutions, EverySetOfCardValuesAgreesWithEveryTreeAndIgnoresTheOrder) {
    int sets = 0;
    for (int a = 1; a <= 10; ++a)
        for (int b = a; b <= 10; ++b)
            for (int c = b; c <= 10; ++c)
                for (int d = c; d <= 10; ++d) {
                    ++sets;
                    const Hand hand = {a, b, c, d};
                    ASSERT_TRUE(AgreesWithEveryTree(hand));
                    const std::vector<Solution> solutions = Solutions(hand);
                    EXPECT_EQ(Solutions(Hand{d, b, a, c}), solutions) << HandText(hand);
                    EXPECT_EQ(Solutions(Hand{c, d, b, a}), solutions) << HandText(hand);
                    // Whole-number solutions first.
                    EXPECT_TRUE(
                        std::is_partitioned(solutions.begin(), solutions.end(),
                                            [](const Solution& s) { return !s.needsFraction; }))
                        << HandText(hand);
                    for (std::size_t i = 0; i < solutions.size(); ++i) {
                        EXPECT_EQ(FormOf(solutions[i].formula), solutions[i].form);
                        EXPECT_EQ(MatchSolution(solutions[i].formula, solutions), i);
                    }
                }
    EXPECT_EQ(sets, 715);
}

TEST(Solutions, ZeroAndValuesBeyondTheCardsAgreeWithEveryTree) {
    // Every set that holds a 0 and otherwise cards: 0 may be added, taken away, multiplied and
    // divided, never divided by.
    for (int b = 0; b <= 10; ++b)
        for (int c = b; c <= 10; ++c)
            for (int d = c; d <= 10; ++d)
                ASSERT_TRUE(AgreesWithEveryTree({0, b, c, d}));
    const Hand large[] = {
        {0, 0, 0, 0},
        {0, 0, 0, 24},
        {24, 24, 24, 24},
        {1, 1, 1, 24},
        {0, 0, 0, 32767},
        {24, 32767, 32767, 1},
        {32767, 32767, 24, 0},
        {32766, 32767, 24, 1},
        {16384, 8192, 12, 1},
        {12, 32767, 2, 32767},
        {32767, 32767, 32767, 32767},
        {13, 11, 12, 1},
        {576, 24, 24, 1},
        {100, 4, 50, 2},
    };
    for (const Hand& hand : large)
        EXPECT_TRUE(AgreesWithEveryTree(hand));
}

TEST(Solutions, RefusesWhatIsNoHand) {
    const std::vector<std::vector<int>> bad = {
        {}, {1, 2, 3}, {1, 2, 3, 4, 5}, {1, 2, 3, -1}, {32768, 1, 1, 1}};
    for (const auto& values : bad)
        EXPECT_THROW(Solutions(values), std::invalid_argument) << values.size();
}

// ---- forms of typed formulas

TEST(Solutions, FormsOfTypedFormulasFollowTheRules) {
    const struct {
        const char* a;
        const char* b;
        bool same;
    } rows[] = {
        // Sums and products are multisets; brackets that merge change nothing.
        {"3x8+5-5", "5-5+8x3", true},
        {"10-(6+1)", "10-6-1", true},
        {"10-(6-1)", "10-6+1", true},
        {"10%(6%2)", "10%6x2", true},
        {"10%(6x2)", "10%6%2", true},
        {"10-(6-1)", "10-6-1", false},
        {"10%(6%2)", "10%6%2", false},
        // Nothing else merges.
        {"(5-5)+4", "4+5-5", true},
        {"4x5%5", "5%5x4", true},
        {"4x5%5", "4+5-5", false},
        {"(5-5)+4", "4x5%5", false},
        // Cards 1 as factors vanish beside any other factor, whichever way they divide.
        {"1x6+8+10", "(6+8+10)x1", true},
        {"6%1+8+10", "6+8x1+10", true},
        {"2x3x4%1", "1x2x3x4", true},
        {"3+5%1", "3+1x5", true},
        // ... but a 1 added or taken away stays, and so does a quotient worth 1.
        {"4x6+1-1", "4x6x1x1", false},
        {"4x6+1-1", "(1-1)+6x4", true},
        {"(3-2)x4", "4%(3-2)", false},
        // 1%5 is "divide by 5", not 5.
        {"3+1%5", "3+1x5", false},
        {"3+1%5", "3+5%1", false},
        // A product of cards 1 alone is one card 1.
        {"(1%1+1)x12", "(1x1+1)x12", true},
        {"(1%1+1)x12", "(1+1)x12x1", true},
        {"1%(1%5)+3", "5x1x1+3", true},
        // Forms are over values: other cards, other form.
        {"6+8+10", "(6+8+10)x1", false},
    };
    for (const auto& row : rows) {
        const auto a = FormOf(row.a), b = FormOf(row.b);
        ASSERT_TRUE(a && b) << row.a << " / " << row.b;
        EXPECT_EQ(*a == *b, row.same) << row.a << " " << *a << " / " << row.b << " " << *b;
    }
}

TEST(Solutions, FormOfReadsWhatTheGameShowsAndRefusesTheRest) {
    const struct {
        std::string text;
        std::optional<std::string> like; // a formula of the same form, or nothing
    } rows[] = {
        {"(10x10-4)%4 = 24", "(10x10-4)%4"},
        {"  (10x10-4)%4=24 ", "(10x10-4)%4"},
        {"(10x10-4)%4", "(10x10-4)%4"},
        {"8%(3-8%3", "8%(3-8%3)"}, // closed at the end, as the game closes it
        {"(1+1+1)x8 = 23", std::nullopt},
        {"", std::nullopt},
        {"3+", std::nullopt},
        {"3++4", std::nullopt},
        {"(", std::nullopt},
        {"3)", std::nullopt},
        {"3 x 8", std::nullopt},
        {"3*8", std::nullopt},
        {"3X8", std::nullopt},
        {"-3+27", std::nullopt},
        {"1%(2-2)", std::nullopt},
        {"32768x1", std::nullopt},
        {std::string(100000, '(') + "1", std::nullopt},
        {std::string(1000, '9'), std::nullopt},
    };
    for (const auto& row : rows) {
        const auto form = FormOf(row.text);
        const std::string shown = row.text.substr(0, 40);
        if (row.like)
            EXPECT_EQ(form, FormOf(*row.like)) << shown;
        else
            EXPECT_EQ(form, std::nullopt) << shown;
    }
}

TEST(Solutions, MatchSolutionFindsThePlayersFormOnlyAmongItsOwnHand) {
    const auto of = [](Hand hand) { return Solutions(hand); };
    const auto bigHand = of({2, 4, 8, 10});
    const auto shownAs = [&](const char* formula) -> std::optional<std::size_t> {
        for (std::size_t i = 0; i < bigHand.size(); ++i)
            if (bigHand[i].formula == formula)
                return i;
        return std::nullopt;
    };
    ASSERT_NE(shownAs("2+4x8-10"), std::nullopt);
    // Through a negative value to a listed form: 2-10 is -8, but its form is 2+4x8-10's.
    EXPECT_EQ(MatchSolution("2-10+4x8", bigHand), shownAs("2+4x8-10"));
    // Through negative values to no listed form: -4 times -6.
    const auto hand1258 = of({1, 2, 5, 8});
    EXPECT_NE(MatchSolution("(5-1)x(8-2)", hand1258), std::nullopt);
    EXPECT_EQ(MatchSolution("(1-5)x(2-8)", hand1258), std::nullopt);
    // Other cards, a wrong value, or not a formula.
    EXPECT_EQ(MatchSolution("1x2x3x4", of({1, 2, 3, 5})), std::nullopt);
    EXPECT_EQ(MatchSolution("2+4+8x10", bigHand), std::nullopt);
    EXPECT_EQ(MatchSolution("2+4+8+", bigHand), std::nullopt);
    EXPECT_EQ(MatchSolution("1x1x1x9", of({1, 1, 1, 9})), std::nullopt);
}

// ---- difficulty

TEST(Solutions, DifficultyFollowsTheCountOfWholeNumberSolutions) {
    const auto list = [](int whole, int fractional) {
        std::vector<Solution> solutions(whole);
        for (int i = 0; i < fractional; ++i)
            solutions.push_back({"", true, ""});
        return solutions;
    };
    const struct {
        int whole, fractional, difficulty;
    } rows[] = {
        {0, 0, 3}, {0, 1, 5}, {0, 3, 5}, {1, 0, 4}, {1, 4, 4}, {2, 0, 3},
        {2, 1, 3}, {3, 0, 2}, {4, 0, 2}, {4, 2, 2}, {5, 0, 1}, {11, 0, 1},
    };
    for (const auto& row : rows)
        EXPECT_EQ(Difficulty(list(row.whole, row.fractional)), row.difficulty)
            << row.whole << " whole, " << row.fractional << " needing a fraction";
    // And for the hands of the worked table.
    EXPECT_EQ(Difficulty(Solutions(Hand{3, 3, 8, 8})), 5);
    EXPECT_EQ(Difficulty(Solutions(Hand{4, 4, 10, 10})), 4);
    EXPECT_EQ(Difficulty(Solutions(Hand{1, 6, 8, 10})), 3);
    EXPECT_EQ(Difficulty(Solutions(Hand{1, 2, 3, 4})), 2);
    EXPECT_EQ(Difficulty(Solutions(Hand{2, 4, 8, 10})), 1);
    EXPECT_EQ(Difficulty(Solutions(Hand{1, 1, 1, 9})), 3);
}

} // namespace
} // namespace quorix
