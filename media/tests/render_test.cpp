// SPDX-License-Identifier: GPL-3.0-or-later
// The tool that records the tune at build time, run on small MIDI files: where it puts the
// loop, what it does with a file it cannot record, and that it makes the same file twice. It
// synthesises with the General MIDI SoundFont and is skipped, saying so, without it.
#include "disk_audio.h"
#include "flac_files.h"
#include "media/music.h"
#include "media/recording.h"

#include <QByteArray>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <cstdint>
#include <filesystem>
#include <vector>

using namespace quorix;
using namespace quorix::test;

namespace {

namespace fs = std::filesystem;

/// A standard MIDI file: the header with `format` and `division`, then each track's events
/// (delta times included, end of track excluded) given in hex.
QByteArray MidiFile(int format, int division, const std::vector<const char*>& tracks) {
    QByteArray file = QByteArray::fromHex("4d546864 00000006");
    for (int value : {format, static_cast<int>(tracks.size()), division}) {
        file += static_cast<char>((value >> 8) & 0xFF);
        file += static_cast<char>(value & 0xFF);
    }
    for (const char* events : tracks) {
        const QByteArray track = QByteArray::fromHex(events) + QByteArray::fromHex("00ff2f00");
        file += "MTrk";
        const auto size = static_cast<std::uint32_t>(track.size());
        for (int shift : {24, 16, 8, 0}) {
            file += static_cast<char>(size >> shift);
        }
        file += track;
    }
    return file;
}

} // namespace

class RenderTest : public QObject {
    Q_OBJECT

private:
    QTemporaryDir dir_;
    QString Path(const QString& name) const { return dir_.filePath(name); }

    void Write(const QString& path, const QByteArray& bytes) {
        QFile out(path);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(bytes);
    }

    /// Runs the tool; its exit code, with what it wrote to stderr in `error`.
    int Render(const QString& tune, const QString& output, QString* error = nullptr,
               const QString& soundFont = QString(DefaultSoundFont().c_str())) {
        QProcess tool;
        tool.start(QUORIX_RENDER_MUSIC, {tune, soundFont, output});
        if (!tool.waitForFinished(120000)) {
            return -1;
        }
        if (error != nullptr) {
            *error = QString::fromLocal8Bit(tool.readAllStandardError());
        }
        return tool.exitStatus() == QProcess::NormalExit ? tool.exitCode() : -1;
    }

private slots:
    void initTestCase() {
        QVERIFY(dir_.isValid());
        if (!fs::is_regular_file(DefaultSoundFont())) {
            QSKIP(qPrintable(QString("the General MIDI SoundFont %1 is not installed, and the "
                                     "tune is recorded with it (install timgm6mb-soundfont)")
                                 .arg(DefaultSoundFont().c_str())));
        }
    }

    // Each pass lasts until the last track ends, through every change of tempo.
    void eachPassLastsTheTune_data() {
        QTest::addColumn<QByteArray>("midi");
        QTest::addColumn<long long>("frames");
        // An organ note at 120 beats a minute, half a beat long, in a tune of two beats.
        QTest::newRow("one second at the standard tempo")
            << MidiFile(0, 480, {"00c013 00903c64 8360803c00 8360b00700"}) << 44100LL;
        // Half a second at 120 beats a minute, then two beats at 60; the notes go off under
        // running status.
        QTest::newRow("a change of tempo")
            << MidiFile(0, 480,
                        {"00ff510307a120 00c013 00903c64 8360ff51030f4240 00903e64 87403c00 "
                         "003e00"})
            << 110250LL;
        // The tempo (240 beats a minute) in a track of its own, the notes in another.
        QTest::newRow("format 1, the tempo in its own track")
            << MidiFile(1, 480, {"00ff510303d090", "00c013 00903c64 8f00803c00"}) << 44100LL;
        // 25 frames a second of 40 ticks: 1500 ticks are 1.5 s.
        QTest::newRow("time-code division")
            << MidiFile(0, 0xE728, {"00c013 00903c64 8b5c803c00"}) << 66150LL;
    }
    void eachPassLastsTheTune() {
        QFETCH(QByteArray, midi);
        QFETCH(long long, frames);
        const QString tune = Path(QString("length-%1.mid").arg(QTest::currentDataTag()));
        Write(tune, midi);
        const QString output = Path(QString("length-%1.flac").arg(QTest::currentDataTag()));
        QString error;
        QCOMPARE(Render(tune, output, &error), 0);
        const auto facts = ReadRecordingFacts(output.toStdString());
        QVERIFY2(facts.has_value(), qPrintable(error));
        QCOMPARE(facts->loopLength, frames);
        QCOMPARE(facts->frames, facts->loopStart + facts->loopLength);
        QCOMPARE(facts->tuneHash, FileSha256(tune.toStdString()).value_or("none"));
        QVERIFY(IsRecordingOf(output.toStdString(), tune.toStdString()));
    }

    // A piano note with full reverb held to the very end: its release and reverb go on past
    // the end, and the loop's opening carries them.
    void theLoopsOpeningCarriesTheTail() {
        const QString tune = Path("tail.mid");
        Write(tune, MidiFile(0, 480, {"00c000 00b05b7f 00903c7f 87403c00"}));
        const QString output = Path("tail.flac");
        QCOMPARE(Render(tune, output), 0);
        const auto facts = ReadRecordingFacts(output.toStdString());
        QVERIFY(facts.has_value());
        QCOMPARE(facts->loopLength, 44100LL);
        qInfo("tail: %.2f s", facts->loopStart / double(kMixerRate));
        QVERIFY(facts->loopStart > kMixerRate / 10);
        const auto file = DecodeFlac(output.toStdString());
        QCOMPARE(static_cast<long long>(file.size() / 2), facts->frames);
        // The opening again, now with the tail: as loud as the tail is, above the opening.
        int difference = 0;
        for (long long i = 0; i < 2 * facts->loopStart; ++i) {
            difference = std::max(difference, std::abs(file[2 * facts->loopLength + i] - file[i]));
        }
        QVERIFY2(difference > 300, qPrintable(QString("the tail adds %1").arg(difference)));
    }

    // The same tune and SoundFont give the same bytes, so a build can be checked against
    // another.
    void theRecordingIsReproducible() {
        const QString tune = Path("again.mid");
        WriteMidi(tune, {{0.0, 0.4, 60}, {0.5, 0.4, 67}}, 1.0);
        QCOMPARE(Render(tune, Path("again-1.flac")), 0);
        QCOMPARE(Render(tune, Path("again-2.flac")), 0);
        QFile first(Path("again-1.flac"));
        QFile second(Path("again-2.flac"));
        QVERIFY(first.open(QIODevice::ReadOnly) && second.open(QIODevice::ReadOnly));
        const QByteArray bytes = first.readAll();
        QVERIFY(bytes.size() > 1000);
        QVERIFY(bytes == second.readAll());
    }

    // What cannot be recorded fails the build with the reason, and leaves no file behind
    // that a later build would take for a finished recording.
    void whatCannotBeRecordedFails_data() {
        QTest::addColumn<QByteArray>("midi");
        QTest::addColumn<QString>("soundFont");
        QTest::addColumn<QString>("reason");
        const QString soundFont = DefaultSoundFont().c_str();
        QTest::newRow("not a MIDI file")
            << QByteArray("this is not music") << soundFont << "not a standard MIDI file";
        QTest::newRow("a track cut short")
            << MidiFile(0, 480, {"00c013 00903c64 8170803c00"}).chopped(6) << soundFont
            << "runs past the end";
        QTest::newRow("no tracks") << MidiFile(0, 480, {}) << soundFont << "no music";
        // 80 organ pipes at once: more voices than the game's synthesizer had.
        QByteArray chord = "00c013";
        for (int key = 20; key < 100; ++key) {
            chord += QByteArray("0090") + QByteArray::number(key, 16) + "64";
        }
        chord += "8f00b07b00"; // all notes off after four beats
        QTest::newRow("more voices than the synthesizer has")
            << MidiFile(0, 480, {chord.constData()}) << soundFont << "voices";
        QTest::newRow("no SoundFont") << MidiFile(0, 480, {"00c013 00903c64 8170803c00"})
                                      << Path("absent.sf2") << "SoundFont";
    }
    void whatCannotBeRecordedFails() {
        QFETCH(QByteArray, midi);
        QFETCH(QString, soundFont);
        QFETCH(QString, reason);
        const QString tune = Path("broken.mid");
        Write(tune, midi);
        const QString output = Path("broken.flac");
        QString error;
        QCOMPARE(Render(tune, output, &error, soundFont), 1);
        // FluidSynth may have said something first; the tool's own line comes last.
        const QString last = error.trimmed().split('\n').constLast();
        QVERIFY2(last.startsWith("quorix-render-music: ") && last.contains(reason),
                 qPrintable(error));
        QVERIFY(!QFile::exists(output));
        QVERIFY(!QFile::exists(output + ".partial"));
    }
};

QTEST_MAIN(RenderTest)
#include "render_test.moc"
