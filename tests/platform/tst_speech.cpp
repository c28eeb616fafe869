// Speech through the real synthesiser. The sound checks need a PulseAudio server with a null
// sink named "nul" (scripts/with-audio starts one) and skip themselves without it: what is
// played into the sink is recorded from its monitor and measured with sox.

#include "platform/speech.h"

#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace
{

// The caller's speech text for the number 57.
const QString kCall57 = QStringLiteral("57. 5,7");

// Why sound cannot be checked here, or an empty text when it can.
QString soundUnavailable()
{
    for (const char *tool : {"pactl", "parec", "sox"}) {
        if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
            return QStringLiteral("%1 is not installed").arg(QString::fromLatin1(tool));
    }
    // Without either a sound client finds no server, and leaves a folder behind in /tmp.
    if (qEnvironmentVariableIsEmpty("PULSE_SERVER") &&
        qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) {
        return QStringLiteral("no PulseAudio server (neither PULSE_SERVER nor XDG_RUNTIME_DIR "
                              "is set); run the tests under scripts/with-audio");
    }
    QProcess pactl;
    pactl.start(QStringLiteral("pactl"),
                {QStringLiteral("list"), QStringLiteral("short"), QStringLiteral("sinks")});
    if (!pactl.waitForFinished(10000) || pactl.exitStatus() != QProcess::NormalExit ||
        pactl.exitCode() != 0) {
        pactl.kill();
        return QStringLiteral("no PulseAudio server is reachable; run the tests under "
                              "scripts/with-audio");
    }
    // Lines read "index<TAB>name<TAB>driver...".
    const QStringList sinks = QString::fromLocal8Bit(pactl.readAllStandardOutput()).split('\n');
    for (const QString &sink : sinks) {
        if (sink.section('\t', 1, 1) == QLatin1String("nul"))
            return {};
    }
    return QStringLiteral("the PulseAudio server has no sink named nul; run the tests under "
                          "scripts/with-audio");
}

struct Loudness {
    double maximum = 0; // peak amplitude, 0..1
    double rms = 0;
    bool heard() const { return maximum > 0.05 && rms > 0.001; }
};

// Records what the "nul" sink plays into a WAV file, mono 22050 Hz 16 bit. The monitor
// delivers audio only while something plays into the sink, so the file grows only then.
class Recording
{
public:
    Recording()
    {
        path_ = dir_.filePath(QStringLiteral("recording.wav"));
        parec_.start(QStringLiteral("parec"),
                     {QStringLiteral("-d"), QStringLiteral("nul.monitor"),
                      QStringLiteral("--file-format=wav"), QStringLiteral("--format=s16le"),
                      QStringLiteral("--rate=22050"), QStringLiteral("--channels=1"), path_});
    }
    ~Recording() { stop(); }

    bool started() { return parec_.waitForStarted(10000); }

    // Waits until the recording holds the given length of audio, or up to timeoutMs.
    void waitForAudio(double seconds, int timeoutMs)
    {
        const qint64 bytes = 44 + qint64(seconds * 22050) * 2;
        // Not reaching it is no error here: the measurement tells what was recorded.
        (void)QTest::qWaitFor([&] { return QFileInfo(path_).size() >= bytes; }, timeoutMs);
    }

    // Stops recording (parec completes the WAV header on SIGTERM) and measures the result.
    Loudness stop()
    {
        Loudness loudness;
        if (parec_.state() == QProcess::NotRunning)
            return loudness;
        parec_.terminate();
        if (!parec_.waitForFinished(10000))
            parec_.kill();
        QProcess sox;
        sox.start(QStringLiteral("sox"), {path_, QStringLiteral("-n"), QStringLiteral("stat")});
        sox.waitForFinished(30000);
        // sox reports on stderr: "Maximum amplitude:     0.621704", "RMS     amplitude: ...".
        // An empty recording gives "-nan", which reads as 0.
        const QString report = QString::fromLocal8Bit(sox.readAllStandardError());
        const auto value = [&](const char *name) {
            const QRegularExpression line(
                QStringLiteral("^%1\\s+amplitude:\\s*(\\S+)").arg(QString::fromLatin1(name)),
                QRegularExpression::MultilineOption);
            return line.match(report).captured(1).toDouble();
        };
        loudness.maximum = value("Maximum");
        loudness.rms = value("RMS");
        qInfo("sox: maximum amplitude %g, RMS amplitude %g", loudness.maximum, loudness.rms);
        return loudness;
    }

private:
    QTemporaryDir dir_;
    QString path_;
    QProcess parec_;
};

int enginesAlive()
{
    return int(QCoreApplication::instance()->findChildren<QTextToSpeech *>().size());
}

} // namespace

class TestSpeech : public QObject
{
    Q_OBJECT
private slots:
    void withoutWorkingEngineNothingHappens_data();
    void withoutWorkingEngineNothingHappens();
    void engineFailingToPlayHandsOver();
    void recordingOfNothingIsSilence();
    void spokenCallIsHeard_data();
    void spokenCallIsHeard();
};

void TestSpeech::withoutWorkingEngineNothingHappens_data()
{
    QTest::addColumn<QStringList>("engines");
    QTest::newRow("no engine") << QStringList();
    QTest::newRow("an engine that does not exist") << QStringList{QStringLiteral("nosuch")};
    QTest::newRow("two engines that do not exist")
        << QStringList{QStringLiteral("nosuch"), QStringLiteral("nosuch either")};
}

void TestSpeech::withoutWorkingEngineNothingHappens()
{
    QFETCH(QStringList, engines);
    const int before = enginesAlive();
    {
        Speech speech(engines);
        // Every call tries the engines again; each must come back without effect.
        speech.Speak(kCall57);
        speech.Speak(kCall57);
        QTest::qWait(100); // let any engine report asynchronously
        speech.Speak(QString());
        // Engines that failed are not kept.
        QCOMPARE(enginesAlive(), before);
    }
    QCOMPARE(enginesAlive(), before);
}

void TestSpeech::engineFailingToPlayHandsOver()
{
    // flite comes up without a sound server and fails only once it plays. Run in a child
    // process that has no server, since a process meets its sound server only once.
    if (qEnvironmentVariableIsEmpty("TST_SPEECH_WITHOUT_SERVER")) {
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("TST_SPEECH_WITHOUT_SERVER"), QStringLiteral("1"));
        env.insert(QStringLiteral("PULSE_SERVER"), QStringLiteral("unix:/nonexistent/native"));
        // Without a runtime folder of its own the sound client leaves one behind in /tmp.
        QTemporaryDir runtime;
        QVERIFY(runtime.isValid());
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
        child.setProcessEnvironment(env);
        child.setProcessChannelMode(QProcess::ForwardedChannels);
        child.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("engineFailingToPlayHandsOver")});
        QVERIFY(child.waitForFinished(60000));
        QCOMPARE(child.exitStatus(), QProcess::NormalExit);
        QCOMPARE(child.exitCode(), 0);
        return;
    }
    // Each failing flite hands the unsaid call to the next one; a later call starts over
    // with the first. Failed engines are deleted, and none while another is speaking.
    const int before = enginesAlive();
    Speech speech({QStringLiteral("flite"), QStringLiteral("flite")});
    speech.Speak(kCall57);
    QTRY_COMPARE_WITH_TIMEOUT(enginesAlive(), before, 20000);
    speech.Speak(kCall57);
    QTRY_COMPARE_WITH_TIMEOUT(enginesAlive(), before, 20000);
}

void TestSpeech::recordingOfNothingIsSilence()
{
    // The check below must tell silence from speech: with nothing spoken it hears nothing.
    const QString missing = soundUnavailable();
    if (!missing.isEmpty())
        QSKIP(qPrintable(missing));
    Recording recording;
    QVERIFY2(recording.started(), "parec did not start");
    recording.waitForAudio(1, 2000);
    QVERIFY(!recording.stop().heard());
}

void TestSpeech::spokenCallIsHeard_data()
{
    // An empty list stands for the program's own speech service: the system's preferred
    // engine, or the next installed one when that fails (speechd without a speech-dispatcher
    // daemon hands over to flite).
    QTest::addColumn<QStringList>("engines");
    QTest::newRow("preferred engine or the next") << QStringList();
    QTest::newRow("flite after an engine that does not exist")
        << QStringList{QStringLiteral("nosuch"), QStringLiteral("flite")};
}

void TestSpeech::spokenCallIsHeard()
{
    QFETCH(QStringList, engines);
    const QString missing = soundUnavailable();
    if (!missing.isEmpty())
        QSKIP(qPrintable(missing));

    std::unique_ptr<Speech> own;
    if (!engines.isEmpty())
        own = std::make_unique<Speech>(engines);
    Speech &service = own ? *own : speech();

    Recording recording;
    QVERIFY2(recording.started(), "parec did not start");
    service.Speak(kCall57);
    // The call takes about two seconds to say; four seconds of audio hold all of it. The
    // timeout only bounds the wait on a slow machine.
    recording.waitForAudio(4, 20000);
    const Loudness loudness = recording.stop();
    QVERIFY2(loudness.heard(), "the recording from nul.monitor is silence");
}

QTEST_GUILESS_MAIN(TestSpeech)
#include "tst_speech.moc"
