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

#include <functional>
#include <utility>
#include <vector>

namespace {

// Holds the music commands of the window's load step until the first frame is on the screen.
// Loading the synthesizer and its SoundFont opens many shared libraries; even on its own
// thread that holds the dynamic loader's lock while Qt loads its plugins for the first frame.
class MusicAfterFirstFrame final : public quorix::MusicDevice {
public:
    explicit MusicAfterFirstFrame(quorix::MusicDevice& device) : device_(device) {}
    void Open() override {
        Run([this] { device_.Open(); });
    }
    void Play() override {
        Run([this] { device_.Play(); });
    }
    void Pause() override {
        Run([this] { device_.Pause(); });
    }
    void SetFinishedHandler(std::function<void()> handler) override {
        device_.SetFinishedHandler(std::move(handler));
    }
    /// Gives the held commands to the device, in order; later ones go straight through.
    void Release() {
        released_ = true;
        for (const auto& command : std::exchange(held_, {})) {
            command();
        }
    }

private:
    void Run(std::function<void()> command) {
        if (released_) {
            command();
        } else {
            held_.push_back(std::move(command));
        }
    }
    quorix::MusicDevice& device_;
    std::vector<std::function<void()>> held_;
    bool released_ = false;
};

} // namespace

/// Takes no arguments of its own (Qt's standard ones still apply).
int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quorix"));

    quorix::QtDialogs dialogs;
    quorix::QtClock clock;
    quorix::SharedRandom random;
    quorix::SdlWavePlayer wavePlayer;
    quorix::SdlMusicDevice device(quorix::ProgramFolder() / "quorix.abc");
    MusicAfterFirstFrame music(device);
    quorix::QtSettingsStore settings;
    quorix::FileTopTen topTen(dialogs, clock);
    quorix::GameTable table(dialogs, clock, random, wavePlayer, music, settings, topTen);

    quorix::FormQuorix window(table, dialogs);
    dialogs.SetParent(&window);
    quorix::AfterFirstPaint(&window, [&music] { music.Release(); });
    quorix::ExitAfterFirstPaintIfAsked(&window);
    window.show();
    return QApplication::exec();
}
