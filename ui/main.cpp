// SPDX-License-Identifier: GPL-3.0-or-later
// Starts Quorix: the platform ports, the game table and its main window, nothing else.
#include "game/form_quorix.h"
#include "game/table.h"
#include "media/lazyaudio.h"
#include "media/settings.h"
#include "topten/topten_file.h"
#include "ui/firstpaint.h"
#include "ui/paths.h"
#include "ui/qtclock.h"
#include "ui/qtdialogs.h"
#include "ui/random.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QCoreApplication>

#include <cstdio>
#include <cstring>

namespace {

/// The parser's description, --help and --version.
void DescribeArguments(QCommandLineParser& parser) {
    parser.setApplicationDescription(
        QStringLiteral("A card game: make 24 from four cards with + - x % and brackets.\n"
                       "Quorix takes no arguments of its own; the standard Qt options, such as\n"
                       "-platform and -style, still apply."));
    parser.addHelpOption();
    parser.addVersionOption();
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

/// Takes no arguments of its own (Qt's standard ones still apply); --help and --version answer
/// and end the program.
int main(int argc, char* argv[]) {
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
    quorix::FileTopTen topTen(dialogs, clock);
    quorix::GameTable table(dialogs, clock, random, audio.Waves(), audio.Music(), settings, topTen);

    quorix::FormQuorix window(table, dialogs);
    dialogs.SetParent(&window);
    quorix::AfterFirstPaint(&window, [&audio] { audio.LoadWhenMusicPlays(); });
    // Watched after the load: the last filter installed sees the paint first, so the measuring
    // hook reports the frame before the load runs.
    quorix::ExitAfterFirstPaintIfAsked(&window);
    window.show();
    return QApplication::exec();
}
