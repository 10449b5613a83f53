// SPDX-License-Identifier: GPL-3.0-or-later
// The Hint, Solver and No Solution actions, working on the game table through its procedures.
#include "solver/help.h"

#include "solver/solver.h"

#include <cmath>

namespace quorix {

namespace {

bool HandOnTable(const GameTable& table) {
    const int hand = table.State().handNumber;
    return hand >= 1 && hand <= kHands;
}

bool IsOperatorToken(const std::string& token) {
    return token == "+" || token == "-" || token == "x" || token == "%" || token == "(" ||
           token == ")";
}

bool SaysNoSolution(const std::string& solution) {
    return solution.starts_with("No");
}

} // namespace

std::string SolveCurrentHand(const GameTable& table) {
    if (!HandOnTable(table)) {
        return {};
    }
    const int hand = table.State().handNumber;
    const Deck& deck = table.GetDeck();
    return SolutionText(FindSolution(CardValue(deck.At(hand, 1)), CardValue(deck.At(hand, 2)),
                                     CardValue(deck.At(hand, 3)), CardValue(deck.At(hand, 4))));
}

void GiveHint(GameTable& table) {
    const std::string solution = SolveCurrentHand(table);
    GameState& state = table.MutableState();
    if (solution.size() <= state.hintPrefix.size()) {
        return;
    }
    if (SaysNoSolution(solution)) {
        // Nothing to reveal piece by piece: the hand ends, free of any time penalty.
        state.hintPrefix = solution;
        table.FinishHand(solution, true, false);
        table.SetActionCtrlEnabled(GameTable::kHint, false);
        return;
    }
    const std::size_t at = state.hintPrefix.size();
    std::string token = solution.substr(at, 1);
    if (token == "1" && at + 1 < solution.size() && solution[at + 1] == '0') {
        token = "10";
    }
    const double seconds = RoundHalfEven(LeadingNumber(state.accumulatedSeconds));
    state.accumulatedSeconds = std::to_string(static_cast<long long>(seconds) + 70);
    state.hintPrefix += token;
    if (token == "=") {
        state.hintPrefix = solution;
        table.FinishHand(solution, true, false);
    } else if (IsOperatorToken(token)) {
        table.EnterOperator(token);
    } else {
        // A card goes exactly when its value went into the formula, so that a formula judged
        // later holds every card once: a value with no card left is not entered at all, and a
        // value the formula refused leaves its card on the table. The hint is paid for either
        // way.
        for (int k = 0; k < kPositions; ++k) {
            if (table.Card(k).enabled && table.Card(k).valueText == token) {
                if (table.EnterNumber(token)) {
                    table.UseCard(k);
                }
                break;
            }
        }
    }
    if (state.hintPrefix.size() >= solution.size()) {
        table.SetActionCtrlEnabled(GameTable::kHint, false);
    }
}

void ShowSolution(GameTable& table) {
    if (!HandOnTable(table)) {
        return;
    }
    table.FinishHand(SolveCurrentHand(table), true, false);
    table.SetActionCtrlEnabled(GameTable::kSolver, false);
    table.ShowStatus("");
}

void NoSolution(GameTable& table) {
    const std::string solution = SolveCurrentHand(table);
    if (solution.empty()) {
        return;
    }
    if (SaysNoSolution(solution)) {
        table.FinishHand(solution, true, true);
    } else {
        table.ShowStatus("Wrong, try again!");
    }
}

} // namespace quorix
