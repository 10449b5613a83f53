// SPDX-License-Identifier: GPL-3.0-or-later
// Formulas as a screen reader is to say them: in words, since a speech synthesizer drops the
// signs it takes for punctuation ("7x(2+1)" heard as "seven ex two plus one").
#pragma once

#include <QString>

namespace quorix {

/// `formula`, in the game's notation and as the table shows it, put into words that survive
/// any punctuation level of the screen reader: "(7-3)x6 = 24" is "open bracket 7 minus 3 close
/// bracket times 6 equals 24". Numbers stay as written (a negative or decimal value too, its
/// sign said as "minus"); words in the text ("No solution!") stay as they are. The words are
/// translated like every text of the game. The text on screen is never this.
QString SpokenFormula(const QString& formula);

} // namespace quorix
