// Speech through the real synthesiser. The sound checks need a PulseAudio server with a null
// sink named "nul" (scripts/with-audio starts one) and skip themselves without it: what is
// played into the sink is recorded from its monitor and measured with sox. Cases that need a
// sound server of their own (none, one that never answers) or that end the program run in a
// child process of this one.

#include "platform/speech.h"

#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <atomic>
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

// Counts the warning that speech gives when no engine works, from whichever thread.
class SilenceWarnings
{
public:
    SilenceWarnings()
    {
        count_ = 0;
        previous_ = qInstallMessageHandler(&SilenceWarnings::handle);
    }
    ~SilenceWarnings() { qInstallMessageHandler(previous_); }
    int count() const { return count_; }

private:
    static void handle(QtMsgType type, const QMessageLogContext &context, const QString &text)
    {
        if (type == QtWarningMsg && text.contains(QLatin1String("no speech engine works")))
            ++count_;
        previous_(type, context, text);
    }
    static inline std::atomic<int> count_;
    static inline QtMessageHandler previous_ = nullptr;
};

// Runs one test function of this program again in a child process with the environment
// given, and checks that it passes and ends normally (a crash or a sanitizer report fails).
void runInChild(const char *function, const QProcessEnvironment &extra)
{
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(extra);
    env.insert(QStringLiteral("TST_SPEECH_CHILD"), QStringLiteral("1"));
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::ForwardedChannels);
    child.start(QCoreApplication::applicationFilePath(), {QString::fromLatin1(function)});
    // The bound only keeps a stuck child from outliving the test.
    QVERIFY2(child.waitForFinished(240000), "the child process did not finish");
    QCOMPARE(child.exitStatus(), QProcess::NormalExit);
    QCOMPARE(child.exitCode(), 0);
}

bool inChild()
{
    return !qEnvironmentVariableIsEmpty("TST_SPEECH_CHILD");
}

// An environment whose sound server is at address (a socket path), with a runtime folder of
// its own, since without one the sound client leaves a folder behind in /tmp.
QProcessEnvironment soundServerAt(const QString &address, const QTemporaryDir &runtime)
{
    QProcessEnvironment env;
    env.insert(QStringLiteral("PULSE_SERVER"), QStringLiteral("unix:") + address);
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
    return env;
}

// Ends this process's sound streams at the sound server, as a server does when it drops a
// client: whatever is being spoken stops with an error.
void cutOwnSoundStreams()
{
    QProcess pactl;
    pactl.start(QStringLiteral("pactl"), {QStringLiteral("list"), QStringLiteral("sink-inputs")});
    if (!pactl.waitForFinished(30000))
        return;
    // Blocks start "Sink Input #12" and hold a line application.process.id = "4321".
    const QString pid = QString::number(QCoreApplication::applicationPid());
    QString input;
    const QStringList lines = QString::fromLocal8Bit(pactl.readAllStandardOutput()).split('\n');
    for (const QString &line : lines) {
        const QString trimmed = line.trimmed();
        if (trimmed.startsWith(QLatin1String("Sink Input #")))
            input = trimmed.mid(12);
        else if (trimmed == QStringLiteral("application.process.id = \"%1\"").arg(pid))
            QProcess::execute(QStringLiteral("pactl"), {QStringLiteral("kill-sink-input"), input});
    }
}

// Checks that a call given to service is heard in the sink, recorded from the call on.
void verifyCallIsHeard(Speech &service, const char *failure)
{
    Recording recording;
    QVERIFY2(recording.started(), "parec did not start");
    service.Speak(kCall57);
    // The call takes about two seconds to say; four seconds of audio hold all of it. The
    // timeout only bounds the wait on a slow machine.
    recording.waitForAudio(4, 30000);
    QVERIFY2(recording.stop().heard(), failure);
}

// The caller's speech text for number, as the caller window builds it.
QString callText(int number)
{
    const QString digits = QString::number(number);
    return digits + QStringLiteral(". ") + (digits.size() == 2 ? digits.left(1) : QString()) +
           QLatin1Char(',') + digits.right(1);
}

} // namespace

class TestSpeech : public QObject
{
    Q_OBJECT
private slots:
    void withoutWorkingEngineNothingHappens_data();
    void withoutWorkingEngineNothingHappens();
    void engineFailingToPlayWarnsOnce();
    void hungSoundServerHoldsNoCall();
    void recordingOfNothingIsSilence();
    void spokenCallIsHeard_data();
    void spokenCallIsHeard();
    void callPatternsSurvive_data();
    void callPatternsSurvive();
    void closingMidUtterance();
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
    SilenceWarnings warnings;
    {
        Speech speech(engines);
        // Every call comes back without effect, and the engines are not tried again for
        // each one.
        for (int number = 1; number <= 90; ++number)
            speech.Speak(callText(number));
        speech.Speak(QString());
        // Closing handles every call given before it.
    }
    QCOMPARE(warnings.count(), 1);
}

void TestSpeech::engineFailingToPlayWarnsOnce()
{
    // flite comes up without a sound server and fails only once it plays. Run in a child
    // process that has no server, since a process meets its sound server only once.
    if (!inChild()) {
        QTemporaryDir runtime;
        QVERIFY(runtime.isValid());
        runInChild("engineFailingToPlayWarnsOnce",
                   soundServerAt(QStringLiteral("/nonexistent/native"), runtime));
        return;
    }
    // Named twice, flite is still made once: flite engines share their voices, and the
    // first one destroyed frees them.
    SilenceWarnings warnings;
    {
        Speech speech({QStringLiteral("flite"), QStringLiteral("flite")});
        speech.Speak(kCall57);
        QTRY_COMPARE_WITH_TIMEOUT(warnings.count(), 1, 60000);
        // A whole game of calls meanwhile: still silent, still one warning.
        for (int number = 1; number <= 90; ++number)
            speech.Speak(callText(number));
    }
    QCOMPARE(warnings.count(), 1);
}

void TestSpeech::hungSoundServerHoldsNoCall()
{
    // A sound server that accepts the connection and never answers. Run in a child process
    // whose sound server is this one.
    const QString address = qEnvironmentVariable("TST_SPEECH_HUNG_SERVER");
    if (!inChild()) {
        QTemporaryDir runtime;
        QVERIFY(runtime.isValid());
        QProcessEnvironment env = soundServerAt(runtime.filePath(QStringLiteral("hung")), runtime);
        env.insert(QStringLiteral("TST_SPEECH_HUNG_SERVER"),
                   runtime.filePath(QStringLiteral("hung")));
        runInChild("hungSoundServerHoldsNoCall", env);
        return;
    }
    QLocalServer server;
    QVERIFY2(server.listen(address), qPrintable(server.errorString()));
    Speech speech({QStringLiteral("flite")});
    speech.Speak(kCall57);
    // The engine is now waiting for the server's answer...
    QTRY_VERIFY_WITH_TIMEOUT(server.hasPendingConnections(), 60000);
    QLocalSocket *client = server.nextPendingConnection();
    // ...and calls made meanwhile come back while it still waits: none of them waits for the
    // server, which would take its connect time-out of about half a minute.
    for (int number = 1; number <= 90; ++number)
        speech.Speak(callText(number));
    QCoreApplication::processEvents();
    QCOMPARE(client->state(), QLocalSocket::ConnectedState);
    // Dropping the connection lets the engine go on, and closing does not wait long.
    client->abort();
    server.close();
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
    // An empty list stands for the program's own choice: the system's preferred engine, or
    // the next installed one when that fails (speechd without a speech-dispatcher daemon
    // hands over to flite).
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

    // One speech service at a time: flite engines share their voices.
    std::unique_ptr<Speech> service =
        engines.isEmpty() ? std::make_unique<Speech>() : std::make_unique<Speech>(engines);

    verifyCallIsHeard(*service, "the recording from nul.monitor is silence");
}

void TestSpeech::callPatternsSurvive_data()
{
    // Each step is one of
    //   "calls N GAP"  N calls, GAP ms apart (the caller's timer calls every 5 s at its
    //                  fastest; Continue calls at once, however fast it is pressed)
    //   "quiet MS"     no call for MS ms (sound off, or a pause)
    //   "cut"          the sound server drops this process's sound streams
    //   "close"        the speech service is closed and a new one opened
    // A call is two to three seconds long, so a step 300 ms after a call lands mid-utterance.
    QTest::addColumn<QStringList>("steps");
    QTest::newRow("hundreds of calls at once") << QStringList{QStringLiteral("calls 300 0")};
    QTest::newRow("a call every 25 ms") << QStringList{QStringLiteral("calls 200 25")};
    QTest::newRow("a call every 250 ms") << QStringList{QStringLiteral("calls 40 250")};
    QTest::newRow("the timer's fastest pace") << QStringList{QStringLiteral("calls 3 5000")};
    QTest::newRow("Pause and Continue in bursts") << QStringList{
        QStringLiteral("calls 10 25"), QStringLiteral("quiet 1000"),  QStringLiteral("calls 10 25"),
        QStringLiteral("quiet 300"),   QStringLiteral("calls 20 60"), QStringLiteral("quiet 2000"),
        QStringLiteral("calls 10 0")};
    QTest::newRow("sound off and on mid-utterance") << QStringList{
        QStringLiteral("calls 1 0"), QStringLiteral("quiet 300"), QStringLiteral("quiet 5000"),
        QStringLiteral("calls 1 0"), QStringLiteral("quiet 300"), QStringLiteral("calls 5 100")};
    QTest::newRow("closing mid-utterance") << QStringList{
        QStringLiteral("calls 1 0"), QStringLiteral("quiet 300"), QStringLiteral("close"),
        QStringLiteral("calls 5 0"), QStringLiteral("quiet 300"), QStringLiteral("close")};
    QTest::newRow("engine fails mid-utterance") << QStringList{
        QStringLiteral("calls 1 0"),   QStringLiteral("quiet 300"), QStringLiteral("cut"),
        QStringLiteral("calls 3 200"), QStringLiteral("quiet 300"), QStringLiteral("cut")};
}

void TestSpeech::callPatternsSurvive()
{
    QFETCH(QStringList, steps);
    const QString missing = soundUnavailable();
    if (!missing.isEmpty())
        QSKIP(qPrintable(missing));

    auto service = std::make_unique<Speech>();
    int number = 0;
    for (const QString &step : steps) {
        const QStringList words = step.split(' ');
        if (words[0] == QLatin1String("calls")) {
            for (int i = 0; i < words[1].toInt(); ++i) {
                if (i > 0)
                    QTest::qWait(words[2].toInt());
                service->Speak(callText(number % 90 + 1));
                ++number;
            }
        } else if (words[0] == QLatin1String("quiet")) {
            QTest::qWait(words[1].toInt());
        } else if (words[0] == QLatin1String("cut")) {
            cutOwnSoundStreams();
        } else if (words[0] == QLatin1String("close")) {
            service.reset();
            service = std::make_unique<Speech>();
        } else {
            QFAIL(qPrintable(QStringLiteral("unknown step %1").arg(step)));
        }
    }
    // Still speaking: the last call is heard. The quiet before it outlasts any call made
    // earlier on a machine that is not badly overloaded.
    QTest::qWait(4000);
    verifyCallIsHeard(*service, "the call after the last step was not heard");
}

void TestSpeech::closingMidUtterance()
{
    // The program ends while its own speech service is speaking: the process ends normally,
    // without a crash or a sanitizer report. Run in a child process, whose end is the test.
    const QString missing = soundUnavailable();
    if (!missing.isEmpty())
        QSKIP(qPrintable(missing));
    if (!inChild()) {
        runInChild("closingMidUtterance", {});
        return;
    }
    speech().Speak(kCall57);
    QTest::qWait(300);
}

QTEST_GUILESS_MAIN(TestSpeech)
#include "tst_speech.moc"
