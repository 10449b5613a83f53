// SPDX-License-Identifier: GPL-3.0-or-later
// The record file: lines written and read back, damaged lines skipped and kept, appends after a
// torn line, places that cannot hold it, two games writing at once, and Reset.
#include "game/table.h"
#include "record/record_file.h"
#include "record/tests/support.h"
#include "solver/solver.h"
#include "topten/topten_file.h"

#include <QProcess>
#include <QtTest>

#include <algorithm>
#include <cstdio>
#include <set>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

using namespace quorix;
using quorix::testing::FileText;
using quorix::testing::GameOfEveryEnding;
using quorix::testing::RecordFolder;
using quorix::testing::WriteText;

// Exercises the record of played games at three levels: single lines through the encoder and
// decoder, whole files through reading, appending and resetting, and the log that a running game
// reports to. Cases are built from one sample game, altered in a known place and read back, so a
// failure points at that alteration. The file operations report trouble as text, and an empty
// string means success. Tests on disk use a folder of their own and check the bytes left there as
// well as the decoded games, because damaged lines must survive untouched.
Q_DECLARE_METATYPE(quorix::LineKind)

namespace {

// The line of a game as this version writes it, with `from` replaced by `to` once.
QString Edited(const char* from, const char* to) {
    QString line = QString::fromStdString(EncodeGameLine(GameOfEveryEnding()));
    // Only the first match is edited, so a field that each hand has changes in one hand alone. A
    // pattern may also match just the start of a number: "seconds":3 turned into "seconds":-3
    // negates the value whatever digits follow.
    const qsizetype at = line.indexOf(QLatin1String(from));
    // A pattern that no longer occurs ends the run. Without this the line would stay intact, and
    // rows that expect a readable game would pass without testing anything.
    if (at < 0) {
        qFatal("no %s in the line", from);
    }
    return line.replace(at, static_cast<qsizetype>(std::strlen(from)), QLatin1String(to));
}

// The line of a game as this version writes it, its first formula ending in `raw` as it stands,
// unescaped.
QString FormulaEndingIn(QChar raw) {
    // The character goes in by way of a placeholder because a raw NUL would end the const char*
    // that Edited takes. The second replace changes every @ in the line, so the sample game must
    // not contain one itself.
    QString line = Edited("\"1x2x3x4 = 24\"", "\"1x2x3x4 = 24@\"");
    return line.replace(QLatin1Char('@'), raw);
}

// What a message file received.
std::string Contents(std::FILE* file) {
    // A stream that was written to must be flushed or repositioned before it is read, and the
    // reading has to start at the beginning. The caller still owns the file and closes it.
    std::fflush(file);
    std::rewind(file);
    std::string text;
    // The character is kept as an int so that a byte of 0xFF stays distinct from EOF.
    for (int c = std::fgetc(file); c != EOF; c = std::fgetc(file)) {
        text.push_back(static_cast<char>(c));
    }
    return text;
}

} // namespace

// Qt Test runs the private slots in the order they are declared and pairs a test with its rows by
// the _data ending, so the two names must change together. The class has no members: no test
// depends on what another left behind.
class RecordFileTest : public QObject {
    Q_OBJECT
private slots:
    void aGameComesBackAsItWasWritten();
    void linesThatAreNoGame_data();
    void linesThatAreNoGame();
    void theBoundsAreWhatAGameCanProduce();
    void damagedAndNewerLinesAreSkippedAndKept();
    void aRawControlCharacterDamagesItsLine();
    void anAppendAfterATornLineKeepsBoth();
    void placesThatCannotHoldTheRecord_data();
    void placesThatCannotHoldTheRecord();
    void aPipeAtThePlaceIsNeverWaitedFor();
    void aFolderThatIsNotThePlayersOwnIsNotUsed_data();
    void aFolderThatIsNotThePlayersOwnIsNotUsed();
    void aLinkAtThePlaceIsNeverFollowed_data();
    void aLinkAtThePlaceIsNeverFollowed();
    void theLogTellsOnceAndTheGameGoesOn();
    void twoGamesWritingAtOnceLoseNoLine();
    void resetEmptiesTheRecordWhateverItHeld();
    void theRecordLiesBesideTheTopTen();
    void practiceHandsAreKeptApartFromGames();
};

void RecordFileTest::aGameComesBackAsItWasWritten() {
    const GameRecord game = GameOfEveryEnding();
    const std::string line = EncodeGameLine(game);
    // The file holds one game per line and AppendGame adds the line end itself, so a line break
    // inside the encoded text would split a game into two damaged lines.
    QVERIFY(line.find('\n') == std::string::npos);
    const DecodedLine decoded = DecodeGameLine(line);
    QCOMPARE(decoded.kind, LineKind::Game);
    QVERIFY(decoded.game == game);
    // The limits of every field come back too.
    GameRecord extreme = game;
    // The largest signed 32-bit number is still a valid deal. The rows of linesThatAreNoGame try
    // 2147483648, one more, and expect it to be refused.
    extreme.deal = 2147483647;
    // The total is set without regard to the points of the hands, so this round trip also shows
    // that the decoder checks its range and does not add the hands up.
    extreme.total = kMostPointsInAGame;
    extreme.hands[0].points = kMostPointsInAHand;
    extreme.hands[1].seconds = kLongestHandSeconds;
    // Cards run from 0 to 39, so this hand holds both ends of the range. It also shows that a
    // repeated card is accepted.
    extreme.hands[2].cards = {39, 39, 0, 0};
    extreme.hands[3].hints = kMostHintsInAHand;
    extreme.hands[4].wrongClaims = kMostWrongClaimsInAHand;
    QCOMPARE(DecodeGameLine(EncodeGameLine(extreme)).kind, LineKind::Game);
    QVERIFY(DecodeGameLine(EncodeGameLine(extreme)).game == extreme);
    GameRecord least = game;
    least.deal = 0;
    least.total = 0;
    // Zero is the lowest value allowed for points and seconds; the rows with -1 and -3 cover the
    // first step below it or further.
    least.hands[0].points = 0;
    least.hands[1].seconds = 0;
    QVERIFY(DecodeGameLine(EncodeGameLine(least)).game == least);
    // A daily game keeps its day; a game without one comes back without one, as above.
    GameRecord daily = game;
    daily.daily = Date{2038, 1, 19};
    QVERIFY(DecodeGameLine(EncodeGameLine(daily)).game == daily);
}

void RecordFileTest::linesThatAreNoGame_data() {
    QTest::addColumn<QString>("line");
    // A column of an enum type works only because LineKind is declared to Qt's meta-type system at
    // the top of the file, outside any namespace as the macro requires.
    QTest::addColumn<LineKind>("kind");
    const QString whole = QString::fromStdString(EncodeGameLine(GameOfEveryEnding()));
    QTest::newRow("garbage") << "\x01\x02 not json at all" << LineKind::Unreadable;
    // Half a line is an object that never closes, which is what an interrupted write leaves.
    QTest::newRow("torn") << whole.left(whole.size() / 2) << LineKind::Unreadable;
    QTest::newRow("an array") << "[1,2,3]" << LineKind::Unreadable;
    QTest::newRow("no version") << Edited(",\"version\":1", "") << LineKind::Unreadable;
    QTest::newRow("version 0") << Edited("\"version\":1", "\"version\":0") << LineKind::Unreadable;
    QTest::newRow("version 1.5") << Edited("\"version\":1", "\"version\":1.5")
                                 << LineKind::Unreadable;
    QTest::newRow("newer") << Edited("\"version\":1", "\"version\":2") << LineKind::Newer;
    // The version is judged before the other fields: a line of version 7 counts as newer although
    // it has nothing a game of version 1 needs. It still has to be readable JSON with a version in
    // it.
    QTest::newRow("newer, any shape") << "{\"version\":7,\"games\":[]}" << LineKind::Newer;
    QTest::newRow("a card beyond 39")
        << Edited("\"cards\":[0,", "\"cards\":[40,") << LineKind::Unreadable;
    // Dropping the first number leaves an array of three valid cards, so only their count is
    // wrong.
    QTest::newRow("three cards") << Edited("\"cards\":[0,", "\"cards\":[") << LineKind::Unreadable;
    QTest::newRow("unknown ending")
        << Edited("\"ending\":\"solved\"", "\"ending\":\"won\"") << LineKind::Unreadable;
    QTest::newRow("negative seconds")
        << Edited("\"seconds\":3", "\"seconds\":-3") << LineKind::Unreadable;
    // A field beyond what a game can produce would make a figure no game could show.
    const struct {
        // Each entry changes one field of a valid game. The edits are plain function pointers,
        // which works because the lambdas capture nothing.
        const char* name;
        void (*edit)(GameRecord&);
    } beyond[] = {
        {"a hint more than a hand has",
         [](GameRecord& g) { g.hands[0].hints = kMostHintsInAHand + 1; }},
        {"2^31 - 1 hints", [](GameRecord& g) { g.hands[0].hints = 2147483647; }},
        {"negative hints", [](GameRecord& g) { g.hands[0].hints = -1; }},
        {"negative wrong claims", [](GameRecord& g) { g.hands[0].wrongClaims = -1; }},
        {"a point more than a hand scores",
         [](GameRecord& g) { g.hands[0].points = kMostPointsInAHand + 1; }},
        {"negative points", [](GameRecord& g) { g.hands[0].points = -1; }},
        {"a second more than a hand lasts",
         [](GameRecord& g) { g.hands[1].seconds = kLongestHandSeconds + 1; }},
        {"2^53 seconds", [](GameRecord& g) { g.hands[1].seconds = std::int64_t{1} << 53; }},
        {"a point more than a game scores",
         [](GameRecord& g) { g.total = kMostPointsInAGame + 1; }},
        {"a negative total", [](GameRecord& g) { g.total = -1; }},
    };
    for (const auto& [name, edit] : beyond) {
        GameRecord game = GameOfEveryEnding();
        // The edit is made before encoding, so these rows rely on EncodeGameLine writing a value
        // beyond the bounds as it stands. Refusing it is left to the decoder.
        edit(game);
        QTest::newRow(name) << QString::fromStdString(EncodeGameLine(game)) << LineKind::Unreadable;
    }
    // This number is one more than a signed 32-bit integer holds, so it is put into the text
    // directly. A decoder that narrowed it before checking the bound would be judging a different
    // number.
    QTest::newRow("2^31 wrong claims")
        << Edited("\"wrongClaims\":1", "\"wrongClaims\":2147483648") << LineKind::Unreadable;
    QTest::newRow("points as text")
        << Edited("\"points\":70000", "\"points\":\"70000\"") << LineKind::Unreadable;
    QTest::newRow("deal 0 is a game without a number")
        << Edited("\"deal\":11982", "\"deal\":0") << LineKind::Game;
    QTest::newRow("deal beyond the last")
        << Edited("\"deal\":11982", "\"deal\":2147483648") << LineKind::Unreadable;
    QTest::newRow("month 13") << Edited("2026-12-30", "2026-13-30") << LineKind::Unreadable;
    QTest::newRow("a daily game") << Edited("\"deal\":11982",
                                            "\"daily\":\"2027-01-05\",\"deal\":11982")
                                  << LineKind::Game;
    QTest::newRow("a daily game of month 13")
        << Edited("\"deal\":11982", "\"daily\":\"2027-13-05\",\"deal\":11982")
        << LineKind::Unreadable;
    QTest::newRow("a daily day as a number")
        << Edited("\"deal\":11982", "\"daily\":20270105,\"deal\":11982") << LineKind::Unreadable;
    // The comma is removed along with the hand, so the line stays valid JSON and is refused only
    // because a hand is missing.
    QTest::newRow("nine hands") << Edited("{\"ending\":\"notPlayed\"},", "")
                                << LineKind::Unreadable;
    // JSON holds control characters in a string only escaped; raw, the line is damaged.
    QTest::newRow("a raw NUL in a formula") << FormulaEndingIn(QChar(0)) << LineKind::Unreadable;
    QTest::newRow("a raw tab in a formula") << FormulaEndingIn(QChar(9)) << LineKind::Unreadable;
    QTest::newRow("a raw CR in a formula") << FormulaEndingIn(QChar(13)) << LineKind::Unreadable;
    QTest::newRow("a raw U+001F in a formula")
        << FormulaEndingIn(QChar(0x1F)) << LineKind::Unreadable;
    // Here the NUL follows a backslash. A scan that skips whatever comes after a backslash would
    // step over it and miss the damage.
    QTest::newRow("a raw NUL after an escape")
        << Edited("\"1x2x3x4 = 24\"", "\"1x2x3x4 = 24\\@\"").replace(QLatin1Char('@'), QChar(0))
        << LineKind::Unreadable;
    QTest::newRow("a raw NUL between fields")
        << Edited(",\"version\":1", ",\"version\":1@").replace(QLatin1Char('@'), QChar(0))
        << LineKind::Unreadable;
    // The doubled backslashes put the escapes themselves into the line, not the characters they
    // stand for, and JSON allows those in a string.
    QTest::newRow("an escaped NUL, tab and CR in a formula")
        << Edited("\"1x2x3x4 = 24\"", "\"1x2x3x4 = 24\\u0000\\t\\r\"") << LineKind::Game;
    // Spaces, tabs and carriage returns are legal JSON whitespace between tokens, so the check for
    // raw control characters may refuse them only inside strings.
    QTest::newRow("blanks and tabs between fields")
        << Edited(",\"version\":1", " ,\t\"version\" :\t1\r") << LineKind::Game;
}

void RecordFileTest::linesThatAreNoGame() {
    QFETCH(QString, line);
    QFETCH(LineKind, kind);
    // QString and std::string both carry their length, so a line with a NUL in the middle reaches
    // the decoder whole.
    QCOMPARE(DecodeGameLine(line.toStdString()).kind, kind);
}

// The decoder's upper bounds are worked out again from the solver and the scoring. If either
// changes so that a game can exceed a bound, this fails before real games are refused as damaged.
void RecordFileTest::theBoundsAreWhatAGameCanProduce() {
    // Hint takes one step per token of the solver's formula and one for "=": for every set of
    // four card values, the most hints a hand can take.
    int mostHints = 0;
    // Each inner loop starts at the value of the one around it, so every set of four values is
    // tried once, in rising order: 715 sets instead of 10000.
    for (std::int16_t a = 1; a <= 10; ++a) {
        for (std::int16_t b = a; b <= 10; ++b) {
            for (std::int16_t c = b; c <= 10; ++c) {
                for (std::int16_t d = c; d <= 10; ++d) {
                    const auto solution = FindSolution(a, b, c, d);
                    // A solution of 7 tokens, such as 1x2x3x4, counts as 8 hints; a set with no
                    // solution counts as 1.
                    mostHints =
                        std::max(mostHints, solution ? static_cast<int>(solution->size()) + 1 : 1);
                }
            }
        }
    }
    QCOMPARE(mostHints, kMostHintsInAHand);
    // The best a hand scores, at any time and with any bonus the clock leaves.
    std::int32_t mostPoints = 0;
    // Starting from the highest score lets any lower one replace it. A negative score would show
    // up here too and fail the comparison with 0.
    std::int32_t leastPoints = kMostPointsInAHand;
    // The counter is an int although the score takes 16 bits: a 16-bit counter could never exceed
    // 32767, and the loop would not end.
    for (int elapsed = -32768; elapsed <= 32767; ++elapsed) {
        for (int bonus = 0; bonus <= GameTable::kStartBonus; bonus += GameTable::kBonusPerTick) {
            const std::int32_t points =
                HandScore(static_cast<std::int16_t>(elapsed), static_cast<std::int16_t>(bonus));
            mostPoints = std::max(mostPoints, points);
            leastPoints = std::min(leastPoints, points);
        }
    }
    // The comparison is for equality, so a bound that is too loose fails just as one that is too
    // tight does.
    QCOMPARE(mostPoints, kMostPointsInAHand);
    QCOMPARE(leastPoints, 0);
    QCOMPARE(kMostPointsInAGame, std::int64_t{kHands} * kMostPointsInAHand);
}

void RecordFileTest::damagedAndNewerLinesAreSkippedAndKept() {
    RecordFolder folder;
    const std::string game = EncodeGameLine(GameOfEveryEnding());
    // Six lines in turn: a game, garbage, an empty line, a newer version, a game, and the first 40
    // bytes of a game with no line end. The empty line is counted neither as damaged nor as newer.
    const std::string text = game + "\n" + "garbage {\n" + "\n" +
                             Edited("\"version\":1", "\"version\":3").toStdString() + "\n" + game +
                             "\n" + game.substr(0, 40);
    WriteText(folder.file(), text);
    const RecordContents contents = ReadRecord(folder.file());
    // Damaged lines are reported by count; the error text is for a record that cannot be read at
    // all.
    QVERIFY(contents.error.empty());
    QCOMPARE(contents.games.size(), std::size_t{2});
    QCOMPARE(contents.unreadableLines, 2); // the garbage and the torn last line
    QCOMPARE(contents.newerLines, 1);
    QCOMPARE(FileText(folder.file()), text); // reading changes nothing

    GameRecord next = GameOfEveryEnding();
    next.deal = 77;
    QCOMPARE(AppendGame(next, folder.file()), std::string());
    QVERIFY2(FileText(folder.file()).starts_with(text), "every line is kept, torn or not");
    const RecordContents after = ReadRecord(folder.file());
    // Had the new game been joined to the torn line, both would be one damaged line and the count
    // would have stayed at 2.
    QCOMPARE(after.games.size(), std::size_t{3});
    QCOMPARE(after.games.back().deal, 77);
    QCOMPARE(after.unreadableLines, 2);
    QCOMPARE(after.newerLines, 1);
    QCOMPARE(LastRecordedGame(folder.file())->deal, 77);
}

void RecordFileTest::aRawControlCharacterDamagesItsLine() {
    // A formula whose text ends in a raw NUL byte, as a stray write might leave it.
    RecordFolder folder;
    const std::string game = EncodeGameLine(GameOfEveryEnding());
    std::string damaged = game;
    // The searched text is 12 characters long, so the NUL lands just before the closing quote,
    // inside the string.
    damaged.insert(damaged.find("1x2x3x4 = 24") + 12, 1, '\0');
    const std::string text = damaged + "\n" + game + "\n";
    WriteText(folder.file(), text);
    const RecordContents contents = ReadRecord(folder.file());
    // The second line is still found, so the reader splits at line ends and does not stop at the
    // NUL.
    QCOMPARE(contents.games.size(), std::size_t{1});
    QCOMPARE(contents.unreadableLines, 1);
    QVERIFY(contents.games[0] == GameOfEveryEnding());
    QCOMPARE(AppendGame(GameOfEveryEnding(), folder.file()), std::string());
    QVERIFY2(FileText(folder.file()).starts_with(text), "the damaged line is kept as it was");

    // A formula that holds a control character is written escaped and comes back whole.
    GameRecord odd = GameOfEveryEnding();
    // The length is given because the text has a NUL in fourth place, where a plain literal would
    // stop. The 12 bytes are the 11 written ones and the literal's own terminator, so the formula
    // ends in a NUL as well.
    odd.hands[0].formula = std::string("1x2\0x3\tx4\r\x1f", 12);
    const std::string line = EncodeGameLine(odd);
    // Where char is signed, bytes from 0x80 up are negative and would count as below 0x20 without
    // the cast.
    QVERIFY(std::none_of(line.begin(), line.end(),
                         [](char c) { return static_cast<unsigned char>(c) < 0x20; }));
    QCOMPARE(DecodeGameLine(line).kind, LineKind::Game);
    QVERIFY(DecodeGameLine(line).game == odd);
}

void RecordFileTest::anAppendAfterATornLineKeepsBoth() {
    // A power cut in the middle of a line: what came before it and the torn part both stay,
    // and the next game's line starts on a line of its own.
    RecordFolder folder;
    GameRecord first = GameOfEveryEnding();
    first.deal = 1;
    QCOMPARE(AppendGame(first, folder.file()), std::string());
    const std::string whole = FileText(folder.file());
    QVERIFY(whole.ends_with("\n"));
    const std::string torn = whole + whole.substr(0, whole.size() / 3);
    WriteText(folder.file(), torn);
    GameRecord second = first;
    second.deal = 2;
    QCOMPARE(AppendGame(second, folder.file()), std::string());
    // The exact bytes matter: the append puts a line end before its line only because the file did
    // not finish with one, and leaves the torn part as it was.
    QCOMPARE(FileText(folder.file()), torn + "\n" + EncodeGameLine(second) + "\n");
    const RecordContents contents = ReadRecord(folder.file());
    QCOMPARE(contents.games.size(), std::size_t{2});
    QCOMPARE(contents.games[1].deal, 2);
    QCOMPARE(contents.unreadableLines, 1);
}

void RecordFileTest::placesThatCannotHoldTheRecord_data() {
    QTest::addColumn<QString>("kind");
    QTest::newRow("a file where its folder goes") << "file for folder";
    QTest::newRow("a folder where the file goes") << "folder for file";
    QTest::newRow("a folder the player may not write") << "read-only folder";
}

void RecordFileTest::placesThatCannotHoldTheRecord() {
    QFETCH(QString, kind);
    RecordFolder folder;
    std::filesystem::path file = folder.file();
    if (kind == QLatin1String("file for folder")) {
        WriteText(folder.path() / "blocked", "a file");
        // The parent path runs through a regular file, so the missing folders cannot be created.
        file = folder.path() / "blocked" / "quorix" / "record.jsonl";
    } else if (kind == QLatin1String("folder for file")) {
        std::filesystem::create_directories(file);
    } else {
        if (::geteuid() == 0) {
            QSKIP("running as root, whom no folder permission stops");
        }
        std::filesystem::create_directories(file.parent_path());
        ::chmod(file.parent_path().c_str(), 0500);
    }
    const std::string error = AppendGame(GameOfEveryEnding(), file);
    QVERIFY2(!error.empty(), "the write must fail");
    // The message has to name the folder, so the player can tell which place to look at.
    QVERIFY2(error.find(file.parent_path().string()) != std::string::npos, error.c_str());
    const RecordContents contents = ReadRecord(file);
    QVERIFY(contents.games.empty());
    ::chmod(file.parent_path().c_str(), 0700);
}

void RecordFileTest::aPipeAtThePlaceIsNeverWaitedFor() {
    RecordFolder folder;
    std::filesystem::create_directories(folder.file().parent_path());
    QCOMPARE(::mkfifo(folder.file().c_str(), 0600), 0);
    // Opening a pipe for reading or writing waits for the other end: neither may happen.
    QElapsedTimer timer;
    timer.start();
    const RecordContents contents = ReadRecord(folder.file());
    QVERIFY(contents.games.empty());
    QVERIFY2(contents.error.find("not a regular file") != std::string::npos,
             contents.error.c_str());
    // Appending and resetting must notice the pipe as well, and report an error instead of waiting
    // for a partner that never comes.
    QVERIFY(!AppendGame(GameOfEveryEnding(), folder.file()).empty());
    QVERIFY(!ResetRecord(folder.file()).empty());
    QVERIFY(timer.elapsed() < 2000);
}

void RecordFileTest::aFolderThatIsNotThePlayersOwnIsNotUsed_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("reason");
    QTest::newRow("writable by its group") << "0770"
                                           << "others can write in the folder @";
    QTest::newRow("writable by all") << "0777"
                                     << "others can write in the folder @";
    QTest::newRow("writable by all, sticky") << "1777"
                                             << "others can write in the folder @";
    QTest::newRow("another user's") << "owner"
                                    << "the folder @ belongs to another user";
}

void RecordFileTest::aFolderThatIsNotThePlayersOwnIsNotUsed() {
    // Another user could have put any file there, or a link to one: the game would read it,
    // empty it or add to it with the player's rights. The record is neither read nor written,
    // and the game says so once and plays on.
    QFETCH(QString, kind);
    QFETCH(QString, reason);
    RecordFolder folder;
    const std::string text = EncodeGameLine(GameOfEveryEnding()) + "\n";
    // A readable game is in place before the folder changes hands or mode, so an empty result
    // below can only mean that the folder was refused.
    WriteText(folder.file(), text);
    const std::filesystem::path data = folder.file().parent_path();
    if (kind == QLatin1String("owner")) {
        if (::geteuid() != 0) {
            QSKIP("only root can give a folder to another user");
        }
        QCOMPARE(::chown(data.c_str(), 65534, 65534), 0);
    } else {
        // The mode is written as octal text: "0770" is read in base 8 and becomes 504.
        QCOMPARE(::chmod(data.c_str(), static_cast<mode_t>(kind.toUInt(nullptr, 8))), 0);
    }
    // The folder's path is known only at run time, so the rows mark its place with @.
    reason.replace(QLatin1Char('@'), QString::fromStdString(data.string()));
    const RecordContents contents = ReadRecord(folder.file());
    QVERIFY(contents.games.empty());
    QVERIFY2(contents.error.find(reason.toStdString()) != std::string::npos,
             contents.error.c_str());
    QVERIFY(!ResetRecord(folder.file()).empty());
    std::FILE* messages = std::tmpfile();
    QVERIFY(messages != nullptr);
    {
        // The inner scope ends the log before its message file is read and closed.
        RecordGameLog log(folder.file(), messages);
        log.GameEnded(GameOfEveryEnding());
        log.GameEnded(GameOfEveryEnding());
    }
    const std::string told = Contents(messages);
    std::fclose(messages);
    QVERIFY2(told.starts_with("quorix: your games are played but not recorded: "), told.c_str());
    QVERIFY2(told.find(reason.toStdString()) != std::string::npos, told.c_str());
    QCOMPARE(std::count(told.begin(), told.end(), '\n'), 1);
    QCOMPARE(FileText(folder.file()), text);
    // The record is still the folder's one entry, so the refused attempts left no extra file
    // behind.
    QCOMPARE(std::distance(std::filesystem::directory_iterator(data), {}), 1);
}

void RecordFileTest::aLinkAtThePlaceIsNeverFollowed_data() {
    QTest::addColumn<bool>("dangling");
    QTest::newRow("a link to another file") << false;
    QTest::newRow("a dangling link") << true;
}

void RecordFileTest::aLinkAtThePlaceIsNeverFollowed() {
    // The link may point at another user's file: Reset would empty it, a game would add to it,
    // or create it where it does not exist.
    QFETCH(bool, dangling);
    RecordFolder folder;
    const std::filesystem::path target = folder.path() / "theirs";
    const std::string theirs = EncodeGameLine(GameOfEveryEnding()) + "\n";
    if (!dangling) {
        WriteText(target, theirs);
    }
    // Writing this file creates the folder in which the link is then placed; its contents play no
    // part.
    WriteText(folder.path() / "quorix" / "unused", "");
    std::filesystem::create_symlink(target, folder.file());
    const RecordContents contents = ReadRecord(folder.file());
    QVERIFY(contents.games.empty());
    QVERIFY2(contents.error.find("symbolic link") != std::string::npos, contents.error.c_str());
    QVERIFY(!ResetRecord(folder.file()).empty());
    QVERIFY(!AppendGame(GameOfEveryEnding(), folder.file()).empty());
    // The link must still be a link: replacing it with a regular file would count as using the
    // place.
    QVERIFY(std::filesystem::is_symlink(folder.file()));
    QCOMPARE(std::filesystem::exists(target), !dangling);
    // For the dangling link this relies on FileText returning an empty text for a file that does
    // not exist.
    QCOMPARE(FileText(target), dangling ? std::string() : theirs);
}

void RecordFileTest::theLogTellsOnceAndTheGameGoesOn() {
    RecordFolder folder;
    WriteText(folder.path() / "blocked", "a file");
    std::FILE* messages = std::tmpfile();
    QVERIFY(messages != nullptr);
    {
        RecordGameLog log(folder.path() / "blocked" / "record.jsonl", messages);
        log.GameEnded(GameOfEveryEnding());
        log.GameEnded(GameOfEveryEnding());
    }
    const std::string told = Contents(messages);
    std::fclose(messages);
    QVERIFY2(told.starts_with("quorix: your games are played but not recorded: "), told.c_str());
    QCOMPARE(std::count(told.begin(), told.end(), '\n'), 1); // one message, however many games

    // A log that can write keeps every game, and says nothing.
    std::FILE* quiet = std::tmpfile();
    RecordGameLog log(folder.file(), quiet);
    // The log is told about a hand while the game is still going and must write nothing for it;
    // only GameEnded adds a line.
    log.HandEnded(GameOfEveryEnding(), 1);
    QVERIFY2(ReadRecord(folder.file()).games.empty(), "a game is kept once it is over");
    log.GameEnded(GameOfEveryEnding());
    log.GameEnded(GameOfEveryEnding());
    QCOMPARE(ReadRecord(folder.file()).games.size(), std::size_t{2});
    QCOMPARE(Contents(quiet), std::string());
    std::fclose(quiet);
}

void RecordFileTest::twoGamesWritingAtOnceLoseNoLine() {
    constexpr int kGames = 300;
    RecordFolder folder;
    QProcess first, second;
    // Starting a process does not wait for it, so both writers run at the same time. Their deals
    // are 1 to 300 and 301 to 600 and never overlap, which makes each line traceable to its
    // writer.
    first.start(QStringLiteral(QUORIX_RECORD_WRITER),
                {QString::fromStdString(folder.file().string()), QString::number(kGames),
                 QStringLiteral("1")});
    second.start(QStringLiteral(QUORIX_RECORD_WRITER),
                 {QString::fromStdString(folder.file().string()), QString::number(kGames),
                  QString::number(kGames + 1)});
    QVERIFY(first.waitForFinished(60000) && second.waitForFinished(60000));
    // The writer exits with 1 at its first failed append, so 0 means that all its games were
    // reported as written.
    QCOMPARE(first.exitCode(), 0);
    QCOMPARE(second.exitCode(), 0);
    const RecordContents contents = ReadRecord(folder.file());
    // Two lines whose bytes had been mixed would show up here as damaged.
    QCOMPARE(contents.unreadableLines, 0);
    std::set<std::int32_t> deals;
    for (const GameRecord& game : contents.games) {
        deals.insert(game.deal);
    }
    // 600 lines and 600 different deals together rule out both a lost game and one written twice.
    QCOMPARE(contents.games.size(), std::size_t{2 * kGames});
    QCOMPARE(deals.size(), std::size_t{2 * kGames}); // every game of both, once
}

void RecordFileTest::resetEmptiesTheRecordWhateverItHeld() {
    RecordFolder folder;
    QCOMPARE(ResetRecord(folder.file()), std::string()); // nothing to empty
    QVERIFY2(!std::filesystem::exists(folder.file()), "and nothing made");
    const std::string game = EncodeGameLine(GameOfEveryEnding());
    WriteText(folder.file(), game + "\ngarbage\n" + game.substr(0, 9));
    QCOMPARE(ResetRecord(folder.file()), std::string());
    QVERIFY(std::filesystem::exists(folder.file()));
    // A reset leaves an empty file in place; it does not delete it.
    QCOMPARE(std::filesystem::file_size(folder.file()), std::uintmax_t{0});
    const RecordContents contents = ReadRecord(folder.file());
    QVERIFY(contents.games.empty());
    QCOMPARE(contents.unreadableLines, 0);
    QCOMPARE(AppendGame(GameOfEveryEnding(), folder.file()), std::string());
    // An empty file needs no line end before the first game, so the record starts directly with
    // it.
    QCOMPARE(FileText(folder.file()), game + "\n");
}

void RecordFileTest::theRecordLiesBesideTheTopTen() {
    // The test runs with XDG_DATA_HOME set to a folder of the build.
    QCOMPARE(RecordPath().parent_path(), TopTenPath().parent_path());
    QCOMPARE(RecordPath().filename().string(), std::string("record.jsonl"));
}

void RecordFileTest::practiceHandsAreKeptApartFromGames() {
    RecordFolder folder;
    PracticeRecord practice;
    practice.hand = GameOfEveryEnding().hands[0];
    // The hand comes from a game and may carry points, which a practice line must not.
    practice.hand.points = 0;
    practice.difficulty = 3;
    practice.date = {2027, 1, 5};
    const std::string line = EncodePracticeLine(practice);
    // A readable practice line is also reported as LineKind::Game; the hand itself is in the
    // practice field.
    QCOMPARE(DecodePracticeLine(line).kind, LineKind::Game);
    QVERIFY(DecodePracticeLine(line).practice == practice);
    // Damage as in the record: a practice hand never scores, and difficulties go to 5.
    const QString text = QString::fromStdString(line);
    const struct {
        const char* from;
        const char* to;
        LineKind kind;
    } edits[] = {
        {"\"points\":0", "\"points\":70000", LineKind::Unreadable},
        {"\"difficulty\":3", "\"difficulty\":6", LineKind::Unreadable},
        {"\"version\":1", "\"version\":2", LineKind::Newer},
        {"\"ending\":\"solved\"", "\"ending\":\"notPlayed\"", LineKind::Unreadable},
    };
    for (const auto& edit : edits) {
        QString edited = text;
        // The pattern must occur, or the unchanged line would be decoded and say nothing about the
        // edit.
        QVERIFY2(edited.contains(QLatin1String(edit.from)), edit.from);
        edited.replace(QLatin1String(edit.from), QLatin1String(edit.to));
        QCOMPARE(DecodePracticeLine(edited.toStdString()).kind, edit.kind);
    }

    // The log puts practice hands in their own file, beside the record, which holds games only.
    std::FILE* messages = std::tmpfile();
    RecordGameLog log(folder.file(), messages);
    log.GameEnded(GameOfEveryEnding());
    log.PracticeHandEnded(practice);
    log.PracticeHandEnded(practice);
    QCOMPARE(PracticePath(folder.file()), folder.file().parent_path() / "practice.jsonl");
    const RecordContents record = ReadRecord(folder.file());
    QCOMPARE(record.games.size(), std::size_t{1});
    QCOMPARE(record.unreadableLines, 0);
    // The old text is read in full before the file is rewritten with one more damaged line, which
    // ends in a line break and so stands alone.
    WriteText(PracticePath(folder.file()),
              FileText(PracticePath(folder.file())) + "torn{\"version\":1,\n");
    const PracticeContents hands = ReadPractice(PracticePath(folder.file()));
    QCOMPARE(hands.hands.size(), std::size_t{2});
    QVERIFY(hands.hands[1] == practice);
    QCOMPARE(hands.unreadableLines, 1);
    QCOMPARE(Contents(messages), std::string());
    std::fclose(messages);
}

// This main creates an application object without a display, which is enough for QProcess. The
// include after it is needed because a class with Q_OBJECT is defined in this source file and not
// in a header.
QTEST_GUILESS_MAIN(RecordFileTest)
#include "record_file_test.moc"
