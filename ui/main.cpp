// Starts Quorix: the platform ports, the game table and its main window, nothing else.
#include "game/form_quorix.h"
#include "game/table.h"
#include "media/lazyaudio.h"
#include "media/settings.h"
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
    // The sound libraries are loaded only after the first frame is on the screen, on a worker
    // thread, and only if the music is to play (or by the first sound effect); until then the
    // music commands wait in LazyAudio.
    quorix::LazyAudio audio(quorix::ProgramFolder() / "quorix.abc");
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
