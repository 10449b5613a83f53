// The top-ten file: reading, writing, scrambling, sorting and the end-of-game entry.
#include "topten/scoree.h"

#include "ui/paths.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <limits>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quorix {

namespace {

constexpr const char* kNamePrompt = "You have reached the top ten list, Please enter your name";
constexpr const char* kNameTitle = "Enter Your Name";

// Brings a caller's count into 0 to 10, so -3 becomes 0 and 12 becomes 10; the loops and slot
// indexes below rely on this to stay inside the array.
std::int16_t ClampCount(std::int16_t count) {
    return static_cast<std::int16_t>(std::clamp<int>(count, 0, static_cast<int>(kTopTenSlots)));
}

// The score offset is applied modulo 2^32: a total near the limits of 32 bits would otherwise
// overflow, and the wrap-around keeps reading the exact inverse of writing.
std::int32_t AddWrapping(std::int32_t a, std::int32_t b) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}

// Exact inverse of AddWrapping. With an offset of 2424, the lowest 32-bit score wraps round to
// 2147481224 when written, and adding 2424 on reading brings it back.
std::int32_t SubtractWrapping(std::int32_t a, std::int32_t b) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) - static_cast<std::uint32_t>(b));
}

// The caller must supply kRecordSize readable bytes. Name and Date come back at their full fixed
// widths with the padding blanks kept, so encoding the result again gives the same bytes.
TopTenRecord DecodeRecord(const std::uint8_t* bytes) {
    TopTenRecord record;
    record.Name.assign(reinterpret_cast<const char*>(bytes), kNameLength);
    record.Date.assign(reinterpret_cast<const char*>(bytes + kNameLength), kDateLength);
    const std::uint8_t* score = bytes + kNameLength + kDateLength;
    // Built byte by byte, so the result does not depend on the machine's own byte order. Each byte
    // is widened to unsigned first, because a top byte of 0x80 or more would otherwise be shifted
    // into the sign bit of an int.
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
    // Three bounds hold at once: what the caller asked for, the slots available, and the whole
    // records present. If 100 bytes arrive where 132 were expected, 100 / 44 gives 2 records and
    // the trailing 12 bytes are dropped. Slots past the returned count are left as they were.
    records = std::min({records, kTopTenSlots, bytes.size() / kRecordSize});
    for (std::size_t k = 0; k < records; ++k) {
        list[k] = DecodeRecord(bytes.data() + k * kRecordSize);
    }
    return static_cast<std::int16_t>(records);
}

// Repeats write() until all the bytes are out, since one call may accept just part of them; `done`
// marks where the next call resumes.
bool WriteAll(int fd, const std::vector<std::uint8_t>& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        // A signal arrived before anything was written, so the same range is tried again.
        if (n < 0 && errno == EINTR) {
            continue;
        }
        // Zero counts as failure too; otherwise a call that makes no progress would keep this loop
        // running forever.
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
    // Kept across calls and raised on each attempt, so one process does not try the same number
    // again until the counter wraps.
    static unsigned counter = 0;
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::filesystem::path candidate = file;
        // Appending to the full path keeps the new file in the same folder, which lets the later
        // rename replace the old file in one step. Process 4711 would first try
        // "quorix.ini.4711.1.new".
        candidate += "." + std::to_string(::getpid()) + "." + std::to_string(++counter) + ".new";
        const int fd = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) {
            created = std::move(candidate);
            return fd;
        }
        // A taken name or an interrupted call is worth another attempt with the next number. Other
        // errors, such as a missing folder or no permission, would just repeat, so they end the
        // search.
        if (errno != EEXIST && errno != EINTR) {
            return -1;
        }
    }
    return -1;
}

// Makes the rename itself durable; a failure here leaves the new list in place anyway.
void SyncFolder(const std::filesystem::path& file) {
    std::filesystem::path folder = file.parent_path();
    // A bare file name has no parent part; its folder is then the current directory.
    if (folder.empty()) {
        folder = ".";
    }
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

// Writes the complete contents to a neighbouring file, then renames it over `file`. Until the
// rename succeeds the old file is untouched, and each failure after creation removes the new file
// again.
WriteResult ReplaceFile(const std::filesystem::path& file, const std::vector<std::uint8_t>& bytes) {
    std::filesystem::path temporary;
    const int fd = CreateNewFileBeside(file, temporary);
    if (fd < 0) {
        return WriteResult::Failed;
    }
    // The data is flushed before the rename. In the other order, a crash could leave the final
    // name pointing at contents that never reached the disk.
    const bool written = WriteAll(fd, bytes) && ::fsync(fd) == 0;
    // Closed on its own line rather than inside the && chain, so the descriptor is released even
    // when writing failed. A close error still counts, as some file systems report a failed write
    // there.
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
    // One more than the largest 32-bit value, so that "-2147483648" keeps its exact value; the
    // positive side is brought down to 2147483647 by the final clamp.
    constexpr std::int64_t kLimit = std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        // Capping at every digit keeps `value * 10` far inside 64 bits however long the digit
        // string is.
        value = std::min(kLimit, value * 10 + (text[i] - '0'));
    }
    value = negative ? -value : value;
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(
        value, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

std::string TwoDigits(int value) {
    char text[3];
    // The double remainder keeps the result in 0 to 99 even for negative input: 2024 gives "24"
    // and -1 gives "99". Two digits and the terminator exactly fill the buffer.
    std::snprintf(text, sizeof text, "%02d", ((value % 100) + 100) % 100);
    return text;
}

std::string TodayText(Clock& clock) {
    const Date today = clock.Today();
    return TwoDigits(today.day) + "-" + Latin1FromUtf8(clock.MonthAbbreviation(today.month)) + "-" +
           TwoDigits(today.year);
}

} // namespace

std::filesystem::path TopTenPath() {
    return ProgramFolder() / "quorix.ini";
}

// Counts bytes, so text must already be Latin-1 for this to mean characters; cutting UTF-8 here
// could split a character in two.
std::string FitText(std::string text, std::size_t width) {
    text.resize(width, ' ');
    return text;
}

// Decodes one sequence per pass. The bytes C3 A9 give 3 << 6 | 0x29 = 0xE9, a single Latin-1 byte,
// while the three-byte euro sign is valid but too large and becomes one "?".
std::string Latin1FromUtf8(const std::string& utf8) {
    std::string out;
    out.reserve(utf8.size());
    std::size_t i = 0;
    while (i < utf8.size()) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        // Stays 0 when the byte cannot start a sequence, such as a stray continuation byte; the
        // checks below then treat it as invalid.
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
        // `smallest` rejects overlong forms: C0 80 decodes to 0, below 0x80, and so yields two
        // "?", one per byte. Surrogate codes and values past 0x10FFFF are refused as well.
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
            // Codes 0x80 to 0xFF need exactly two bytes: 0xE9 becomes C3 A9. That is also why
            // twice the input length is reserved.
            out.push_back(static_cast<char>(0xC0 | code >> 6));
            out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
        }
    }
    return out;
}

void ScrambleRecord(TopTenRecord& record, ScrambleDirection direction) {
    // The two shifts add up to 256, so one pass undoes the other: "A" is 65, is written as 89, and
    // 89 + 232 = 321 leaves 65 again.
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
    // Fitting comes before scrambling so that the padding blanks are scrambled too, and it
    // guarantees that the copies below fill their fields exactly. Working on a copy leaves the
    // caller's record readable.
    TopTenRecord copy{FitText(record.Name, kNameLength), FitText(record.Date, kDateLength),
                      record.Score};
    ScrambleRecord(copy, ScrambleDirection::ForWriting);
    std::array<std::uint8_t, kRecordSize> bytes{};
    std::copy(copy.Name.begin(), copy.Name.end(), bytes.begin());
    std::copy(copy.Date.begin(), copy.Date.end(), bytes.begin() + kNameLength);
    // A score of 24 is held here as -2400, or 0xFFFFF6A0, and is stored as A0 F6 FF FF.
    const auto raw = static_cast<std::uint32_t>(copy.Score);
    for (std::size_t b = 0; b < 4; ++b) {
        bytes[kNameLength + kDateLength + b] = static_cast<std::uint8_t>(raw >> (8 * b));
    }
    return bytes;
}

std::int16_t ParseTopTen(std::span<const std::uint8_t> bytes, TopTenList& list) {
    // 88 bytes hold two records, but 100 bytes give 0 rather than two records and a remainder.
    // `list` is not touched in that case.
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

std::int16_t ReadTopTen(TopTenList& list, std::int16_t& count, const std::filesystem::path& file) {
    // Set first, so that each early return reports an empty list whatever the caller passed in.
    count = 0;
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return count;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_size <= 0 ||
        static_cast<std::uintmax_t>(info.st_size) % kRecordSize != 0) {
        ::close(fd);
        return count;
    }
    // Only the first ten records are ever wanted, however long the file claims to be.
    const std::size_t records =
        std::min(static_cast<std::size_t>(info.st_size) / kRecordSize, kTopTenSlots);
    // At most 440 bytes, since the record count was limited beforehand.
    std::vector<std::uint8_t> bytes(records * kRecordSize);
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::read(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            break; // the file ended early (it shrank meanwhile) or cannot be read: keep what came
        }
        done += static_cast<std::size_t>(n);
    }
    ::close(fd);
    // Passes the bytes that really arrived, not the size reported earlier, so a short read yields
    // the whole records it contains.
    count = DecodeRecords(std::span(bytes.data(), done), records, list);
    return count;
}

WriteResult WriteTopTen(const TopTenList& list, std::int16_t count,
                        const std::filesystem::path& file, EmptyList empty) {
    count = ClampCount(count);
    if (count == 0 && empty == EmptyList::LeaveFile) {
        return WriteResult::Nothing;
    }
    return ReplaceFile(file, SerializeTopTen(list, count));
}

void SortTopTen(TopTenList& list, std::int16_t count) {
    const auto n = static_cast<std::size_t>(ClampCount(count));
    for (std::size_t i = 0; i < n; ++i) {
        for (std::size_t j = i + 1; j < n; ++j) {
            // The strict comparison leaves equal scores unswapped when they meet directly, but a
            // swap with a third entry can still reorder them: adding 45 to 50, 40, 40 gives 50, 45
            // and then the two 40s in exchanged order.
            if (list[i].Score < list[j].Score) {
                std::swap(list[i], list[j]);
            }
        }
    }
}

bool InsertTopTen(TopTenList& list, std::int16_t& count, std::int32_t total, Dialogs& dialogs,
                  Clock& clock) {
    count = ClampCount(count);
    // Sorting has to come first: the test below takes the last slot for the lowest score, and a
    // full list gives up that slot.
    SortTopTen(list, count);
    const bool full = count == static_cast<std::int16_t>(kTopTenSlots);
    // A tie with the lowest entry of a full list does not qualify. A list with a free slot accepts
    // any total, even a negative one.
    if (full && list[kTopTenSlots - 1].Score >= total) {
        return false;
    }
    const std::string answer = dialogs.InputBox(kNamePrompt, kNameTitle, "");
    // Without a name the list gains no entry, but it has been sorted by now and the total still
    // counts as qualified.
    if (answer.empty()) {
        return true;
    }
    const std::size_t slot = full ? kTopTenSlots - 1 : static_cast<std::size_t>(count);
    // Converted before fitting, so the 30 places count characters and an accented letter takes
    // one.
    list[slot].Name = FitText(Latin1FromUtf8(answer), kNameLength);
    list[slot].Score = total;
    list[slot].Date = FitText(TodayText(clock), kDateLength);
    // A list of 3 uses slot 3 and grows to 4; a full list reuses slot 9 and stays at 10.
    count = static_cast<std::int16_t>(slot + 1);
    SortTopTen(list, count);
    return true;
}

void RecordGameScore(std::int32_t total, Dialogs& dialogs, Clock& clock,
                     const std::filesystem::path& file) {
    TopTenList list{};
    std::int16_t count = 0;
    ReadTopTen(list, count, file);
    // A qualifying total without a name also leads to the write, which then stores the existing
    // entries in sorted order; if there are none, the default EmptyList::LeaveFile leaves the file
    // alone.
    if (InsertTopTen(list, count, total, dialogs, clock)) {
        WriteTopTen(list, count, file);
    }
}

std::int16_t RemoveTopTenRow(const std::array<TopTenRowText, kTopTenSlots>& rows, int row,
                             const std::filesystem::path& file) {
    TopTenList list{};
    std::size_t n = 0;
    bool removed = false;
    for (int r = 1; r <= static_cast<int>(kTopTenSlots); ++r) {
        const TopTenRowText& cells = rows[static_cast<std::size_t>(r - 1)];
        // The first row with an empty name ends the list, so rows below a gap are not carried
        // over.
        if (cells.Name.empty()) {
            break;
        }
        // `row` counts from 1. A value that matches no filled row removes nothing, and the rows
        // are still written back.
        if (r == row) {
            removed = true;
            continue;
        }
        // `n` advances just for kept rows, which closes the gap: with three entries and row 2
        // deleted, row 3 moves to slot 1. Grid order is kept without sorting.
        list[n++] = {FitText(cells.Name, kNameLength), FitText(cells.Date, kDateLength),
                     LeadingWholeNumber(cells.Score)};
    }
    // With the only entry gone, an empty list must still reach the file, or the entry that the
    // player just deleted would be read back the next time the list is shown.
    const auto count = static_cast<std::int16_t>(n);
    WriteTopTen(list, count, file, removed ? EmptyList::Replace : EmptyList::LeaveFile);
    return count;
}

FileTopTen::FileTopTen(Dialogs& dialogs, Clock& clock, std::filesystem::path file)
    : dialogs_(dialogs), clock_(clock), file_(std::move(file)) {}

void FileTopTen::RecordGameScore(std::int32_t total) {
    // The namespace qualifier is needed because inside the class the plain name finds this
    // one-argument member, which hides the free function.
    quorix::RecordGameScore(total, dialogs_, clock_, file_);
}

} // namespace quorix
