// SPDX-License-Identifier: GPL-3.0-or-later
// The settings store against real INI files in a temporary configuration folder.
#include "media/settings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

#include <sys/stat.h>
#include <unistd.h>

using quorix::QtSettingsStore;

namespace {

// A store that waits for a writer on a pipe would hang the test for ever; the alarm ends the
// process instead, so such a fault fails. Nothing here takes more than a blink.
class HangGuard {
public:
    HangGuard() { ::alarm(60); }
    ~HangGuard() { ::alarm(0); }
    HangGuard(const HangGuard&) = delete;
    HangGuard& operator=(const HangGuard&) = delete;
};

} // namespace

class SettingsTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<QTemporaryDir> config_;

    QString IniPath() const { return config_->filePath("Quorix/Quorix.ini"); }

    void WriteIni(const QByteArray& text) {
        QVERIFY(QDir(config_->path()).mkpath("Quorix"));
        QFile file(IniPath());
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(text);
    }

    QByteArray ReadIni() {
        QFile file(IniPath());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // The probe's output, or a text naming the failure so that the comparison fails. It is a
    // separate run of a program, as the next start of the game is.
    QString RunProbe(const QStringList& args) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("XDG_CONFIG_HOME", config_->path());
        QProcess probe;
        probe.setProcessEnvironment(env);
        probe.start(QUORIX_SETTINGS_PROBE, args);
        if (!probe.waitForFinished(30000) || probe.exitStatus() != QProcess::NormalExit ||
            probe.exitCode() != 0) {
            return QString("probe failed: ") + args.join(' ');
        }
        return QString::fromUtf8(probe.readAllStandardOutput()).trimmed();
    }

private slots:
    // A fresh, empty configuration folder for every case, found as the game finds its own.
    void init() {
        config_ = std::make_unique<QTemporaryDir>();
        QVERIFY(config_->isValid());
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(config_->path()));
        QCOMPARE(QtSettingsStore::FilePath(), IniPath());
    }

    void firstRunReadsOnAndCreatesNothing() {
        QtSettingsStore store;
        QCOMPARE(store.LoadSetting("BackSong"), std::string("On"));
        QCOMPARE(store.LoadSetting("SoundEffect"), std::string("On"));
        QVERIFY(!QFile::exists(IniPath()));
    }

    // The store hands back the raw text: only the game decides that "on" is not "On".
    void storedTextComesBackUnchanged_data() {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<QString>("expected");
        QTest::newRow("Off") << QByteArray("BackSong=Off") << "Off";
        QTest::newRow("On") << QByteArray("BackSong=On") << "On";
        QTest::newRow("lower-case on") << QByteArray("BackSong=on") << "on";
        QTest::newRow("upper-case ON") << QByteArray("BackSong=ON") << "ON";
        QTest::newRow("empty") << QByteArray("BackSong=") << "";
    }
    void storedTextComesBackUnchanged() {
        QFETCH(QByteArray, line);
        QFETCH(QString, expected);
        WriteIni("[Settings]\n" + line + "\nSoundEffect=Off\n");
        QtSettingsStore store;
        QCOMPARE(QString::fromStdString(store.LoadSetting("BackSong")), expected);
        QCOMPARE(store.LoadSetting("SoundEffect"), std::string("Off"));
    }

    void keysOfAnotherSectionDoNotCount() {
        WriteIni("[General]\nBackSong=Off\n[Other]\nSoundEffect=Off\n");
        QtSettingsStore store;
        QCOMPARE(store.LoadSetting("BackSong"), std::string("On"));
        QCOMPARE(store.LoadSetting("SoundEffect"), std::string("On"));
    }

    void storeWritesTheSettingsSectionAndKeepsOtherKeys() {
        WriteIni("[Settings]\nSoundEffect=Off\n");
        QtSettingsStore store;
        store.StoreSetting("BackSong", "Off");
        QCOMPARE(store.LoadSetting("BackSong"), std::string("Off"));
        QCOMPARE(store.LoadSetting("SoundEffect"), std::string("Off"));
        store.StoreSetting("BackSong", "On");
        QCOMPARE(store.LoadSetting("BackSong"), std::string("On"));
        const QByteArray text = ReadIni();
        QVERIFY2(text.contains("[Settings]"), text.constData());
        QVERIFY2(text.contains("BackSong=On"), text.constData());
        QVERIFY2(text.contains("SoundEffect=Off"), text.constData());
    }

    // What is not a regular file cannot be read, whoever runs the test, and is never waited on:
    // a pipe, a folder, a link to a device. Storing leaves it as it was.
    void whatIsNotAFileIsAStoreThatCannotBeRead_data() {
        QTest::addColumn<QString>("kind");
        QTest::newRow("named pipe") << "pipe";
        QTest::newRow("folder") << "folder";
        QTest::newRow("link to a device") << "device";
    }
    void whatIsNotAFileIsAStoreThatCannotBeRead() {
        QFETCH(QString, kind);
        QVERIFY(QDir(config_->path()).mkpath("Quorix"));
        const QByteArray path = QFile::encodeName(IniPath());
        if (kind == "pipe") {
            QCOMPARE(::mkfifo(path.constData(), 0600), 0);
        } else if (kind == "folder") {
            QVERIFY(QDir(config_->path()).mkpath("Quorix/Quorix.ini"));
        } else {
            QCOMPARE(::symlink("/dev/zero", path.constData()), 0);
        }
        const HangGuard guard;
        QtSettingsStore store;
        QCOMPARE(store.LoadSetting("BackSong"), std::string());
        QCOMPARE(store.LoadSetting("SoundEffect"), std::string());
        store.StoreSetting("BackSong", "Off");
        store.StoreSetting("SoundEffect", "On");
        struct stat info {};
        QCOMPARE(::lstat(path.constData(), &info), 0);
        if (kind == "pipe") {
            QVERIFY(S_ISFIFO(info.st_mode));
        } else if (kind == "folder") {
            QVERIFY(S_ISDIR(info.st_mode));
        } else {
            QVERIFY(S_ISLNK(info.st_mode));
        }
        QCOMPARE(store.LoadSetting("BackSong"), std::string());
        QCOMPARE(RunProbe({"load", "BackSong", "SoundEffect"}), QString("[]\n[]"));
    }

    // Qt reports a parse error only to the first reader of a file; every key must still read
    // as the same unreadable store, in this process and in the next start of the program.
    // Storing the choices then writes a file that reads again.
    void aFileQtCannotParseIsOffForBothKeysUntilTheChoicesAreStored_data() {
        QTest::addColumn<QByteArray>("text");
        QByteArray noise;
        unsigned seed = 24;
        for (int k = 0; k < 300; ++k) {
            seed = seed * 1103515245u + 12345u;
            noise.append(static_cast<char>(seed >> 16));
        }
        QTest::newRow("binary noise") << noise;
        QTest::newRow("words without =") << QByteArray("just some text\nand more\n");
        QTest::newRow("good keys, then garbage")
            << QByteArray("[Settings]\nBackSong=Off\nSoundEffect=Off\n\x01\x02garbage\n[[[\n=\n");
    }
    void aFileQtCannotParseIsOffForBothKeysUntilTheChoicesAreStored() {
        QFETCH(QByteArray, text);
        WriteIni(text);
        QCOMPARE(RunProbe({"load", "BackSong", "SoundEffect", "BackSong"}), QString("[]\n[]\n[]"));
        {
            QtSettingsStore store;
            QCOMPARE(store.LoadSetting("BackSong"), std::string());
            QCOMPARE(store.LoadSetting("SoundEffect"), std::string());
            QCOMPARE(store.LoadSetting("BackSong"), std::string());
        }
        QtSettingsStore store;
        QCOMPARE(store.LoadSetting("SoundEffect"), std::string());
        // What the game does on exit.
        store.StoreSetting("BackSong", "Off");
        store.StoreSetting("SoundEffect", "On");
        QCOMPARE(store.LoadSetting("BackSong"), std::string("Off"));
        QCOMPARE(store.LoadSetting("SoundEffect"), std::string("On"));
        QCOMPARE(RunProbe({"load", "BackSong", "SoundEffect"}), QString("[Off]\n[On]"));
    }

    // The folder "Quorix" is a file, so nothing can be written; the write is simply lost.
    void failedWriteIsSilent() {
        QFile blocker(config_->filePath("Quorix"));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        QtSettingsStore store;
        store.StoreSetting("BackSong", "Off");
        QVERIFY(QFileInfo(config_->filePath("Quorix")).isFile());
        QVERIFY(store.LoadSetting("BackSong") != "Off");
    }

    // Two separate runs of a program: one stores, the next one reads. Both find the folder
    // through XDG_CONFIG_HOME, as the game does through the player's environment.
    void valuesSurviveARestartOfTheProgram() {
        auto run = [this](const QStringList& args) { return RunProbe(args); };
        QCOMPARE(run({"load", "BackSong"}), QString("[On]"));
        QCOMPARE(run({"store", "BackSong", "Off"}), QString());
        QCOMPARE(run({"store", "SoundEffect", "On"}), QString());
        QCOMPARE(run({"load", "BackSong"}), QString("[Off]"));
        QCOMPARE(run({"load", "SoundEffect"}), QString("[On]"));
        // The same file this process reads.
        QtSettingsStore store;
        QCOMPARE(store.LoadSetting("BackSong"), std::string("Off"));
        QCOMPARE(run({"store", "BackSong", "On"}), QString());
        QCOMPARE(run({"load", "BackSong"}), QString("[On]"));
    }
};

QTEST_GUILESS_MAIN(SettingsTest)
#include "settings_test.moc"
