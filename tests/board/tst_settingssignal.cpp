// Being told to end by a signal closes the program the way Quit does: the settings are saved
// and the program exits normally instead of being killed.

#include "platform/quitsignals.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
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
        const QString runtime = home.filePath(QStringLiteral("runtime"));
        QVERIFY(QDir().mkpath(runtime));
        QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        const QString settings = config + QStringLiteral("/quorvel.txt");

        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        environment.insert(QStringLiteral("HOME"), home.path());
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), config);
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
        QProcess program;
        program.setProcessEnvironment(environment);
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
};

QTEST_MAIN(TestSettingsSignal)
#include "tst_settingssignal.moc"
