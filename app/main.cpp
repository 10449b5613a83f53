// SPDX-License-Identifier: GPL-3.0-or-later
// Starts Quorix: the platform ports, the game table and its main window, nothing else.
#include "game/deck.h"
#include "windows/main_window.h"
#include "game/table.h"
#include "media/lazyaudio.h"
#include "media/settings.h"
#include "record/record_file.h"
#include "qt/topten_speech.h"
#include "topten/topten_file.h"
#include "qt/firstpaint.h"
#include "base/paths.h"
#include "qt/qtclock.h"
#include "qt/qtdialogs.h"
#include "base/random.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QCoreApplication>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string_view>

#include <signal.h>

namespace {

void OnBrokenPipe(int) {}

/// A write to a pipe whose reader has gone (standard error piped into a program that ended)
/// fails with EPIPE instead of ending the game: nothing the program tells on standard error,
/// its own messages or the toolkit's, may cost the game. A handler that does nothing, rather
/// than ignoring the signal, goes back to the default in every program the game starts (the
/// browser for the home page), which expects the default.
void SurviveBrokenPipes() {
    struct sigaction action {};
    action.sa_handler = OnBrokenPipe;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGPIPE, &action, nullptr);
}

/// The parser's description, --help and --version.
void DescribeArguments(QCommandLineParser& parser) {
    parser.setApplicationDescription(
        QStringLiteral("A card game: make 24 from four cards with + - x % and brackets.\n"
                       "Quorix takes no other arguments; the standard Qt options, such as\n"
                       "-platform and -style, still apply."));
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addOption(QCommandLineOption(
        QStringLiteral("deal"),
        QStringLiteral("Starts with deal N (1 to 2147483647) on the table: the same number\n"
                       "always deals the same ten hands, so a game can be played again or\n"
                       "shared. Game/Deal number does the same from the menu."),
        QStringLiteral("N")));
    parser.addOption(QCommandLineOption(
        QStringLiteral("daily"),
        QStringLiteral("Starts with the daily deal on the table: the deal of today's local\n"
                       "date, the same for every player that day. Game/Daily deal does the\n"
                       "same from the menu.")));
}

/// The deal that `--deal N` or `--deal=N` asks for, read before the window system opens so that
/// a bad number is refused even without a display. Exits with status 1 and a one-line message
/// for a missing or bad number.
std::optional<std::int32_t> RequestedDeal(int argc, char* argv[]) {
    std::optional<std::int32_t> deal;
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        std::optional<std::string_view> value;
        if (argument == "--deal") {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "quorix: --deal needs a number (see --help)\n");
                std::exit(1);
            }
            value = argv[++i];
        } else if (argument.starts_with("--deal=")) {
            value = argument.substr(7);
        } else {
            continue;
        }
        deal = quorix::ParseDealNumber(*value);
        if (!deal) {
            std::fprintf(stderr, "quorix: %s\n", quorix::BadDealNumberMessage(*value).c_str());
            std::exit(1);
        }
    }
    return deal;
}

/// Whether the command line asks for the daily deal with `--daily`. Exits with status 1 and a
/// one-line message when it is given a value, or together with `--deal`.
bool RequestedDaily(int argc, char* argv[]) {
    bool daily = false;
    bool deal = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (argument == "--deal" || argument.starts_with("--deal=")) {
            deal = true;
            i += argument == "--deal" ? 1 : 0; // its number is no argument of ours
        } else if (argument.starts_with("--daily=") ||
                   (argument == "--daily" && i + 1 < argc && argv[i + 1][0] != '-')) {
            std::fprintf(stderr, "quorix: --daily takes no value: it plays today's deal\n");
            std::exit(1);
        } else if (argument == "--daily") {
            daily = true;
        }
    }
    if (daily && deal) {
        std::fprintf(stderr, "quorix: --daily and --deal cannot be used together\n");
        std::exit(1);
    }
    return daily;
}

/// Whether the command line asks for the help or the version text.
bool AsksForHelpOrVersion(int argc, char* argv[]) {
    for (int i = 1; i < argc; ++i) {
        for (const char* option : {"-h", "-?", "--help", "--help-all", "-v", "--version"}) {
            if (std::strcmp(argv[i], option) == 0) {
                return true;
            }
        }
    }
    return false;
}

} // namespace

/// Takes --deal N or --daily (Qt's standard options still apply); --help and --version answer and
/// end the program.
int main(int argc, char* argv[]) {
    // First, before the toolkit's first warning. The sound library is told to leave the
    // signals alone (media/audio.cpp), so nothing undoes it.
    SurviveBrokenPipes();
    QCoreApplication::setApplicationName(QStringLiteral("Quorix"));
    QCoreApplication::setApplicationVersion(QStringLiteral(QUORIX_VERSION));
    if (AsksForHelpOrVersion(argc, argv)) {
        // Answered without opening the window system, so it works without a display too.
        QCoreApplication core(argc, argv);
        QCommandLineParser parser;
        DescribeArguments(parser);
        (void)parser.parse(QCoreApplication::arguments());
        if (parser.isSet(QStringLiteral("version"))) {
            parser.showVersion();
        }
        parser.showHelp(0);
    }

    const std::optional<std::int32_t> deal = RequestedDeal(argc, argv);
    const bool daily = RequestedDaily(argc, argv);

    // A file-size limit must cost a write, not the game.
    quorix::IgnoreFileSizeSignal();
    QApplication app(argc, argv);
    // Desktops match the window to the desktop entry and its icon by this name.
    QGuiApplication::setDesktopFileName(QStringLiteral(QUORIX_APP_ID));
    // QApplication has already taken its own options (-platform, -style, ...) out of the list.
    QCommandLineParser parser;
    DescribeArguments(parser);
    parser.process(app);
    if (!parser.positionalArguments().isEmpty()) {
        std::fprintf(stderr, "quorix: unexpected argument '%s' (see --help)\n",
                     qPrintable(parser.positionalArguments().constFirst()));
        return 1;
    }

    quorix::QtDialogs dialogs;
    quorix::QtClock clock;
    quorix::SharedRandom random;
    // The sound libraries are loaded only after the first frame is on the screen, on a worker
    // thread, and only if the music is to play (or by the first sound effect); until then the
    // music commands wait in LazyAudio.
    quorix::LazyAudio audio(quorix::DataFolder() / "quorix.abc");
    quorix::QtSettingsStore settings;
    // Where a saved name stands is spoken once the name box has closed; nothing shows it.
    // The Top Ten window then opens on that entry.
    quorix::MainWindow* shownWindow = nullptr;
    const quorix::SavedPlaceNotice speakPlace = quorix::SpokenSavedPlace();
    quorix::FileTopTen topTen(dialogs, clock, quorix::PlayerTopTen(),
                              [&shownWindow, speakPlace](std::size_t place) {
                                  speakPlace(place);
                                  if (shownWindow != nullptr) {
                                      shownWindow->NoteSavedPlace(place);
                                  }
                              });
    // Every game, finished or left, goes into the player's record as it ends.
    quorix::RecordGameLog record;
    quorix::GameTable table(dialogs, clock, random, audio.Waves(), audio.Music(), settings, topTen);
    table.SetGameLog(record);

    quorix::MainWindow window(table, dialogs);
    shownWindow = &window;
    dialogs.SetParent(&window);
    if (deal) {
        table.PlayDeal(*deal); // on the table in the first frame
    } else if (daily) {
        table.PlayDaily();
        if (table.DailyNote() != quorix::DailyClamp::None && table.Game().daily) {
            const quorix::Date day = *table.Game().daily;
            std::fprintf(stderr,
                         "quorix: the clock's date is %s %04d-%02d-%02d: playing that day's deal\n",
                         table.DailyNote() == quorix::DailyClamp::Before ? "before" : "after",
                         day.year, day.month, day.day);
        }
    }
    quorix::AfterFirstPaint(&window, [&audio] { audio.LoadWhenMusicPlays(); });
    // Watched after the load: the last filter installed sees the paint first, so the measuring
    // hook reports the frame before the load runs.
    quorix::ExitAfterFirstPaintIfAsked(&window);
    window.show();
    return QApplication::exec();
}
