// The settings store against real INI files in a temporary configuration folder.
#include "media/settings.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using quorix::QtSettingsStore;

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

private slots:
    // A fresh, empty configuration folder for every case.
    void init() {
        config_ = std::make_unique<QTemporaryDir>();
        QVERIFY(config_->isValid());
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, config_->path());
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

    // A folder where the file should be cannot be read, whoever runs the test.
    void unreadableStoreGivesEmptyTextAndIsLeftAlone() {
        QVERIFY(QDir(config_->path()).mkpath("Quorix/Quorix.ini"));
        QtSettingsStore store;
        QCOMPARE(store.LoadSetting("BackSong"), std::string());
        QCOMPARE(store.LoadSetting("SoundEffect"), std::string());
        store.StoreSetting("BackSong", "Off");
        QVERIFY(QFileInfo(IniPath()).isDir());
        QCOMPARE(store.LoadSetting("BackSong"), std::string());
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

    // Two separate runs of a program: one stores, the next one reads. The other program finds
    // the folder through XDG_CONFIG_HOME, as the game does through the user's environment.
    void valuesSurviveARestartOfTheProgram() {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("XDG_CONFIG_HOME", config_->path());
        // The probe's output, or a text naming the failure so that the comparison fails.
        auto run = [&env](const QStringList& args) {
            QProcess probe;
            probe.setProcessEnvironment(env);
            probe.start(QUORIX_SETTINGS_PROBE, args);
            if (!probe.waitForFinished(30000) || probe.exitStatus() != QProcess::NormalExit ||
                probe.exitCode() != 0) {
                return QString("probe failed: ") + args.join(' ');
            }
            return QString::fromUtf8(probe.readAllStandardOutput()).trimmed();
        };
        QCOMPARE(run({"load", "BackSong"}), QString("On"));
        QCOMPARE(run({"store", "BackSong", "Off"}), QString());
        QCOMPARE(run({"store", "SoundEffect", "On"}), QString());
        QCOMPARE(run({"load", "BackSong"}), QString("Off"));
        QCOMPARE(run({"load", "SoundEffect"}), QString("On"));
        // The same file this process reads.
        QtSettingsStore store;
        QCOMPARE(store.LoadSetting("BackSong"), std::string("Off"));
        QCOMPARE(run({"store", "BackSong", "On"}), QString());
        QCOMPARE(run({"load", "BackSong"}), QString("On"));
    }
};

QTEST_GUILESS_MAIN(SettingsTest)
#include "settings_test.moc"
