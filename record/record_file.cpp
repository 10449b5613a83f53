// SPDX-License-Identifier: GPL-3.0-or-later
// The record of the player's games as JSON lines: writing, reading, appending and emptying.
#include "record/record_file.h"

#include "topten/topten_file.h"
#include "base/player_folder.h"

#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>

#include <array>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <limits>
#include <optional>
#include <span>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quorix {
namespace {

// The names of the endings in the file: written once, never renamed, or older lines would no
// longer read.
constexpr std::array<std::pair<HandEnding, const char*>, 8> kEndingNames{{
    {HandEnding::NotPlayed, "notPlayed"},
    {HandEnding::InPlay, "inPlay"},
    {HandEnding::Solved, "solved"},
    {HandEnding::NoSolutionRight, "noSolutionRight"},
    {HandEnding::SolverShown, "solverShown"},
    {HandEnding::HintsToTheEnd, "hintsToTheEnd"},
    {HandEnding::Passed, "passed"},
    {HandEnding::Abandoned, "abandoned"},
}};

// Integers beyond 2^53 do not survive a JSON number, so nothing larger is taken as one.
constexpr std::int64_t kLargestExact = std::int64_t{1} << 53;

QString EndingName(HandEnding ending) {
    for (const auto& [known, name] : kEndingNames) {
        if (known == ending) {
            return QString::fromLatin1(name);
        }
    }
    return {};
}

std::optional<HandEnding> EndingNamed(const QString& name) {
    for (const auto& [ending, known] : kEndingNames) {
        if (name == QLatin1String(known)) {
            return ending;
        }
    }
    return std::nullopt;
}

QString DateText(const Date& date) {
    return QStringLiteral("%1-%2-%3")
        .arg(date.year, 4, 10, QLatin1Char('0'))
        .arg(date.month, 2, 10, QLatin1Char('0'))
        .arg(date.day, 2, 10, QLatin1Char('0'));
}

std::optional<Date> DateFrom(const QJsonValue& value) {
    const QString text = value.toString();
    if (text.size() != 10 || text[4] != QLatin1Char('-') || text[7] != QLatin1Char('-')) {
        return std::nullopt;
    }
    bool yearRead = false, monthRead = false, dayRead = false;
    const Date date{text.left(4).toInt(&yearRead), text.mid(5, 2).toInt(&monthRead),
                    text.mid(8, 2).toInt(&dayRead)};
    if (!yearRead || !monthRead || !dayRead || date.month < 1 || date.month > 12 || date.day < 1 ||
        date.day > 31) {
        return std::nullopt;
    }
    return date;
}

// A whole number from `low` to `high`, or none: a fraction, a text or a number out of range
// makes the line unreadable instead of a wrong figure in the statistics.
std::optional<std::int64_t> WholeNumber(const QJsonValue& value, std::int64_t low,
                                        std::int64_t high) {
    if (!value.isDouble()) {
        return std::nullopt;
    }
    const double number = value.toDouble();
    if (!(number >= static_cast<double>(low) && number <= static_cast<double>(high)) ||
        number != std::floor(number)) {
        return std::nullopt;
    }
    return value.toInteger();
}

QJsonObject HandObject(const HandRecord& hand) {
    QJsonObject object;
    object[QStringLiteral("ending")] = EndingName(hand.ending);
    // A hand never dealt has nothing else to tell.
    if (hand.ending == HandEnding::NotPlayed) {
        return object;
    }
    QJsonArray cards;
    for (const CardIndex card : hand.cards) {
        cards.append(static_cast<int>(card));
    }
    object[QStringLiteral("cards")] = cards;
    object[QStringLiteral("formula")] = QString::fromStdString(hand.formula);
    object[QStringLiteral("seconds")] = static_cast<qint64>(hand.seconds);
    object[QStringLiteral("hints")] = hand.hints;
    object[QStringLiteral("wrongClaims")] = hand.wrongClaims;
    object[QStringLiteral("points")] = static_cast<qint64>(hand.points);
    return object;
}

std::optional<HandRecord> HandFrom(const QJsonValue& value) {
    if (!value.isObject()) {
        return std::nullopt;
    }
    const QJsonObject object = value.toObject();
    const auto ending = EndingNamed(object.value(QStringLiteral("ending")).toString());
    if (!ending) {
        return std::nullopt;
    }
    HandRecord hand;
    hand.ending = *ending;
    if (hand.ending == HandEnding::NotPlayed) {
        return hand;
    }
    const QJsonArray cards = object.value(QStringLiteral("cards")).toArray();
    if (cards.size() != kPositions) {
        return std::nullopt;
    }
    for (qsizetype k = 0; k < cards.size(); ++k) {
        const auto card = WholeNumber(cards[k], 0, kHands * kPositions - 1);
        if (!card) {
            return std::nullopt;
        }
        hand.cards[static_cast<std::size_t>(k)] = static_cast<CardIndex>(*card);
    }
    const QJsonValue formula = object.value(QStringLiteral("formula"));
    // Each field within what a game can produce, so that a figure drawn from the record is
    // one a game could show.
    const auto seconds =
        WholeNumber(object.value(QStringLiteral("seconds")), 0, kLongestHandSeconds);
    const auto hints = WholeNumber(object.value(QStringLiteral("hints")), 0, kMostHintsInAHand);
    const auto wrongClaims =
        WholeNumber(object.value(QStringLiteral("wrongClaims")), 0, kMostWrongClaimsInAHand);
    const auto points = WholeNumber(object.value(QStringLiteral("points")), 0, kMostPointsInAHand);
    if (!formula.isString() || !seconds || !hints || !wrongClaims || !points) {
        return std::nullopt;
    }
    hand.formula = formula.toString().toStdString();
    hand.seconds = *seconds;
    hand.hints = static_cast<int>(*hints);
    hand.wrongClaims = static_cast<int>(*wrongClaims);
    hand.points = static_cast<std::int32_t>(*points);
    return hand;
}

// Whether `line` holds a control character (U+0000 to U+001F) that JSON does not allow: any
// inside a string, where it must be written escaped ("\u0000"), and any but a blank between
// the tokens. The parser takes some of them without a word, so the line is looked at first: a
// NUL or a tab in a formula is damage, not a game.
bool HasForbiddenControl(std::string_view line) {
    bool inString = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const auto c = static_cast<unsigned char>(line[i]);
        if (inString) {
            if (c < 0x20) {
                return true;
            }
            if (c == '\\') {
                // What follows a backslash is escaped, never the string's end; raw, it is no
                // escape at all.
                if (i + 1 < line.size() && static_cast<unsigned char>(line[i + 1]) < 0x20) {
                    return true;
                }
                ++i;
            } else if (c == '"') {
                inString = false;
            }
        } else if (c == '"') {
            inString = true;
        } else if (c < 0x20 && c != '\t' && c != '\r' && c != '\n') {
            return true;
        }
    }
    return false;
}

std::string Why(const std::string& what, const std::filesystem::path& file,
                const std::string& reason) {
    return "cannot " + what + " " + file.string() + ": " + reason;
}

// Whether the last byte of the open file `fd` of `size` bytes ends a line.
bool EndsWithLineEnd(int fd, off_t size) {
    char last = '\n';
    return size == 0 || (::pread(fd, &last, 1, size - 1) == 1 && last == '\n');
}

// The JSON object of a line of this version or an older one. None for a damaged line, and for
// a line of a newer version, which `newer` tells apart: such a line is kept, not read.
std::optional<QJsonObject> ObjectOfLine(std::string_view line, bool& newer) {
    newer = false;
    if (HasForbiddenControl(line)) {
        return std::nullopt;
    }
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(
        QByteArray(line.data(), static_cast<qsizetype>(line.size())), &error);
    if (error.error != QJsonParseError::NoError || !document.isObject()) {
        return std::nullopt;
    }
    QJsonObject object = document.object();
    const auto version = WholeNumber(object.value(QStringLiteral("version")), 1, kLargestExact);
    if (!version) {
        return std::nullopt;
    }
    if (*version > kRecordVersion) {
        newer = true;
        return std::nullopt;
    }
    return object;
}

} // namespace

std::filesystem::path RecordPath() {
    return TopTenPath().parent_path() / "record.jsonl";
}

std::string EncodeGameLine(const GameRecord& game) {
    QJsonObject object;
    object[QStringLiteral("version")] = kRecordVersion;
    object[QStringLiteral("date")] = DateText(game.date);
    object[QStringLiteral("deal")] = static_cast<qint64>(game.deal);
    object[QStringLiteral("chosen")] = game.chosenDeal;
    object[QStringLiteral("finished")] = game.finished;
    object[QStringLiteral("total")] = static_cast<qint64>(game.total);
    // Only a daily game has the field: lines without it read as before, and readers that do not
    // know it read a daily game as the game it is.
    if (game.daily) {
        object[QStringLiteral("daily")] = DateText(*game.daily);
    }
    QJsonArray hands;
    for (const HandRecord& hand : game.hands) {
        hands.append(HandObject(hand));
    }
    object[QStringLiteral("hands")] = hands;
    return QJsonDocument(object).toJson(QJsonDocument::Compact).toStdString();
}

DecodedLine DecodeGameLine(std::string_view line) {
    DecodedLine decoded;
    bool newer = false;
    const std::optional<QJsonObject> read = ObjectOfLine(line, newer);
    if (!read) {
        if (newer) {
            decoded.kind = LineKind::Newer;
        }
        return decoded;
    }
    const QJsonObject& object = *read;
    GameRecord& game = decoded.game;
    const auto date = DateFrom(object.value(QStringLiteral("date")));
    const auto deal = WholeNumber(object.value(QStringLiteral("deal")), 0, kLastDeal);
    const QJsonValue chosen = object.value(QStringLiteral("chosen"));
    const QJsonValue finished = object.value(QStringLiteral("finished"));
    const auto total = WholeNumber(object.value(QStringLiteral("total")), 0, kMostPointsInAGame);
    const QJsonArray hands = object.value(QStringLiteral("hands")).toArray();
    if (!date || !deal || !chosen.isBool() || !finished.isBool() || !total ||
        hands.size() != kHands) {
        return decoded;
    }
    game.date = *date;
    game.deal = static_cast<std::int32_t>(*deal);
    game.chosenDeal = chosen.toBool();
    game.finished = finished.toBool();
    game.total = *total;
    if (const QJsonValue daily = object.value(QStringLiteral("daily")); !daily.isUndefined()) {
        game.daily = DateFrom(daily);
        if (!game.daily) {
            return decoded;
        }
    }
    for (qsizetype i = 0; i < hands.size(); ++i) {
        const auto hand = HandFrom(hands[i]);
        if (!hand) {
            return decoded;
        }
        game.hands[static_cast<std::size_t>(i)] = *hand;
    }
    decoded.kind = LineKind::Game;
    return decoded;
}

RecordContents ParseRecord(std::string_view bytes) {
    RecordContents contents;
    std::size_t start = 0;
    while (start < bytes.size()) {
        std::size_t end = bytes.find('\n', start);
        if (end == std::string_view::npos) {
            end = bytes.size(); // the last line, perhaps cut off: it reads if it is whole
        }
        const std::string_view line(bytes.data() + start, end - start);
        start = end + 1;
        if (line.find_first_not_of(" \t\r") == std::string_view::npos) {
            continue;
        }
        DecodedLine decoded = DecodeGameLine(line);
        switch (decoded.kind) {
        case LineKind::Game:
            contents.games.push_back(std::move(decoded.game));
            break;
        case LineKind::Newer:
            ++contents.newerLines;
            break;
        case LineKind::Unreadable:
            ++contents.unreadableLines;
            break;
        }
    }
    return contents;
}

namespace {

// The bytes of the line file `file`, read under the lock so that a line being appended is never
// seen half written; `error` says why it could not be read (a missing file is empty).
std::string ReadLines(const std::filesystem::path& file, std::string& error) {
    struct stat info {};
    if (::lstat(file.c_str(), &info) != 0 && errno == ENOENT) {
        return {}; // nothing recorded yet; no folder is made for a look
    }
    const FolderLock lock(file);
    const OpenedFile opened = OpenRegularFile(file, O_RDONLY);
    if (opened.fd < 0) {
        if (!opened.missing) {
            error = Why("read", file, opened.error);
        }
        return {};
    }
    std::string bytes;
    std::array<char, 65536> buffer{};
    for (;;) {
        const ssize_t n = ::read(opened.fd, buffer.data(), buffer.size());
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            error = Why("read", file, std::strerror(errno));
            ::close(opened.fd);
            return {};
        }
        if (n == 0) {
            break;
        }
        bytes.append(buffer.data(), static_cast<std::size_t>(n));
    }
    ::close(opened.fd);
    return bytes;
}

} // namespace

RecordContents ReadRecord(const std::filesystem::path& file) {
    std::string error;
    const std::string bytes = ReadLines(file, error);
    if (!error.empty()) {
        RecordContents contents;
        contents.error = error;
        return contents;
    }
    return ParseRecord(bytes);
}

std::optional<GameRecord> LastRecordedGame(const std::filesystem::path& file) {
    RecordContents contents = ReadRecord(file);
    if (contents.games.empty()) {
        return std::nullopt;
    }
    return std::move(contents.games.back());
}

namespace {

// Appends `line` and its end to `file`, as AppendGame describes.
std::string AppendLine(const std::string& encoded, const std::filesystem::path& file) {
    const std::filesystem::path folder = file.has_parent_path() ? file.parent_path() : ".";
    if (const std::string error = MakeFolders(folder); !error.empty()) {
        return error;
    }
    const std::string line = encoded + "\n";
    const FolderLock lock(file);
    const OpenedFile opened = OpenRegularFile(file, O_RDWR | O_APPEND | O_CREAT);
    if (opened.fd < 0) {
        return Why("write", file, opened.error);
    }
    struct stat info {};
    if (::fstat(opened.fd, &info) != 0) {
        const std::string reason = std::strerror(errno);
        ::close(opened.fd);
        return Why("write", file, reason);
    }
    // A line cut off by a power cut keeps its bytes; the new line starts after it.
    const std::string text = EndsWithLineEnd(opened.fd, info.st_size) ? line : "\n" + line;
    std::string reason;
    if (!WriteAll(opened.fd, std::as_bytes(std::span(text))) || ::fdatasync(opened.fd) != 0) {
        reason = std::strerror(errno);
        // A full disk may have taken part of the line: take it back, so that what the file
        // held stays exactly as it was.
        if (::ftruncate(opened.fd, info.st_size) != 0) {
            reason += " (part of a line may be left; it will be skipped)";
        }
    }
    if (::close(opened.fd) != 0 && reason.empty()) {
        reason = std::strerror(errno);
    }
    return reason.empty() ? std::string() : Why("write", file, reason);
}

} // namespace

std::string AppendGame(const GameRecord& game, const std::filesystem::path& file) {
    return AppendLine(EncodeGameLine(game), file);
}

std::filesystem::path PracticePath(const std::filesystem::path& record) {
    return record.parent_path() / "practice.jsonl";
}

std::string EncodePracticeLine(const PracticeRecord& practice) {
    QJsonObject object;
    object[QStringLiteral("version")] = kRecordVersion;
    object[QStringLiteral("date")] = DateText(practice.date);
    object[QStringLiteral("difficulty")] = practice.difficulty;
    object[QStringLiteral("hand")] = HandObject(practice.hand);
    return QJsonDocument(object).toJson(QJsonDocument::Compact).toStdString();
}

PracticeLine DecodePracticeLine(std::string_view line) {
    PracticeLine decoded;
    bool newer = false;
    const std::optional<QJsonObject> read = ObjectOfLine(line, newer);
    if (!read) {
        if (newer) {
            decoded.kind = LineKind::Newer;
        }
        return decoded;
    }
    const QJsonObject& object = *read;
    const auto date = DateFrom(object.value(QStringLiteral("date")));
    const auto difficulty = WholeNumber(object.value(QStringLiteral("difficulty")), 0, 5);
    const auto hand = HandFrom(object.value(QStringLiteral("hand")));
    // A practice hand is dealt and never scores.
    if (!date || !difficulty || !hand || hand->ending == HandEnding::NotPlayed ||
        hand->points != 0) {
        return decoded;
    }
    decoded.kind = LineKind::Game;
    decoded.practice = {*hand, static_cast<int>(*difficulty), *date};
    return decoded;
}

PracticeContents ReadPractice(const std::filesystem::path& file) {
    PracticeContents contents;
    const std::string bytes = ReadLines(file, contents.error);
    std::size_t start = 0;
    while (start < bytes.size()) {
        std::size_t end = bytes.find('\n', start);
        if (end == std::string::npos) {
            end = bytes.size();
        }
        const std::string_view line(bytes.data() + start, end - start);
        start = end + 1;
        if (line.find_first_not_of(" \t\r") == std::string_view::npos) {
            continue;
        }
        const PracticeLine decoded = DecodePracticeLine(line);
        if (decoded.kind == LineKind::Game) {
            contents.hands.push_back(decoded.practice);
        } else if (decoded.kind == LineKind::Newer) {
            ++contents.newerLines;
        } else {
            ++contents.unreadableLines;
        }
    }
    return contents;
}

std::string AppendPractice(const PracticeRecord& practice, const std::filesystem::path& file) {
    return AppendLine(EncodePracticeLine(practice), file);
}

std::string ResetRecord(const std::filesystem::path& file) {
    struct stat info {};
    if (::lstat(file.c_str(), &info) != 0 && errno == ENOENT) {
        return {};
    }
    const FolderLock lock(file);
    const OpenedFile opened = OpenRegularFile(file, O_WRONLY);
    if (opened.fd < 0) {
        return opened.missing ? std::string() : Why("empty", file, opened.error);
    }
    std::string reason;
    if (::ftruncate(opened.fd, 0) != 0 || ::fsync(opened.fd) != 0) {
        reason = std::strerror(errno);
    }
    if (::close(opened.fd) != 0 && reason.empty()) {
        reason = std::strerror(errno);
    }
    return reason.empty() ? std::string() : Why("empty", file, reason);
}

RecordGameLog::RecordGameLog(std::filesystem::path file, std::FILE* messages)
    : file_(std::move(file)), messages_(messages) {}

void RecordGameLog::HandEnded(const GameRecord&, int) {}

void RecordGameLog::GameEnded(const GameRecord& game) {
    Tell(AppendGame(game, file_));
}

void RecordGameLog::PracticeHandEnded(const PracticeRecord& practice) {
    Tell(AppendPractice(practice, PracticePath(file_)));
}

void RecordGameLog::Tell(const std::string& error) {
    if (error.empty() || told_) {
        return;
    }
    told_ = true;
    std::fprintf(messages_, "quorix: your games are played but not recorded: %s\n", error.c_str());
    std::fflush(messages_);
}

} // namespace quorix
