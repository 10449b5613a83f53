// SPDX-License-Identifier: GPL-3.0-or-later
// The top-ten file: reading, writing, scrambling, sorting and the end-of-game entry.
#include "topten/topten_file.h"

#include "base/paths.h"
#include "base/player_folder.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <iterator>
#include <span>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quorix {

namespace {

constexpr const char* kNamePrompt = "You have reached the top ten list, Please enter your name";
constexpr const char* kNameTitle = "Enter Your Name";

// Added (mod 256) to every text byte when writing. Changing it makes every existing file
// unreadable, so it is fixed once; 24 because that is the number the game is about.
constexpr std::uint8_t kTextShift = 24;
// Subtracted from the score when writing (mod 2^32, so no total can overflow it).
constexpr std::int32_t kScoreOffset = 2424;

// The score offset is applied modulo 2^32: a total near the limits of 32 bits would otherwise
// overflow, and the wrap-around keeps reading the exact inverse of writing.
std::int32_t AddWrapping(std::int32_t a, std::int32_t b) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}

std::int32_t SubtractWrapping(std::int32_t a, std::int32_t b) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) - static_cast<std::uint32_t>(b));
}

// Which way `Scramble` goes.
enum class ScrambleDirection { ForWriting, ForReading };

// Shifts every text byte of `record` and offsets its score before writing, or undoes that
// after reading. Only the first kNameLength/kDateLength bytes exist on disk, so fit the record
// first.
void Scramble(TopTenRecord& record, ScrambleDirection direction) {
    const int shift = direction == ScrambleDirection::ForWriting ? kTextShift : 256 - kTextShift;
    for (std::string* text : {&record.name, &record.date}) {
        for (char& c : *text) {
            c = static_cast<char>((static_cast<unsigned char>(c) + shift) % 256);
        }
    }
    record.score = direction == ScrambleDirection::ForWriting
                       ? SubtractWrapping(record.score, kScoreOffset)
                       : AddWrapping(record.score, kScoreOffset);
}

TopTenRecord DecodeRecord(const std::uint8_t* bytes) {
    TopTenRecord record;
    record.name.assign(reinterpret_cast<const char*>(bytes), kNameLength);
    record.date.assign(reinterpret_cast<const char*>(bytes + kNameLength), kDateLength);
    const std::uint8_t* score = bytes + kNameLength + kDateLength;
    const std::uint32_t raw =
        static_cast<std::uint32_t>(score[0]) | static_cast<std::uint32_t>(score[1]) << 8 |
        static_cast<std::uint32_t>(score[2]) << 16 | static_cast<std::uint32_t>(score[3]) << 24;
    record.score = static_cast<std::int32_t>(raw);
    Scramble(record, ScrambleDirection::ForReading);
    return record;
}

// The whole records at the front of `bytes`, at most `records` and never more than ten.
TopTenList DecodeRecords(std::span<const std::uint8_t> bytes, std::size_t records) {
    records = std::min({records, kTopTenSlots, bytes.size() / kRecordSize});
    TopTenList list;
    list.reserve(records);
    for (std::size_t k = 0; k < records; ++k) {
        list.push_back(DecodeRecord(bytes.data() + k * kRecordSize));
    }
    return list;
}

// Creates a file beside `file` that no one else uses. O_EXCL keeps a second running copy of
// the program from writing into the same new file; the name is never reused after a crash,
// so a leftover cannot block later writes.
int CreateNewFileBeside(const std::filesystem::path& file, std::filesystem::path& created) {
    static unsigned counter = 0;
    for (int attempt = 0; attempt < 100; ++attempt) {
        // Appended piece by piece: GCC 12 at -O3 takes `"." + std::string` for an overlapping
        // copy (a false -Wrestrict) once it is inlined this deep.
        std::string name = file.filename().string();
        name.append(".").append(std::to_string(::getpid()));
        name.append(".").append(std::to_string(++counter)).append(".new");
        const std::filesystem::path candidate = file.parent_path() / name;
        const int fd = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) {
            created = std::move(candidate);
            return fd;
        }
        if (errno != EEXIST && errno != EINTR) {
            return -1;
        }
    }
    return -1;
}

// Makes the rename itself durable; a failure here leaves the new list in place anyway.
void SyncFolder(const std::filesystem::path& file) {
    std::filesystem::path folder = file.parent_path();
    if (folder.empty()) {
        folder = ".";
    }
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

// Puts `bytes` in place of `file` as a whole, or leaves the old file as it was; true when the
// new content is in place.
bool ReplaceFile(const std::filesystem::path& file, const std::vector<std::uint8_t>& bytes) {
    std::filesystem::path temporary;
    const int fd = CreateNewFileBeside(file, temporary);
    if (fd < 0) {
        return false;
    }
    const bool written = WriteAll(fd, std::as_bytes(std::span(bytes))) && ::fsync(fd) == 0;
    const bool closed = ::close(fd) == 0;
    if (!written || !closed || std::rename(temporary.c_str(), file.c_str()) != 0) {
        ::unlink(temporary.c_str());
        return false;
    }
    SyncFolder(file);
    return true;
}

std::string TwoDigits(int value) {
    char text[3];
    std::snprintf(text, sizeof text, "%02d", ((value % 100) + 100) % 100);
    return text;
}

std::string TodayText(Clock& clock) {
    const Date today = clock.Today();
    return TwoDigits(today.day) + "-" + Latin1FromUtf8(clock.MonthAbbreviation(today.month)) + "-" +
           TwoDigits(today.year);
}

// What a read found. Only an Unreadable file keeps a write away: it may hold a list that this
// run could not see, and a damaged one was seen to hold none.
enum class FileState { Missing, Read, Unreadable };

// Reads `file` into `list`, opened only as a regular file in a folder of `trust` (see
// OpenRegularFile). A folder that is not the player's own is Unreadable: never written into.
FileState ReadFile(TopTenList& list, const std::filesystem::path& file, FolderTrust trust) {
    list.clear();
    const OpenedFile opened = OpenRegularFile(file, O_RDONLY, trust);
    if (opened.fd < 0) {
        return opened.missing ? FileState::Missing : FileState::Unreadable;
    }
    const int fd = opened.fd;
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        ::close(fd);
        return FileState::Unreadable;
    }
    if (info.st_size <= 0 || static_cast<std::uintmax_t>(info.st_size) % kRecordSize != 0) {
        ::close(fd);
        return FileState::Read;
    }
    // Only the first ten records are ever wanted, however long the file claims to be.
    const std::size_t records =
        std::min(static_cast<std::size_t>(info.st_size) / kRecordSize, kTopTenSlots);
    std::vector<std::uint8_t> bytes(records * kRecordSize);
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::read(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            ::close(fd);
            return FileState::Unreadable;
        }
        if (n == 0) {
            break; // the file shrank meanwhile: keep the whole records that came
        }
        done += static_cast<std::size_t>(n);
    }
    ::close(fd);
    list = DecodeRecords(std::span(bytes.data(), done), records);
    return FileState::Read;
}

// The player's file, or while it does not exist the one an older copy left.
FileState ReadPlace(TopTenList& list, const TopTenPlace& place) {
    const FileState state = ReadFile(list, place.file, FolderTrust::PlayersOwn);
    if (state == FileState::Missing && !place.formerFile.empty() &&
        place.formerFile != place.file) {
        // Only read, never written: it may lie in a folder of the system.
        ReadFile(list, place.formerFile, FolderTrust::Any);
    }
    return state;
}

std::filesystem::path FolderOf(const std::filesystem::path& file) {
    std::filesystem::path folder = file.parent_path();
    return folder.empty() ? std::filesystem::path(".") : folder;
}

// Whether `name` is one of the new files that a write of `file` creates beside it:
// "<file>.<pid>.<n>.new" with both numbers in decimal digits.
bool IsNewFileOf(const std::string& name, const std::string& file) {
    const std::string suffix = ".new";
    if (name.size() <= file.size() + 1 + suffix.size() || name.compare(0, file.size(), file) != 0 ||
        name[file.size()] != '.' ||
        name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0) {
        return false;
    }
    const std::string middle =
        name.substr(file.size() + 1, name.size() - file.size() - 1 - suffix.size());
    const std::size_t dot = middle.find('.');
    if (dot == std::string::npos || dot == 0 || dot + 1 == middle.size()) {
        return false;
    }
    const auto digits = [](char c) { return c >= '0' && c <= '9'; };
    return std::all_of(middle.begin(), middle.begin() + static_cast<std::ptrdiff_t>(dot), digits) &&
           std::all_of(middle.begin() + static_cast<std::ptrdiff_t>(dot) + 1, middle.end(), digits);
}

// A write killed between creating its new file and renaming it leaves that file behind. With
// the lock held no other write is under way, so every such file is a leftover.
void RemoveLeftovers(const std::filesystem::path& file) {
    const std::string name = file.filename().string();
    std::error_code error;
    for (const auto& item : std::filesystem::directory_iterator(FolderOf(file), error)) {
        struct stat info {};
        if (IsNewFileOf(item.path().filename().string(), name) &&
            ::lstat(item.path().c_str(), &info) == 0 && S_ISREG(info.st_mode)) {
            ::unlink(item.path().c_str());
        }
    }
}

// Writes `list` as the whole file; the caller holds the lock. A failure leaves the old file
// as it was; only the answer tells of it.
bool WriteLocked(const TopTenList& list, const std::filesystem::path& file) {
    RemoveLeftovers(file);
    return ReplaceFile(file, SerializeTopTen(list));
}

// The entry rule of a sorted list: a list with room takes any total, a full one only a total
// above its lowest entry.
bool Qualifies(const TopTenList& list, std::int32_t total) {
    return list.size() < kTopTenSlots || list.back().score < total;
}

// Puts `entry` into a sorted list that it qualifies for: after its last entry, or over the
// lowest entry of a full list, then sorts.
void PlaceEntry(TopTenList& list, const TopTenRecord& entry) {
    if (list.size() < kTopTenSlots) {
        list.push_back(entry);
    } else {
        list.back() = entry;
    }
    SortTopTen(list);
}

// Asks for the player's name; an empty answer (Cancel included) means no entry.
std::string AskName(Dialogs& dialogs) {
    return dialogs.InputBox(kNamePrompt, kNameTitle, "");
}

TopTenRecord NewEntry(const std::string& answer, std::int32_t total, Clock& clock) {
    return {FitText(Latin1FromUtf8(answer), kNameLength), FitText(TodayText(clock), kDateLength),
            total};
}

} // namespace

std::filesystem::path TopTenPath() {
    const std::filesystem::path folder = PlayerDataFolder();
    if (folder.empty()) {
        return FormerTopTenPath(); // nowhere of the player's own: the old place is better than none
    }
    return folder / "quorix.ini";
}

std::filesystem::path FormerTopTenPath() {
    return ProgramFolder() / "quorix.ini";
}

TopTenPlace PlayerTopTen() {
    return {TopTenPath(), FormerTopTenPath()};
}

void IgnoreFileSizeSignal() {
    std::signal(SIGXFSZ, SIG_IGN);
}

std::string FitText(std::string text, std::size_t width) {
    text.resize(width, ' ');
    return text;
}

std::string Latin1FromUtf8(const std::string& utf8) {
    std::string out;
    out.reserve(utf8.size());
    std::size_t i = 0;
    while (i < utf8.size()) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        std::size_t length = 0;
        char32_t code = 0;
        char32_t smallest = 0;
        if (lead < 0x80) {
            out.push_back(static_cast<char>(lead));
            ++i;
            continue;
        } else if ((lead & 0xE0) == 0xC0) {
            length = 2, code = lead & 0x1F, smallest = 0x80;
        } else if ((lead & 0xF0) == 0xE0) {
            length = 3, code = lead & 0x0F, smallest = 0x800;
        } else if ((lead & 0xF8) == 0xF0) {
            length = 4, code = lead & 0x07, smallest = 0x10000;
        }
        std::size_t taken = 1;
        while (length != 0 && taken < length && i + taken < utf8.size() &&
               (static_cast<unsigned char>(utf8[i + taken]) & 0xC0) == 0x80) {
            code = code << 6 | (static_cast<unsigned char>(utf8[i + taken]) & 0x3F);
            ++taken;
        }
        const bool valid = length != 0 && taken == length && code >= smallest && code <= 0x10FFFF &&
                           (code < 0xD800 || code > 0xDFFF);
        out.push_back(valid && code <= 0xFF ? static_cast<char>(code) : '?');
        // A broken sequence costs only its lead byte, so the bytes after it are read afresh.
        i += valid ? length : 1;
    }
    return out;
}

std::string Utf8FromLatin1(const std::string& latin1) {
    std::string out;
    out.reserve(latin1.size() * 2);
    for (const char c : latin1) {
        const auto code = static_cast<unsigned char>(c);
        if (code < 0x80) {
            out.push_back(c);
        } else {
            out.push_back(static_cast<char>(0xC0 | code >> 6));
            out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
        }
    }
    return out;
}

std::array<std::uint8_t, kRecordSize> EncodeRecord(const TopTenRecord& record) {
    TopTenRecord copy{FitText(record.name, kNameLength), FitText(record.date, kDateLength),
                      record.score};
    Scramble(copy, ScrambleDirection::ForWriting);
    std::array<std::uint8_t, kRecordSize> bytes{};
    std::copy(copy.name.begin(), copy.name.end(), bytes.begin());
    std::copy(copy.date.begin(), copy.date.end(), bytes.begin() + kNameLength);
    const auto raw = static_cast<std::uint32_t>(copy.score);
    for (std::size_t b = 0; b < 4; ++b) {
        bytes[kNameLength + kDateLength + b] = static_cast<std::uint8_t>(raw >> (8 * b));
    }
    return bytes;
}

TopTenList ParseTopTen(std::span<const std::uint8_t> bytes) {
    if (bytes.empty() || bytes.size() % kRecordSize != 0) {
        return {};
    }
    return DecodeRecords(bytes, bytes.size() / kRecordSize);
}

std::vector<std::uint8_t> SerializeTopTen(const TopTenList& list) {
    const std::size_t count = std::min(list.size(), kTopTenSlots);
    std::vector<std::uint8_t> bytes;
    bytes.reserve(count * kRecordSize);
    for (std::size_t k = 0; k < count; ++k) {
        const auto record = EncodeRecord(list[k]);
        bytes.insert(bytes.end(), record.begin(), record.end());
    }
    return bytes;
}

TopTenList ReadTopTen(const TopTenPlace& place) {
    TopTenList list;
    ReadPlace(list, place);
    return list;
}

void SortTopTen(TopTenList& list) {
    const std::size_t n = list.size();
    for (std::size_t i = 0; i < n; ++i) {
        for (std::size_t j = i + 1; j < n; ++j) {
            if (list[i].score < list[j].score) {
                std::swap(list[i], list[j]);
            }
        }
    }
}

std::optional<std::size_t> RecordGameScore(std::int32_t total, Dialogs& dialogs, Clock& clock,
                                           const TopTenPlace& place) {
    TopTenList list = ReadTopTen(place);
    SortTopTen(list);
    if (!Qualifies(list, total)) {
        return std::nullopt;
    }
    // The lock is not held while the player types: another game would wait for the name.
    const std::string answer = AskName(dialogs);
    if (answer.empty() && list.empty()) {
        return std::nullopt; // an empty list stays as it was: nothing to write
    }
    const TopTenRecord entry = NewEntry(answer, total, clock);
    // Another game may have saved meanwhile; the entry goes into the list as it is now.
    const FolderLock lock(place.file);
    if (ReadPlace(list, place) == FileState::Unreadable) {
        return std::nullopt;
    }
    SortTopTen(list);
    const bool entered = !answer.empty() && Qualifies(list, total);
    if (entered) {
        PlaceEntry(list, entry);
    }
    if (list.empty() || !WriteLocked(list, place.file) || !entered) {
        return std::nullopt;
    }
    // The sort puts a new entry below every entry with its total, so an older entry that is
    // the same in every field stands above it: the last one alike is the new one.
    const auto found = std::find(list.rbegin(), list.rend(), entry);
    return static_cast<std::size_t>(std::distance(found, list.rend()));
}

void DeleteTopTenEntry(const TopTenList& shown, std::optional<std::size_t> removed,
                       const TopTenPlace& place) {
    const std::size_t count = std::min(shown.size(), kTopTenSlots);
    // An entry past the end is none: nothing is removed.
    const std::size_t gone = std::min(removed.value_or(count), count);
    TopTenList list;
    for (std::size_t k = 0; k < count; ++k) {
        if (k != gone) {
            list.push_back(shown[k]);
        }
    }
    // With the only entry gone, an empty list must still reach the file, or the entry that the
    // player just deleted would be read back the next time the list is shown.
    if (list.empty() && gone == count) {
        return;
    }
    const FolderLock lock(place.file);
    TopTenList current;
    if (ReadPlace(current, place) == FileState::Unreadable) {
        return;
    }
    // Entries the window never showed were saved by another game since it read the file.
    TopTenList unseen(shown.begin(), shown.end());
    for (const TopTenRecord& record : current) {
        const auto seen = std::find(unseen.begin(), unseen.end(), record);
        if (seen != unseen.end()) {
            unseen.erase(seen);
        } else if (list.size() < kTopTenSlots) {
            list.push_back(record);
        }
    }
    SortTopTen(list);
    WriteLocked(list, place.file);
}

std::string SavedPlaceText(std::size_t place) {
    return "Saved in the top ten, place " + std::to_string(place);
}

FileTopTen::FileTopTen(Dialogs& dialogs, Clock& clock, TopTenPlace place, SavedPlaceNotice saved)
    : dialogs_(dialogs), clock_(clock), place_(std::move(place)), saved_(std::move(saved)) {}

void FileTopTen::RecordGameScore(std::int32_t total) {
    const std::optional<std::size_t> stored =
        quorix::RecordGameScore(total, dialogs_, clock_, place_);
    if (stored && saved_) {
        saved_(*stored);
    }
}

} // namespace quorix
