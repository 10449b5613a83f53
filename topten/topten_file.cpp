// SPDX-License-Identifier: GPL-3.0-or-later
// The top-ten file: reading, writing, scrambling, sorting and the end-of-game entry.
#include "topten/topten_file.h"

#include "ui/paths.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <limits>
#include <utility>

#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quorix {

namespace {

constexpr const char* kNamePrompt = "You have reached the top ten list, Please enter your name";
constexpr const char* kNameTitle = "Enter Your Name";

std::int16_t ClampCount(std::int16_t count) {
    return static_cast<std::int16_t>(std::clamp<int>(count, 0, static_cast<int>(kTopTenSlots)));
}

// The score offset is applied modulo 2^32: a total near the limits of 32 bits would otherwise
// overflow, and the wrap-around keeps reading the exact inverse of writing.
std::int32_t AddWrapping(std::int32_t a, std::int32_t b) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}

std::int32_t SubtractWrapping(std::int32_t a, std::int32_t b) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) - static_cast<std::uint32_t>(b));
}

TopTenRecord DecodeRecord(const std::uint8_t* bytes) {
    TopTenRecord record;
    record.Name.assign(reinterpret_cast<const char*>(bytes), kNameLength);
    record.Date.assign(reinterpret_cast<const char*>(bytes + kNameLength), kDateLength);
    const std::uint8_t* score = bytes + kNameLength + kDateLength;
    const std::uint32_t raw =
        static_cast<std::uint32_t>(score[0]) | static_cast<std::uint32_t>(score[1]) << 8 |
        static_cast<std::uint32_t>(score[2]) << 16 | static_cast<std::uint32_t>(score[3]) << 24;
    record.Score = static_cast<std::int32_t>(raw);
    ScrambleRecord(record, ScrambleDirection::ForReading);
    return record;
}

// Takes `records` whole records from the front of `bytes`.
std::int16_t DecodeRecords(std::span<const std::uint8_t> bytes, std::size_t records,
                           TopTenList& list) {
    records = std::min({records, kTopTenSlots, bytes.size() / kRecordSize});
    for (std::size_t k = 0; k < records; ++k) {
        list[k] = DecodeRecord(bytes.data() + k * kRecordSize);
    }
    return static_cast<std::int16_t>(records);
}

bool WriteAll(int fd, const std::vector<std::uint8_t>& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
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

WriteResult ReplaceFile(const std::filesystem::path& file, const std::vector<std::uint8_t>& bytes) {
    std::filesystem::path temporary;
    const int fd = CreateNewFileBeside(file, temporary);
    if (fd < 0) {
        return WriteResult::Failed;
    }
    const bool written = WriteAll(fd, bytes) && ::fsync(fd) == 0;
    const bool closed = ::close(fd) == 0;
    if (!written || !closed || std::rename(temporary.c_str(), file.c_str()) != 0) {
        ::unlink(temporary.c_str());
        return WriteResult::Failed;
    }
    SyncFolder(file);
    return WriteResult::Written;
}

// The leading whole number of a grid cell: blanks skipped, an optional sign, the digits that
// follow; no number reads as 0, and a number beyond 32 bits is held at the limit.
std::int32_t LeadingWholeNumber(const std::string& text) {
    std::size_t i = text.find_first_not_of(' ');
    if (i == std::string::npos) {
        return 0;
    }
    bool negative = false;
    if (text[i] == '-' || text[i] == '+') {
        negative = text[i] == '-';
        ++i;
    }
    std::int64_t value = 0;
    constexpr std::int64_t kLimit = std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        value = std::min(kLimit, value * 10 + (text[i] - '0'));
    }
    value = negative ? -value : value;
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(
        value, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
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

// Reads `file` into `list`. A pipe would keep open() waiting for a writer and a device may do
// anything when opened, so the type is looked at before opening and again, on what was opened,
// after it: the name may have been pointed elsewhere in between.
FileState ReadFile(TopTenList& list, std::int16_t& count, const std::filesystem::path& file) {
    count = 0;
    struct stat info {};
    if (::stat(file.c_str(), &info) != 0) {
        return errno == ENOENT || errno == ENOTDIR ? FileState::Missing : FileState::Unreadable;
    }
    if (!S_ISREG(info.st_mode)) {
        return FileState::Unreadable;
    }
    const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        return errno == ENOENT ? FileState::Missing : FileState::Unreadable;
    }
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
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
    count = DecodeRecords(std::span(bytes.data(), done), records, list);
    return FileState::Read;
}

// The player's file, or while it does not exist the one an older copy left.
FileState ReadPlace(TopTenList& list, std::int16_t& count, const TopTenPlace& place) {
    const FileState state = ReadFile(list, count, place.file);
    if (state == FileState::Missing && !place.formerFile.empty() &&
        place.formerFile != place.file) {
        ReadFile(list, count, place.formerFile);
    }
    return state;
}

std::filesystem::path FolderOf(const std::filesystem::path& file) {
    std::filesystem::path folder = file.parent_path();
    return folder.empty() ? std::filesystem::path(".") : folder;
}

// Creates `folder` and the folders above it that are missing, readable by the player alone as
// data folders are meant to be.
void MakeFolders(const std::filesystem::path& folder) {
    std::filesystem::path partial;
    for (const auto& part : folder) {
        partial /= part;
        if (::mkdir(partial.c_str(), 0700) != 0 && errno != EEXIST) {
            return; // the write into it fails and says the rest
        }
    }
}

// Held across reading, merging and writing, so that two running copies of the game never
// write over each other's entries. It is taken on the folder: the file itself is replaced by
// every write, and a lock on the old one would not stop a writer who opens the new one. A
// copy of the game that holds it for longer than a write takes (stopped in a debugger, say)
// is waited for only so long: after that the write goes ahead unguarded.
class FolderLock {
public:
    explicit FolderLock(const std::filesystem::path& file) {
        const std::filesystem::path folder = FolderOf(file);
        MakeFolders(folder);
        fd_ = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd_ < 0) {
            return;
        }
        constexpr int kTries = 600;
        const timespec pause{0, 5'000'000};
        for (int attempt = 0; attempt < kTries; ++attempt) {
            if (::flock(fd_, LOCK_EX | LOCK_NB) == 0) {
                return;
            }
            if (errno == EINTR) {
                continue;
            }
            if (errno != EWOULDBLOCK) {
                return; // a file system without locks: go on as before locks existed
            }
            ::nanosleep(&pause, nullptr);
        }
    }
    ~FolderLock() {
        if (fd_ >= 0) {
            ::close(fd_); // closing the folder releases the lock
        }
    }
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

private:
    int fd_ = -1;
};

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

// Writes slots 0..count-1 as the whole file; the caller holds the lock.
WriteResult WriteLocked(const TopTenList& list, std::int16_t count,
                        const std::filesystem::path& file) {
    RemoveLeftovers(file);
    return ReplaceFile(file, SerializeTopTen(list, count));
}

// The entry rule of a sorted list: a list with room takes any total, a full one only a total
// above its lowest entry.
bool Qualifies(const TopTenList& list, std::int16_t count, std::int32_t total) {
    return count < static_cast<std::int16_t>(kTopTenSlots) || list[kTopTenSlots - 1].Score < total;
}

// Puts `entry` into a sorted list that it qualifies for: into the next free slot, or over the
// lowest entry of a full list, then sorts.
void PlaceEntry(TopTenList& list, std::int16_t& count, const TopTenRecord& entry) {
    const bool full = count == static_cast<std::int16_t>(kTopTenSlots);
    const std::size_t slot = full ? kTopTenSlots - 1 : static_cast<std::size_t>(count);
    list[slot] = entry;
    count = static_cast<std::int16_t>(slot + 1);
    SortTopTen(list, count);
}

// Asks for the player's name; an empty answer (Cancel included) means no entry.
std::string AskName(Dialogs& dialogs) {
    return dialogs.InputBox(kNamePrompt, kNameTitle, "");
}

TopTenRecord NewEntry(const std::string& answer, std::int32_t total, Clock& clock) {
    return {FitText(Latin1FromUtf8(answer), kNameLength), FitText(TodayText(clock), kDateLength),
            total};
}

std::filesystem::path HomeFolder() {
    const char* home = std::getenv("HOME");
    if (home != nullptr && home[0] != '\0') {
        return home;
    }
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd* found = nullptr;
    if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 &&
        found != nullptr && found->pw_dir != nullptr && found->pw_dir[0] != '\0') {
        return found->pw_dir;
    }
    return {};
}

} // namespace

std::filesystem::path TopTenPath() {
    // Relative values are to be ignored, as the base directory rules say.
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    if (dataHome != nullptr && dataHome[0] == '/') {
        return std::filesystem::path(dataHome) / "quorix" / "quorix.ini";
    }
    const std::filesystem::path home = HomeFolder();
    if (home.empty()) {
        return FormerTopTenPath(); // nowhere of the player's own: the old place is better than none
    }
    return home / ".local" / "share" / "quorix" / "quorix.ini";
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

void ScrambleRecord(TopTenRecord& record, ScrambleDirection direction) {
    const int shift = direction == ScrambleDirection::ForWriting ? TextShift : 256 - TextShift;
    for (std::string* text : {&record.Name, &record.Date}) {
        for (char& c : *text) {
            c = static_cast<char>((static_cast<unsigned char>(c) + shift) % 256);
        }
    }
    record.Score = direction == ScrambleDirection::ForWriting
                       ? SubtractWrapping(record.Score, ScoreOffset)
                       : AddWrapping(record.Score, ScoreOffset);
}

std::array<std::uint8_t, kRecordSize> EncodeRecord(const TopTenRecord& record) {
    TopTenRecord copy{FitText(record.Name, kNameLength), FitText(record.Date, kDateLength),
                      record.Score};
    ScrambleRecord(copy, ScrambleDirection::ForWriting);
    std::array<std::uint8_t, kRecordSize> bytes{};
    std::copy(copy.Name.begin(), copy.Name.end(), bytes.begin());
    std::copy(copy.Date.begin(), copy.Date.end(), bytes.begin() + kNameLength);
    const auto raw = static_cast<std::uint32_t>(copy.Score);
    for (std::size_t b = 0; b < 4; ++b) {
        bytes[kNameLength + kDateLength + b] = static_cast<std::uint8_t>(raw >> (8 * b));
    }
    return bytes;
}

std::int16_t ParseTopTen(std::span<const std::uint8_t> bytes, TopTenList& list) {
    if (bytes.empty() || bytes.size() % kRecordSize != 0) {
        return 0;
    }
    return DecodeRecords(bytes, bytes.size() / kRecordSize, list);
}

std::vector<std::uint8_t> SerializeTopTen(const TopTenList& list, std::int16_t count) {
    count = ClampCount(count);
    std::vector<std::uint8_t> bytes;
    bytes.reserve(static_cast<std::size_t>(count) * kRecordSize);
    for (std::int16_t k = 0; k < count; ++k) {
        const auto record = EncodeRecord(list[static_cast<std::size_t>(k)]);
        bytes.insert(bytes.end(), record.begin(), record.end());
    }
    return bytes;
}

std::int16_t ReadTopTen(TopTenList& list, std::int16_t& count, const TopTenPlace& place) {
    ReadPlace(list, count, place);
    return count;
}

WriteResult WriteTopTen(const TopTenList& list, std::int16_t count, const TopTenPlace& place,
                        EmptyList empty) {
    count = ClampCount(count);
    if (count == 0 && empty == EmptyList::LeaveFile) {
        return WriteResult::Nothing;
    }
    const FolderLock lock(place.file);
    TopTenList current{};
    std::int16_t currentCount = 0;
    if (ReadFile(current, currentCount, place.file) == FileState::Unreadable) {
        return WriteResult::Failed;
    }
    return WriteLocked(list, count, place.file);
}

void SortTopTen(TopTenList& list, std::int16_t count) {
    const auto n = static_cast<std::size_t>(ClampCount(count));
    for (std::size_t i = 0; i < n; ++i) {
        for (std::size_t j = i + 1; j < n; ++j) {
            if (list[i].Score < list[j].Score) {
                std::swap(list[i], list[j]);
            }
        }
    }
}

bool InsertTopTen(TopTenList& list, std::int16_t& count, std::int32_t total, Dialogs& dialogs,
                  Clock& clock) {
    count = ClampCount(count);
    SortTopTen(list, count);
    if (!Qualifies(list, count, total)) {
        return false;
    }
    const std::string answer = AskName(dialogs);
    if (!answer.empty()) {
        PlaceEntry(list, count, NewEntry(answer, total, clock));
    }
    return true;
}

void RecordGameScore(std::int32_t total, Dialogs& dialogs, Clock& clock, const TopTenPlace& place) {
    TopTenList list{};
    std::int16_t count = 0;
    ReadTopTen(list, count, place);
    SortTopTen(list, count);
    if (!Qualifies(list, count, total)) {
        return;
    }
    // The lock is not held while the player types: another game would wait for the name.
    const std::string answer = AskName(dialogs);
    if (answer.empty() && count == 0) {
        return; // an empty list stays as it was: nothing to write
    }
    const TopTenRecord entry = NewEntry(answer, total, clock);
    // Another game may have saved meanwhile; the entry goes into the list as it is now.
    const FolderLock lock(place.file);
    if (ReadPlace(list, count, place) == FileState::Unreadable) {
        return;
    }
    SortTopTen(list, count);
    if (!answer.empty() && Qualifies(list, count, total)) {
        PlaceEntry(list, count, entry);
    }
    if (count > 0) {
        WriteLocked(list, count, place.file);
    }
}

std::int16_t RemoveTopTenRow(const std::array<TopTenRowText, kTopTenSlots>& rows, int row,
                             const TopTenPlace& place) {
    TopTenList list{};
    std::vector<TopTenRecord> shown;
    std::size_t n = 0;
    bool removed = false;
    for (int r = 1; r <= static_cast<int>(kTopTenSlots); ++r) {
        const TopTenRowText& cells = rows[static_cast<std::size_t>(r - 1)];
        if (cells.Name.empty()) {
            break;
        }
        shown.push_back({FitText(cells.Name, kNameLength), FitText(cells.Date, kDateLength),
                         LeadingWholeNumber(cells.Score)});
        if (r == row) {
            removed = true;
            continue;
        }
        list[n++] = shown.back();
    }
    // With the only entry gone, an empty list must still reach the file, or the entry that the
    // player just deleted would be read back the next time the list is shown.
    if (n == 0 && !removed) {
        return 0;
    }
    const FolderLock lock(place.file);
    TopTenList current{};
    std::int16_t currentCount = 0;
    if (ReadPlace(current, currentCount, place) == FileState::Unreadable) {
        return 0;
    }
    // Entries the grid never showed were saved by another game since it was filled.
    for (std::int16_t k = 0; k < currentCount; ++k) {
        const auto seen =
            std::find(shown.begin(), shown.end(), current[static_cast<std::size_t>(k)]);
        if (seen != shown.end()) {
            shown.erase(seen);
        } else if (n < kTopTenSlots) {
            list[n++] = current[static_cast<std::size_t>(k)];
        }
    }
    const auto count = static_cast<std::int16_t>(n);
    SortTopTen(list, count);
    WriteLocked(list, count, place.file);
    return count;
}

FileTopTen::FileTopTen(Dialogs& dialogs, Clock& clock, TopTenPlace place)
    : dialogs_(dialogs), clock_(clock), place_(std::move(place)) {}

void FileTopTen::RecordGameScore(std::int32_t total) {
    quorix::RecordGameScore(total, dialogs_, clock_, place_);
}

} // namespace quorix
