// SPDX-License-Identifier: GPL-3.0-or-later
// The record of the player's games: one JSON line per game in the player's data folder,
// appended as each game ends, and the game log that keeps it.
#pragma once

#include "game/game_record.h"

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quorix {

/// The version that this program writes into every line. Lines of a later version are skipped
/// when reading, and kept: a newer copy of the game may still want them.
inline constexpr int kRecordVersion = 1;

/// The most that a hand can hold by the rules of the game, and so the most a line of the
/// record may hold before it is damaged rather than a game. Hint reveals one token of the
/// solution at a time and then "=": four cards, three operators and at most two pairs of
/// brackets, and one more.
inline constexpr int kMostHintsInAHand = 4 + 3 + 4 + 1;
/// A hand scores at most the whole bonus and the fastest band's 50000 points, never less than 0.
inline constexpr std::int32_t kMostPointsInAHand = 20000 + 50000;
/// A game's total is the sum of its hands' points.
inline constexpr std::int64_t kMostPointsInAGame = std::int64_t{kHands} * kMostPointsInAHand;
/// A hand's time comes from a clock that starts with the program, so no real hand lasts 2^31
/// seconds (68 years); a larger time is damage, and what is shown of a time fits an int.
inline constexpr std::int64_t kLongestHandSeconds = std::numeric_limits<std::int32_t>::max();
/// Every wrong claim is one more click, counted in an int.
inline constexpr int kMostWrongClaimsInAHand = std::numeric_limits<int>::max();

/// The record's file: "record.jsonl" beside the top ten.
std::filesystem::path RecordPath();

/// `game` as its line of the record, without the line end: one JSON object holding the
/// version, the date, the deal and whether it was chosen, whether the game was finished, its
/// total, for the daily deal the day it belongs to, and each hand's cards, ending, formula,
/// seconds, hints, wrong claims and points.
std::string EncodeGameLine(const GameRecord& game);

/// What one line of the record holds.
enum class LineKind {
    Game,       ///< a game of this version
    Newer,      ///< a game written by a later version
    Unreadable, ///< anything else: garbage, or a line cut off by a power cut
};

/// A line read back.
struct DecodedLine {
    LineKind kind = LineKind::Unreadable;
    /// The game, for a line of kind Game.
    GameRecord game;
};

/// Reads one line of the record (without its line end). Only a line that is JSON as written
/// (no raw control character in it, U+0000 to U+001F, but blanks between the fields) with every
/// field of this version in range is a game.
DecodedLine DecodeGameLine(std::string_view line);

/// What the record holds.
struct RecordContents {
    /// The games in file order, oldest first.
    std::vector<GameRecord> games;
    /// Lines skipped because they could not be read; they stay in the file.
    int unreadableLines = 0;
    /// Lines skipped because a later version wrote them; they stay in the file.
    int newerLines = 0;
    /// Why the file could not be read at all; empty when it was read or does not exist.
    std::string error;
};

/// What the record's bytes `text` hold: each line decoded as DecodeGameLine reads it, lines
/// of blanks alone skipped, and a last line without its end read if it is whole.
RecordContents ParseRecord(std::string_view text);

/// Reads the record at `file`. A missing file is an empty record; anything that is not a
/// regular file is never opened in a way that could wait. A symbolic link at `file` is never
/// followed, and a folder that is not the player's own (another user's, or one that others can
/// write) is never used: each is an error, here and for the writes below.
RecordContents ReadRecord(const std::filesystem::path& file = RecordPath());

/// The last game of the record at `file`, the newest one; none when it holds none.
std::optional<GameRecord> LastRecordedGame(const std::filesystem::path& file = RecordPath());

/// Appends `game` as one line to `file`, creating the file and its folder when missing, under
/// the lock that the top ten takes, so games that end at once in two running copies both
/// arrive whole. A last line that a cut-off write left without its end is ended first, so it
/// stays on its own and the new line can be read. Returns why nothing was written, or "".
std::string AppendGame(const GameRecord& game, const std::filesystem::path& file = RecordPath());

/// The practice hands' file beside the record at `record`: "practice.jsonl". Practice hands
/// are kept apart from games, in a file of their own, so that the record's lines stay games
/// that every version reads.
std::filesystem::path PracticePath(const std::filesystem::path& record = RecordPath());

/// `practice` as its line of the practice file, without the line end: one JSON object holding
/// the version, the date, the difficulty asked for and the hand as a game's line holds it.
std::string EncodePracticeLine(const PracticeRecord& practice);

/// A practice line read back: kind Game for a practice hand of this version.
struct PracticeLine {
    LineKind kind = LineKind::Unreadable;
    PracticeRecord practice;
};

/// Reads one line of the practice file, by the rules of DecodeGameLine.
PracticeLine DecodePracticeLine(std::string_view line);

/// What the practice file holds.
struct PracticeContents {
    std::vector<PracticeRecord> hands;
    int unreadableLines = 0;
    int newerLines = 0;
    std::string error;
};

/// Reads the practice file at `file` as ReadRecord reads the record.
PracticeContents ReadPractice(const std::filesystem::path& file = PracticePath());

/// Appends `practice` to the practice file at `file` as AppendGame appends a game.
std::string AppendPractice(const PracticeRecord& practice,
                           const std::filesystem::path& file = PracticePath());

/// Empties the record at `file`, the only change to its lines there is. Returns why it could
/// not, or "" (a missing file is empty already).
std::string ResetRecord(const std::filesystem::path& file = RecordPath());

/// The game log that keeps every game in the record as it ends, finished or left. A record
/// that cannot be written costs the record, never the game: the first failure is told once on
/// `messages` (standard error), and the game goes on.
class RecordGameLog final : public GameLog {
public:
    explicit RecordGameLog(std::filesystem::path file = RecordPath(), std::FILE* messages = stderr);
    /// Nothing: a game is kept whole once it is over.
    void HandEnded(const GameRecord& game, int hand) override;
    /// Appends `game` to the record.
    void GameEnded(const GameRecord& game) override;
    /// Appends the practice hand to the practice file beside the record.
    void PracticeHandEnded(const PracticeRecord& practice) override;

private:
    void Tell(const std::string& error);
    std::filesystem::path file_;
    std::FILE* messages_;
    bool told_ = false;
};

} // namespace quorix
