// SPDX-License-Identifier: GPL-3.0-or-later
// The player's record in figures.
#include "record/statistics.h"

#include <algorithm>

namespace quorix {
namespace {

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
    std::int64_t solvedSeconds = 0;
    figures.countsGameInPlay = inPlay != nullptr;
    const std::size_t count = games.size() + (inPlay != nullptr ? 1 : 0);
    for (std::size_t g = 0; g < count; ++g) {
        // The game in play, last, counts its hands only.
        const bool recorded = g < games.size();
        const GameRecord& game = recorded ? games[g] : *inPlay;
        if (recorded && game.finished) {
            ++figures.gamesFinished;
            totals.push_back(game.total);
        } else if (recorded) {
            ++figures.gamesLeft;
        }
        for (const HandRecord& hand : game.hands) {
            figures.hints += hand.hints;
            figures.wrongClaims += hand.wrongClaims;
            switch (hand.ending) {
            case HandEnding::Solved:
                ++figures.handsSolved;
                solvedSeconds += hand.seconds;
                if (!figures.fastestSolved || hand.seconds < figures.fastestSolved->seconds) {
                    figures.fastestSolved = hand;
                }
                break;
            case HandEnding::NoSolutionRight:
                ++figures.rightClaims;
                break;
            case HandEnding::SolverShown:
                ++figures.solverUses;
                break;
            default:
                break;
            }
        }
    }
    if (!totals.empty()) {
        figures.bestTotal = *std::max_element(totals.begin(), totals.end());
        figures.meanTotal = Mean(totals);
        const std::size_t recent = std::min(totals.size(), kRecentGames);
        figures.recentGames = static_cast<int>(recent);
        figures.recentMeanTotal = Mean(std::span(totals).last(recent));
        const std::size_t charted = std::min(totals.size(), kChartedGames);
        figures.chartedTotals.assign(totals.end() - static_cast<std::ptrdiff_t>(charted),
                                     totals.end());
    }
    if (figures.handsSolved > 0) {
        figures.meanSolvedSeconds =
            static_cast<double>(solvedSeconds) / static_cast<double>(figures.handsSolved);
    }
    return figures;
}

} // namespace quorix
