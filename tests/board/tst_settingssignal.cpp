// Being told to end by a signal closes the program the way Quit does: the settings are saved
// and the program exits normally instead of being killed. A save onto a full disk keeps the
// previous file and says so.

#include "common/files.h"
#include "common/smalldisk.h"
#include "platform/quitsignals.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <functional>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{

ino_t inodeOf(const QString &path)
{
    struct stat info = {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return 0;
    return info.st_ino;
}

void (*currentHandler(int signalNumber))(int)
{
    struct sigaction action = {};
    ::sigaction(signalNumber, nullptr, &action);
    return action.sa_handler;
}

QStringList entries(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
}

// Tells whether a file in a folder has been opened since the watch began.
class OpenWatch final
{
public:
    explicit OpenWatch(const QString &folder) : fd_(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC))
    {
        if (fd_ >= 0 &&
            ::inotify_add_watch(fd_, QFile::encodeName(folder).constData(), IN_OPEN) < 0) {
            ::close(fd_);
            fd_ = -1;
        }
    }
    ~OpenWatch()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    OpenWatch(const OpenWatch &) = delete;
    OpenWatch &operator=(const OpenWatch &) = delete;

    bool isValid() const { return fd_ >= 0; }
    bool opened(const QString &name)
    {
        alignas(inotify_event) char buffer[4096];
        ssize_t got;
        while ((got = ::read(fd_, buffer, sizeof buffer)) > 0) {
            for (ssize_t at = 0; at < got;) {
                const auto *event = reinterpret_cast<const inotify_event *>(buffer + at);
                if (event->len > 0 && QFile::decodeName(event->name) == name)
                    opened_ << name;
                at += ssize_t(sizeof(inotify_event) + event->len);
            }
        }
        return opened_.contains(name);
    }

private:
    int fd_;
    QStringList opened_;
};

// The program's surroundings: a home of its own, the offscreen platform and the given
// configuration folder.
QProcessEnvironment programEnvironment(const QTemporaryDir &home, const QString &config)
{
    const QString runtime = home.filePath(QStringLiteral("runtime"));
    QDir().mkpath(runtime);
    QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("HOME"), home.path());
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), config);
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
    return environment;
}

void addSignalRows()
{
    QTest::addColumn<int>("signalNumber");
    QTest::newRow("SIGTERM") << int(SIGTERM);
    QTest::newRow("SIGINT") << int(SIGINT);
    QTest::newRow("SIGHUP") << int(SIGHUP);
}

} // namespace

class TestSettingsSignal final : public QObject
{
    Q_OBJECT

    // Starts the program, waits until opened() tells that its window is open, and sends it
    // SIGTERM: it must then end by itself, normally and with status 0. told receives what
    // the program writes on stderr, as it comes.
    void signalOnceOpen(const QProcessEnvironment &environment, QByteArray &told,
                        const std::function<bool()> &opened)
    {
        QProcess program;
        program.setProcessEnvironment(environment);
        program.start(QStringLiteral(QUORVEL_EXECUTABLE), QStringList());
        QVERIFY(program.waitForStarted());
        QTRY_VERIFY_WITH_TIMEOUT(program.state() == QProcess::NotRunning ||
                                     ((told += program.readAllStandardError()), opened()),
                                 60000);
        QCOMPARE(program.state(), QProcess::Running);
        QVERIFY(::kill(pid_t(program.processId()), SIGTERM) == 0);
        QVERIFY2(program.waitForFinished(60000), "the program did not end");
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), 0);
        told += program.readAllStandardError();
    }

private slots:
    void signalReachesTheEventLoop_data() { addSignalRows(); }

    void signalReachesTheEventLoop()
    {
        QFETCH(int, signalNumber);
        const auto before = currentHandler(signalNumber);
        {
            QuitSignals watcher;
            QSignalSpy received(&watcher, &QuitSignals::Received);
            QVERIFY(::raise(signalNumber) == 0);
            QVERIFY(received.wait());
            QCOMPARE(received.size(), 1);
            QCOMPARE(received.at(0).at(0).toInt(), signalNumber);
        }
        // Afterwards the signal is handled as it was before.
        QVERIFY(currentHandler(signalNumber) == before);
    }

    // The program itself: once its window is open, the signal closes it, which writes the
    // settings file anew, and the program exits with status 0.
    void signalClosesAndSaves_data() { addSignalRows(); }

    void signalClosesAndSaves()
    {
        QFETCH(int, signalNumber);
        QTemporaryDir home;
        QVERIFY(home.isValid());
        const QString config = home.filePath(QStringLiteral(".config"));
        const QString settings = config + QStringLiteral("/quorvel.txt");

        QProcess program;
        program.setProcessEnvironment(programEnvironment(home, config));
        program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        program.start(QStringLiteral(QUORVEL_EXECUTABLE), QStringList());
        QVERIFY(program.waitForStarted());

        // The window has opened once it has made the settings file with the defaults.
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(settings), 60000);
        const ino_t made = inodeOf(settings);
        QVERIFY(made != 0);

        QVERIFY(::kill(pid_t(program.processId()), signalNumber) == 0);
        QVERIFY(program.waitForFinished(60000));
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), 0);

        QFile file(settings);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray("True\n21084\n1\n1\nBlue\n"));
        // A save replaces the file, so a new file stands where the one made at opening was.
        QVERIFY(inodeOf(settings) != made);
    }

    // A quit by a signal whose save fails waits on no message, which no one may be there to
    // answer: the program ends by itself and tells stderr. A folder stands where the
    // settings file belongs, so the save fails for any user.
    void failedSaveAtSignalWaitsOnNoMessage()
    {
        QTemporaryDir home;
        QVERIFY(home.isValid());
        const QString config = home.filePath(QStringLiteral(".config"));
        QVERIFY(QDir().mkpath(config + QStringLiteral("/quorvel.txt")));
        QByteArray told;
        signalOnceOpen(programEnvironment(home, config), told,
                       [&] { return told.contains("cannot read the settings file"); });
        if (QTest::currentTestFailed())
            return;
        QVERIFY(told.contains("the settings could not be saved"));
        QVERIFY(QFileInfo(config + QStringLiteral("/quorvel.txt")).isDir());
    }

    // A quit by a signal whose save fails on a full disk: the previous file stays byte for
    // byte (through a symbolic link too, and no file is made where there was none), the
    // failure is told on stderr, and the program still exits normally.
    void fullDiskAtSignal_data()
    {
        QTest::addColumn<bool>("linked");   // .config/quorvel.txt links to the file on the disk
        QTest::addColumn<bool>("previous"); // a settings file is there before
        QTest::newRow("full disk") << false << true;
        QTest::newRow("full disk, through a symbolic link") << true << true;
        QTest::newRow("full disk, no file yet") << false << false;
    }

    void fullDiskAtSignal()
    {
        QFETCH(bool, linked);
        QFETCH(bool, previous);

        SmallDisk disk(4);
        if (!disk.mounted())
            QSKIP(qPrintable(disk.why()));
        QTemporaryDir home;
        QVERIFY(home.isValid());
        const QString config = linked ? home.filePath(QStringLiteral(".config")) : disk.path();
        const QString settings = QDir(config).filePath(QStringLiteral("quorvel.txt"));
        const QString real = disk.filePath(QStringLiteral("quorvel.txt"));
        QVERIFY(QDir().mkpath(config));
        if (linked)
            QVERIFY(QFile::link(real, settings));

        const QByteArray good = "False\n26000\n77\n5\nRed\n";
        const QByteArray filler(4096, 'x');
        QStringList kept; // what the disk holds in the end
        if (previous) {
            QVERIFY(writeFile(real, good));
            kept = QStringList{"quorvel.txt"};
        } else {
            QVERIFY(writeFile(disk.filePath(QStringLiteral("filler")), filler));
            kept = QStringList{"filler"};
        }
        QCOMPARE(disk.freeBytes(), 0);
        const ino_t before = inodeOf(real);

        // The window has opened once it has read the settings file, or has told that it
        // could not make one.
        OpenWatch watch(disk.path());
        QVERIFY2(watch.isValid(), "cannot watch the disk for openings");
        QByteArray told;
        signalOnceOpen(programEnvironment(home, config), told, [&] {
            return previous ? watch.opened(QStringLiteral("quorvel.txt"))
                            : told.contains("cannot read the settings file");
        });
        if (QTest::currentTestFailed())
            return;

        QCOMPARE(entries(disk.path()), kept);
        if (linked)
            QCOMPARE(QFileInfo(settings).symLinkTarget(), real);
        if (previous) {
            QCOMPARE(contents(real), good);
            // A failed save leaves the very same file.
            QCOMPARE(inodeOf(real), before);
        } else {
            QCOMPARE(contents(disk.filePath(QStringLiteral("filler"))), filler);
            QVERIFY(told.contains("cannot create the settings file"));
        }
        QVERIFY(told.contains("the settings could not be saved"));
    }
};

QTEST_MAIN(TestSettingsSignal)
#include "tst_settingssignal.moc"
