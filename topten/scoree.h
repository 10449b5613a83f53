// The top-ten file: ten scrambled 44-byte records beside the program, and the end-of-game entry.
#pragma once

#include "ui/ports.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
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

/// The file's place: the program's folder joined with "quorix.ini".
std::filesystem::path TopTenPath();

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

/// Loads `file` into `list` and sets `count`, in file order (no sorting). A missing, empty,
/// damaged or unreadable file gives count 0; never more than ten slots are filled.
std::int16_t ReadTopTen(TopTenList& list, std::int16_t& count,
                        const std::filesystem::path& file = TopTenPath());

/// Replaces `file` with slots 0..count-1. The list goes to a new file beside the old one that
/// is then renamed over it, so the old list survives any failure on the way. Errors are silent.
WriteResult WriteTopTen(const TopTenList& list, std::int16_t count,
                        const std::filesystem::path& file = TopTenPath(),
                        EmptyList empty = EmptyList::LeaveFile);

/// Orders slots 0..count-1 by descending score with the exchange sort whose loop order decides
/// where equal scores end up: a new total lands below every existing entry with that total.
void SortTopTen(TopTenList& list, std::int16_t count);

/// Sorts, and if `total` qualifies asks for the player's name and puts the entry in (replacing
/// the lowest of a full list). Returns whether the total qualified, even when no name came.
bool InsertTopTen(TopTenList& list, std::int16_t& count, std::int32_t total, Dialogs& dialogs,
                  Clock& clock);

/// The end of a game: read the file, insert `total` if it qualifies, write the file back.
void RecordGameScore(std::int32_t total, Dialogs& dialogs, Clock& clock,
                     const std::filesystem::path& file = TopTenPath());

/// One row of the top-ten grid as its cells show it (Latin-1 bytes).
struct TopTenRowText {
    std::string Name;
    std::string Date;
    std::string Score;
};

/// Rebuilds the list from the grid rows 1..10 (`rows[0]` is row 1), leaving out grid row
/// `row`, and writes it to `file`. Deleting the last entry leaves a file with no records.
/// Returns the number of entries written.
std::int16_t RemoveTopTenRow(const std::array<TopTenRowText, kTopTenSlots>& rows, int row,
                             const std::filesystem::path& file = TopTenPath());

/// The top ten as the game sees it: the file at `file`, names asked through `dialogs`.
class FileTopTen : public TopTen {
public:
    /// Keeps references to the ports; they must outlive this object.
    FileTopTen(Dialogs& dialogs, Clock& clock, std::filesystem::path file = TopTenPath());
    /// Records a finished game's total (see the free `RecordGameScore`).
    void RecordGameScore(std::int32_t total) override;

private:
    Dialogs& dialogs_;
    Clock& clock_;
    std::filesystem::path file_;
};

} // namespace quorix
