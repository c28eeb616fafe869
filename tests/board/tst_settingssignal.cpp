// Being told to end by a signal closes the program the way Quit does: the settings are saved
// and the program exits normally instead of being killed. A save that was killed leaves
// nothing behind once the program has started again, and a save onto a full disk keeps the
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
#include <memory>
#include <sys/stat.h>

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

// What a save of the settings file can leave behind: its name, a dot and six letters.
QStringList leftovers(const QString &folder)
{
    return QDir(folder).entryList({QStringLiteral("quorvel.txt.??????")},
                                  QDir::AllEntries | QDir::Hidden | QDir::System);
}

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

    // A save killed part-way leaves its temporary file (beside the real file when the
    // settings file is a symbolic link). The next start clears it away and the quit saves
    // as usual, through the link. On a full disk the start clears it too, and the quit's
    // save fails: the previous file stays byte for byte (no file is made where there was
    // none), and the failure is told on stderr.
    void startAfterKilledSave_data()
    {
        QTest::addColumn<bool>("linked"); // .config/quorvel.txt links to the real file
        QTest::addColumn<bool>("full");
        QTest::addColumn<bool>("previous"); // a settings file is there before
        QTest::newRow("settings file") << false << false << true;
        QTest::newRow("through a symbolic link") << true << false << true;
        QTest::newRow("full disk") << false << true << true;
        QTest::newRow("full disk, through a symbolic link") << true << true << true;
        QTest::newRow("full disk, no file yet") << false << true << false;
    }

    void startAfterKilledSave()
    {
        QFETCH(bool, linked);
        QFETCH(bool, full);
        QFETCH(bool, previous);

        std::unique_ptr<SmallDisk> disk;
        if (full) {
            disk = std::make_unique<SmallDisk>(4);
            if (!disk->mounted())
                QSKIP(qPrintable(disk->why()));
        }
        QTemporaryDir home;
        QVERIFY(home.isValid());
        // The full disk holds the real file: the configuration folder itself, or the
        // folder the link leads to.
        const QString config =
            full && !linked ? disk->path() : home.filePath(QStringLiteral(".config"));
        const QString folder = !linked ? config
                               : full  ? disk->path()
                                       : home.filePath(QStringLiteral("dotfiles"));
        const QString settings = QDir(config).filePath(QStringLiteral("quorvel.txt"));
        const QString real = QDir(folder).filePath(QStringLiteral("quorvel.txt"));
        QVERIFY(QDir().mkpath(config));
        QVERIFY(QDir().mkpath(folder));
        if (linked)
            QVERIFY(QFile::link(real, settings));

        const QByteArray good = "False\n26000\n77\n5\nRed\n";
        const QByteArray filler(4096, 'x');
        QStringList kept; // what the real file's folder holds in the end
        if (previous) {
            QVERIFY(writeFile(real, good));
            kept = QStringList{"quorvel.txt"};
        } else {
            QVERIFY(writeFile(QDir(folder).filePath(QStringLiteral("filler")), filler));
            kept = QStringList{"filler"};
        }
        if (full)
            QCOMPARE(disk->freeBytes(), 0);
        const ino_t before = inodeOf(real);

        // A save, killed while it writes.
        QProcess saver;
        saver.start(
            QStringLiteral(QUORVEL_SAVE_HELPER),
            {QStringLiteral("stall"), settings, QStringLiteral("True\n21084\n1\n1\nBlue\n")});
        QVERIFY(saver.waitForStarted());
        QTRY_VERIFY_WITH_TIMEOUT(saver.canReadLine() || saver.state() == QProcess::NotRunning,
                                 60000);
        if (saver.state() == QProcess::NotRunning && saver.exitCode() == 3)
            QSKIP(saver.readAllStandardError().trimmed().constData());
        QCOMPARE(saver.readLine(), QByteArray("writing\n"));
        QVERIFY(::kill(pid_t(saver.processId()), SIGKILL) == 0);
        QVERIFY(saver.waitForFinished(60000));
        QCOMPARE(saver.exitStatus(), QProcess::CrashExit);
        const QStringList left = leftovers(folder);
        QCOMPARE(left.size(), 1);
        const QString leftover = QDir(folder).filePath(left.at(0));

        // The program starts, which clears the leftover away, and is told to end.
        QProcess program;
        program.setProcessEnvironment(programEnvironment(home, config));
        program.start(QStringLiteral(QUORVEL_EXECUTABLE), QStringList());
        QVERIFY(program.waitForStarted());
        QTRY_VERIFY_WITH_TIMEOUT(
            !QFileInfo::exists(leftover) || program.state() == QProcess::NotRunning, 60000);
        QCOMPARE(program.state(), QProcess::Running);
        QVERIFY(::kill(pid_t(program.processId()), SIGTERM) == 0);
        QVERIFY(program.waitForFinished(60000));
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), 0);
        const QString told = QString::fromLocal8Bit(program.readAllStandardError());

        QCOMPARE(entries(folder), kept);
        if (linked)
            QCOMPARE(QFileInfo(settings).symLinkTarget(), real);
        if (previous) {
            QCOMPARE(contents(real), good);
            // A save replaces the file; a failed one leaves the very same file.
            QCOMPARE(inodeOf(real) == before, full);
        } else {
            QCOMPARE(contents(QDir(folder).filePath(QStringLiteral("filler"))), filler);
        }
        QCOMPARE(told.contains(QStringLiteral("the settings could not be saved")), full);
        if (!previous)
            QVERIFY(told.contains(QStringLiteral("cannot create the settings file")));
    }
};

QTEST_MAIN(TestSettingsSignal)
#include "tst_settingssignal.moc"
