// SPDX-License-Identifier: GPL-3.0-or-later
// The top-ten file: ten scrambled 44-byte records in the player's data folder, and the end-of-game
// entry.
#pragma once

#include "base/ports.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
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
/// Entries of the list: the file never holds more than this many records.
inline constexpr std::size_t kTopTenSlots = 10;

/// One entry of the top ten. `name` and `date` hold Latin-1 bytes, one per character; once
/// fitted they are exactly kNameLength and kDateLength long.
struct TopTenRecord {
    std::string name;
    std::string date;
    std::int32_t score = 0;

    friend bool operator==(const TopTenRecord&, const TopTenRecord&) = default;
};

/// The entries of the top ten, at most kTopTenSlots of them: in file order as read, best first
/// once sorted.
using TopTenList = std::vector<TopTenRecord>;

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

/// The 44 bytes of `record` as stored: fitted, scrambled, score little-endian.
std::array<std::uint8_t, kRecordSize> EncodeRecord(const TopTenRecord& record);

/// The records of a whole file's bytes, in file order. A length that is not a whole multiple
/// of kRecordSize holds no records; records beyond the tenth are ignored.
TopTenList ParseTopTen(std::span<const std::uint8_t> bytes);

/// The bytes of a file holding the first ten entries of `list`, in list order.
std::vector<std::uint8_t> SerializeTopTen(const TopTenList& list);

/// The entries in the file of `place`, in file order (not sorted). A missing, empty, damaged or
/// unreadable file holds none; never more than ten are read. Anything that is not a regular
/// file (a pipe, a device, a folder, a symbolic link, which is never followed) is unreadable and
/// is never opened in a way that could wait. So is the player's file in a folder that is not
/// the player's own (another user's, or one that others can write): it is neither read nor
/// written, and the game plays on without a top ten.
TopTenList ReadTopTen(const TopTenPlace& place = PlayerTopTen());

/// Orders `list` by descending score with the exchange sort whose loop order decides where
/// equal scores end up: a new total lands below every existing entry with that total. The file
/// holds the list in this order, so its bytes depend on it.
void SortTopTen(TopTenList& list);

/// The end of a game: read the file, and if `total` qualifies (the list has room, or its lowest
/// entry is lower) ask for the player's name and write the list with the new entry back,
/// replacing the lowest of a full list; after an empty answer the list goes back unchanged. The
/// entry is merged into the list as the file holds it at the moment of writing, under a lock
/// that other running copies of the game respect, so an entry one of them saved meanwhile is
/// kept. The list goes to a new file beside the old one that is then renamed over it, so the
/// old list survives any failure on the way; a file that exists but cannot be read is never
/// written over. Errors are silent. Answers the place, 1 for the best, at which the new entry
/// stands in the list as written; nothing when no entry was stored (the total did not qualify,
/// the answer was empty, another game filled the list meanwhile, or the write failed).
std::optional<std::size_t> RecordGameScore(std::int32_t total, Dialogs& dialogs, Clock& clock,
                                           const TopTenPlace& place = PlayerTopTen());

/// Writes `shown`, the sorted list as the Top Ten window read it, without its entry `removed`
/// (nothing is removed when that is empty or past the end: the shown list goes back as it is),
/// in the same safe way as RecordGameScore. Entries that another running copy of the game
/// added to the file since `shown` was read are kept. Deleting the last entry leaves a file
/// with no records; an empty `shown` writes nothing.
void DeleteTopTenEntry(const TopTenList& shown, std::optional<std::size_t> removed,
                       const TopTenPlace& place = PlayerTopTen());

/// What a screen-reader user hears once a finished game's entry is stored at `place` (1 for the
/// best): "Saved in the top ten, place 3". The window shows nothing of it.
std::string SavedPlaceText(std::size_t place);

/// Told the place (1 for the best) at which a finished game's entry has been stored.
using SavedPlaceNotice = std::function<void(std::size_t place)>;

/// The top ten as the game sees it: the file of `place`, names asked through `dialogs`.
class FileTopTen : public TopTen {
public:
    /// Keeps references to the ports; they must outlive this object. `saved`, when given, is
    /// told where each stored entry stands.
    FileTopTen(Dialogs& dialogs, Clock& clock, TopTenPlace place = PlayerTopTen(),
               SavedPlaceNotice saved = {});
    /// Records a finished game's total (see the free `RecordGameScore`) and tells `saved`
    /// where the entry stands when one was stored.
    void RecordGameScore(std::int32_t total) override;

private:
    Dialogs& dialogs_;
    Clock& clock_;
    TopTenPlace place_;
    SavedPlaceNotice saved_;
};

} // namespace quorix
