// SPDX-License-Identifier: GPL-3.0-or-later
// Tests of the top-ten file against real files in a temporary folder.
#include "topten/tests/support.h"
#include "topten/topten_file.h"
#include "base/paths.h"
#include "base/tests/fakes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <iostream>
#include <limits>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <cerrno>
#include <csignal>

#include <fcntl.h>
#include <pwd.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace quorix {
namespace {

using fakes::FakeClock;
using fakes::FakeDialogs;
using testing::Entry;
using testing::FileBytes;
using testing::Numbered;
using testing::TempFolder;
using testing::WriteBytes;
using testing::WriteEntries;

std::vector<TopTenRecord> ReadAll(const TopTenPlace& place) {
    return ReadTopTen(place);
}

// A read that waits on a pipe would hang the test for ever; the alarm ends the process
// instead, so such a fault fails. Nothing guarded takes more than a blink.
class HangGuard {
public:
    explicit HangGuard(unsigned seconds = 60) { ::alarm(seconds); }
    ~HangGuard() { ::alarm(0); }
    HangGuard(const HangGuard&) = delete;
    HangGuard& operator=(const HangGuard&) = delete;
};

// The names in `folder`, sorted.
std::set<std::string> FolderNames(const std::filesystem::path& folder) {
    std::set<std::string> names;
    for (const auto& item : std::filesystem::directory_iterator(folder)) {
        names.insert(item.path().filename().string());
    }
    return names;
}

// Runs `body` in a child process and returns its wait status; the child's exit code is what
// `body` returns.
int InChild(const std::function<int()>& body) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::_exit(body());
    }
    int status = 0;
    EXPECT_EQ(::waitpid(pid, &status, 0), pid);
    return status;
}

// In a child process: runs on as the unprivileged "nobody" when started as root, so that
// permissions apply. False when that failed.
bool GiveUpRoot() {
    return ::geteuid() != 0 || (::setgid(65534) == 0 && ::setuid(65534) == 0);
}

// What lies at `path` itself (links not followed): 'p' pipe, 'd' folder, 'l' link, 'f' file.
char KindAt(const std::filesystem::path& path) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0) {
        return '-';
    }
    return S_ISFIFO(info.st_mode)   ? 'p'
           : S_ISDIR(info.st_mode)  ? 'd'
           : S_ISLNK(info.st_mode)  ? 'l'
           : S_ISSOCK(info.st_mode) ? 's'
                                    : 'f';
}

std::vector<std::string> Names(const std::vector<TopTenRecord>& records) {
    std::vector<std::string> names;
    for (const auto& record : records) {
        names.push_back(record.name.substr(0, record.name.find(' ')));
    }
    return names;
}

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
        const std::string latin1(1, static_cast<char>(code));
        const std::string utf8 = Utf8FromLatin1(latin1);
        EXPECT_EQ(utf8.size(), code < 0x80 ? 1u : 2u) << code;
        EXPECT_EQ(Latin1FromUtf8(utf8), latin1) << code;
    }
}

// ---- the format on disk

// The scrambling every file of the game uses, fixed once: a file written with other values
// cannot be read.
constexpr int kDocumentedTextShift = 24;
constexpr std::int64_t kDocumentedScoreOffset = 2424;

// One record as the file format describes it, built here byte by byte without the module: the
// name blank-padded to 30 bytes and the date to 10, each byte plus 24 modulo 256, then the
// score minus 2424 as a 32-bit two's-complement integer, low byte first.
std::vector<std::uint8_t> DocumentedRecord(std::string name, std::string date, std::int64_t score) {
    name.resize(30, ' ');
    date.resize(10, ' ');
    std::vector<std::uint8_t> bytes;
    for (const std::string* text : {&name, &date}) {
        for (const char c : *text) {
            bytes.push_back(static_cast<std::uint8_t>(
                (static_cast<unsigned char>(c) + kDocumentedTextShift) % 256));
        }
    }
    const auto stored =
        static_cast<std::uint32_t>(static_cast<std::uint64_t>(score - kDocumentedScoreOffset));
    for (int b = 0; b < 4; ++b) {
        bytes.push_back(static_cast<std::uint8_t>(stored >> (8 * b)));
    }
    return bytes;
}

std::vector<std::uint8_t> Joined(const std::vector<std::vector<std::uint8_t>>& records) {
    std::vector<std::uint8_t> bytes;
    for (const auto& record : records) {
        bytes.insert(bytes.end(), record.begin(), record.end());
    }
    return bytes;
}

TEST(TopTenFormat, GoldenFileIsTheDocumentedScrambling) {
    // The committed file is the two entries below in the documented layout, so it stands for
    // every file that players already have; it was not made by the module under test.
    EXPECT_EQ(FileBytes(QUORIX_TOPTEN_GOLDEN),
              Joined({DocumentedRecord("Ann", "08-May-99", 1234),
                      DocumentedRecord("Jos\xE9", "31-Dec-05", -5)}));
}

TEST(TopTenFormat, GoldenFileReadsAsItsKnownEntries) {
    const auto records = ReadAll(std::filesystem::path(QUORIX_TOPTEN_GOLDEN));
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].name, "Ann" + std::string(27, ' '));
    EXPECT_EQ(records[0].date, "08-May-99 ");
    EXPECT_EQ(records[0].score, 1234);
    EXPECT_EQ(records[1].name, "Jos\xE9" + std::string(26, ' '));
    EXPECT_EQ(records[1].date, "31-Dec-05 ");
    EXPECT_EQ(records[1].score, -5);
}

TEST(TopTenFormat, WritingTheGoldenEntriesGivesTheGoldenBytes) {
    TempFolder folder;
    WriteEntries(folder.file(),
                 {Entry("Ann", 1234, "08-May-99"), Entry("Jos\xE9", -5, "31-Dec-05")});
    EXPECT_EQ(FileBytes(folder.file()), FileBytes(QUORIX_TOPTEN_GOLDEN));
}

TEST(TopTenFormat, EveryByteValueAndExtremeScoreSurvivesWriteAndRead) {
    // Seven records carry 280 text bytes: every value 0..255 once, then a few again.
    const std::vector<std::int32_t> scores = {0,
                                              -1,
                                              1,
                                              std::numeric_limits<std::int32_t>::max(),
                                              std::numeric_limits<std::int32_t>::min(),
                                              kDocumentedScoreOffset,
                                              kDocumentedScoreOffset - 1};
    std::vector<TopTenRecord> records;
    int code = 0;
    for (const std::int32_t score : scores) {
        TopTenRecord record{std::string(kNameLength, ' '), std::string(kDateLength, ' '), score};
        for (char& c : record.name) {
            c = static_cast<char>(code++ % 256);
        }
        for (char& c : record.date) {
            c = static_cast<char>(code++ % 256);
        }
        records.push_back(record);
    }
    ASSERT_GE(code, 256);
    TempFolder folder;
    WriteEntries(folder.file(), records);
    std::vector<std::vector<std::uint8_t>> documented;
    for (const auto& record : records) {
        documented.push_back(DocumentedRecord(record.name, record.date, record.score));
    }
    EXPECT_EQ(FileBytes(folder.file()), Joined(documented));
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
        twelve.push_back(Entry(Numbered("P", k), 100 - k));
    }
    std::vector<std::uint8_t> twelveBytes;
    for (const auto& record : twelve) {
        const auto one = EncodeRecord(record);
        twelveBytes.insert(twelveBytes.end(), one.begin(), one.end());
    }
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
        std::size_t expectedCount;
    };
    const std::vector<Case> cases = {
        {"empty", {}, 0},
        {"45 bytes", std::vector<std::uint8_t>(45, 0x41), 0},
        {"43 bytes", std::vector<std::uint8_t>(43, 0x41), 0},
        {"one record", std::vector<std::uint8_t>(44, 0x41), 1},
        {"twelve records", twelveBytes, 10},
    };
    for (const auto& c : cases) {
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

// Ends a game with `total` in `place`, the player answering `name` when asked; returns how
// often the name was asked. Every write of a new entry goes this way.
std::size_t SaveGame(const TopTenPlace& place, std::int32_t total, const std::string& name) {
    FakeDialogs dialogs;
    FakeClock clock;
    dialogs.answers.push_back(name);
    RecordGameScore(total, dialogs, clock, place);
    return dialogs.questions.size();
}

TEST(TopTenWrite, AnEmptyListReachesTheFileOnlyWhenItsLastEntryIsDeleted) {
    TempFolder folder;
    // A damaged file reads as an empty list; an empty answer leaves it as it is.
    WriteBytes(folder.file(), std::vector<std::uint8_t>(45, 0x41));
    EXPECT_EQ(SaveGame(folder.file(), 10, ""), 1u);
    EXPECT_EQ(FileBytes(folder.file()), std::vector<std::uint8_t>(45, 0x41));
    WriteEntries(folder.file(), {Entry("Kept", 10)});
    DeleteTopTenEntry(ReadAll(folder.file()), 0, folder.file());
    EXPECT_TRUE(std::filesystem::exists(folder.file()));
    EXPECT_EQ(std::filesystem::file_size(folder.file()), 0u);
}

TEST(TopTenWrite, ASuccessfulWriteLeavesNoOtherFileBehind) {
    TempFolder folder;
    SaveGame(folder.file(), 1, "One");
    SaveGame(folder.file(), 2, "Two");
    EXPECT_EQ(Names(ReadAll(folder.file())), (std::vector<std::string>{"Two", "One"}));
    std::vector<std::filesystem::path> names;
    for (const auto& item : std::filesystem::directory_iterator(folder.path())) {
        names.push_back(item.path().filename());
    }
    EXPECT_EQ(names, std::vector<std::filesystem::path>{"quorix.ini"});
}

TEST(TopTenWrite, ReadOnlyFolderKeepsTheOldFile) {
    // Permissions do not stop root, so the write runs in a child that gives up root first.
    TempFolder folder;
    WriteEntries(folder.file(), {Entry("Old", 50)});
    const auto before = FileBytes(folder.file());
    std::filesystem::permissions(folder.path(), std::filesystem::perms::owner_read |
                                                    std::filesystem::perms::owner_exec |
                                                    std::filesystem::perms::others_read |
                                                    std::filesystem::perms::others_exec);
    const int status = InChild([&folder] {
        if (!GiveUpRoot()) {
            return 10;
        }
        // Asked for the name: the entry qualified and a write was tried.
        return SaveGame(folder.file(), 99, "New") == 1 ? 0 : 1;
    });
    ASSERT_TRUE(WIFEXITED(status)) << "status " << status;
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(FileBytes(folder.file()), before);
}

TEST(TopTenWrite, AWriteCutShortLikeAFullDiskKeepsTheOldFile) {
    // A file size limit stops the write part-way, for root as for anyone: the disk is "full"
    // after 50 bytes, in the middle of the second record.
    TempFolder folder;
    WriteEntries(folder.file(), {Entry("Old", 50), Entry("Older", 40)});
    const auto before = FileBytes(folder.file());
    rlimit saved{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    small.rlim_cur = 50;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    const std::size_t asked = SaveGame(folder.file(), 99, "New");
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previousHandler);
    EXPECT_EQ(asked, 1u);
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
    SaveGame(folder.file(), 99, "New");
    EXPECT_TRUE(std::filesystem::is_directory(folder.file()));
    EXPECT_EQ(FileBytes(folder.file() / "inside"), (std::vector<std::uint8_t>{1, 2, 3}));
    std::size_t entries = 0;
    for ([[maybe_unused]] const auto& item : std::filesystem::directory_iterator(folder.path())) {
        ++entries;
    }
    EXPECT_EQ(entries, 1u) << "the new file must not be left lying beside the old one";
}

TEST(TopTenWrite, AMissingFolderIsCreatedForThePlayerAlone) {
    TempFolder folder;
    const auto file = folder.path() / "data" / "quorix" / "quorix.ini";
    SaveGame(file, 99, "New");
    EXPECT_EQ(Names(ReadAll(file)), std::vector<std::string>{"New"});
    for (const auto& created : {file.parent_path(), file.parent_path().parent_path()}) {
        EXPECT_EQ(std::filesystem::status(created).permissions(), std::filesystem::perms::owner_all)
            << created;
    }
}

TEST(TopTenWrite, AFolderThatCannotBeCreatedIsASilentFailure) {
    TempFolder folder;
    WriteBytes(folder.path() / "blocker", {1});
    const auto file = folder.path() / "blocker" / "quorix" / "quorix.ini";
    EXPECT_EQ(SaveGame(file, 99, "New"), 1u);
    EXPECT_TRUE(ReadAll(file).empty());
    EXPECT_EQ(FileBytes(folder.path() / "blocker"), std::vector<std::uint8_t>{1});
}

TEST(TopTenWrite, AFileSizeLimitIsAFailedWriteThatTheProgramSurvives) {
    // The limit stops the write in the middle of the second record. Without the signal
    // ignored the system ends the program there, which the first child shows.
    TempFolder folder;
    WriteEntries(folder.file(), {Entry("Old", 50), Entry("Older", 40)});
    const auto before = FileBytes(folder.file());
    const auto write = [&folder](bool ignoreSignal) {
        return InChild([&folder, ignoreSignal] {
            if (ignoreSignal) {
                IgnoreFileSizeSignal();
            }
            const rlimit noCore{0, 0};
            ::setrlimit(RLIMIT_CORE, &noCore);
            rlimit limit{};
            ::getrlimit(RLIMIT_FSIZE, &limit);
            limit.rlim_cur = 50;
            ::setrlimit(RLIMIT_FSIZE, &limit);
            return SaveGame(folder.file(), 99, "New") == 1 ? 0 : 1;
        });
    };
    const int killed = write(false);
    EXPECT_TRUE(WIFSIGNALED(killed) && WTERMSIG(killed) == SIGXFSZ) << "status " << killed;
    const int survived = write(true);
    ASSERT_TRUE(WIFEXITED(survived)) << "status " << survived;
    EXPECT_EQ(WEXITSTATUS(survived), 0) << "the game must go on after the failed write";
    EXPECT_EQ(FileBytes(folder.file()), before);
    // The killed write's new file is a leftover that the next write clears; the failed one
    // cleaned up after itself.
    SaveGame(folder.file(), 45, "Next");
    EXPECT_EQ(Names(ReadAll(folder.file())), (std::vector<std::string>{"Old", "Next", "Older"}));
    EXPECT_EQ(FolderNames(folder.path()), std::set<std::string>{"quorix.ini"});
}

// ---- files that are not what they seem

TEST(TopTenHostile, WhatIsNotARegularFileReadsEmptyWithoutWaitingAndIsNeverWrittenOver) {
    struct Case {
        const char* what;
        char kind;
        std::function<void(const std::filesystem::path&)> make;
    };
    const std::vector<Case> cases = {
        {"named pipe", 'p', [](const auto& file) { ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0); }},
        {"empty folder", 'd', [](const auto& file) { std::filesystem::create_directory(file); }},
        {"link to a device", 'l',
         [](const auto& file) { std::filesystem::create_symlink("/dev/zero", file); }},
        {"link to a pipe", 'l',
         [](const auto& file) {
             const auto pipe = file.parent_path() / "pipe";
             ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
             std::filesystem::create_symlink(pipe, file);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder folder;
        c.make(folder.file());
        const HangGuard guard;
        EXPECT_TRUE(ReadAll(folder.file()).empty());
        FakeDialogs dialogs;
        FakeClock clock;
        dialogs.answers.push_back("Ann");
        RecordGameScore(100, dialogs, clock, folder.file());
        EXPECT_EQ(dialogs.questions.size(), 1u) << "an empty list takes any total";
        // Nor does a deletion write over it.
        DeleteTopTenEntry({Entry("New", 99), Entry("Old", 9)}, 1, folder.file());
        EXPECT_EQ(KindAt(folder.file()), c.kind);
    }
}

TEST(TopTenHostile, APipeInPlaceOfTheFolderIsAnEmptyListAndASilentFailure) {
    TempFolder folder;
    const auto pipe = folder.path() / "quorix";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    const auto file = pipe / "quorix.ini";
    const HangGuard guard;
    EXPECT_TRUE(ReadAll(file).empty());
    EXPECT_EQ(SaveGame(file, 99, "New"), 1u);
    DeleteTopTenEntry({Entry("New", 99), Entry("Old", 9)}, 1, file);
    EXPECT_EQ(KindAt(pipe), 'p');
}

TEST(TopTenHostile, AFileThatCannotBeOpenedReadsEmptyAndIsNeverReplaced) {
    // Permissions do not stop root, so the reading and writing game runs in a child that
    // gives up root first; the file belongs to the parent and is unreadable to the child,
    // while the folder is the child's own, so only the rule keeps the write away.
    TempFolder folder;
    std::vector<TopTenRecord> ten;
    for (int k = 1; k <= 10; ++k) {
        ten.push_back(Entry(Numbered("s", k), 1000 - k));
    }
    WriteEntries(folder.file(), ten);
    const auto before = FileBytes(folder.file());
    std::filesystem::permissions(folder.file(), std::filesystem::perms::none);
    // The folder is the child's own and for it alone, so that it is used at all.
    if (::geteuid() == 0) {
        ASSERT_EQ(::chown(folder.path().c_str(), 65534, 65534), 0);
    }
    const int status = InChild([&folder] {
        if (!GiveUpRoot()) {
            return 10;
        }
        if (::open(folder.file().c_str(), O_RDONLY) >= 0 || errno != EACCES) {
            return 11; // the file could be opened: nothing here would be tested
        }
        WriteBytes(folder.path() / "probe", {1});
        if (!std::filesystem::exists(folder.path() / "probe")) {
            return 12; // the folder takes no file: the write would fail for that reason alone
        }
        if (!ReadAll(folder.file()).empty()) {
            return 13;
        }
        FakeDialogs dialogs;
        FakeClock clock;
        dialogs.answers.push_back("Intruder");
        RecordGameScore(5000, dialogs, clock, folder.file());
        DeleteTopTenEntry({Entry("New", 99), Entry("Old", 9)}, 1, folder.file());
        return dialogs.questions.size() == 1 ? 0 : 14;
    });
    ASSERT_TRUE(WIFEXITED(status)) << "status " << status;
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(FileBytes(folder.file()), before) << "the ten old entries must survive";
}

// In a folder that another user owns or may write, the list could be anyone's file, or a link
// put there by anyone: it is never read, and nothing is written into the folder.
TEST(TopTenHostile, AFolderThatIsNotThePlayersOwnIsNeitherReadNorWritten) {
    struct Case {
        const char* what;
        std::function<void(const std::filesystem::path&)> make;
    };
    const std::vector<Case> cases = {
        {"writable by its group", [](const auto& f) { ASSERT_EQ(::chmod(f.c_str(), 0770), 0); }},
        {"writable by all", [](const auto& f) { ASSERT_EQ(::chmod(f.c_str(), 0777), 0); }},
        {"writable by all, sticky", [](const auto& f) { ASSERT_EQ(::chmod(f.c_str(), 01777), 0); }},
        {"another user's",
         [](const auto& f) {
             ASSERT_EQ(::chown(f.c_str(), ::geteuid() == 0 ? 65534 : 0, static_cast<gid_t>(-1)), 0)
                 << "only root can give a folder away";
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (std::string(c.what) == "another user's" && ::geteuid() != 0) {
            continue; // nobody else can give the player a folder of another owner
        }
        TempFolder folder;
        WriteEntries(folder.file(), {Entry("Old", 900), Entry("Older", 800)});
        const auto before = FileBytes(folder.file());
        c.make(folder.path());
        const auto names = FolderNames(folder.path());
        EXPECT_TRUE(ReadAll(folder.file()).empty());
        FakeDialogs dialogs;
        FakeClock clock;
        dialogs.answers.push_back("Ann");
        EXPECT_EQ(RecordGameScore(1000, dialogs, clock, folder.file()), std::nullopt);
        DeleteTopTenEntry({Entry("Old", 900), Entry("Older", 800)}, 0, folder.file());
        EXPECT_EQ(FileBytes(folder.file()), before);
        EXPECT_EQ(FolderNames(folder.path()), names);
    }
}

// A link where the list goes may point at any file: it is never read, written or followed,
// and the file it names is never created.
TEST(TopTenHostile, ALinkInPlaceOfTheFileIsNeverFollowed) {
    for (const bool dangling : {false, true}) {
        SCOPED_TRACE(dangling ? "a dangling link" : "a link to another file");
        TempFolder folder;
        TempFolder elsewhere;
        const auto target = elsewhere.path() / "theirs";
        if (!dangling) {
            WriteEntries(target, {Entry("Theirs", 700)});
        }
        const auto before = FileBytes(target);
        std::filesystem::create_symlink(target, folder.file());
        EXPECT_TRUE(ReadAll(folder.file()).empty());
        FakeDialogs dialogs;
        FakeClock clock;
        dialogs.answers.push_back("Ann");
        EXPECT_EQ(RecordGameScore(1000, dialogs, clock, folder.file()), std::nullopt);
        DeleteTopTenEntry({Entry("Theirs", 700), Entry("Old", 9)}, 1, folder.file());
        EXPECT_EQ(KindAt(folder.file()), 'l');
        EXPECT_EQ(std::filesystem::exists(target), !dangling);
        EXPECT_EQ(FileBytes(target), before);
    }
}

TEST(TopTenHostile, TheNextWriteRemovesTheNewFilesOfKilledWritesAndNothingElse) {
    TempFolder folder;
    const std::vector<std::string> leftovers = {"quorix.ini.123.4.new", "quorix.ini.99999.1.new",
                                                "quorix.ini.0.0.new"};
    const std::vector<std::string> lookAlikes = {
        "quorix.ini.123.new",  "quorix.ini.1.2.3.new", "quorix.ini.a1.2.new",
        "quorix.ini.1.2b.new", "quorix.ini..2.new",    "quorix.ini.1..new",
        "quorix.ini.-1.2.new", "quorix.ini.1.2.NEW",   "quorix.ini.1.2.new.bak",
        "quorix.ini.1.2.new~", "quorix.ini1.2.new",    "xquorix.ini.1.2.new",
        "other.ini.1.2.new",   "quorix.ini.new",       "quorix.ini.1 .2.new",
        "quorix.abc.1.2.new",
    };
    for (const auto& name : leftovers) {
        WriteBytes(folder.path() / name, std::vector<std::uint8_t>(44, 7));
    }
    for (const auto& name : lookAlikes) {
        WriteBytes(folder.path() / name, {1, 2, 3});
    }
    // Named like a leftover, but a folder: not something a write of ours leaves.
    std::filesystem::create_directory(folder.path() / "quorix.ini.5.6.new");
    SaveGame(folder.file(), 1, "One");
    EXPECT_EQ(Names(ReadAll(folder.file())), std::vector<std::string>{"One"});
    std::set<std::string> expected(lookAlikes.begin(), lookAlikes.end());
    expected.insert({"quorix.ini", "quorix.ini.5.6.new"});
    EXPECT_EQ(FolderNames(folder.path()), expected);
    for (const auto& name : lookAlikes) {
        EXPECT_EQ(FileBytes(folder.path() / name), (std::vector<std::uint8_t>{1, 2, 3})) << name;
    }
}

// ---- sorting

TEST(TopTenSort, OrdersByDescendingScoreAndEqualScoresByTheExchangeSort) {
    struct Case {
        TopTenList list;
        std::vector<std::string> sorted;
    };
    const std::vector<Case> cases = {
        {{}, {}},
        {{Entry("a", 1)}, {"a"}},
        {{Entry("a", 1), Entry("b", 3), Entry("c", 2)}, {"b", "c", "a"}},
        // Equal scores are never swapped with each other, but a swap with a higher one can
        // carry an entry past its equal: the two 1s come out reversed.
        {{Entry("a", 4), Entry("b", 4), Entry("c", 4), Entry("d", 4), Entry("e", 2), Entry("f", 1),
          Entry("g", 1), Entry("new", 4)},
         {"a", "b", "c", "d", "new", "e", "g", "f"}},
        {{Entry("a", 1), Entry("b", 1), Entry("c", 2)}, {"c", "b", "a"}},
    };
    for (auto c : cases) {
        SortTopTen(c.list);
        EXPECT_EQ(Names(c.list), c.sorted);
    }
}

// ---- the end of a game

class TopTenGame : public ::testing::Test {
protected:
    void Record(std::int32_t total, const std::string& answer) {
        dialogs.answers.push_back(answer);
        RecordGameScore(total, dialogs, clock, folder.file());
    }
    // Ten entries named s1..s10 scoring 1000, 900, ..., 100.
    void WriteFullList() {
        std::vector<TopTenRecord> entries;
        for (int k = 1; k <= 10; ++k) {
            entries.push_back(Entry(Numbered("s", k), 1100 - 100 * k));
        }
        WriteEntries(folder.file(), entries);
    }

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
    EXPECT_EQ(records[0], (TopTenRecord{"Ann" + std::string(27, ' '), "08-May-99 ", 150}));
}

TEST_F(TopTenGame, NineEntriesTakeEvenATotalLowerThanAll) {
    std::vector<TopTenRecord> nine;
    for (int k = 1; k <= 9; ++k) {
        nine.push_back(Entry(Numbered("s", k), 1000 - k));
    }
    WriteEntries(folder.file(), nine);
    Record(1, "low");
    EXPECT_EQ(std::filesystem::file_size(folder.file()), 440u);
    const auto records = ReadAll(folder.file());
    ASSERT_EQ(records.size(), 10u);
    EXPECT_EQ(records[9].score, 1);
    EXPECT_EQ(Names(records)[9], "low");
}

TEST_F(TopTenGame, ATotalEqualToTheTenthOfAFullListIsNotAskedForAndTouchesNothing) {
    WriteFullList();
    const auto before = FileBytes(folder.file());
    const ino_t inode = Inode(folder.file());
    Record(100, "never asked");
    EXPECT_TRUE(dialogs.questions.empty());
    EXPECT_EQ(FileBytes(folder.file()), before);
    EXPECT_EQ(Inode(folder.file()), inode) << "the file must not even be rewritten";
}

TEST_F(TopTenGame, AHigherTotalReplacesTheTenthAtItsRank) {
    WriteFullList();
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
    for (const auto& c : cases) {
        std::filesystem::remove(folder.file());
        Record(10, c.answer);
        const auto records = ReadAll(folder.file());
        ASSERT_EQ(records.size(), 1u) << c.answer;
        EXPECT_EQ(records[0].name, c.stored) << c.answer;
    }
}

TEST_F(TopTenGame, AnEmptyNameWritesAFullListBackUnchanged) {
    WriteFullList();
    const auto before = FileBytes(folder.file());
    Record(5000, "");
    EXPECT_EQ(dialogs.questions.size(), 1u);
    EXPECT_EQ(FileBytes(folder.file()), before);
}

TEST_F(TopTenGame, AnEmptyNameOnAnEmptyListWritesNothing) {
    Record(5000, "");
    EXPECT_EQ(dialogs.questions.size(), 1u);
    EXPECT_FALSE(std::filesystem::exists(folder.file()));
}

TEST_F(TopTenGame, ADamagedFileIsReplacedByTheNextEntry) {
    WriteBytes(folder.file(), std::vector<std::uint8_t>(45, 0x7F));
    Record(20, "fresh");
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
    german[2] = "M\xC3\xA4r";
    german[8] = "Sept.";
    const std::vector<Case> cases = {
        {{1999, 5, 8}, english, "08-May-99 "}, {{2005, 12, 31}, english, "31-Dec-05 "},
        {{2000, 1, 1}, english, "01-Jan-00 "}, {{2024, 3, 9}, german, "09-M\xE4r-24 "},
        {{2031, 9, 15}, german, "15-Sept.-3"},
    };
    for (const auto& c : cases) {
        std::filesystem::remove(folder.file());
        clock.today = c.today;
        clock.monthNames = c.months;
        Record(10, "d");
        const auto records = ReadAll(folder.file());
        ASSERT_EQ(records.size(), 1u);
        EXPECT_EQ(records[0].date, c.stored);
    }
}

TEST_F(TopTenGame, AnEntrySavedByAnotherGameWhileTheNameIsAskedIsKept) {
    // The other game saves while this player types: this entry goes into the list as the file
    // holds it then, not into the list read before the box opened.
    class SavingMeanwhile final : public Dialogs {
    public:
        explicit SavingMeanwhile(std::function<void()> other) : other_(std::move(other)) {}
        void MessageBox(const std::string&) override {}
        std::string InputBox(const std::string&, const std::string&, const std::string&) override {
            other_();
            return "Mine";
        }

    private:
        std::function<void()> other_;
    };
    WriteEntries(folder.file(), {Entry("a", 500), Entry("b", 100)});
    SavingMeanwhile mine([this] { Record(300, "Other"); });
    // Its place is the one it has in the list as written, below the other game's entry.
    EXPECT_EQ(RecordGameScore(200, mine, clock, folder.file()), 3u);
    EXPECT_EQ(Names(ReadAll(folder.file())), (std::vector<std::string>{"a", "Other", "Mine", "b"}));
}

TEST_F(TopTenGame, AnEntryThatAnotherGamePushedOutMeanwhileIsNotForcedIn) {
    class FillingMeanwhile final : public Dialogs {
    public:
        explicit FillingMeanwhile(std::function<void()> other) : other_(std::move(other)) {}
        void MessageBox(const std::string&) override {}
        std::string InputBox(const std::string&, const std::string&, const std::string&) override {
            other_();
            return "Late";
        }

    private:
        std::function<void()> other_;
    };
    WriteEntries(folder.file(), {Entry("first", 500)});
    FillingMeanwhile late([this] { WriteFullList(); });
    EXPECT_EQ(RecordGameScore(50, late, clock, folder.file()), std::nullopt);
    EXPECT_EQ(
        Names(ReadAll(folder.file())),
        (std::vector<std::string>{"s1", "s2", "s3", "s4", "s5", "s6", "s7", "s8", "s9", "s10"}));
}

TEST_F(TopTenGame, TheGamesPortRecordsIntoItsFile) {
    FileTopTen topTen(dialogs, clock, folder.file());
    dialogs.answers.push_back("Port");
    topTen.RecordGameScore(77);
    const auto records = ReadAll(folder.file());
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].score, 77);
}

// The place a stored entry stands at, counted from 1, as the list is written; an entry with the
// same name, date and total already in the list stands above the new one.
TEST_F(TopTenGame, TheAnswerIsThePlaceTheNewEntryStandsAt) {
    struct Case {
        const char* what;
        std::vector<TopTenRecord> before;
        std::int32_t total;
        std::size_t place;
    };
    std::vector<TopTenRecord> full;
    for (int k = 1; k <= 10; ++k) {
        full.push_back(Entry(Numbered("s", k), 1100 - 100 * k));
    }
    const std::vector<Case> cases = {
        {"first entry", {}, 150, 1},
        {"above all", {Entry("a", 500), Entry("b", 100)}, 900, 1},
        {"replaces the tenth", full, 550, 6},
        {"last of a list with room", std::vector<TopTenRecord>(full.begin(), full.end() - 1), 1,
         10},
        {"below the equal totals",
         {Entry("a", 4), Entry("b", 4), Entry("c", 4), Entry("d", 4), Entry("e", 2)},
         4,
         5},
        {"below its twin",
         {Entry("z", 900), Entry("twin", 300, "08-May-99"), Entry("y", 100)},
         300,
         3},
    };
    for (const auto& c : cases) {
        std::filesystem::remove(folder.file());
        if (!c.before.empty()) {
            WriteEntries(folder.file(), c.before);
        }
        dialogs.answers = {"twin"};
        EXPECT_EQ(RecordGameScore(c.total, dialogs, clock, folder.file()), c.place) << c.what;
        const auto written = ReadAll(folder.file());
        ASSERT_GE(written.size(), c.place) << c.what;
        EXPECT_EQ(written[c.place - 1].score, c.total) << c.what;
    }
}

TEST_F(TopTenGame, NoPlaceWhenNothingWasStored) {
    struct Case {
        const char* what;
        std::function<void()> prepare;
        std::filesystem::path file;
        std::int32_t total;
        std::string answer;
    };
    const std::filesystem::path blocked = folder.path() / "blocker" / "quorix" / "quorix.ini";
    const std::vector<Case> cases = {
        {"equal to the tenth", [this] { WriteFullList(); }, folder.file(), 100, "never asked"},
        {"empty answer, full list", [this] { WriteFullList(); }, folder.file(), 5000, ""},
        {"empty answer, empty list", [] {}, folder.file(), 5000, ""},
        {"the write fails", [this] { WriteBytes(folder.path() / "blocker", {1}); }, blocked, 99,
         "Lost"},
    };
    for (const auto& c : cases) {
        std::filesystem::remove(folder.file());
        c.prepare();
        dialogs.answers = {c.answer};
        EXPECT_EQ(RecordGameScore(c.total, dialogs, clock, c.file), std::nullopt) << c.what;
    }
}

TEST_F(TopTenGame, ThePortTellsWhereAStoredEntryStandsAndNothingElse) {
    WriteEntries(folder.file(), {Entry("a", 500), Entry("b", 100)});
    std::vector<std::size_t> told;
    FileTopTen topTen(dialogs, clock, folder.file(),
                      [&told](std::size_t place) { told.push_back(place); });
    dialogs.answers = {"Mid", "", "Top"};
    topTen.RecordGameScore(300);
    topTen.RecordGameScore(400); // the name box cancelled
    topTen.RecordGameScore(600);
    EXPECT_EQ(told, (std::vector<std::size_t>{2, 1}));
    EXPECT_EQ(SavedPlaceText(2), "Saved in the top ten, place 2");
    EXPECT_EQ(SavedPlaceText(10), "Saved in the top ten, place 10");
}

// ---- deleting an entry in the Top Ten window

class TopTenDeletion : public ::testing::Test {
protected:
    // The list as the window read it, sorted: one entry "n<score>" for each of `scores`.
    static TopTenList Shown(const std::vector<int>& scores) {
        TopTenList list;
        for (const int score : scores) {
            list.push_back(Entry(Numbered("n", score), score));
        }
        return list;
    }
    std::vector<std::int32_t> Scores() {
        std::vector<std::int32_t> scores;
        for (const auto& record : ReadAll(folder.file())) {
            scores.push_back(record.score);
        }
        return scores;
    }

    TempFolder folder;
};

TEST_F(TopTenDeletion, RemovesOnlyTheChosenEntry) {
    struct Case {
        std::vector<int> shown;
        std::optional<std::size_t> removed;
        std::vector<std::int32_t> written;
    };
    const std::vector<Case> cases = {
        {{50, 40, 30, 20, 10}, 2, {50, 40, 20, 10}},
        {{50, 40, 30, 20, 10}, 0, {40, 30, 20, 10}},
        {{50, 40, 30, 20, 10}, 4, {50, 40, 30, 20}},
        {{50, 40, -7}, 5, {50, 40, -7}},            // an empty row: the same list goes back
        {{50, 40, -7}, std::nullopt, {50, 40, -7}}, // the heading row: the same
    };
    for (const auto& c : cases) {
        std::filesystem::remove(folder.file());
        DeleteTopTenEntry(Shown(c.shown), c.removed, folder.file());
        EXPECT_EQ(Scores(), c.written) << "entry " << c.removed.value_or(99);
    }
}

TEST_F(TopTenDeletion, DeletingTheOnlyEntryEmptiesTheFile) {
    WriteEntries(folder.file(), {Entry("n5", 5)});
    DeleteTopTenEntry(Shown({5}), 0, folder.file());
    EXPECT_TRUE(Scores().empty());
    EXPECT_EQ(std::filesystem::file_size(folder.file()), 0u);
}

TEST_F(TopTenDeletion, AnEntrySavedSinceTheListWasReadIsKept) {
    WriteEntries(folder.file(), {Entry("n50", 50), Entry("n40", 40), Entry("n30", 30),
                                 Entry("n20", 20), Entry("n10", 10)});
    const auto shown = ReadAll(folder.file());
    // Another game saves a 35 while the window is open.
    WriteEntries(folder.file(), {Entry("n50", 50), Entry("n40", 40), Entry("other", 35),
                                 Entry("n30", 30), Entry("n20", 20), Entry("n10", 10)});
    DeleteTopTenEntry(shown, 2, folder.file());
    EXPECT_EQ(Scores(), (std::vector<std::int32_t>{50, 40, 35, 20, 10}));
}

TEST_F(TopTenDeletion, AFileThatBecameUnreadableIsNotWrittenOver) {
    const auto shown = Shown({50, 40});
    ASSERT_EQ(::mkfifo(folder.file().c_str(), 0600), 0);
    const HangGuard guard;
    DeleteTopTenEntry(shown, 0, folder.file());
    EXPECT_EQ(KindAt(folder.file()), 'p');
}

TEST_F(TopTenDeletion, AnEmptyListWritesNothing) {
    DeleteTopTenEntry(Shown({}), 0, folder.file());
    EXPECT_FALSE(std::filesystem::exists(folder.file()));
}

// ---- where the file lives

// Sets variables of the environment for one test and puts them back afterwards.
class TopTenEnvironment : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* name : {"HOME", "XDG_DATA_HOME"}) {
            const char* value = std::getenv(name);
            saved_.push_back({name, value ? std::optional<std::string>(value) : std::nullopt});
        }
    }
    void TearDown() override {
        for (const auto& [name, value] : saved_) {
            Set(name.c_str(), value ? value->c_str() : nullptr);
        }
    }
    static void Set(const char* name, const char* value) {
        if (value != nullptr) {
            ::setenv(name, value, 1);
        } else {
            ::unsetenv(name);
        }
    }

private:
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

TEST_F(TopTenEnvironment, ThePlayersFileFollowsXdgDataHomeOrTheHomeFolder) {
    struct Case {
        const char* dataHome;
        const char* home;
        std::filesystem::path expected;
    };
    std::filesystem::path accountHome;
    if (const passwd* entry = ::getpwuid(::getuid()); entry != nullptr) {
        accountHome = entry->pw_dir;
    }
    const std::vector<Case> cases = {
        {"/data/ann", "/home/ann", "/data/ann/quorix/quorix.ini"},
        {"/data/ann/", "/home/ann", "/data/ann/quorix/quorix.ini"},
        {nullptr, "/home/ann", "/home/ann/.local/share/quorix/quorix.ini"},
        {"", "/home/ann", "/home/ann/.local/share/quorix/quorix.ini"},
        {"relative/data", "/home/ann", "/home/ann/.local/share/quorix/quorix.ini"},
        {"./data", "/home/ann", "/home/ann/.local/share/quorix/quorix.ini"},
        {nullptr, nullptr, accountHome / ".local/share/quorix/quorix.ini"},
        {nullptr, "", accountHome / ".local/share/quorix/quorix.ini"},
    };
    for (const auto& c : cases) {
        Set("XDG_DATA_HOME", c.dataHome);
        Set("HOME", c.home);
        EXPECT_EQ(TopTenPath().lexically_normal(), c.expected)
            << "XDG_DATA_HOME=" << (c.dataHome ? c.dataHome : "(unset)")
            << " HOME=" << (c.home ? c.home : "(unset)");
    }
}

TEST_F(TopTenEnvironment, EveryCopyStartsFromTheFileBesideTheProgram) {
    Set("XDG_DATA_HOME", "/data/ann");
    EXPECT_EQ(FormerTopTenPath(), ProgramFolder() / "quorix.ini");
    const TopTenPlace place = PlayerTopTen();
    EXPECT_EQ(place.file, TopTenPath());
    EXPECT_EQ(place.formerFile, FormerTopTenPath());
}

TEST_F(TopTenEnvironment, TheGamesPortWritesThePlayersFile) {
    TempFolder folder;
    Set("XDG_DATA_HOME", (folder.path() / "data").c_str());
    FakeDialogs dialogs;
    FakeClock clock;
    FileTopTen topTen(dialogs, clock);
    dialogs.answers.push_back("Port");
    topTen.RecordGameScore(77);
    const auto file = folder.path() / "data" / "quorix" / "quorix.ini";
    const auto names = Names(ReadAll(file));
    EXPECT_NE(std::find(names.begin(), names.end(), "Port"), names.end());
}

class TopTenMigration : public ::testing::Test {
protected:
    TopTenMigration() {
        std::filesystem::create_directory(folder.path() / "program");
        WriteEntries(former(), {Entry("old1", 300), Entry("old2", 200), Entry("old3", 100)});
        formerBytes = FileBytes(former());
    }
    std::filesystem::path former() const { return folder.path() / "program" / "quorix.ini"; }
    std::filesystem::path players() const {
        return folder.path() / "data" / "quorix" / "quorix.ini";
    }
    TopTenPlace place() const { return {players(), former()}; }

    TempFolder folder;
    std::vector<std::uint8_t> formerBytes;
    FakeDialogs dialogs;
    FakeClock clock;
};

TEST_F(TopTenMigration, TheFormerListStartsThePlayersFileAndIsLeftUntouched) {
    EXPECT_EQ(Names(ReadAll(place())), (std::vector<std::string>{"old1", "old2", "old3"}));
    EXPECT_FALSE(std::filesystem::exists(players().parent_path())) << "reading creates nothing";
    dialogs.answers.push_back("new");
    RecordGameScore(250, dialogs, clock, place());
    EXPECT_EQ(Names(ReadAll(players())), (std::vector<std::string>{"old1", "new", "old2", "old3"}));
    EXPECT_EQ(FileBytes(former()), formerBytes);
    // From now on the player's file is the list.
    dialogs.answers.push_back("next");
    RecordGameScore(50, dialogs, clock, place());
    EXPECT_EQ(Names(ReadAll(place())),
              (std::vector<std::string>{"old1", "new", "old2", "old3", "next"}));
    EXPECT_EQ(FileBytes(former()), formerBytes);
}

TEST_F(TopTenMigration, OnceThePlayersFileExistsTheFormerOneIsNotRead) {
    std::filesystem::create_directories(players().parent_path());
    struct Case {
        const char* what;
        std::function<void()> make;
    };
    const std::vector<Case> cases = {
        {"empty", [this] { WriteBytes(players(), {}); }},
        {"damaged", [this] { WriteBytes(players(), std::vector<std::uint8_t>(45, 1)); }},
        {"a pipe", [this] { ASSERT_EQ(::mkfifo(players().c_str(), 0600), 0); }},
    };
    for (const auto& c : cases) {
        std::filesystem::remove(players());
        c.make();
        const HangGuard guard;
        EXPECT_TRUE(ReadAll(place()).empty()) << c.what;
    }
}

TEST_F(TopTenMigration, ADeletionInTheWindowGoesToThePlayersFile) {
    const auto shown = ReadAll(place());
    ASSERT_EQ(shown.size(), 3u);
    DeleteTopTenEntry(shown, 1, place());
    EXPECT_EQ(Names(ReadAll(players())), (std::vector<std::string>{"old1", "old3"}));
    EXPECT_EQ(FileBytes(former()), formerBytes);
}

// ---- two games at once

// A second running game: the saver program, fed rounds through its standard input.
class Saver {
public:
    Saver(const std::filesystem::path& file, int parity) {
        int toChild[2];
        int fromChild[2];
        if (::pipe(toChild) != 0 || ::pipe(fromChild) != 0) {
            return;
        }
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, toChild[0], 0);
        posix_spawn_file_actions_adddup2(&actions, fromChild[1], 1);
        posix_spawn_file_actions_addclose(&actions, toChild[1]);
        posix_spawn_file_actions_addclose(&actions, fromChild[0]);
        const std::string parityText = std::to_string(parity);
        std::vector<char*> argv = {const_cast<char*>(QUORIX_TOPTEN_SAVER),
                                   const_cast<char*>(file.c_str()),
                                   const_cast<char*>(parityText.c_str()), nullptr};
        if (::posix_spawn(&pid_, QUORIX_TOPTEN_SAVER, &actions, nullptr, argv.data(), environ) !=
            0) {
            pid_ = -1;
        }
        posix_spawn_file_actions_destroy(&actions);
        ::close(toChild[0]);
        ::close(fromChild[1]);
        in_ = ::fdopen(toChild[1], "w");
        out_ = ::fdopen(fromChild[0], "r");
    }
    ~Saver() {
        if (in_ != nullptr) {
            std::fclose(in_);
        }
        if (out_ != nullptr) {
            std::fclose(out_);
        }
        if (pid_ > 0) {
            ::waitpid(pid_, nullptr, 0);
        }
    }
    Saver(const Saver&) = delete;
    Saver& operator=(const Saver&) = delete;

    bool Started() const { return pid_ > 0 && in_ != nullptr && out_ != nullptr; }
    void Start(int round, int saves) {
        std::fprintf(in_, "%d %d\n", round, saves);
        std::fflush(in_);
    }
    bool Done() {
        char line[16] = {};
        return std::fgets(line, sizeof line, out_) != nullptr && std::string(line) == "done\n";
    }

private:
    pid_t pid_ = -1;
    std::FILE* in_ = nullptr;
    std::FILE* out_ = nullptr;
};

TEST(TopTenConcurrency, TwoGamesSavingAtOnceKeepEveryEntry) {
    // Each round both games are started together and save five totals each, all higher than
    // anything of earlier rounds: afterwards the file must hold exactly the ten of the round.
    constexpr int kRounds = 200;
    constexpr int kSaves = 5;
    TempFolder folder;
    const HangGuard guard(240);
    Saver even(folder.file(), 0);
    Saver odd(folder.file(), 1);
    ASSERT_TRUE(even.Started() && odd.Started());
    int kept = 0;
    int roundsWithLoss = 0;
    for (int round = 1; round <= kRounds; ++round) {
        even.Start(round, kSaves);
        odd.Start(round, kSaves);
        ASSERT_TRUE(even.Done() && odd.Done()) << "a saver died in round " << round;
        int keptNow = 0;
        for (const auto& record : ReadAll(folder.file())) {
            keptNow += record.score > round * 100 ? 1 : 0;
        }
        kept += keptNow;
        roundsWithLoss += keptNow == 2 * kSaves ? 0 : 1;
    }
    std::cout << "two games, " << kRounds << " rounds of " << 2 * kSaves << " saves: " << kept
              << " of " << kRounds * 2 * kSaves << " entries kept, " << roundsWithLoss
              << " rounds lost some\n";
    EXPECT_EQ(kept, kRounds * 2 * kSaves);
    EXPECT_EQ(FolderNames(folder.path()), std::set<std::string>{"quorix.ini"});
}

} // namespace
} // namespace quorix
