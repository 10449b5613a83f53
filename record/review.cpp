// SPDX-License-Identifier: GPL-3.0-or-later
// The look back at a game, hand by hand.
#include "record/review.h"

namespace quorix {

std::array<int, kPositions> HandValues(const HandRecord& hand) {
    std::array<int, kPositions> values{};
    for (std::size_t k = 0; k < values.size(); ++k) {
        values[k] = CardValue(hand.cards[k]);
    }
    return values;
}

bool WasDealt(const GameRecord& game) {
    // Only the first hand is looked at, so a game counts as dealt once that hand leaves NotPlayed,
    // even while it is still InPlay.
    return game.hands[0].ending != HandEnding::NotPlayed;
}

std::vector<ReviewedHand> ReviewHands(const GameRecord& game) {
    std::vector<ReviewedHand> hands;
    hands.reserve(game.hands.size());
    for (std::size_t i = 0; i < game.hands.size(); ++i) {
        ReviewedHand reviewed;
        reviewed.number = static_cast<int>(i) + 1;
        reviewed.hand = game.hands[i];
        const HandEnding ending = reviewed.hand.ending;
        reviewed.dealt = ending != HandEnding::NotPlayed;
        reviewed.ended = reviewed.dealt && ending != HandEnding::InPlay;
        // A hand that is not dealt or still in play skips this block, so its solutions stay empty,
        // its difficulty 0 and both matches unset.
        if (reviewed.ended) {
            const auto values = HandValues(reviewed.hand);
            reviewed.solutions = Solutions(values);
            reviewed.difficulty = Difficulty(reviewed.solutions);
            // The match is an index into this very list, so reordering or filtering `solutions`
            // afterwards would make it point at another solution.
            const auto match = MatchSolution(reviewed.hand.formula, reviewed.solutions);
            // The ending decides whose match it is; after any other ending, such as Passed, it is
            // dropped.
            if (ending == HandEnding::Solved) {
                reviewed.playersSolution = match;
            } else if (ending == HandEnding::SolverShown || ending == HandEnding::HintsToTheEnd) {
                reviewed.shownSolution = match;
            }
        }
        hands.push_back(std::move(reviewed));
    }
    return hands;
}

} // namespace quorix
