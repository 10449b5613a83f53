// Tests of the top-ten file against real files in a temporary folder.
#include "topten/scoree.h"
#include "topten/tests/support.h"
#include "ui/tests/fakes.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include <csignal>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quorix {
namespace {

using fakes::FakeClock;
using fakes::FakeDialogs;
using testing::Entry;
using testing::FileBytes;
using testing::TempFolder;
using testing::WriteBytes;
using testing::WriteEntries;

// Checks the top-ten list from its text helpers and byte layout through safe replacement of the
// file, sorting, the end of a game and the deletion of a grid row. Tests usually lay down a
// starting file with the support helpers, run one operation, then read the result back through
// ReadAll or compare raw bytes, so both the decoded entries and the stored form are covered. Each
// test owns a TempFolder, and the two fixtures add scripted dialogs, a fixed clock or a grid
// builder. State carries over between the cases of a table inside one test, which is why several
// loops remove the file first.
std::vector<TopTenRecord> ReadAll(const std::filesystem::path& file) {
    TopTenList list{};
    // No read can return -1 as a count, so a read that leaves this variable unset fails the
    // comparison below instead of passing for an empty list.
    std::int16_t count = -1;
    const std::int16_t returned = ReadTopTen(list, count, file);
    // EXPECT rather than ASSERT, because the fatal form returns without a value and does not
    // compile in a function that returns one.
    EXPECT_EQ(returned, count);
    // Copies only the filled slots, so the size of the result is the number of entries and unused
    // slots never reach a comparison.
    return {list.begin(), list.begin() + count};
}

std::vector<std::string> Names(const std::vector<TopTenRecord>& records) {
    std::vector<std::string> names;
    for (const auto& record : records) {
        // Cuts the padding at the first blank, so test names must hold no blank of their own. A
        // name that fills its whole width has none; find then gives npos and the full text is
        // kept.
        names.push_back(record.Name.substr(0, record.Name.find(' ')));
    }
    return names;
}

// The inode number tells a rewritten file from an untouched one even when the bytes are equal:
// putting a new file in place by renaming gives the path another inode.
ino_t Inode(const std::filesystem::path& file) {
    struct stat info {};
    EXPECT_EQ(::stat(file.c_str(), &info), 0);
    return info.st_ino;
}

// ---- text helpers

TEST(TopTenText, FitTextCutsOrPadsToTheWidth) {
    struct Case {
        std::string text;
        std::size_t width;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"", 3, "   "},
        {"Ann", 5, "Ann  "},
        {"Annabel", 3, "Ann"},
        {"exact", 5, "exact"},
        {"trailing ", 10, "trailing  "},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FitText(c.text, c.width), c.expected) << c.text << " to " << c.width;
    }
}

TEST(TopTenText, Utf8BecomesLatin1WithQuestionMarksForTheRest) {
    struct Case {
        std::string utf8;
        std::string latin1;
    };
    const std::vector<Case> cases = {
        {"plain", "plain"},
        {"Jos\xC3\xA9", "Jos\xE9"}, // e acute fits in Latin-1
        {"\xC3\xBF", "\xFF"},       // the highest Latin-1 character
        {"\xE2\x82\xAC"
         "uro",
         "?uro"},                           // the euro sign does not
        {"\xE6\x97\xA5\xE6\x9C\xAC", "??"}, // one "?" per character, not per byte
        {"\xF0\x9F\x83\x8F!", "?!"},        // four-byte character
        {"a\xFFz", "a?z"},                  // a byte that never starts UTF-8
        {"a\xC3", "a?"},                    // cut-off sequence at the end
        {"\xC3(", "?("},                    // lead byte without continuation
        {"\xC0\xAF", "??"},                 // overlong encoding of "/"
        {"\xED\xA0\x80", "???"},            // a surrogate is no character
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Latin1FromUtf8(c.utf8), c.latin1) << c.utf8;
    }
}

TEST(TopTenText, EveryLatin1CharacterSurvivesTheTripThroughUtf8) {
    for (int code = 0; code < 256; ++code) {
        // The count-and-character constructor makes a one-character string even for code 0, which
        // a C string literal would turn into an empty one.
        const std::string latin1(1, static_cast<char>(code));
        const std::string utf8 = Utf8FromLatin1(latin1);
        // Codes below 0x80 are ASCII and keep their single byte; 0x80 to 0xFF need two bytes in
        // UTF-8.
        EXPECT_EQ(utf8.size(), code < 0x80 ? 1u : 2u) << code;
        EXPECT_EQ(Latin1FromUtf8(utf8), latin1) << code;
    }
}

// ---- the format on disk

TEST(TopTenFormat, GoldenFileReadsAsItsKnownEntries) {
    // The file was written byte by byte by hand: every text byte shifted up by 24 and the score
    // stored as score - 2424, little-endian (see the bytes' derivation beside the file).
    const auto records = ReadAll(QUORIX_TOPTEN_GOLDEN);
    // Fatal on purpose: with fewer records the indexing below would read past the end of the
    // vector.
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].Name, "Ann" + std::string(27, ' '));
    EXPECT_EQ(records[0].Date, "08-May-99 ");
    // Stored as 1234 - 2424 = -1190, which is 5A FB FF FF on disk, so this also checks the sign
    // and the byte order.
    EXPECT_EQ(records[0].Score, 1234);
    EXPECT_EQ(records[1].Name, "Jos\xE9" + std::string(26, ' '));
    EXPECT_EQ(records[1].Date, "31-Dec-05 ");
    EXPECT_EQ(records[1].Score, -5);
}

TEST(TopTenFormat, WritingTheGoldenEntriesGivesTheGoldenBytes) {
    TempFolder folder;
    WriteEntries(folder.file(),
                 {Entry("Ann", 1234, "08-May-99"), Entry("Jos\xE9", -5, "31-Dec-05")});
    // Comparing with bytes that the code did not produce catches a mistake made alike in encoding
    // and decoding, which a round trip would hide.
    EXPECT_EQ(FileBytes(folder.file()), FileBytes(QUORIX_TOPTEN_GOLDEN));
}

// The scores sit at the edges of the stored form: ScoreOffset itself is stored as 0 and one less
// as -1, while the lowest 32-bit score minus the offset leaves the range and has to wrap round and
// come back unchanged.
TEST(TopTenFormat, EveryByteValueAndExtremeScoreSurvivesWriteAndRead) {
    // Seven records carry 280 text bytes: every value 0..255 once, then a few again.
    const std::vector<std::int32_t> scores = {0,
                                              -1,
                                              1,
                                              std::numeric_limits<std::int32_t>::max(),
                                              std::numeric_limits<std::int32_t>::min(),
                                              ScoreOffset,
                                              ScoreOffset - 1};
    std::vector<TopTenRecord> records;
    int code = 0;
    for (const std::int32_t score : scores) {
        // Both texts get their full width first, because the loops below overwrite existing
        // characters and add none.
        TopTenRecord record{std::string(kNameLength, ' '), std::string(kDateLength, ' '), score};
        for (char& c : record.Name) {
            // The counter runs on across name, date and the next record: the first record takes 0
            // to 39, the second starts at 40, and after 255 the values start again at 0.
            c = static_cast<char>(code++ % 256);
        }
        for (char& c : record.Date) {
            c = static_cast<char>(code++ % 256);
        }
        records.push_back(record);
    }
    // Fails if the widths or the number of scores ever shrink so far that some byte value is no
    // longer tried.
    ASSERT_GE(code, 256);
    TempFolder folder;
    WriteEntries(folder.file(), records);
    EXPECT_EQ(FileBytes(folder.file()).size(), records.size() * kRecordSize);
    EXPECT_EQ(ReadAll(folder.file()), records);
}

TEST(TopTenFormat, TextIsStoredScrambledNotPlain) {
    TempFolder folder;
    WriteEntries(folder.file(), {Entry("Secret", 100)});
    const auto bytes = FileBytes(folder.file());
    const std::string text(bytes.begin(), bytes.end());
    EXPECT_EQ(text.find("Secret"), std::string::npos);
}

TEST(TopTenFormat, DamagedOrOddFilesReadAsEmptyOrAsTheirFirstTen) {
    TempFolder folder;
    std::vector<TopTenRecord> twelve;
    for (int k = 0; k < 12; ++k) {
        twelve.push_back(Entry("P" + std::to_string(k), 100 - k));
    }
    std::vector<std::uint8_t> twelveBytes;
    for (const auto& record : twelve) {
        // Encoded one by one and joined, which gives 12 * 44 = 528 bytes: a well-formed file that
        // holds more entries than the list has slots.
        const auto one = EncodeRecord(record);
        twelveBytes.insert(twelveBytes.end(), one.begin(), one.end());
    }
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
        std::size_t expectedCount;
    };
    // A record takes 30 + 10 + 4 = 44 bytes. A length that is no multiple of it, such as 43 or 45,
    // makes the whole file count as empty, whereas 44 arbitrary bytes pass as one record: only the
    // length is judged, not the content.
    const std::vector<Case> cases = {
        {"empty", {}, 0},
        {"45 bytes", std::vector<std::uint8_t>(45, 0x41), 0},
        {"43 bytes", std::vector<std::uint8_t>(43, 0x41), 0},
        {"one record", std::vector<std::uint8_t>(44, 0x41), 1},
        {"twelve records", twelveBytes, 10},
    };
    for (const auto& c : cases) {
        // WriteBytes truncates, so nothing of the previous case's longer or shorter file remains.
        WriteBytes(folder.file(), c.bytes);
        const auto records = ReadAll(folder.file());
        ASSERT_EQ(records.size(), c.expectedCount) << c.what;
        if (c.expectedCount == 10) {
            EXPECT_EQ(records, std::vector<TopTenRecord>(twelve.begin(), twelve.begin() + 10));
        }
    }
}

TEST(TopTenFormat, MissingOrUnopenableFilesReadAsEmpty) {
    TempFolder folder;
    EXPECT_TRUE(ReadAll(folder.file()).empty()) << "no file";
    std::filesystem::create_directory(folder.file());
    EXPECT_TRUE(ReadAll(folder.file()).empty()) << "a folder in the file's place";
}

// ---- writing

TEST(TopTenWrite, AnEmptyListLeavesTheFileUnlessAskedToReplaceIt) {
    TempFolder folder;
    WriteEntries(folder.file(), {Entry("Kept", 10)});
    const auto before = FileBytes(folder.file());
    TopTenList list{};
    // Without the last argument an empty list is not written, and the result differs from both
    // success and failure.
    EXPECT_EQ(WriteTopTen(list, 0, folder.file()), WriteResult::Nothing);
    EXPECT_EQ(FileBytes(folder.file()), before);
    // Replacing with an empty list leaves a file of zero bytes; it does not delete the file.
    EXPECT_EQ(WriteTopTen(list, 0, folder.file(), EmptyList::Replace), WriteResult::Written);
    EXPECT_TRUE(std::filesystem::exists(folder.file()));
    EXPECT_EQ(std::filesystem::file_size(folder.file()), 0u);
}

TEST(TopTenWrite, ASuccessfulWriteLeavesNoOtherFileBehind) {
    TempFolder folder;
    WriteEntries(folder.file(), {Entry("One", 1)});
    WriteEntries(folder.file(), {Entry("One", 1), Entry("Two", 2)});
    std::vector<std::filesystem::path> names;
    for (const auto& item : std::filesystem::directory_iterator(folder.path())) {
        names.push_back(item.path().filename());
    }
    EXPECT_EQ(names, std::vector<std::filesystem::path>{"quorix.ini"});
}

TEST(TopTenWrite, ReadOnlyFolderKeepsTheOldFile) {
    // Root may create files in a folder whatever its permission bits say, so the write would
    // succeed and the test would prove nothing.
    if (::geteuid() == 0) {
        GTEST_SKIP() << "permissions do not stop root; the blocked-rename test covers this path";
    }
    TempFolder folder;
    WriteEntries(folder.file(), {Entry("Old", 50)});
    const auto before = FileBytes(folder.file());
    // Without write permission no file can be created or renamed in the folder, though the old
    // file could still be opened and read. TempFolder's destructor gives the permission back
    // before it removes the folder.
    std::filesystem::permissions(folder.path(), std::filesystem::perms::owner_read |
                                                    std::filesystem::perms::owner_exec);
    TopTenList list{Entry("New", 99)};
    EXPECT_EQ(WriteTopTen(list, 1, folder.file()), WriteResult::Failed);
    EXPECT_EQ(FileBytes(folder.file()), before);
}

TEST(TopTenWrite, AWriteCutShortLikeAFullDiskKeepsTheOldFile) {
    // A file size limit stops the write part-way, for root as for anyone: the disk is "full"
    // after 50 bytes, in the middle of the second record.
    TempFolder folder;
    WriteEntries(folder.file(), {Entry("Old", 50), Entry("Older", 40)});
    const auto before = FileBytes(folder.file());
    // Three records make 132 bytes, so the limit of 50 is reached once the first record and 6
    // bytes of the second are out.
    TopTenList list{Entry("New", 99), Entry("Old", 50), Entry("Older", 40)};
    rlimit saved{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    // The default action of SIGXFSZ ends the process. With the signal ignored, the write past the
    // limit returns an error that the code under test can handle.
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    // Only the soft limit is lowered. The hard limit stays as it was, so an unprivileged process
    // may raise the soft one again afterwards.
    rlimit small = saved;
    small.rlim_cur = 50;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    // The result is kept and checked only after the limit is lifted, because the limit holds for
    // the whole process and would also cut off test output that goes to a file.
    const WriteResult result = WriteTopTen(list, 3, folder.file());
    ::setrlimit(RLIMIT_FSIZE, &saved);
    // Put back after the limit, so that no write can meet the small limit while the signal is
    // deadly again.
    std::signal(SIGXFSZ, previousHandler);
    EXPECT_EQ(result, WriteResult::Failed);
    EXPECT_EQ(FileBytes(folder.file()), before);
    std::size_t entries = 0;
    for ([[maybe_unused]] const auto& item : std::filesystem::directory_iterator(folder.path())) {
        ++entries;
    }
    EXPECT_EQ(entries, 1u) << "the cut-short new file must be cleaned up";
}

TEST(TopTenWrite, AReplacementThatCannotBePutInPlaceChangesNothing) {
    // A non-empty folder where the file should be cannot be renamed over, not even by root.
    TempFolder folder;
    std::filesystem::create_directory(folder.file());
    WriteBytes(folder.file() / "inside", {1, 2, 3});
    TopTenList list{Entry("New", 99)};
    EXPECT_EQ(WriteTopTen(list, 1, folder.file()), WriteResult::Failed);
    EXPECT_TRUE(std::filesystem::is_directory(folder.file()));
    EXPECT_EQ(FileBytes(folder.file() / "inside"), (std::vector<std::uint8_t>{1, 2, 3}));
    // The iterator does not descend, so the folder standing in the file's place counts as one
    // entry and "inside" is not counted.
    std::size_t entries = 0;
    for ([[maybe_unused]] const auto& item : std::filesystem::directory_iterator(folder.path())) {
        ++entries;
    }
    EXPECT_EQ(entries, 1u) << "the new file must not be left lying beside the old one";
}

TEST(TopTenWrite, AFolderThatDoesNotExistIsASilentFailure) {
    TempFolder folder;
    const auto file = folder.path() / "missing" / "quorix.ini";
    TopTenList list{Entry("New", 99)};
    EXPECT_EQ(WriteTopTen(list, 1, file), WriteResult::Failed);
    // The writer must not create the missing folder as a side effect of failing.
    EXPECT_FALSE(std::filesystem::exists(file.parent_path()));
}

// ---- sorting

TEST(TopTenSort, OrdersByDescendingScoreAndLeavesSlotsPastTheCountAlone) {
    // "outside" has the highest score but lies past the count of 3; a sort that ran over all slots
    // would bring it to the front.
    TopTenList list{Entry("a", 1), Entry("b", 3), Entry("c", 2), Entry("outside", 99)};
    SortTopTen(list, 3);
    EXPECT_EQ(Names({list.begin(), list.begin() + 4}),
              (std::vector<std::string>{"b", "c", "a", "outside"}));
}

// ---- the end of a game

class TopTenGame : public ::testing::Test {
protected:
    // The answer has to be queued before the call, since the name is asked for while
    // RecordGameScore runs. Queuing one does not mean it is used: a total that does not qualify
    // asks nothing.
    void Record(std::int32_t total, const std::string& answer) {
        dialogs.answers.push_back(answer);
        RecordGameScore(total, dialogs, clock, folder.file());
    }
    // Ten entries named s1..s10 scoring 1000, 900, ..., 100.
    void WriteFullList() {
        std::vector<TopTenRecord> entries;
        for (int k = 1; k <= 10; ++k) {
            entries.push_back(Entry("s" + std::to_string(k), 1100 - 100 * k));
        }
        WriteEntries(folder.file(), entries);
    }

    // googletest builds a new fixture for each test, so the folder, the recorded questions and the
    // queued answers start fresh every time.
    TempFolder folder;
    FakeDialogs dialogs;
    FakeClock clock{Date{1999, 5, 8}};
};

TEST_F(TopTenGame, FirstTotalAsksForANameAndCreatesOneRecord) {
    Record(150, "Ann");
    ASSERT_EQ(dialogs.questions.size(), 1u);
    EXPECT_EQ(dialogs.questions[0].prompt,
              "You have reached the top ten list, Please enter your name");
    EXPECT_EQ(dialogs.questions[0].title, "Enter Your Name");
    EXPECT_EQ(dialogs.questions[0].defaultText, "");
    EXPECT_EQ(std::filesystem::file_size(folder.file()), 44u);
    const auto records = ReadAll(folder.file());
    ASSERT_EQ(records.size(), 1u);
    // The date comes from the fixture's clock, 8 May 1999, and takes one blank to reach ten
    // characters.
    EXPECT_EQ(records[0], (TopTenRecord{"Ann" + std::string(27, ' '), "08-May-99 ", 150}));
}

TEST_F(TopTenGame, NineEntriesTakeEvenATotalLowerThanAll) {
    std::vector<TopTenRecord> nine;
    for (int k = 1; k <= 9; ++k) {
        nine.push_back(Entry("s" + std::to_string(k), 1000 - k));
    }
    WriteEntries(folder.file(), nine);
    // The nine stored scores run from 999 down to 991. A total of 1 is below them all and is taken
    // only because a slot is free.
    Record(1, "low");
    EXPECT_EQ(std::filesystem::file_size(folder.file()), 440u);
    const auto records = ReadAll(folder.file());
    ASSERT_EQ(records.size(), 10u);
    EXPECT_EQ(records[9].Score, 1);
    EXPECT_EQ(Names(records)[9], "low");
}

TEST_F(TopTenGame, ATotalEqualToTheTenthOfAFullListIsNotAskedForAndTouchesNothing) {
    WriteFullList();
    const auto before = FileBytes(folder.file());
    const ino_t inode = Inode(folder.file());
    // The tenth entry has exactly 100. On a full list a total must be higher than the tenth, not
    // equal to it.
    Record(100, "never asked");
    EXPECT_TRUE(dialogs.questions.empty());
    EXPECT_EQ(FileBytes(folder.file()), before);
    EXPECT_EQ(Inode(folder.file()), inode) << "the file must not even be rewritten";
}

TEST_F(TopTenGame, AHigherTotalReplacesTheTenthAtItsRank) {
    WriteFullList();
    // 550 lies between s5 with 600 and s6 with 500, so it takes sixth place and s10 drops out.
    Record(550, "new");
    EXPECT_EQ(std::filesystem::file_size(folder.file()), 440u);
    EXPECT_EQ(
        Names(ReadAll(folder.file())),
        (std::vector<std::string>{"s1", "s2", "s3", "s4", "s5", "new", "s6", "s7", "s8", "s9"}));
}

TEST_F(TopTenGame, EqualTotalsFollowTheExchangeSort) {
    // The new 4 goes below the old 4s; the swap that lifts it past the 2 and the 1s also
    // changes the order of the two 1s.
    WriteEntries(folder.file(), {Entry("a", 4), Entry("b", 4), Entry("c", 4), Entry("d", 4),
                                 Entry("e", 2), Entry("f", 1), Entry("g", 1)});
    // The new entry starts in the last slot. It first changes places with e, giving new, f, g, e;
    // then e, with 2, changes places with f, giving e, g, f. A stable sort would leave f before g
    // and fail here.
    Record(4, "new");
    EXPECT_EQ(Names(ReadAll(folder.file())),
              (std::vector<std::string>{"a", "b", "c", "d", "new", "e", "g", "f"}));
}

TEST_F(TopTenGame, NamesAreCutOrPaddedToThirtyAndConvertedToLatin1) {
    struct Case {
        std::string answer;
        std::string stored;
    };
    const std::vector<Case> cases = {
        {std::string(30, 'x') + "y", std::string(30, 'x')},
        {"Bobby", "Bobby" + std::string(25, ' ')},
        {"Jos\xC3\xA9 \xE2\x82\xAC", "Jos\xE9 ?" + std::string(24, ' ')},
    };
    // The third answer shows that conversion comes before fitting: its nine UTF-8 bytes become six
    // Latin-1 characters, which then take 24 blanks to reach 30.
    for (const auto& c : cases) {
        // Without this the entries of earlier cases would stay in the list and the record count of
        // 1 would be wrong.
        std::filesystem::remove(folder.file());
        Record(10, c.answer);
        const auto records = ReadAll(folder.file());
        ASSERT_EQ(records.size(), 1u) << c.answer;
        EXPECT_EQ(records[0].Name, c.stored) << c.answer;
    }
}

TEST_F(TopTenGame, AnEmptyNameWritesAFullListBackUnchanged) {
    WriteFullList();
    const auto before = FileBytes(folder.file());
    Record(5000, "");
    // The one question proves that 5000 qualified, so the unchanged bytes below are due to the
    // empty answer and not to a rejected total.
    EXPECT_EQ(dialogs.questions.size(), 1u);
    EXPECT_EQ(FileBytes(folder.file()), before);
}

TEST_F(TopTenGame, AnEmptyNameOnAnEmptyListWritesNothing) {
    Record(5000, "");
    EXPECT_EQ(dialogs.questions.size(), 1u);
    // The list is still empty after the empty answer, and an empty list is not written, so not
    // even a file of zero bytes appears.
    EXPECT_FALSE(std::filesystem::exists(folder.file()));
}

TEST_F(TopTenGame, ADamagedFileIsReplacedByTheNextEntry) {
    WriteBytes(folder.file(), std::vector<std::uint8_t>(45, 0x7F));
    Record(20, "fresh");
    // The 45 bytes read as an empty list, so the new entry becomes the only record and the damaged
    // content is gone.
    EXPECT_EQ(std::filesystem::file_size(folder.file()), 44u);
    EXPECT_EQ(Names(ReadAll(folder.file())), std::vector<std::string>{"fresh"});
}

TEST_F(TopTenGame, TheDateIsDayMonthYearPaddedToTen) {
    struct Case {
        Date today;
        std::vector<std::string> months;
        std::string stored;
    };
    const std::vector<std::string> english = clock.monthNames;
    std::vector<std::string> german = english;
    // Month names are counted from 0, so index 2 belongs to month 3 and index 8 to month 9. The
    // text is UTF-8 and is stored as Latin-1, where the umlaut takes one byte.
    german[2] = "M\xC3\xA4r";
    german[8] = "Sept.";
    const std::vector<Case> cases = {
        {{1999, 5, 8}, english, "08-May-99 "}, {{2005, 12, 31}, english, "31-Dec-05 "},
        {{2000, 1, 1}, english, "01-Jan-00 "}, {{2024, 3, 9}, german, "09-M\xE4r-24 "},
        {{2031, 9, 15}, german, "15-Sept.-3"},
    };
    // In the last case the full text "15-Sept.-31" has eleven characters, so the fixed width of
    // ten cuts off the final digit of the year.
    for (const auto& c : cases) {
        std::filesystem::remove(folder.file());
        clock.today = c.today;
        clock.monthNames = c.months;
        Record(10, "d");
        const auto records = ReadAll(folder.file());
        ASSERT_EQ(records.size(), 1u);
        EXPECT_EQ(records[0].Date, c.stored);
    }
}

TEST_F(TopTenGame, TheGamesPortRecordsIntoItsFile) {
    FileTopTen topTen(dialogs, clock, folder.file());
    dialogs.answers.push_back("Port");
    // Goes through the object the game holds instead of the free function, and must end in the
    // same file with the same kind of record.
    topTen.RecordGameScore(77);
    const auto records = ReadAll(folder.file());
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].Score, 77);
}

// ---- deleting a row of the window's grid

class TopTenDeletion : public ::testing::Test {
protected:
    // The grid as the window shows `scores`: rows below the entries are empty.
    static std::array<TopTenRowText, kTopTenSlots> Grid(const std::vector<int>& scores) {
        // Value-initialised, so rows without an entry hold empty texts. The array has a fixed
        // size: scores may hold at most kTopTenSlots values.
        std::array<TopTenRowText, kTopTenSlots> rows{};
        for (std::size_t k = 0; k < scores.size(); ++k) {
            rows[k] = {FitText("n" + std::to_string(scores[k]), kNameLength), "01-Jan-00 ",
                       std::to_string(scores[k])};
        }
        return rows;
    }
    // Keeps the order of the file, so a comparison checks the ranking as well as which scores are
    // left.
    std::vector<std::int32_t> Scores() {
        std::vector<std::int32_t> scores;
        for (const auto& record : ReadAll(folder.file())) {
            scores.push_back(record.Score);
        }
        return scores;
    }

    TempFolder folder;
};

TEST_F(TopTenDeletion, RemovesOnlyTheChosenRow) {
    struct Case {
        std::vector<int> shown;
        // Counted from 1: row 3 of 50, 40, 30, 20, 10 removes the 30. Row 6 of a grid with three
        // entries is an empty one.
        int row;
        std::vector<std::int32_t> written;
    };
    const std::vector<Case> cases = {
        {{50, 40, 30, 20, 10}, 3, {50, 40, 20, 10}},
        {{50, 40, 30, 20, 10}, 1, {40, 30, 20, 10}},
        {{50, 40, 30, 20, 10}, 5, {50, 40, 30, 20}},
        {{50, 40, -7}, 6, {50, 40, -7}}, // an empty row: the same list goes back
    };
    for (const auto& c : cases) {
        // No file is laid down beforehand, so what is read back can only come from the grid's
        // texts; the -7 shows that a sign survives the way through text. The returned number is
        // the count of entries left.
        EXPECT_EQ(RemoveTopTenRow(Grid(c.shown), c.row, folder.file()),
                  static_cast<std::int16_t>(c.written.size()));
        EXPECT_EQ(Scores(), c.written) << "row " << c.row;
    }
}

TEST_F(TopTenDeletion, DeletingTheOnlyEntryEmptiesTheFile) {
    WriteEntries(folder.file(), {Entry("only", 5)});
    // Here an empty list must reach the disk, otherwise the deleted entry would still be there at
    // the next read.
    EXPECT_EQ(RemoveTopTenRow(Grid({5}), 1, folder.file()), 0);
    EXPECT_TRUE(Scores().empty());
    EXPECT_EQ(std::filesystem::file_size(folder.file()), 0u);
}

TEST_F(TopTenDeletion, AnEmptyGridWritesNothing) {
    // Unlike deleting the last entry, nothing was shown and nothing is removed, so no file may be
    // created.
    EXPECT_EQ(RemoveTopTenRow(Grid({}), 1, folder.file()), 0);
    EXPECT_FALSE(std::filesystem::exists(folder.file()));
}

} // namespace
} // namespace quorix
