// Starts Quorix: the platform ports, the game table and its main window, nothing else.
#include "game/form_quorix.h"
#include "game/table.h"
#include "media/ports.h"
#include "topten/scoree.h"
#include "ui/firstpaint.h"
#include "ui/qtclock.h"
#include "ui/qtdialogs.h"
#include "ui/random.h"

#include <QApplication>

namespace {

// Stand-ins for the sound and settings ports until their real ones land.
class SilentWavePlayer final : public quorix::WavePlayer {
public:
    void PlayResourceWave(int) override {}
};
class SilentMusic final : public quorix::MusicDevice {
public:
    void Open() override {}
    void Play() override {}
    void Pause() override {}
    void SetFinishedHandler(std::function<void()>) override {}
};
class DefaultSettings final : public quorix::SettingsStore {
public:
    std::string LoadSetting(const std::string&) override { return "On"; }
    void StoreSetting(const std::string&, const std::string&) override {}
};

} // namespace

/// Takes no arguments of its own (Qt's standard ones still apply).
int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quorix"));

    quorix::QtDialogs dialogs;
    quorix::QtClock clock;
    quorix::SharedRandom random;
    SilentWavePlayer wavePlayer;
    SilentMusic music;
    DefaultSettings settings;
    quorix::FileTopTen topTen(dialogs, clock);
    quorix::GameTable table(dialogs, clock, random, wavePlayer, music, settings, topTen);

    quorix::FormQuorix window(table, dialogs);
    dialogs.SetParent(&window);
    quorix::ExitAfterFirstPaintIfAsked(&window);
    window.show();
    return QApplication::exec();
}
