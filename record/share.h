// SPDX-License-Identifier: GPL-3.0-or-later
// The result of a daily game as a player shares it: the day and the total, and one symbol a hand
// for how it ended, never its cards or formulas.
#pragma once

#include "game/game_record.h"

#include <string>

namespace quorix {

/// The symbol a hand shows in a shared result, by how it ended.
enum class ShareMark {
    Solved,     ///< 🟩 solved with the player's own formula
    NoSolution, ///< 🟦 No Solution, claimed rightly
    Shown,      ///< 🟨 the Solver, or hints to the end, showed it
    Passed,     ///< ⬜ passed with Next
    NotPlayed,  ///< ⬛ not reached: the game was left (or is still in play)
};

/// How `ending` shows in a shared result.
ShareMark ShareMarkOf(HandEnding ending);

/// The symbol of `mark`, in UTF-8.
const char* ShareSymbol(ShareMark mark);

/// The text a player shares of the daily game `game`, two lines without a line end after the
/// last: "Quorix daily 2027-01-05: 412300", then the symbols of the ten hands in order. It is
/// the same on every machine and in every language: no locale formats any of it, and it is not
/// translated, so that whoever receives it reads what was sent. A game that is no daily game
/// is named by its deal ("Quorix deal 11982: ...").
std::string ShareText(const GameRecord& game);

} // namespace quorix
