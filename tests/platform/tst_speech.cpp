// Speech through the real synthesisers. The sound checks need a PulseAudio server with a null
// sink named "nul" (scripts/with-audio starts one) and skip themselves without it: what is
// played into the sink is recorded from its monitor and measured with sox. Cases that need a
// sound server of their own (none, one that never answers) run in a child process of this
// one, and so does the program itself when a case quits it.
//
// The cases meet both engines of a Linux desktop: flite, inside the process, and
// speech-dispatcher's daemon, which Qt's "speechd" engine starts on first use and talks to
// over a socket. The daemon belongs to the runtime folder (XDG_RUNTIME_DIR) of the process
// that started it, so this test and each program it runs have runtime folders of their own,
// and every daemon started in one is ended with it. A program meant to meet flite is kept
// from reaching speech-dispatcher at all. The speech-dispatcher cases skip themselves where
// it is not installed.

#include "app/startup.h"
#include "board/window1.h"
#include "platform/speech.h"

#include <QAction>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QMutex>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSet>
#include <QSocketNotifier>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextToSpeech>
#include <QWaitCondition>
#include <QtTest>

#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <sys/socket.h>
#include <unistd.h>

using namespace std::chrono_literals;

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

// The streams of the kind given ("sink-inputs", "source-outputs") that the processes given
// have at the sound server (their numbers).
QStringList streamsOf(const QString &kind, const QList<qint64> &pids)
{
    QProcess pactl;
    pactl.start(QStringLiteral("pactl"), {QStringLiteral("list"), kind});
    if (!pactl.waitForFinished(30000))
        return {};
    // Blocks start "Sink Input #12" (or "Source Output #12") and hold a line
    // application.process.id = "4321".
    QStringList processLines;
    for (const qint64 pid : pids)
        processLines << QStringLiteral("application.process.id = \"%1\"").arg(pid);
    QString stream;
    QStringList streams;
    const QStringList lines = QString::fromLocal8Bit(pactl.readAllStandardOutput()).split('\n');
    for (const QString &line : lines) {
        const QString trimmed = line.trimmed();
        if (trimmed.startsWith(QLatin1String("Sink Input #")) ||
            trimmed.startsWith(QLatin1String("Source Output #")))
            stream = trimmed.section('#', 1);
        else if (processLines.contains(trimmed))
            streams << stream;
    }
    return streams;
}

struct Loudness {
    double maximum = 0; // peak amplitude, 0..1
    double rms = 0;
    bool heard() const { return maximum > kHeardMaximum && rms > 0.001; }
    static constexpr double kHeardMaximum = 0.05;
};

// Records what the "nul" sink plays into a WAV file, mono 22050 Hz 16 bit. The monitor
// delivers audio only while something plays into the sink, so the file grows only then.
class Recording
{
public:
    Recording()
    {
        path_ = dir_.filePath(QStringLiteral("recording.wav"));
        file_.setFileName(path_);
        parec_.start(QStringLiteral("parec"),
                     {QStringLiteral("-d"), QStringLiteral("nul.monitor"),
                      QStringLiteral("--file-format=wav"), QStringLiteral("--format=s16le"),
                      QStringLiteral("--rate=22050"), QStringLiteral("--channels=1"), path_});
    }
    ~Recording() { stop(); }

    // Waits until parec records: it connects to the sound server after it has started, and
    // what plays before its stream is there is not recorded.
    bool started()
    {
        if (!parec_.waitForStarted(10000))
            return false;
        const auto recording = [&] {
            return parec_.state() != QProcess::Running ||
                   !streamsOf(QStringLiteral("source-outputs"), {parec_.processId()}).isEmpty();
        };
        return QTest::qWaitFor(recording, 120000) && parec_.state() == QProcess::Running;
    }

    // Waits until the recording holds the given length of audio from the first sound heard
    // on (from its start while nothing has been), or up to timeoutMs.
    void waitForAudio(double seconds, int timeoutMs)
    {
        // Not reaching it is no error here: the measurement tells what was recorded.
        (void)QTest::qWaitFor(
            [&] {
                readLoud();
                return QFileInfo(path_).size() >= measuredFrom() + qint64(seconds * 22050) * 2;
            },
            timeoutMs);
    }

    // Waits until something has been heard, up to timeoutMs; false when nothing was.
    bool waitForSound(int timeoutMs)
    {
        return QTest::qWaitFor([&] { return readLoud(); }, timeoutMs);
    }

    // Waits until nothing has been heard for the given time, up to timeoutMs; false when the
    // sound went on all that time. While nothing plays the recording either stands still or
    // grows with silence.
    bool waitForSilence(double seconds, int timeoutMs)
    {
        QElapsedTimer quiet;
        quiet.start();
        return QTest::qWaitFor(
            [&] {
                if (readLoud())
                    quiet.restart();
                return quiet.elapsed() >= qint64(seconds * 1000);
            },
            timeoutMs);
    }

    // Stops recording (parec completes the WAV header on SIGTERM) and measures the result
    // from the first sound heard on: an engine may take seconds to come up, and the silence
    // before it would water the measure down.
    Loudness stop()
    {
        Loudness loudness;
        if (parec_.state() == QProcess::NotRunning)
            return loudness;
        parec_.terminate();
        if (!parec_.waitForFinished(10000))
            parec_.kill();
        readLoud();
        // From that very sample on: "trim 123s" counts samples, where a time rounded to the
        // millisecond could start just past it.
        const QString start =
            QString::number((measuredFrom() - kHeaderSize) / 2) + QLatin1Char('s');
        QProcess sox;
        sox.start(QStringLiteral("sox"), {path_, QStringLiteral("-n"), QStringLiteral("trim"),
                                          start, QStringLiteral("stat")});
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
    // Reads what has been recorded since the last read: true when something in it is loud.
    bool readLoud()
    {
        if (!file_.isOpen() && !file_.open(QIODevice::ReadOnly))
            return false;
        const qint64 samples = (file_.size() - position_) / 2;
        if (samples <= 0 || !file_.seek(position_))
            return false;
        const QByteArray bytes = file_.read(samples * 2);
        const auto *sample = reinterpret_cast<const qint16 *>(bytes.constData());
        bool loud = false;
        for (qsizetype i = 0; i < bytes.size() / 2; ++i) {
            if (std::abs(int(sample[i])) > kLoud) {
                if (firstLoud_ < 0)
                    firstLoud_ = position_ + i * 2;
                loud = true;
            }
        }
        position_ += bytes.size();
        return loud;
    }

    // Where the measure starts: at the first sound heard, or at the start.
    qint64 measuredFrom() const { return firstLoud_ >= 0 ? firstLoud_ : kHeaderSize; }

    static constexpr qint64 kHeaderSize = 44; // of a WAV file
    // A sample louder than this is what makes a recording heard.
    static constexpr int kLoud = int(Loudness::kHeardMaximum * 32768);

    QTemporaryDir dir_;
    QString path_;
    QProcess parec_;
    QFile file_; // the recording, read up to position_
    qint64 position_ = kHeaderSize;
    qint64 firstLoud_ = -1; // where the first sound heard is in the file
};

// Qt's engine name for speech-dispatcher.
const QString kSpeechd = QStringLiteral("speechd");

// Why speech-dispatcher cannot be met here, or an empty text when it can.
QString speechDispatcherUnavailable()
{
    if (!QTextToSpeech::availableEngines().contains(kSpeechd))
        return QStringLiteral("Qt's speechd engine is not installed");
    if (QStandardPaths::findExecutable(QStringLiteral("speech-dispatcher")).isEmpty())
        return QStringLiteral("speech-dispatcher is not installed");
    return {};
}

// Keeps a process from reaching speech-dispatcher: no daemon is at the address it is given,
// and the command that would start one does not exist. Qt's speechd engine then fails at
// once, and the program goes on to flite.
void keepFromSpeechDispatcher(QProcessEnvironment &env, const QString &folder)
{
    const QString nowhere = QDir(folder).filePath(QStringLiteral("no-speech-dispatcher"));
    env.insert(QStringLiteral("SPEECHD_ADDRESS"), QStringLiteral("unix_socket:") + nowhere);
    env.insert(QStringLiteral("SPEECHD_CMD"), nowhere);
}

// The speech-dispatcher processes started for the runtime folder given: the daemons and the
// output modules they run. Each carries the folder in the environment it was started with
// (XDG_RUNTIME_DIR), which the daemon hands on to its modules; the parent of a module is not
// always its daemon, which moves itself into the background after starting them. A process that
// has ended (a zombie) shows neither command line nor environment.
QList<qint64> speechDispatcherProcessesOf(const QString &runtime)
{
    const QByteArray setting = "XDG_RUNTIME_DIR=" + QFile::encodeName(runtime);
    QList<qint64> found;
    const QStringList entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs);
    for (const QString &entry : entries) {
        bool number = false;
        const qint64 pid = entry.toLongLong(&number);
        QFile commandLine(QStringLiteral("/proc/%1/cmdline").arg(entry));
        QFile environment(QStringLiteral("/proc/%1/environ").arg(entry));
        if (!number || !commandLine.open(QIODevice::ReadOnly) ||
            !environment.open(QIODevice::ReadOnly))
            continue;
        const QByteArray program = commandLine.readAll().split('\0').constFirst();
        const bool speechDispatcher = program.endsWith("speech-dispatcher") ||
                                      program.contains("/speech-dispatcher-modules/");
        if (speechDispatcher && environment.readAll().split('\0').contains(setting))
            found << pid;
    }
    return found;
}

// Ends the speech-dispatcher processes started for the runtime folder given, whatever state
// they are in (a daemon waiting on a sound server that never answers ignores being asked).
// False when one is still there after the wait for events.
bool endSpeechDispatcher(const QString &runtime)
{
    for (const qint64 pid : speechDispatcherProcessesOf(runtime))
        ::kill(pid_t(pid), SIGKILL);
    return QTest::qWaitFor([&] { return speechDispatcherProcessesOf(runtime).isEmpty(); },
                           QUORVEL_EVENT_WAIT_MS);
}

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

// The sound streams that the processes given play into the sound server (their sink input
// numbers).
QStringList soundStreamsOf(const QList<qint64> &pids)
{
    return streamsOf(QStringLiteral("sink-inputs"), pids);
}

// The processes that play this process's speech: itself (flite) and the speech-dispatcher it
// started.
QList<qint64> ownSpeechProcesses()
{
    return QList<qint64>{QCoreApplication::applicationPid()} +
           speechDispatcherProcessesOf(qEnvironmentVariable("XDG_RUNTIME_DIR"));
}

// Ends this process's sound streams at the sound server, as a server does when it drops a
// client: whatever is being spoken stops with an error.
void cutOwnSoundStreams()
{
    const QStringList streams = soundStreamsOf(ownSpeechProcesses());
    for (const QString &input : streams)
        QProcess::execute(QStringLiteral("pactl"), {QStringLiteral("kill-sink-input"), input});
}

// Checks that a call given to service is heard in the sink, recorded from the call on.
void verifyCallIsHeard(Speech &service, const char *failure, const QString &text = kCall57)
{
    Recording recording;
    QVERIFY2(recording.started(), "parec did not start");
    service.Speak(text);
    // An engine may take seconds to come up: speech-dispatcher's engine reads its daemon's whole
    // list of voices first. A second of the call's sound from its start settles the measure;
    // the rest of the call, should it still play, goes on while the service closes. The
    // timeouts only bound the waits on a slow machine.
    (void)recording.waitForSound(120000);
    recording.waitForAudio(1, 30000);
    QVERIFY2(recording.stop().heard(), failure);
}

// The caller's speech text for number, as the caller window builds it.
QString callText(int number)
{
    const QString digits = QString::number(number);
    return digits + QStringLiteral(". ") + (digits.size() == 2 ? digits.left(1) : QString()) +
           QLatin1Char(',') + digits.right(1);
}

// The address of the sound server this process would use, or an empty text.
QString realSoundServer()
{
    const QString server = qEnvironmentVariable("PULSE_SERVER");
    if (server.startsWith(QLatin1String("unix:")))
        return server.mid(5);
    if (!server.isEmpty() || qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR"))
        return {};
    return qEnvironmentVariable("XDG_RUNTIME_DIR") + QStringLiteral("/pulse/native");
}

// A sound server at a socket of the test's own. Given the real server's address, it passes
// everything on to it until Hang(); without one, or once hung, it accepts connections and
// never answers, and keeps open the ones it has, as a stuck PulseAudio does.
class StuckServer final : public QObject
{
public:
    StuckServer(const QString &address, const QString &realServer)
        : realServer_(realServer), hung_(realServer.isEmpty())
    {
        server_.listen(address);
        connect(&server_, &QLocalServer::newConnection, this, &StuckServer::accept);
    }
    QString errorString() const
    {
        return server_.isListening() ? QString() : server_.errorString();
    }
    int connections() const { return connections_; }
    // True when the process given has connected since Hang().
    bool connectedSinceHang(qint64 pid) const { return connectedSinceHang_.contains(pid); }
    void Hang() { hung_ = true; }

private:
    void accept()
    {
        // The sockets belong to the server and stay open while it lives.
        while (QLocalSocket *client = server_.nextPendingConnection()) {
            ++connections_;
            if (hung_) {
                // The kernel tells who is at the other end of the socket.
                ucred peer{};
                socklen_t size = sizeof peer;
                if (::getsockopt(int(client->socketDescriptor()), SOL_SOCKET, SO_PEERCRED, &peer,
                                 &size) == 0)
                    connectedSinceHang_.insert(peer.pid);
                continue;
            }
            auto *real = new QLocalSocket(client);
            real->connectToServer(realServer_);
            if (!real->waitForConnected(10000)) {
                client->abort();
                continue;
            }
            // The real server lets in a client of its own user by the credentials that come
            // with what the client sends, which cannot be passed on. This process's, of the
            // same user, come with every byte it passes on instead.
            const int on = 1;
            ::setsockopt(int(real->socketDescriptor()), SOL_SOCKET, SO_PASSCRED, &on, sizeof on);
            const auto pass = [this](QLocalSocket *from, QLocalSocket *to) {
                connect(from, &QLocalSocket::readyRead, this, [this, from, to] {
                    if (!hung_)
                        to->write(from->readAll());
                });
                connect(from, &QLocalSocket::disconnected, to, &QLocalSocket::disconnectFromServer);
            };
            pass(client, real);
            pass(real, client);
        }
    }

    QLocalServer server_;
    QString realServer_;
    bool hung_;
    int connections_ = 0;
    QSet<qint64> connectedSinceHang_;
};

// The program itself, in a child process (see runProgram()), with the given sound server
// (PULSE_SERVER), a home and runtime folder of its own, and the engine given as the one it
// meets first: speech-dispatcher, started in that runtime folder, or flite, with
// speech-dispatcher out of its reach.
class Program
{
public:
    Program(const QString &soundServer, const QString &engine)
        : runtime_(home_.filePath(QStringLiteral("runtime")))
    {
        QDir().mkpath(runtime_);
        QFile::setPermissions(runtime_, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        // The sound client hands its server shared memory over the socket, which a server
        // that passes the bytes on cannot pass on; without it, the sound goes in the bytes.
        const QString clientConfig = home_.filePath(QStringLiteral("client.conf"));
        QFile config(clientConfig);
        if (config.open(QIODevice::WriteOnly))
            config.write("enable-shm = no\nenable-memfd = no\n");
        config.close();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("PULSE_SERVER"), soundServer);
        env.insert(QStringLiteral("PULSE_CLIENTCONFIG"), clientConfig);
        env.insert(QStringLiteral("HOME"), home_.path());
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), home_.filePath(QStringLiteral(".config")));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime_);
        if (engine == kSpeechd) {
            env.remove(QStringLiteral("SPEECHD_ADDRESS"));
            env.remove(QStringLiteral("SPEECHD_CMD"));
        } else {
            keepFromSpeechDispatcher(env, home_.path());
        }
        process_.setProcessEnvironment(env);
        QObject::connect(&process_, &QProcess::readyReadStandardOutput,
                         [this] { output_ += process_.readAllStandardOutput(); });
        QObject::connect(&process_, &QProcess::readyReadStandardError, [this] {
            const QByteArray text = process_.readAllStandardError();
            errors_ += text;
            std::fwrite(text.constData(), 1, size_t(text.size()), stderr);
        });
        process_.start(QCoreApplication::applicationFilePath(), {QString::fromLatin1(kRun)});
    }
    ~Program()
    {
        if (process_.state() != QProcess::NotRunning) {
            process_.kill();
            process_.waitForFinished(30000);
        }
        EndSpeechDispatcher();
    }

    static constexpr const char *kRun = "--run-program";

    qint64 pid() const { return process_.processId(); }
    // The speech-dispatcher that the program started, which plays what it is given to say.
    QList<qint64> speechDispatcher() const { return speechDispatcherProcessesOf(runtime_); }
    // Ends that speech-dispatcher, which outlives the program; false when it is still there.
    bool EndSpeechDispatcher() { return endSpeechDispatcher(runtime_); }
    bool running() const { return process_.state() != QProcess::NotRunning; }
    bool said(const char *line) const { return output_.contains(line); }
    bool warned(const char *text) const { return errors_.contains(text); }
    // True when the log of that speech-dispatcher holds the line given. Read on from where
    // the last look ended: the daemon logs its whole list of voices.
    bool speechDispatcherLogged(const char *line)
    {
        if (!daemonLog_.isOpen()) {
            daemonLog_.setFileName(runtime_ +
                                   QStringLiteral("/speech-dispatcher/log/speech-dispatcher.log"));
            if (!daemonLog_.open(QIODevice::ReadOnly))
                return false;
        }
        unread_ += daemonLog_.readAll();
        if (unread_.contains(line))
            return true;
        // What may be the start of the line, should the daemon be writing it now.
        unread_ = unread_.right(qsizetype(std::strlen(line)) - 1);
        return false;
    }
    const QProcess &process() const { return process_; }

    void Give(const char *command)
    {
        process_.write(command);
        process_.write("\n");
        process_.waitForBytesWritten(10000);
    }

private:
    QTemporaryDir home_;
    QString runtime_;
    QProcess process_;
    QByteArray output_;
    QByteArray errors_;
    QFile daemonLog_;   // speech-dispatcher's
    QByteArray unread_; // of daemonLog_, not looked through yet
};

// In the child: the program's own start-up and shut-down, as main() runs them, driven by
// lines on its standard input as the user drives it. "start" presses Start Game and "quit"
// chooses Quit. It writes "open" once the caller window is open.
void driveProgram()
{
    QCoreApplication *app = QCoreApplication::instance();
    auto *input = new QSocketNotifier(STDIN_FILENO, QSocketNotifier::Read, app);
    QObject::connect(input, &QSocketNotifier::activated, app, [input] {
        static QByteArray buffer;
        char bytes[256];
        const ssize_t got = ::read(STDIN_FILENO, bytes, sizeof bytes);
        if (got <= 0) {
            input->setEnabled(false);
            return;
        }
        buffer.append(bytes, got);
        for (qsizetype end; (end = buffer.indexOf('\n')) >= 0; buffer.remove(0, end + 1)) {
            const QByteArray command = buffer.left(end);
            class Window1 *window = Window1IfOpen();
            if (window && command == "start")
                window->StartGame()->click();
            else if (window && command == "quit")
                window->FileQuit()->trigger();
        }
    });
    auto *opening = new QTimer(app);
    QObject::connect(opening, &QTimer::timeout, app, [opening] {
        if (!Window1IfOpen())
            return;
        std::fputs("open\n", stdout);
        std::fflush(stdout);
        opening->deleteLater();
    });
    opening->start(10);
}

[[noreturn]] void runProgram(char **argv)
{
    qAddPreRoutine(&driveProgram);
    RunQuorvel(1, argv);
}

// What the stand-in engines were given to say, in order, and the test's hold on the speech
// thread, where they are made and given their calls, and on the engines that linger.
class Stage
{
public:
    struct Entry {
        QString engine;
        QString text;
        double rateOffset;
        bool insideLast; // given while the engine was still inside its last call
    };
    void Add(const Entry &said)
    {
        QMutexLocker lock(&mutex_);
        said_ << said;
    }
    QList<Entry> All() const
    {
        QMutexLocker lock(&mutex_);
        return said_;
    }
    bool Contains(const QString &text) const
    {
        const QList<Entry> all = All();
        return std::any_of(all.begin(), all.end(),
                           [&](const auto &said) { return said.text == text; });
    }

    // The next call given to an engine holds the speech thread until Go().
    void HoldNextCall()
    {
        QMutexLocker lock(&mutex_);
        holdNext_ = true;
    }
    // In the speech thread, as a call is given: holds it here until Go() when HoldNextCall()
    // asked for that.
    void HoldThreadIfAsked()
    {
        QMutexLocker lock(&mutex_);
        if (std::exchange(holdNext_, false))
            holdThread(lock);
    }
    // In the speech thread: holds it here until Go().
    void HoldThread()
    {
        QMutexLocker lock(&mutex_);
        holdThread(lock);
    }
    bool Held() const
    {
        QMutexLocker lock(&mutex_);
        return held_;
    }
    void Go()
    {
        QMutexLocker lock(&mutex_);
        go_ = true;
        wake_.wakeAll();
    }

    // In the speech thread: letGo makes the engine report what it holds back, a step each
    // time the test lets it go, and tells whether it holds back more.
    void Linger(const void *engine, std::function<bool()> letGo)
    {
        QMutexLocker lock(&mutex_);
        if (!finished_)
            lingering_[engine] = std::move(letGo);
        else
            while (letGo())
                continue;
    }
    void Forget(const void *engine)
    {
        QMutexLocker lock(&mutex_);
        lingering_.erase(engine);
    }
    bool Lingering() const
    {
        QMutexLocker lock(&mutex_);
        return !lingering_.empty();
    }
    // Lets every engine that lingers take its next step.
    void LetGo()
    {
        QMutexLocker lock(&mutex_);
        for (auto engine = lingering_.begin(); engine != lingering_.end();)
            engine = engine->second() ? std::next(engine) : lingering_.erase(engine);
    }

    // The engines' reports, posted to the speech thread's event loop and delivered from it.
    void ReportPosted() { ++undelivered_; }
    void ReportDelivered() { --undelivered_; }
    // True when the speech service has taken every report posted so far.
    bool ReportsDelivered() const { return undelivered_ == 0; }

    // Holds nothing any more and lets every engine go all the way, so that the speech service
    // can close.
    void Finish()
    {
        while (Lingering())
            LetGo();
        QMutexLocker lock(&mutex_);
        finished_ = true;
        wake_.wakeAll();
    }

private:
    void holdThread(QMutexLocker<QMutex> &lock)
    {
        held_ = true;
        while (!go_ && !finished_)
            wake_.wait(lock.mutex());
        go_ = false;
        held_ = false;
    }

    mutable QMutex mutex_;
    QList<Entry> said_;
    QWaitCondition wake_;
    bool holdNext_ = false;
    bool held_ = false;
    bool go_ = false;
    bool finished_ = false;
    std::map<const void *, std::function<bool()>> lingering_;
    std::atomic<int> undelivered_ = 0;
};

// A stand-in engine that answers each call it is given with the next outcome of its script,
// and with the script's last outcome once the script is spent, reporting the states Qt's
// engines report for it:
//   "spoken"     Speaking, then Ready
//   "dropped"    Speaking, then Error, then Ready, as flite does when it drops a call unheard
//   "lingering"  Speaking, then Error, and Ready only once the test lets it go
//   "late"       nothing until the test lets it go, then Speaking and Error, and Ready only
//                once the test lets it go again: held up, it starts the call late and drops it
//   "failed"     Error before it starts speaking, as an engine that cannot play does
class ScriptedEngine final : public SpeechEngine
{
public:
    ScriptedEngine(const QString &name, const QStringList &script, std::shared_ptr<Stage> stage)
        : name_(name), script_(script), stage_(std::move(stage))
    {
    }
    ~ScriptedEngine() override { stage_->Forget(this); }
    QString Name() const override { return name_; }
    bool Started() const override { return true; }
    void Say(const QString &text, double rateOffset) override
    {
        stage_->Add({name_, text, rateOffset, inside_});
        inside_ = true;
        speaking_ = false;
        stage_->HoldThreadIfAsked();
        const QString outcome = script_.size() > 1 ? script_.takeFirst() : script_.constFirst();
        if (outcome == QLatin1String("spoken")) {
            report({QTextToSpeech::Speaking, QTextToSpeech::Ready});
        } else if (outcome == QLatin1String("dropped")) {
            report({QTextToSpeech::Speaking, QTextToSpeech::Error, QTextToSpeech::Ready});
        } else if (outcome == QLatin1String("lingering")) {
            report({QTextToSpeech::Speaking, QTextToSpeech::Error});
            holdBack({{QTextToSpeech::Ready}});
        } else if (outcome == QLatin1String("late")) {
            holdBack({{QTextToSpeech::Speaking, QTextToSpeech::Error}, {QTextToSpeech::Ready}});
        } else {
            report({QTextToSpeech::Error});
        }
    }

private:
    // Reports each list of states once the test lets the engine go, one list at a time.
    void holdBack(QList<QList<QTextToSpeech::State>> steps)
    {
        stage_->Linger(this, [this, steps]() mutable {
            report(steps.takeFirst());
            return !steps.isEmpty();
        });
    }

    // Later, from the speech thread's event loop, as Qt's engines report.
    void report(const QList<QTextToSpeech::State> &states)
    {
        for (const QTextToSpeech::State state : states) {
            stage_->ReportPosted();
            QMetaObject::invokeMethod(
                &context_,
                [this, state] {
                    if (state == QTextToSpeech::Speaking)
                        speaking_ = true;
                    else if (state == QTextToSpeech::Ready || !speaking_)
                        inside_ = false;
                    if (stateChanged)
                        stateChanged(state);
                    stage_->ReportDelivered();
                },
                Qt::QueuedConnection);
        }
    }

    QString name_;
    QStringList script_;
    std::shared_ptr<Stage> stage_;
    bool inside_ = false;   // given a call and not back from it
    bool speaking_ = false; // has reported Speaking for that call
    QObject context_;       // in the speech thread, where the engine is made
};

} // namespace

Q_DECLARE_METATYPE(SpeechDelays)

class TestSpeech : public QObject
{
    Q_OBJECT
private slots:
    void callsTheEnginesAreGiven_data();
    void callsTheEnginesAreGiven();
    void withoutWorkingEngineNothingHappens_data();
    void withoutWorkingEngineNothingHappens();
    void engineFailingToPlayWarnsOnce();
    void hungSoundServerHoldsNoCall();
    void recordingOfNothingIsSilence();
    void spokenCallIsHeard_data();
    void spokenCallIsHeard();
    void slowSpeechDispatcherIsGivenTheNewestCall();
    void textFliteDropsIsHeard_data();
    void textFliteDropsIsHeard();
    void callPatternsSurvive_data();
    void callPatternsSurvive();
    void quitAtAnyMoment_data();
    void quitAtAnyMoment();
};

void TestSpeech::callsTheEnginesAreGiven_data()
{
    // Each engine is "name: its script" (see ScriptedEngine), or "slow name: its script" for
    // one whose making holds the speech thread until the step "go"; they are tried in this
    // order, and waited on as long as the delays say (the program's own, or some shortened).
    // The steps are taken one after the other:
    //   a text          the call given
    //   "given N"       wait until the engines have been given N calls in all
    //   "hold"          the next call given to an engine holds the speech thread until "go"
    //   "held"          wait until the speech thread is held
    //   "go"            let the speech thread go on
    //   "let go"        each engine that lingers takes its next step (see ScriptedEngine), and
    //                   the speech service takes what they report
    //   "warned"        wait until the warning that no engine works is given
    //   "retry passes"  no call is given while the retry delay passes, twice over
    // What the engines were given to say is "engine: text"; "warnings" is how often the
    // warning was given in all.
    QTest::addColumn<QStringList>("engines");
    QTest::addColumn<SpeechDelays>("delays");
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QStringList>("said");
    QTest::addColumn<int>("warnings");
    const SpeechDelays program;
    SpeechDelays quickLetGo;
    quickLetGo.letGo = 100ms;
    QTest::newRow("spoken: said once")
        << QStringList{QStringLiteral("flite: spoken")} << program
        << QStringList{QStringLiteral("57")} << QStringList{QStringLiteral("flite: 57")} << 0;
    QTest::newRow("dropped once: said again")
        << QStringList{QStringLiteral("flite: dropped spoken")} << program
        << QStringList{QStringLiteral("57")}
        << QStringList{QStringLiteral("flite: 57"), QStringLiteral("flite: 57")} << 0;
    QTest::newRow("dropped twice: said a third time")
        << QStringList{QStringLiteral("flite: dropped dropped spoken")} << program
        << QStringList{QStringLiteral("57")}
        << QStringList{QStringLiteral("flite: 57"), QStringLiteral("flite: 57"),
                       QStringLiteral("flite: 57")}
        << 0;
    QTest::newRow("dropped every time: four tries, then the next call")
        << QStringList{QStringLiteral("flite: dropped")} << program
        << QStringList{QStringLiteral("57"), QStringLiteral("given 4"), QStringLiteral("58")}
        << QStringList{QStringLiteral("flite: 57"), QStringLiteral("flite: 57"),
                       QStringLiteral("flite: 57"), QStringLiteral("flite: 57"),
                       QStringLiteral("flite: 58"), QStringLiteral("flite: 58"),
                       QStringLiteral("flite: 58"), QStringLiteral("flite: 58")}
        << 0;
    QTest::newRow("a newer call given before the drop is said in place of the one dropped")
        << QStringList{QStringLiteral("flite: dropped spoken")} << program
        << QStringList{QStringLiteral("hold"), QStringLiteral("57"), QStringLiteral("held"),
                       QStringLiteral("58"), QStringLiteral("go")}
        << QStringList{QStringLiteral("flite: 57"), QStringLiteral("flite: 58")} << 0;
    QTest::newRow("failed before speaking: the next engine says it, once")
        << QStringList{QStringLiteral("speechd: failed"), QStringLiteral("flite: spoken")}
        << program << QStringList{QStringLiteral("57")}
        << QStringList{QStringLiteral("speechd: 57"), QStringLiteral("flite: 57")} << 0;
    QTest::newRow("slow start: the newest of the calls given meanwhile is said")
        << QStringList{QStringLiteral("slow flite: spoken")} << program
        << QStringList{QStringLiteral("57"), QStringLiteral("held"), QStringLiteral("58"),
                       QStringLiteral("59"), QStringLiteral("go")}
        << QStringList{QStringLiteral("flite: 59")} << 0;
    QTest::newRow("slow start of the engine after one that failed: the newest call is said")
        << QStringList{QStringLiteral("speechd: failed"), QStringLiteral("slow flite: spoken")}
        << program
        << QStringList{QStringLiteral("57"), QStringLiteral("held"), QStringLiteral("58"),
                       QStringLiteral("go")}
        << QStringList{QStringLiteral("speechd: 57"), QStringLiteral("flite: 58")} << 0;
    // The first engine gets a call again only once it has let go.
    QTest::newRow("no Ready after a drop: the next engine says the call")
        << QStringList{QStringLiteral("flite: lingering spoken"), QStringLiteral("speechd: spoken")}
        << quickLetGo
        << QStringList{QStringLiteral("57"), QStringLiteral("given 2"), QStringLiteral("let go"),
                       QStringLiteral("58")}
        << QStringList{QStringLiteral("flite: 57"), QStringLiteral("speechd: 57"),
                       QStringLiteral("flite: 58")}
        << 0;
    // The engine letting go works: the call waits for it, and nothing says that none works.
    QTest::newRow("no Ready after a drop, the next engine fails: said once the first has let go")
        << QStringList{QStringLiteral("flite: lingering spoken"), QStringLiteral("speechd: failed")}
        << quickLetGo
        << QStringList{QStringLiteral("57"), QStringLiteral("given 2"), QStringLiteral("let go")}
        << QStringList{QStringLiteral("flite: 57"), QStringLiteral("speechd: 57"),
                       QStringLiteral("flite: 57")}
        << 0;
    // An engine that failed is tried again after its retry, when the next call comes: the
    // call it could not say would be late by then.
    SpeechDelays quickRetry;
    quickRetry.retry = 200ms;
    quickRetry.secondChance = 50ms;
    QTest::newRow("failed before speaking, no other engine: not said after the retry")
        << QStringList{QStringLiteral("flite: failed spoken")} << quickRetry
        << QStringList{QStringLiteral("57"), QStringLiteral("warned"),
                       QStringLiteral("retry passes")}
        << QStringList{QStringLiteral("flite: 57")} << 1;
    // Held up, it may be tried again at once; only its being still inside the call it
    // dropped keeps the next call from it, until it has let go.
    SpeechDelays quickHeldUp;
    quickHeldUp.utterance = 100ms;
    quickHeldUp.retry = 0ms;
    QTest::newRow("held up, then a late start and a drop: no call until it has let go")
        << QStringList{QStringLiteral("flite: late spoken")} << quickHeldUp
        << QStringList{QStringLiteral("57"), QStringLiteral("warned"), QStringLiteral("let go"),
                       QStringLiteral("58"), QStringLiteral("let go")}
        << QStringList{QStringLiteral("flite: 57")} << 1;
}

void TestSpeech::callsTheEnginesAreGiven()
{
    QFETCH(QStringList, engines);
    QFETCH(SpeechDelays, delays);
    QFETCH(QStringList, steps);
    QFETCH(QStringList, said);
    QFETCH(int, warnings);
    QStringList names;
    QSet<QString> slow;
    QHash<QString, QStringList> scripts;
    for (const QString &engine : engines) {
        QString name = engine.section(QStringLiteral(": "), 0, 0);
        if (name.startsWith(QLatin1String("slow "))) {
            name = name.mid(5);
            slow << name;
        }
        names << name;
        scripts[name] = engine.section(QStringLiteral(": "), 1).split(' ');
    }
    auto stage = std::make_shared<Stage>();
    SilenceWarnings silenceWarnings;
    Speech speech(
        names,
        [scripts, slow, stage](const QString &name) {
            if (slow.contains(name))
                stage->HoldThread();
            return std::make_unique<ScriptedEngine>(name, scripts.value(name), stage);
        },
        delays);
    // Whatever the outcome, nothing holds the speech service up as it closes.
    const auto finish = qScopeGuard([stage] { stage->Finish(); });
    for (const QString &step : steps) {
        if (step == QLatin1String("hold")) {
            stage->HoldNextCall();
        } else if (step == QLatin1String("held")) {
            QTRY_VERIFY(stage->Held());
        } else if (step == QLatin1String("go")) {
            stage->Go();
        } else if (step == QLatin1String("let go")) {
            QTRY_VERIFY(stage->Lingering());
            stage->LetGo();
            // The calls given next meet the engines as the reports have left them.
            QTRY_VERIFY(stage->ReportsDelivered());
        } else if (step.startsWith(QLatin1String("given "))) {
            QTRY_VERIFY(stage->All().size() >= step.section(' ', 1).toInt());
        } else if (step == QLatin1String("warned")) {
            QTRY_VERIFY(silenceWarnings.count() > 0);
        } else if (step == QLatin1String("retry passes")) {
            // What is tested is that nothing happens meanwhile: nothing marks its end but the
            // clock.
            QTest::qWait(int(2 * delays.retry.count()));
        } else {
            speech.Speak(step);
        }
    }
    QTRY_VERIFY(stage->All().size() >= said.size());
    // Once a call given after them is said, the worker has done with these.
    const QString after = QStringLiteral("after");
    speech.Speak(after);
    QTRY_VERIFY(stage->Contains(after));

    const QList<Stage::Entry> all = stage->All();
    QStringList saidBefore;
    for (const Stage::Entry &one : all) {
        if (one.text == after)
            break;
        saidBefore << one.engine + QStringLiteral(": ") + one.text;
    }
    QCOMPARE(saidBefore, said);
    QCOMPARE(silenceWarnings.count(), warnings);
    // A call is first given at the engine's own rate, and said again each time at another;
    // never while the engine is still inside the call before.
    std::set<double> rates;
    for (qsizetype i = 0; i < all.size(); ++i) {
        QVERIFY2(!all[i].insideLast, qPrintable(QString::number(i)));
        const bool again =
            i > 0 && all[i].text == all[i - 1].text && all[i].engine == all[i - 1].engine;
        if (!again)
            rates.clear();
        QVERIFY2(again || all[i].rateOffset == 0, qPrintable(QString::number(i)));
        QVERIFY2(rates.insert(all[i].rateOffset).second, qPrintable(QString::number(i)));
    }
}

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
    QTest::newRow("speech-dispatcher") << QStringList{kSpeechd};
    QTest::newRow("flite after an engine that does not exist")
        << QStringList{QStringLiteral("nosuch"), QStringLiteral("flite")};
}

void TestSpeech::spokenCallIsHeard()
{
    QFETCH(QStringList, engines);
    QString missing = soundUnavailable();
    if (missing.isEmpty() && engines.contains(kSpeechd))
        missing = speechDispatcherUnavailable();
    if (!missing.isEmpty())
        QSKIP(qPrintable(missing));

    // One speech service at a time: flite engines share their voices.
    std::unique_ptr<Speech> service =
        engines.isEmpty() ? std::make_unique<Speech>() : std::make_unique<Speech>(engines);

    verifyCallIsHeard(*service, "the recording from nul.monitor is silence");
}

void TestSpeech::slowSpeechDispatcherIsGivenTheNewestCall()
{
    // speech-dispatcher's daemon goes on starting while newer calls come, as on a busy machine
    // at the first call after login. It is started by a command of the test's own, which
    // starts the real daemon only once the newer calls have been given. Run in a child
    // process with a runtime folder of its own, where no daemon runs yet.
    const QString folder = qEnvironmentVariable("TST_SPEECH_SLOW_START");
    if (!inChild()) {
        const QString missing = speechDispatcherUnavailable();
        if (!missing.isEmpty())
            QSKIP(qPrintable(missing));
        QTemporaryDir runtime;
        QTemporaryDir command;
        QVERIFY(runtime.isValid() && command.isValid());
        // It gives up when the child has gone, and has the daemon log every text it receives.
        const QString path = command.filePath(QStringLiteral("slow-speech-dispatcher"));
        QFile script(path);
        QVERIFY(script.open(QIODevice::WriteOnly));
        script.write("#!/bin/sh\n"
                     ": > \"$TST_SPEECH_SLOW_START/starting\"\n"
                     "until [ -e \"$TST_SPEECH_SLOW_START/go\" ]; do\n"
                     "    kill -0 $PPID || exit 1\n"
                     "    sleep 0.05\n"
                     "done\n"
                     "exec speech-dispatcher -l 5 \"$@\"\n");
        script.close();
        QVERIFY(script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        QProcessEnvironment env;
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
        env.insert(QStringLiteral("SPEECHD_CMD"), path);
        env.insert(QStringLiteral("TST_SPEECH_SLOW_START"), command.path());
        runInChild("slowSpeechDispatcherIsGivenTheNewestCall", env);
        QVERIFY2(endSpeechDispatcher(runtime.path()), "the speech-dispatcher did not end");
        return;
    }
    QVERIFY(qEnvironmentVariableIsEmpty("SPEECHD_ADDRESS"));
    Speech speech({kSpeechd});
    speech.Speak(callText(39));
    // The engine is being made, and waits for the daemon to start.
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(folder + QStringLiteral("/starting")), 60000);
    speech.Speak(callText(89));
    speech.Speak(callText(87));
    QFile go(folder + QStringLiteral("/go"));
    QVERIFY(go.open(QIODevice::WriteOnly));
    go.close();
    // The daemon's log has "Queueing message |text| with priority N" for each text it
    // receives.
    QFile log(qEnvironmentVariable("XDG_RUNTIME_DIR") +
              QStringLiteral("/speech-dispatcher/log/speech-dispatcher.log"));
    const QRegularExpression received(QStringLiteral("Queueing message \\|(.*)\\| with priority"));
    QByteArray unread;
    QString first;
    const auto firstReceived = [&] {
        if (first.isEmpty() && (log.isOpen() || log.open(QIODevice::ReadOnly))) {
            unread += log.readAll();
            first = received.match(QString::fromUtf8(unread)).captured(1);
            // What may be the start of that line, should the daemon be writing it now.
            unread = unread.mid(unread.lastIndexOf('\n') + 1);
        }
        return !first.isEmpty();
    };
    // The daemon lists its voices before it takes the first text.
    QTRY_VERIFY_WITH_TIMEOUT(firstReceived(), 120000);
    QCOMPARE(first, callText(87));
}

void TestSpeech::textFliteDropsIsHeard_data()
{
    // Texts whose sound flite drops whole at its own rate (the length of the sound divides by
    // four frames), with its default voice.
    QTest::addColumn<QString>("text");
    QTest::newRow("18") << QStringLiteral("18. 1,8");
    QTest::newRow("52") << QStringLiteral("52. 5,2");
    QTest::newRow("7") << QStringLiteral("7. ,7");
}

void TestSpeech::textFliteDropsIsHeard()
{
    QFETCH(QString, text);
    const QString missing = soundUnavailable();
    if (!missing.isEmpty())
        QSKIP(qPrintable(missing));
    Speech speech({QStringLiteral("flite")});
    // The recording misses the start of the first sound after it connects, which for a short
    // call is all of it: a call flite says whole comes first, and the text once it is over.
    verifyCallIsHeard(speech, "the call before the text was not heard");
    {
        Recording recording;
        QVERIFY2(recording.started(), "parec did not start");
        QVERIFY2(recording.waitForSilence(1, 120000), "the call before the text never ended");
    }
    verifyCallIsHeard(speech, "the text was not heard", text);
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
    // Each pattern is played to each engine.
    QTest::addColumn<QString>("engine");
    QTest::addColumn<QStringList>("steps");
    const QList<std::pair<const char *, QStringList>> patterns = {
        {"hundreds of calls at once", {QStringLiteral("calls 300 0")}},
        {"a call every 25 ms", {QStringLiteral("calls 200 25")}},
        {"a call every 250 ms", {QStringLiteral("calls 40 250")}},
        {"the timer's fastest pace", {QStringLiteral("calls 3 5000")}},
        {"Pause and Continue in bursts",
         {QStringLiteral("calls 10 25"), QStringLiteral("quiet 1000"),
          QStringLiteral("calls 10 25"), QStringLiteral("quiet 300"), QStringLiteral("calls 20 60"),
          QStringLiteral("quiet 2000"), QStringLiteral("calls 10 0")}},
        {"sound off and on mid-utterance",
         {QStringLiteral("calls 1 0"), QStringLiteral("quiet 300"), QStringLiteral("quiet 5000"),
          QStringLiteral("calls 1 0"), QStringLiteral("quiet 300"), QStringLiteral("calls 5 100")}},
        {"closing mid-utterance",
         {QStringLiteral("calls 1 0"), QStringLiteral("quiet 300"), QStringLiteral("close"),
          QStringLiteral("calls 5 0"), QStringLiteral("quiet 300"), QStringLiteral("close")}},
        {"engine fails mid-utterance",
         {QStringLiteral("calls 1 0"), QStringLiteral("quiet 300"), QStringLiteral("cut"),
          QStringLiteral("calls 3 200"), QStringLiteral("quiet 300"), QStringLiteral("cut")}},
    };
    for (const QString &engine : {QStringLiteral("flite"), kSpeechd}) {
        for (const auto &[name, steps] : patterns)
            QTest::addRow("%s, %s", qPrintable(engine), name) << engine << steps;
    }
}

void TestSpeech::callPatternsSurvive()
{
    QFETCH(QString, engine);
    QFETCH(QStringList, steps);
    QString missing = soundUnavailable();
    if (missing.isEmpty() && engine == kSpeechd)
        missing = speechDispatcherUnavailable();
    if (!missing.isEmpty())
        QSKIP(qPrintable(missing));

    const QStringList engines{engine};
    auto service = std::make_unique<Speech>(engines);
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
            service = std::make_unique<Speech>(engines);
        } else {
            QFAIL(qPrintable(QStringLiteral("unknown step %1").arg(step)));
        }
    }
    // Still speaking once the pattern has ended: when every call given has been said, one
    // more is heard. The silence outlasts the longest pause between two calls (2 s, after a
    // call cut off or an engine's failure), so no call of the pattern is heard in its place.
    {
        Recording recording;
        QVERIFY2(recording.started(), "parec did not start");
        QVERIFY2(recording.waitForSilence(3, 120000), "the pattern's calls never fell silent");
    }
    verifyCallIsHeard(*service, "the call after the last step was not heard");
}

void TestSpeech::quitAtAnyMoment_data()
{
    // The program is quit at a moment of its speech. Its sound server is the test's own:
    //   "hung"   accepts connections and never answers
    //   "relay"  passes everything on to the real server until the step "hang"
    //   "none"   is not there
    // The steps before Quit:
    //   "start"      Start Game: the first call is spoken at once
    //   "connected"  wait until the sound client has connected to the server
    //   "speaking"   wait until the program's sound stream plays into the sink
    //   "hang"       the server stops answering and keeps its connections open
    //   "held up"    wait until the engine that played has been held up past the time a call
    //                may take: the program warns that no engine works or, after
    //                speech-dispatcher, makes flite, whose sound client connects to the hung
    //                server (the program makes it only once the engine before was held up)
    //   "no server"  wait until the engine has found no sound server: the program warns that
    //                no engine works, or the speech-dispatcher it started logs that it could
    //                not open its sound output (it never reports the call's end to the program)
    // Each moment is met with each engine first: flite, or speech-dispatcher (which plays the
    // calls from its daemon, through the same sound server).
    QTest::addColumn<QString>("engine");
    QTest::addColumn<QString>("server");
    QTest::addColumn<QStringList>("steps");
    const QList<std::tuple<const char *, QString, QStringList>> moments = {
        {"before the engine is made", QStringLiteral("hung"), {}},
        // The first call's engine is being made by the time quitting reaches speech, or not yet.
        {"at once after Start", QStringLiteral("hung"), {QStringLiteral("start")}},
        {"while the engine is being made",
         QStringLiteral("hung"),
         {QStringLiteral("start"), QStringLiteral("connected")}},
        {"mid-call",
         QStringLiteral("relay"),
         {QStringLiteral("start"), QStringLiteral("speaking")}},
        {"mid-call, the server hangs",
         QStringLiteral("relay"),
         {QStringLiteral("start"), QStringLiteral("speaking"), QStringLiteral("hang")}},
        {"after an engine was held up",
         QStringLiteral("relay"),
         {QStringLiteral("start"), QStringLiteral("speaking"), QStringLiteral("hang"),
          QStringLiteral("held up")}},
        {"no sound server",
         QStringLiteral("none"),
         {QStringLiteral("start"), QStringLiteral("no server")}},
    };
    for (const QString &engine : {QStringLiteral("flite"), kSpeechd}) {
        for (const auto &[name, server, steps] : moments)
            QTest::addRow("%s, %s", qPrintable(engine), name) << engine << server << steps;
    }
}

void TestSpeech::quitAtAnyMoment()
{
    QFETCH(QString, engine);
    QFETCH(QString, server);
    QFETCH(QStringList, steps);
    QString missing = server == QLatin1String("relay") ? soundUnavailable() : QString();
    if (missing.isEmpty() && engine == kSpeechd)
        missing = speechDispatcherUnavailable();
    if (!missing.isEmpty())
        QSKIP(qPrintable(missing));
    QTemporaryDir sockets;
    QVERIFY(sockets.isValid());
    const QString address = sockets.filePath(QStringLiteral("server"));
    StuckServer stuck(address, server == QLatin1String("relay") ? realSoundServer() : QString());
    QVERIFY2(stuck.errorString().isEmpty(), qPrintable(stuck.errorString()));
    Program program(QStringLiteral("unix:") + (server == QLatin1String("none")
                                                   ? sockets.filePath(QStringLiteral("none"))
                                                   : address),
                    engine);
    // Start-up under the sanitizers on a busy machine can take a while.
    QTRY_VERIFY_WITH_TIMEOUT(program.said("open") || !program.running(), 120000);
    QVERIFY2(program.running(), "the program ended before its window opened");
    // What the sink plays from the start on, to tell when the call is heard.
    std::optional<Recording> recording;
    if (steps.contains(QLatin1String("speaking"))) {
        recording.emplace();
        QVERIFY2(recording->started(), "parec did not start");
    }

    for (const QString &step : steps) {
        if (step == QLatin1String("start")) {
            program.Give("start");
        } else if (step == QLatin1String("connected")) {
            QTRY_VERIFY(stuck.connections() > 0);
        } else if (step == QLatin1String("speaking")) {
            // The engine asked for is the one that plays, and the call is being heard.
            // speech-dispatcher keeps its sound stream open between calls, and may open it
            // before the engine in the program has come up. A stream can come and go, so it
            // is looked for once at each try.
            const auto playing = [&] {
                return !soundStreamsOf(engine == kSpeechd ? program.speechDispatcher()
                                                          : QList<qint64>{program.pid()})
                            .isEmpty();
            };
            QVERIFY2(QTest::qWaitFor(playing, 120000), "the engine asked for did not play");
            QVERIFY2(recording->waitForSound(120000), "the call was not heard");
        } else if (step == QLatin1String("hang")) {
            stuck.Hang();
        } else if (step == QLatin1String("held up")) {
            // A call may take 30 s before its engine counts as held up.
            QTRY_VERIFY_WITH_TIMEOUT(
                program.warned("no speech engine works") ||
                    (engine == kSpeechd && stuck.connectedSinceHang(program.pid())),
                180000);
        } else if (step == QLatin1String("no server")) {
            // speech-dispatcher is held up until a call may take no longer, 30 s; flite fails
            // at once.
            QTRY_VERIFY_WITH_TIMEOUT(program.warned("no speech engine works") ||
                                         program.speechDispatcherLogged("Opening audio failed"),
                                     180000);
        } else {
            QFAIL(qPrintable(QStringLiteral("unknown step %1").arg(step)));
        }
        QVERIFY2(program.running(),
                 qPrintable(QStringLiteral("the program ended at %1").arg(step)));
    }

    program.Give("quit");
    QElapsedTimer quitting;
    quitting.start();
    // The server goes on serving (or not) while the program ends.
    QTRY_VERIFY_WITH_TIMEOUT(!program.running(), 120000);
    const qint64 elapsed = quitting.elapsed();
    qInfo("Quit to exit: %lld ms", elapsed);
    QCOMPARE(program.process().exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.process().exitCode(), 0);
    QVERIFY2(program.EndSpeechDispatcher(), "the program's speech-dispatcher did not end");
    // Ending takes a few seconds at most (a call under way may end). The bound is far above
    // that, for a very busy machine, and below the half minute a sound server that never
    // answers held the process for.
    QVERIFY2(elapsed < 20000, "the program took longer than 20 s to end after Quit");
}

int main(int argc, char **argv)
{
    if (argc > 1 && std::strcmp(argv[1], Program::kRun) == 0)
        runProgram(argv);
    int status = 0;
    {
        // The speech-dispatcher that the cases start here has this runtime folder, and goes
        // with it. A child process has been given its own.
        QTemporaryDir runtime;
        if (!inChild())
            qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
        QCoreApplication app(argc, argv);
        TestSpeech test;
        QTEST_SET_MAIN_SOURCE_PATH
        status = QTest::qExec(&test, argc, argv);
        if (!inChild() && !endSpeechDispatcher(runtime.path())) {
            std::fputs("FAIL: the speech-dispatcher this test started did not end\n", stderr);
            status = 1;
        }
    }
    // flite has spoken in this process too: it ends as the program does.
    EndProcess(status);
}

#include "tst_speech.moc"
