// SPDX-License-Identifier: GPL-3.0-or-later
// LazyAudio: the module is loaded when asked or by the first sound, the music commands wait
// for it in order, and a module that cannot be loaded is silence.
#include "media/lazyaudio.h"
#include "qt/firstpaint.h"

#include <QElapsedTimer>
#include <QFile>
#include <QLibrary>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

#include <filesystem>

#include <pthread.h>

using namespace quorix;

namespace {

const std::filesystem::path kFakeModule = QUORIX_FAKE_AUDIO_MODULE;

/// What the fake module has been asked, through its own exported functions.
class FakeModule {
public:
    explicit FakeModule(const std::filesystem::path& path)
        : library_(QString::fromStdString(path.string())) {}

    QString Calls() {
        using CallsFunction = const char* (*)();
        auto calls = reinterpret_cast<CallsFunction>(library_.resolve("FakeAudioCalls"));
        return calls != nullptr ? QString::fromUtf8(calls()) : QStringLiteral("<no module>");
    }
    /// The thread that loaded the module; 0 when it is not there.
    unsigned long LoadingThread() {
        using ThreadFunction = unsigned long (*)();
        auto thread = reinterpret_cast<ThreadFunction>(library_.resolve("FakeAudioLoadingThread"));
        return thread != nullptr ? thread() : 0;
    }
    void Reset() { Call("FakeAudioReset"); }
    void Finish() { Call("FakeAudioFinish"); }

private:
    void Call(const char* name) {
        using VoidFunction = void (*)();
        if (auto function = reinterpret_cast<VoidFunction>(library_.resolve(name))) {
            function();
        }
    }

    QLibrary library_;
};

} // namespace

class LazyAudioTest : public QObject {
    Q_OBJECT

    FakeModule fake_{kFakeModule};

private slots:
    void init() { fake_.Reset(); }

    void commandsBeforeTheLoadArriveInOrder() {
        int finished = 0;
        {
            LazyAudio audio("music.abc", kFakeModule);
            audio.Music().SetFinishedHandler([&finished] { ++finished; });
            audio.Music().Open();
            audio.Music().Play();
            audio.Music().Pause();
            QVERIFY(!audio.IsLoaded());
            QCOMPARE(fake_.Calls(), QString());

            audio.Load();
            QVERIFY(audio.IsLoaded());
            QCOMPARE(fake_.Calls(), QString("create music.abc;handler;open;play;pause"));

            // Once loaded, commands go straight through, and the handler is the game's.
            audio.Music().Play();
            QCOMPARE(fake_.Calls(), QString("create music.abc;handler;open;play;pause;play"));
            fake_.Finish();
            QCOMPARE(finished, 1);

            audio.Load();
            QCOMPARE(fake_.Calls().count("create"), 1);
        }
        QVERIFY(fake_.Calls().endsWith(";destroyed"));
    }

    // The program loads the module from AfterFirstPaint: the game's Open and Play at start-up
    // reach no device until the window has painted, and then in the order given.
    void loadWaitsForTheFirstPaintedFrame() {
        QWidget window;
        window.resize(120, 80);
        LazyAudio audio("music.abc", kFakeModule);
        AfterFirstPaint(&window, [&audio] { audio.Load(); });
        audio.Music().Open();
        audio.Music().Play();
        QCoreApplication::processEvents();
        QVERIFY(!audio.IsLoaded());
        QCOMPARE(fake_.Calls(), QString());

        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QTRY_VERIFY(audio.IsLoaded());
        QCOMPARE(fake_.Calls(), QString("create music.abc;open;play"));
    }

    // ---- the background load after the first frame

    // Music off at start: the module stays out until the player turns the music on, and then
    // the commands of the start arrive before that Play.
    void musicThatStaysOffLoadsNothing() {
        LazyAudio audio("music.abc", kFakeModule);
        audio.Music().SetFinishedHandler([] {});
        audio.Music().Open();
        audio.Music().Pause();
        audio.LoadWhenMusicPlays();
        QCoreApplication::processEvents();
        QVERIFY(!audio.IsLoaded());
        QCOMPARE(fake_.Calls(), QString());

        audio.Music().Play();
        QTRY_VERIFY(audio.IsLoaded());
        QCOMPARE(fake_.Calls(), QString("create music.abc;handler;open;pause;play"));
    }

    // Music on at start: the libraries come in on another thread; the GUI thread only makes
    // the backend, when its event loop runs again. A copy of the fake is loaded nowhere yet,
    // so its objects show the thread that loaded it.
    void musicThatPlaysLoadsOffTheGuiThread() {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString module = dir.filePath("libquorix_audio.so");
        QVERIFY(QFile::copy(QString::fromStdString(kFakeModule.string()), module));
        LazyAudio audio("music.abc", module.toStdString());
        audio.Music().Open();
        audio.Music().Play();
        audio.LoadWhenMusicPlays();
        QVERIFY(!audio.IsLoaded());
        QTRY_VERIFY(audio.IsLoaded());
        FakeModule copy(module.toStdString());
        QCOMPARE(copy.Calls(), QString("create music.abc;open;play"));
        QVERIFY(copy.LoadingThread() != 0);
        QVERIFY(copy.LoadingThread() != static_cast<unsigned long>(pthread_self()));
    }

    // A sound effect cannot wait for the event loop: it finishes the load under way itself,
    // and the load is not made twice.
    void aSoundDuringTheBackgroundLoadFinishesIt() {
        LazyAudio audio("music.abc", kFakeModule);
        audio.Music().Open();
        audio.Music().Play();
        audio.LoadWhenMusicPlays();
        audio.Waves().PlayResourceWave(1005);
        QVERIFY(audio.IsLoaded());
        QCoreApplication::processEvents();
        QCOMPARE(fake_.Calls(), QString("create music.abc;open;play;wave 1005"));
    }

    // The program may end while the libraries are still coming in: nothing is made then.
    void aLoadUnderWayWhenTheRunEndsIsDropped() {
        {
            LazyAudio audio("music.abc", kFakeModule);
            audio.Music().Play();
            audio.LoadWhenMusicPlays();
        }
        QCoreApplication::processEvents();
        QCOMPARE(fake_.Calls(), QString());
    }

    void aSoundBeforeTheLoadLoadsTheModule() {
        LazyAudio audio("music.abc", kFakeModule);
        audio.Music().Open();
        audio.Waves().PlayResourceWave(1005);
        QVERIFY(audio.IsLoaded());
        QCOMPARE(fake_.Calls(), QString("create music.abc;open;wave 1005"));
    }

    void unloadableModuleIsSilence_data() {
        QTest::addColumn<QString>("module");
        QTest::newRow("no such file") << QString("/nonexistent/libquorix_audio.so");
        QTest::newRow("not a library") << QString(QUORIX_NOT_A_LIBRARY);
        QTest::newRow("no factory") << QString(QUORIX_FAKE_AUDIO_NO_FACTORY);
        QTest::newRow("factory fails") << QString(QUORIX_FAKE_AUDIO_FAILING);
    }
    void unloadableModuleIsSilence() {
        QFETCH(QString, module);
        FakeModule loaded(module.toStdString());
        loaded.Reset();
        LazyAudio audio("music.abc", module.toStdString());
        audio.Music().SetFinishedHandler([] { QFAIL("no music, no end"); });
        audio.Music().Open();
        audio.Music().Play();
        audio.Load();
        QVERIFY(!audio.IsLoaded());
        audio.Waves().PlayResourceWave(1005);
        audio.Music().Pause();
        audio.Music().Play();
        audio.Waves().PlayResourceWave(1006);
        audio.Load();
        QVERIFY(!audio.IsLoaded());
        // A factory that was reached was asked once, not once for every sound.
        const QString calls = loaded.Calls();
        QVERIFY2(calls == "<no module>" || calls.isEmpty() || calls == "create music.abc",
                 qPrintable(calls));
        loaded.Finish();
    }

    // A module that appears after a failed load is not picked up: the run stays silent rather
    // than trying again for every sound.
    void aFailedLoadIsNotRetried() {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString module = dir.filePath("libquorix_audio.so");
        LazyAudio audio("music.abc", module.toStdString());
        audio.Waves().PlayResourceWave(1005);
        QVERIFY(!audio.IsLoaded());
        QVERIFY(QFile::copy(QString::fromStdString(kFakeModule.string()), module));
        audio.Waves().PlayResourceWave(1005);
        audio.Load();
        QVERIFY(!audio.IsLoaded());
        QCOMPARE(FakeModule(module.toStdString()).Calls(), QString());
    }

    // The real module beside the program: its factory is found, and a sound effect read from
    // the program's resources plays (on SDL's dummy driver) and comes back.
    void theAudioModuleLoadsAndPlays() {
        LazyAudio audio(QUORIX_MUSIC_FILE, QUORIX_AUDIO_MODULE);
        audio.Music().Open();
        audio.Music().Pause();
        audio.Waves().PlayResourceWave(1005);
        QVERIFY(audio.IsLoaded());
    }

    void theDefaultModuleLiesBesideTheProgram() {
        QCOMPARE(DefaultAudioModule().filename().string(), std::string("libquorix_audio.so"));
        QCOMPARE(DefaultAudioModule().parent_path(),
                 QCoreApplication::applicationDirPath().toStdString());
    }
};

QTEST_MAIN(LazyAudioTest)
#include "lazy_audio_test.moc"
