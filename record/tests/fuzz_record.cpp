// SPDX-License-Identifier: GPL-3.0-or-later
// libFuzzer target: the record's reader on any bytes must neither crash nor break its promises.
#include "record/record_file.h"
#include "record/statistics.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace {

using namespace quorix;

// Every field of a game that was read lies within what a game can produce.
bool WithinBounds(const GameRecord& game) {
    if (game.deal < 0 || game.total < 0 || game.total > kMostPointsInAGame) {
        return false;
    }
    for (const HandRecord& hand : game.hands) {
        for (const CardIndex card : hand.cards) {
            if (static_cast<int>(card) >= kHands * kPositions) {
                return false;
            }
        }
        if (hand.seconds < 0 || hand.seconds > kLongestHandSeconds || hand.hints < 0 ||
            hand.hints > kMostHintsInAHand || hand.wrongClaims < 0 || hand.points < 0 ||
            hand.points > kMostPointsInAHand) {
            return false;
        }
    }
    return true;
}

// A game comes back from its own line as it was, and the line is one line of JSON text with
// every control character escaped.
bool WritesBackAsItWasRead(const GameRecord& game) {
    const std::string line = EncodeGameLine(game);
    for (const char c : line) {
        if (static_cast<unsigned char>(c) < 0x20) {
            return false;
        }
    }
    const DecodedLine decoded = DecodeGameLine(line);
    return decoded.kind == LineKind::Game && decoded.game == game;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const RecordContents contents = ParseRecord(text);
    std::size_t lines = 0;
    for (std::size_t at = 0; at < text.size(); ++at) {
        lines += text[at] == '\n' || at + 1 == text.size() ? 1 : 0;
    }
    const std::size_t counted = contents.games.size() +
                                static_cast<std::size_t>(contents.unreadableLines) +
                                static_cast<std::size_t>(contents.newerLines);
    if (counted > lines || contents.unreadableLines < 0 || contents.newerLines < 0 ||
        !contents.error.empty()) {
        std::abort();
    }
    for (const GameRecord& game : contents.games) {
        if (!WithinBounds(game) || !WritesBackAsItWasRead(game)) {
            std::abort();
        }
    }
    // The figures of whatever was read: the sanitizers catch any overflow on the way.
    const RecordStatistics figures = ComputeStatistics(contents.games);
    if (figures.gamesFinished + figures.gamesLeft !=
        static_cast<std::int64_t>(contents.games.size())) {
        std::abort();
    }
    return 0;
}
