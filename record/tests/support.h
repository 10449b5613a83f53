// SPDX-License-Identifier: GPL-3.0-or-later
// Test helpers for the record: a temporary folder, raw file contents and a game of every ending.
#pragma once

#include "game/game_record.h"

#include <QTemporaryDir>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace quorix::testing {

/// A fresh temporary folder, removed with everything in it, with the record's file inside.
class RecordFolder {
public:
    std::filesystem::path path() const { return folder_.path().toStdString(); }
    std::filesystem::path file() const { return path() / "quorix" / "record.jsonl"; }

private:
    QTemporaryDir folder_;
};

/// The whole content of `file` (empty when it does not exist).
inline std::string FileText(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

/// Writes `text` as the whole of `file`, creating its folder for the player alone, as the game
/// would: a folder others may write is refused.
inline void WriteText(const std::filesystem::path& file, const std::string& text) {
    if (std::filesystem::create_directories(file.parent_path())) {
        std::filesystem::permissions(file.parent_path(), std::filesystem::perms::owner_all);
    }
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << text;
}

/// A game that went every way a hand can: deal 11982, chosen, left at hand 8.
inline GameRecord GameOfEveryEnding() {
    GameRecord game;
    game.deal = 11982;
    game.chosenDeal = true;
    game.finished = false;
    game.total = 140000;
    game.date = {2026, 12, 30};
    const HandEnding endings[] = {HandEnding::Solved,      HandEnding::NoSolutionRight,
                                  HandEnding::SolverShown, HandEnding::HintsToTheEnd,
                                  HandEnding::Passed,      HandEnding::Passed,
                                  HandEnding::Passed,      HandEnding::Abandoned};
    const char* formulas[] = {
        "1x2x3x4 = 24", "No solution!", "((4+6)-2)x3=24", "(5-(8-7))x6=24", "(", "",
        "10x(2+3",      "5x5"};
    for (std::size_t i = 0; i < std::size(endings); ++i) {
        HandRecord& hand = game.hands[i];
        hand.ending = endings[i];
        hand.formula = formulas[i];
        hand.cards = {static_cast<CardIndex>(4 * i), static_cast<CardIndex>(4 * i + 1),
                      static_cast<CardIndex>(4 * i + 2), static_cast<CardIndex>(39 - i)};
        hand.seconds = static_cast<std::int64_t>(10 * i + 3);
        hand.hints = static_cast<int>(i % 3);
        hand.wrongClaims = i == 2 ? 1 : 0;
        hand.points = i < 2 ? 70000 : 0;
    }
    return game;
}

} // namespace quorix::testing
