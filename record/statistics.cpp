// SPDX-License-Identifier: GPL-3.0-or-later
// The player's record in figures.
#include "record/statistics.h"

#include <algorithm>
#include <limits>

namespace quorix {
namespace {

// Adds `value` to the count `sum`, which stops at the limits of its type instead of wrapping:
// each hand's fields are bounded, but nothing bounds how many hands a record holds.
void Count(std::int64_t& sum, std::int64_t value) {
    // The builtin stores the wrapped result in `sum` even when it reports overflow, so the limit
    // is picked by the sign of `value`: the maximum plus 1 wraps to the minimum, and is set back
    // to the maximum.
    if (__builtin_add_overflow(sum, value, &sum)) {
        sum = value < 0 ? std::numeric_limits<std::int64_t>::min()
                        : std::numeric_limits<std::int64_t>::max();
    }
}

// `values` must not be empty, or this divides zero by zero and returns NaN; the caller checks
// first.
double Mean(std::span<const std::int64_t> values) {
    double sum = 0;
    for (const std::int64_t value : values) {
        sum += static_cast<double>(value);
    }
    return sum / static_cast<double>(values.size());
}

} // namespace

RecordStatistics ComputeStatistics(std::span<const GameRecord> games, const GameRecord* inPlay) {
    RecordStatistics figures;
    std::vector<std::int64_t> totals;
    // Summed in floating point: exact while the sum stays below 2^53, and never out of range.
    double solvedSeconds = 0;
    figures.countsGameInPlay = inPlay != nullptr;
    // The game in play takes the index just past the span: with 3 recorded games it is g == 3.
    // Without one, the loop ends at games.size() and `inPlay` is never dereferenced.
    const std::size_t count = games.size() + (inPlay != nullptr ? 1 : 0);
    for (std::size_t g = 0; g < count; ++g) {
        // The game in play, last, counts its hands only.
        const bool recorded = g < games.size();
        const GameRecord& game = recorded ? games[g] : *inPlay;
        if (recorded && game.finished) {
            Count(figures.gamesFinished, 1);
            totals.push_back(game.total);
        } else if (recorded) {
            Count(figures.gamesLeft, 1);
        }
        for (const HandRecord& hand : game.hands) {
            // Counted before the switch, so hints and wrong claims add up whatever the hand's
            // ending, InPlay included.
            Count(figures.hints, hand.hints);
            Count(figures.wrongClaims, hand.wrongClaims);
            switch (hand.ending) {
            case HandEnding::Solved:
                Count(figures.handsSolved, 1);
                solvedSeconds += static_cast<double>(hand.seconds);
                // Strictly less, so an equal time later on does not replace the hand held; the
                // game in play comes last and has to beat the record.
                if (!figures.fastestSolved || hand.seconds < figures.fastestSolved->seconds) {
                    figures.fastestSolved = hand;
                }
                break;
            case HandEnding::NoSolutionRight:
                Count(figures.rightClaims, 1);
                break;
            case HandEnding::SolverShown:
                Count(figures.solverUses, 1);
                break;
            // HintsToTheEnd lands here too: it is no Solver use, and its hints are already counted
            // above.
            default:
                break;
            }
        }
    }
    if (!totals.empty()) {
        figures.bestTotal = *std::max_element(totals.begin(), totals.end());
        figures.meanTotal = Mean(totals);
        // last() needs a count no larger than the span, hence the minimum: 12 totals average the
        // last 10, 4 totals average all 4.
        const std::size_t recent = std::min(totals.size(), kRecentGames);
        figures.recentGames = static_cast<int>(recent);
        figures.recentMeanTotal = Mean(std::span(totals).last(recent));
        const std::size_t charted = std::min(totals.size(), kChartedGames);
        figures.chartedTotals.assign(totals.end() - static_cast<std::ptrdiff_t>(charted),
                                     totals.end());
    }
    // With no solved hand the mean stays unset instead of dividing by zero.
    if (figures.handsSolved > 0) {
        figures.meanSolvedSeconds = solvedSeconds / static_cast<double>(figures.handsSolved);
    }
    return figures;
}

PracticeStatistics ComputePracticeStatistics(std::span<const PracticeRecord> hands) {
    PracticeStatistics figures;
    for (const PracticeRecord& practice : hands) {
        Count(figures.hands, 1);
        // A hand adds to `solved` or to `rightClaims`, never both; any other ending counts in
        // `hands` alone.
        if (practice.hand.ending == HandEnding::Solved) {
            Count(figures.solved, 1);
        } else if (practice.hand.ending == HandEnding::NoSolutionRight) {
            Count(figures.rightClaims, 1);
        }
    }
    return figures;
}

} // namespace quorix
