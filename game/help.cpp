// SPDX-License-Identifier: GPL-3.0-or-later
// Hint, Solver and No Solution: the solver's answer for the hand on the table, fed back into the
// player's formula and the table.
#include "game/table.h"

#include "solver/solver.h"

namespace quorix {

std::optional<Formula> GameTable::SolveCurrentHand() const {
    // From the deck, in table order, so that the answer does not depend on which cards the
    // player has used so far.
    const int hand = state_.handNumber;
    return FindSolution(CardValue(deck_.At(hand, 1)), CardValue(deck_.At(hand, 2)),
                        CardValue(deck_.At(hand, 3)), CardValue(deck_.At(hand, 4)));
}

void GameTable::Hint() {
    if (!hintEnabled_ || !HandOnTable()) {
        return;
    }
    const ChangeNotice notice(*this);
    speech_.intro = "Hint:";
    const std::optional<quorix::Formula> solution = SolveCurrentHand();
    HandRecord& record = Current().hands[static_cast<std::size_t>(state_.handNumber - 1)];
    if (!solution) {
        // Nothing to reveal piece by piece: the hand ends, free of any time penalty.
        ++record.hints;
        EndHand(SolutionText(solution), HandEnding::HintsToTheEnd);
        return;
    }
    // One step per token, then a last one for "=" that shows the whole solution.
    const std::size_t step = state_.hintsTaken;
    if (step > solution->size()) {
        return;
    }
    state_.accumulatedSeconds += kHintPenaltySeconds;
    state_.hintsTaken = step + 1;
    ++record.hints;
    if (step == solution->size()) {
        EndHand(SolutionText(solution), HandEnding::HintsToTheEnd);
    } else if (const Token& token = (*solution)[step]; token.kind != TokenKind::Number) {
        EnterOperator(token.symbol);
    } else {
        // A card goes exactly when its value went into the formula, so that a formula judged
        // later holds every card once: a value with no card left is not entered at all, and a
        // value the formula refused leaves its card on the table. The hint is paid for either
        // way.
        for (int k = 0; k < kPositions; ++k) {
            if (cards_[static_cast<std::size_t>(k)].enabled &&
                cards_[static_cast<std::size_t>(k)].value == token.value) {
                if (EnterNumber(token.value)) {
                    UseCard(k);
                }
                break;
            }
        }
    }
    if (state_.hintsTaken > solution->size()) {
        hintEnabled_ = false;
    }
}

void GameTable::Solve() {
    if (!solverEnabled_ || !HandOnTable()) {
        return;
    }
    const ChangeNotice notice(*this);
    speech_.intro = "Solver:";
    EndHand(SolutionText(SolveCurrentHand()), HandEnding::SolverShown);
    ShowStatus("");
}

void GameTable::ClaimNoSolution() {
    if (!entryEnabled_ || !HandOnTable()) {
        return;
    }
    const ChangeNotice notice(*this);
    const std::optional<quorix::Formula> solution = SolveCurrentHand();
    if (!solution) {
        EndHand(SolutionText(solution), HandEnding::NoSolutionRight);
    } else {
        ++Current().hands[static_cast<std::size_t>(state_.handNumber - 1)].wrongClaims;
        Play(Sound::Bad);
        ShowStatus(kWrongText);
        speech_.messages.push_back({SpeechPart::Kind::Text, kWrongText});
    }
}

} // namespace quorix
