// Printing through a real print server of the test's own (tests/run-with-cups): a private
// CUPS scheduler with stopped queues, where each job waits as the program handed it over.

#include "app/app.h"
#include "app/module1.h"
#include "common/appfixture.h"
#include "common/inkbounds.h"
#include "common/printdialogdriver.h"
#include "common/printqueues.h"
#include "common/recordingdialogs.h"
#include "info/help.h"
#include "info/pdftext.h"
#include "platform/dialogs.h"

#include <QComboBox>
#include <QDir>
#include <QtTest>

#include <csignal>
#include <sys/types.h>

namespace
{
bool schedulerRunning()
{
    QProcess lpstat;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C"));
    lpstat.setProcessEnvironment(environment);
    lpstat.start(QStringLiteral("lpstat"), {QStringLiteral("-r")});
    return lpstat.waitForFinished(60000) &&
           lpstat.readAllStandardOutput().trimmed() == "scheduler is running";
}

bool cups(const QString &command, const QString &queue)
{
    return QProcess::execute(command, {queue}) == 0;
}
} // namespace

class TestPrintServer : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void jobsReachTheQueue_data();
    void jobsReachTheQueue();
    void stripsInsideThePrintableArea_data();
    void stripsInsideThePrintableArea();
    void refusingQueue_data();
    void refusingQueue();
    // Stops the server: the last test.
    void serverStoppedWhileTheDialogIsOpen();

private:
    QString queue_;
    RecordingDialogs dialogs_;
};

void TestPrintServer::initTestCase()
{
    if (qEnvironmentVariableIsSet("QUORVEL_TEST_NO_PRINT_SERVER"))
        QSKIP(qPrintable(qEnvironmentVariable("QUORVEL_TEST_NO_PRINT_SERVER")));
    queue_ = qEnvironmentVariable("QUORVEL_TEST_QUEUE");
    if (queue_.isEmpty())
        QSKIP("no print server: run through tests/run-with-cups");
    StartTestApp();
    Seam<Dialogs>::set(&dialogs_);
}

void TestPrintServer::init()
{
    dialogs_.messages.clear();
    Module1::CardNumber = 500;
}

void TestPrintServer::cleanup()
{
    QTRY_VERIFY(!HelpIfOpen());
}

void TestPrintServer::jobsReachTheQueue_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("pages"); // 0: as many as the help text takes
    QTest::newRow("3 strips") << "FilePrint"
                              << "Quorvel strips 500-502" << 3;
    QTest::newRow("help") << "FilePrintHelpA4"
                          << "Quorvel Help" << 0;
}

// Printed to the queue, a job waits there under its name, and what the program handed over is
// a PDF with that title and every page of the job. With a printer of the server chosen, the
// dialog offers no page range either.
void TestPrintServer::jobsReachTheQueue()
{
    QFETCH(QString, command);
    QFETCH(QString, name);
    QFETCH(int, pages);
    Module1::BatchSize = 3;
    bool listed = false;
    bool rangeShown = true;
    PrintDialogDriver driver([&](QPrintDialog *dialog) {
        listed = PrintDialogDriver::ChoosePrinter(dialog, queue_);
        PrintDialogDriver::ShowOptions(dialog);
        const auto *range = dialog->findChild<QWidget *>(QStringLiteral("printRange"));
        rangeShown = !range || range->isVisible();
        if (listed)
            PrintDialogDriver::Print(dialog);
    });
    const int before = int(WaitingJobs(queue_).size());

    QVERIFY(App()->HandleMenuCommand(command));

    QCOMPARE(driver.shown, 1);
    QVERIFY2(listed, qPrintable(queue_));
    QVERIFY(!rangeShown);
    QVERIFY(dialogs_.messages.isEmpty());
    const QList<QueuedJob> jobs = WaitingJobs(queue_);
    QCOMPARE(int(jobs.size()), before + 1);
    QCOMPARE(jobs.last().name, name);
    const QString document = JobDocument(jobs.last());
    QVERIFY2(QFileInfo::exists(document), qPrintable(document));
    QCOMPARE(PdfText::info(document, QStringLiteral("Title")), name);
    if (pages > 0) {
        QCOMPARE(PdfText::pageCount(document), pages);
        QCOMPARE(Module1::CardNumber, 500 + pages);
    } else {
        QVERIFY(PdfText::pageCount(document) >= 1);
    }
}

void TestPrintServer::stripsInsideThePrintableArea_data()
{
    QTest::addColumn<QString>("queue");
    QTest::addColumn<QByteArray>("areaVariable");
    QTest::addColumn<QPageSize>("paper");
    QTest::newRow("US Letter") << qEnvironmentVariable("QUORVEL_TEST_LETTER_QUEUE")
                               << QByteArray("QUORVEL_TEST_LETTER_AREA")
                               << QPageSize(QPageSize::Letter);
    QTest::newRow("A4") << qEnvironmentVariable("QUORVEL_TEST_A4_QUEUE")
                        << QByteArray("QUORVEL_TEST_A4_AREA") << QPageSize(QPageSize::A4);
}

// On a printer that keeps margins (half an inch at the top and bottom of US Letter, less than
// the strip page needs), every strip the queue is handed lies inside the printable area, on
// the printer's own paper.
void TestPrintServer::stripsInsideThePrintableArea()
{
    QFETCH(QString, queue);
    QFETCH(QByteArray, areaVariable);
    QFETCH(QPageSize, paper);
    const QRectF area = QueuePrintableArea(areaVariable.constData(), paper);
    QVERIFY2(!area.isEmpty(), areaVariable.constData());
    Module1::BatchSize = 2;
    Module1::CardNumber = 9; // one digit, then two
    bool listed = false;
    PrintDialogDriver driver([&](QPrintDialog *dialog) {
        listed = PrintDialogDriver::ChoosePrinter(dialog, queue);
        if (listed)
            PrintDialogDriver::Print(dialog);
    });
    const int before = int(WaitingJobs(queue).size());

    App()->BingoPrint();

    QCOMPARE(driver.shown, 1);
    QVERIFY2(listed, qPrintable(queue));
    QVERIFY(dialogs_.messages.isEmpty());
    const QList<QueuedJob> jobs = WaitingJobs(queue);
    QCOMPARE(int(jobs.size()), before + 1);
    const QString document = JobDocument(jobs.last());
    for (const QSizeF &size : PdfText::pageSizes(document))
        QCOMPARE(size.toSize(), paper.sizePoints());
    QString error;
    const QList<QRectF> ink = InkBounds(document, &error);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    QCOMPARE(ink.size(), 2);
    for (const QRectF &page : ink) {
        QVERIFY2(area.contains(page), qPrintable(InkAgainstArea(page, area)));
    }
}

void TestPrintServer::refusingQueue_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<bool>("refusing");
    QTest::addColumn<int>("stripsUsed");
    QTest::newRow("strips, refused") << "FilePrint" << true << 0;
    QTest::newRow("help on US Letter, refused") << "FilePrintHelpUSLetter" << true << 0;
    QTest::newRow("help on A4, refused") << "FilePrintHelpA4" << true << 0;
    QTest::newRow("strips, accepted again") << "FilePrint" << false << 2;
}

// A queue that does not accept jobs (as an administrator leaves it while its printer is out of
// service) refuses the job only as it ends, once every page is drawn. The user is told, in one
// message that names the printer and gives the server's reason, nothing waits in the queue,
// and the strips keep their numbers for the next job. Accepting again, the queue takes the
// same job as any other.
void TestPrintServer::refusingQueue()
{
    QFETCH(QString, command);
    QFETCH(bool, refusing);
    QFETCH(int, stripsUsed);
    QVERIFY(cups(QStringLiteral("cupsreject"), queue_));
    const auto accept = qScopeGuard([this] { cups(QStringLiteral("cupsaccept"), queue_); });
    if (!refusing)
        QVERIFY(cups(QStringLiteral("cupsaccept"), queue_));
    Module1::BatchSize = 2;
    PrintDialogDriver driver([&](QPrintDialog *dialog) {
        if (PrintDialogDriver::ChoosePrinter(dialog, queue_))
            PrintDialogDriver::Print(dialog);
    });
    const int before = int(WaitingJobs(queue_).size());

    QVERIFY(App()->HandleMenuCommand(command));

    QCOMPARE(driver.shown, 1);
    QCOMPARE(Module1::CardNumber, 500 + stripsUsed);
    QCOMPARE(int(WaitingJobs(queue_).size()), before + (refusing ? 0 : 1));
    if (!refusing) {
        QVERIFY(dialogs_.messages.isEmpty());
        return;
    }
    QCOMPARE(dialogs_.messages.size(), 1);
    const QString told = dialogs_.messages.first();
    const QString said =
        QStringLiteral("The printer \u201c%1\u201d could not take the job, so nothing was "
                       "printed.\n\nReason: ")
            .arg(queue_);
    QVERIFY2(told.startsWith(said), qPrintable(told));
    // The server's own words, which name the queue.
    QVERIFY2(told.mid(said.size()).contains(queue_), qPrintable(told));
}

// The print server stops while the dialog is open, and the user then picks the printer again:
// Qt can no longer set it up, so the job cannot start. A message box names the printer; the
// strip number stays.
void TestPrintServer::serverStoppedWhileTheDialogIsOpen()
{
    const qint64 server = qEnvironmentVariable("QUORVEL_TEST_CUPSD_PID").toLongLong();
    QVERIFY(server > 0);
    Module1::BatchSize = 4;
    bool stopped = false;
    PrintDialogDriver driver([&](QPrintDialog *dialog) {
        if (!PrintDialogDriver::ChoosePrinter(dialog, queue_))
            return;
        stopped = ::kill(pid_t(server), SIGTERM) == 0;
        QTRY_VERIFY(!schedulerRunning());
        auto *printers = dialog->findChild<QComboBox *>(QStringLiteral("printers"));
        // Away to Print to File and back: picking the printer again makes Qt look it up on
        // the stopped server.
        printers->setCurrentIndex(printers->count() - 1);
        PrintDialogDriver::ChoosePrinter(dialog, queue_);
        PrintDialogDriver::Print(dialog);
    });

    App()->BingoPrint();

    QCOMPARE(driver.shown, 1);
    QVERIFY(stopped);
    QCOMPARE(
        dialogs_.messages,
        QStringList{QStringLiteral("The printer \u201c%1\u201d could not be opened, so nothing "
                                   "was printed.")
                        .arg(queue_)});
    QCOMPARE(Module1::CardNumber, 500);
}

QTEST_MAIN(TestPrintServer)
#include "tst_printserver.moc"
