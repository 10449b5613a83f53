// Starts Quorix: the platform ports, the game table and its main window, nothing else.
#include "game/form_quorix.h"
#include "game/table.h"
#include "media/music.h"
#include "media/settings.h"
#include "media/wave.h"
#include "topten/scoree.h"
#include "ui/firstpaint.h"
#include "ui/paths.h"
#include "ui/qtclock.h"
#include "ui/qtdialogs.h"
#include "ui/random.h"

#include <QApplication>

/// Takes no arguments of its own (Qt's standard ones still apply).
int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quorix"));

    quorix::QtDialogs dialogs;
    quorix::QtClock clock;
    quorix::SharedRandom random;
    quorix::SdlWavePlayer wavePlayer;
    // The device loads the synthesizer only after the first frame is on the screen.
    quorix::SdlMusicDevice music(quorix::ProgramFolder() / "quorix.abc");
    quorix::QtSettingsStore settings;
    quorix::FileTopTen topTen(dialogs, clock);
    quorix::GameTable table(dialogs, clock, random, wavePlayer, music, settings, topTen);

    quorix::FormQuorix window(table, dialogs);
    dialogs.SetParent(&window);
    quorix::ExitAfterFirstPaintIfAsked(&window);
    window.show();
    return QApplication::exec();
}
