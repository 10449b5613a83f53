// SPDX-License-Identifier: GPL-3.0-or-later
// The top-ten file: ten scrambled 44-byte records in the player's data folder, and the end-of-game
// entry.
#pragma once

#include "ui/ports.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace quorix {

/// Characters of a record's name; longer names are cut, shorter ones blank-padded.
inline constexpr std::size_t kNameLength = 30;
/// Characters of a record's date: "dd-mmm-yy" and one blank.
inline constexpr std::size_t kDateLength = 10;
/// Bytes of one record on disk: name, date, then the score as 32-bit little-endian.
inline constexpr std::size_t kRecordSize = kNameLength + kDateLength + 4;
/// Slots of the list: the file never holds more than this many records.
inline constexpr std::size_t kTopTenSlots = 10;

/// Added (mod 256) to every text byte when writing. Changing it makes every existing file
/// unreadable, so it is fixed once; 24 because that is the number the game is about.
inline constexpr std::uint8_t TextShift = 24;
/// Subtracted from the score when writing (mod 2^32, so no total can overflow it).
inline constexpr std::int32_t ScoreOffset = 2424;

/// One entry of the top ten. `Name` and `Date` hold Latin-1 bytes, one per character; once
/// fitted they are exactly kNameLength and kDateLength long.
struct TopTenRecord {
    std::string Name;
    std::string Date;
    std::int32_t Score = 0;

    friend bool operator==(const TopTenRecord&, const TopTenRecord&) = default;
};

/// The ten slots; a separate count says how many of them hold entries.
using TopTenList = std::array<TopTenRecord, kTopTenSlots>;

/// Which way `ScrambleRecord` goes.
enum class ScrambleDirection { ForWriting, ForReading };

/// What `WriteTopTen` did. No caller needs it; the tests do.
enum class WriteResult {
    Nothing, ///< count was 0: the file was left as it was
    Failed,  ///< the new list could not be put in place; the old file is unchanged
    Written, ///< the file now holds exactly the list
};

/// What `WriteTopTen` does with an empty list.
enum class EmptyList {
    LeaveFile, ///< write nothing at all (the end of a game with no entry)
    Replace,   ///< replace the file by one with no records (the last entry was deleted)
};

/// Where the list is read from and written to. Writes go to `file` only; while `file` does not
/// exist, `formerFile` (when given) is read in its place, so a list kept by an older copy of the
/// game carries over to the first write.
struct TopTenPlace {
    /// A place that is just `only`, with nothing to carry over.
    TopTenPlace(std::filesystem::path only) : file(std::move(only)) {}
    /// `current`, read from `former` until it exists.
    TopTenPlace(std::filesystem::path current, std::filesystem::path former)
        : file(std::move(current)), formerFile(std::move(former)) {}

    std::filesystem::path file;
    std::filesystem::path formerFile;
};

/// The player's own file: "quorix.ini" in the folder "quorix" of $XDG_DATA_HOME, or of
/// ~/.local/share when that is unset, empty or not an absolute path.
std::filesystem::path TopTenPath();

/// The file an older copy of the game kept beside the program.
std::filesystem::path FormerTopTenPath();

/// The place every copy of the game uses: the player's file, starting from the former one.
TopTenPlace PlayerTopTen();

/// Lets a write that meets the file-size limit fail like any other failed write: by default
/// the system ends the program instead (SIGXFSZ). The program calls this once at start.
void IgnoreFileSizeSignal();

/// `text` cut to `width` bytes or padded on the right with blanks.
std::string FitText(std::string text, std::size_t width);

/// UTF-8 text (what the input box gives) as Latin-1 bytes; each character Latin-1 cannot hold,
/// and each byte that is not valid UTF-8, becomes one "?".
std::string Latin1FromUtf8(const std::string& utf8);

/// Latin-1 bytes (what the file holds) as UTF-8 text for display.
std::string Utf8FromLatin1(const std::string& latin1);

/// Scrambles `record` in place before writing, or undoes that after reading. Only the first
/// kNameLength/kDateLength bytes exist on disk, so fit the record first.
void ScrambleRecord(TopTenRecord& record, ScrambleDirection direction);

/// The 44 bytes of `record` as stored: fitted, scrambled, score little-endian.
std::array<std::uint8_t, kRecordSize> EncodeRecord(const TopTenRecord& record);

/// Takes a whole file's bytes into `list`; returns the count. A length that is not a whole
/// multiple of kRecordSize holds no records; records beyond the tenth are ignored.
std::int16_t ParseTopTen(std::span<const std::uint8_t> bytes, TopTenList& list);

/// The bytes of a file holding slots 0..count-1 of `list` (count is clamped to 0..10).
std::vector<std::uint8_t> SerializeTopTen(const TopTenList& list, std::int16_t count);

/// Loads the file of `place` into `list` and sets `count`, in file order (no sorting). A
/// missing, empty, damaged or unreadable file gives count 0; never more than ten slots are
/// filled. Anything that is not a regular file (a pipe, a device, a folder) is unreadable and is
/// never opened in a way that could wait.
std::int16_t ReadTopTen(TopTenList& list, std::int16_t& count,
                        const TopTenPlace& place = PlayerTopTen());

/// Replaces the file of `place` with slots 0..count-1, creating its folder when it is missing.
/// The list goes to a new file beside the old one that is then renamed over it, so the old list
/// survives any failure on the way; new files left by a write that was cut off are removed.
/// A file that exists but cannot be read is never written over. Errors are silent.
WriteResult WriteTopTen(const TopTenList& list, std::int16_t count,
                        const TopTenPlace& place = PlayerTopTen(),
                        EmptyList empty = EmptyList::LeaveFile);

/// Orders slots 0..count-1 by descending score with the exchange sort whose loop order decides
/// where equal scores end up: a new total lands below every existing entry with that total.
void SortTopTen(TopTenList& list, std::int16_t count);

/// Sorts, and if `total` qualifies asks for the player's name and puts the entry in (replacing
/// the lowest of a full list). Returns whether the total qualified, even when no name came.
bool InsertTopTen(TopTenList& list, std::int16_t& count, std::int32_t total, Dialogs& dialogs,
                  Clock& clock);

/// The end of a game: read the file, insert `total` if it qualifies, write the file back. The
/// entry is merged into the list as the file holds it at the moment of writing, under a lock
/// that other running copies of the game respect, so an entry one of them saved meanwhile is
/// kept.
void RecordGameScore(std::int32_t total, Dialogs& dialogs, Clock& clock,
                     const TopTenPlace& place = PlayerTopTen());

/// One row of the top-ten grid as its cells show it (Latin-1 bytes).
struct TopTenRowText {
    std::string Name;
    std::string Date;
    std::string Score;
};

/// Rebuilds the list from the grid rows 1..10 (`rows[0]` is row 1), leaving out grid row
/// `row`, and writes it to the file of `place`. Entries that another running copy of the game
/// added to the file since the grid was filled are kept. Deleting the last entry leaves a file
/// with no records. Returns the number of entries written.
std::int16_t RemoveTopTenRow(const std::array<TopTenRowText, kTopTenSlots>& rows, int row,
                             const TopTenPlace& place = PlayerTopTen());

/// The top ten as the game sees it: the file at `file`, names asked through `dialogs`.
class FileTopTen : public TopTen {
public:
    /// Keeps references to the ports; they must outlive this object.
    FileTopTen(Dialogs& dialogs, Clock& clock, TopTenPlace place = PlayerTopTen());
    /// Records a finished game's total (see the free `RecordGameScore`).
    void RecordGameScore(std::int32_t total) override;

private:
    Dialogs& dialogs_;
    Clock& clock_;
    TopTenPlace place_;
};

} // namespace quorix
