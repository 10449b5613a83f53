// SPDX-License-Identifier: GPL-3.0-or-later
// The shared result of a daily game.
#include "record/share.h"

#include <cstdio>

namespace quorix {

ShareMark ShareMarkOf(HandEnding ending) {
    switch (ending) {
    case HandEnding::Solved:
        return ShareMark::Solved;
    case HandEnding::NoSolutionRight:
        return ShareMark::NoSolution;
    case HandEnding::SolverShown:
    case HandEnding::HintsToTheEnd:
        return ShareMark::Shown;
    case HandEnding::Passed:
        return ShareMark::Passed;
    case HandEnding::NotPlayed:
    case HandEnding::InPlay:
    case HandEnding::Abandoned:
        break;
    }
    return ShareMark::NotPlayed;
}

const char* ShareSymbol(ShareMark mark) {
    // Squares that chat programs show in colour and that read as a row; written as bytes so
    // that no source encoding can change them.
    switch (mark) {
    case ShareMark::Solved:
        return "\xF0\x9F\x9F\xA9"; // U+1F7E9 large green square
    case ShareMark::NoSolution:
        return "\xF0\x9F\x9F\xA6"; // U+1F7E6 large blue square
    case ShareMark::Shown:
        return "\xF0\x9F\x9F\xA8"; // U+1F7E8 large yellow square
    case ShareMark::Passed:
        return "\xE2\xAC\x9C"; // U+2B1C white large square
    case ShareMark::NotPlayed:
        break;
    }
    return "\xE2\xAC\x9B"; // U+2B1B black large square
}

std::string ShareText(const GameRecord& game) {
    std::string text;
    if (game.daily) {
        char date[16];
        std::snprintf(date, sizeof date, "%04d-%02d-%02d", game.daily->year % 10000,
                      game.daily->month % 100, game.daily->day % 100);
        text = std::string("Quorix daily ") + date;
    } else {
        text = "Quorix deal " + std::to_string(game.deal);
    }
    text += ": " + std::to_string(game.total) + "\n";
    for (const HandRecord& hand : game.hands) {
        text += ShareSymbol(ShareMarkOf(hand.ending));
    }
    return text;
}

} // namespace quorix
