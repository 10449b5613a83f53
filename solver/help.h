// SPDX-License-Identifier: GPL-3.0-or-later
// The Hint, Solver and No Solution actions: the solver's answer for the hand on the table, fed
// back into the player's formula and the table.
#pragma once

#include "game/table.h"

#include <string>

namespace quorix {

/// The solution text of the hand on the table: `FindSolution` of the four dealt values in table
/// order, taken from the deck so it does not depend on which cards have been used. Needs a hand
/// on the table (hand number 1..10).
std::string SolveCurrentHand(const GameTable& table);

/// Hint: reveals and enters the next token of the solution at a cost of 70 seconds; the last
/// token ("=") ends the hand unscored, and a hand without a solution ends at once, free. A card
/// value is entered only while a card of it is available, and that card is used up exactly when
/// the formula takes the value.
void GiveHint(GameTable& table);

/// The Solver action: shows the whole solution and ends the hand unscored.
void ShowSolution(GameTable& table);

/// No Solution: scores the hand like a right formula when it really has no solution, otherwise
/// answers "Wrong, try again!" and the hand goes on.
void NoSolution(GameTable& table);

} // namespace quorix
