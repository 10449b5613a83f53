// SPDX-License-Identifier: GPL-3.0-or-later
// A game that records: appends games to a record file, for the test of two games at once.
#include "record/record_file.h"

#include <cstdio>
#include <cstdlib>
#include <string>

/// record-writer FILE COUNT FIRST: appends COUNT finished games with the deal numbers FIRST,
/// FIRST + 1, ...; exits 1 on the first game that could not be written.
int main(int argc, char* argv[]) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: record-writer FILE COUNT FIRST\n");
        return 2;
    }
    const int count = std::atoi(argv[2]);
    const int first = std::atoi(argv[3]);
    quorix::GameRecord game;
    game.finished = true;
    game.total = 700000;
    for (auto& hand : game.hands) {
        hand.ending = quorix::HandEnding::Solved;
        hand.cards = {0, 4, 8, 12};
        hand.formula = "1x2x3x4 = 24";
        hand.seconds = 12;
        hand.points = 70000;
    }
    for (int i = 0; i < count; ++i) {
        game.deal = first + i;
        const std::string error = quorix::AppendGame(game, argv[1]);
        if (!error.empty()) {
            std::fprintf(stderr, "record-writer: %s\n", error.c_str());
            return 1;
        }
    }
    return 0;
}
