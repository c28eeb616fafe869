// The platform's own print dialog, driven as a user would for the strip job and both help
// jobs: what it offers, the paper the jobs print on, to a file and to printers of a print
// server of the test's own (tests/run-with-cups) whose default paper differs, a job whose
// output cannot be opened or written whole, and the jobs' names in the PDF.

#include "app/app.h"
#include "app/module1.h"
#include "common/appfixture.h"
#include "common/files.h"
#include "common/filesizelimit.h"
#include "common/printdialogdriver.h"
#include "common/printqueues.h"
#include "common/recordingdialogs.h"
#include "common/smalldisk.h"
#include "info/help.h"
#include "info/pdftext.h"
#include "platform/dialogs.h"
#include "platform/random.h"

#include <QCheckBox>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QtTest>

#include <cerrno>
#include <cstring>

namespace
{
// The dialog's widgets for choosing pages, by Qt's object names: none may be offered.
const char *const kPageChoices[] = {
    "printAll",      "printRange",       "from",           "to",          "pagesRadioButton",
    "pagesLineEdit", "printCurrentPage", "printSelection", "pageSetCombo"};
// What stays: the printer, its properties (paper), copies and collation.
const char *const kKept[] = {"printers", "properties", "copies", "collate"};

// What the dialog offered: each widget above, whether the user could see it.
struct Offered {
    QAbstractPrintDialog::PrintDialogOptions options;
    QMap<QString, bool> visible; // a widget missing from the dialog is left out
    QMap<QString, bool> enabled;
};

Offered readDialog(QPrintDialog *dialog)
{
    PrintDialogDriver::ShowOptions(dialog);
    Offered offered;
    offered.options = dialog->options();
    const auto read = [&](const char *name) {
        if (QWidget *widget = dialog->findChild<QWidget *>(QLatin1String(name))) {
            offered.visible[name] = widget->isVisible();
            offered.enabled[name] = widget->isEnabled();
        }
    };
    std::for_each(std::begin(kPageChoices), std::end(kPageChoices), read);
    std::for_each(std::begin(kKept), std::end(kKept), read);
    return offered;
}

// Where a job is printed: to a file, or to a printer of the print server whose default paper
// is A4 or US Letter.
enum class Target { File, A4Queue, LetterQueue };

QString queueOf(Target target)
{
    return qEnvironmentVariable(target == Target::A4Queue ? "QUORVEL_TEST_A4_QUEUE"
                                                          : "QUORVEL_TEST_LETTER_QUEUE");
}

// Why jobs to the print server cannot be tried here; empty when they can.
QString noPrintServer()
{
    if (qEnvironmentVariableIsSet("QUORVEL_TEST_NO_PRINT_SERVER"))
        return qEnvironmentVariable("QUORVEL_TEST_NO_PRINT_SERVER");
    if (queueOf(Target::A4Queue).isEmpty())
        return QStringLiteral("no print server: run through tests/run-with-cups");
    return QString();
}

// The job's PDF as it was printed: the file, or what the queue was handed.
QString printedDocument(Target target, const QString &path)
{
    if (target == Target::File)
        return path;
    const QList<QueuedJob> jobs = WaitingJobs(queueOf(target));
    return jobs.isEmpty() ? QString() : JobDocument(jobs.last());
}

// Whether every page of pdf is of paper, within a point; the sizes are put in seen.
bool allPagesOn(const QString &pdf, const QPageSize &paper, QString *seen)
{
    const QList<QSizeF> sizes = PdfText::pageSizes(pdf);
    const QSizeF expected = paper.sizePoints();
    bool all = !sizes.isEmpty();
    QMap<QString, int> counts;
    for (const QSizeF &size : sizes) {
        all = all && qAbs(size.width() - expected.width()) < 1 &&
              qAbs(size.height() - expected.height()) < 1;
        ++counts[QStringLiteral("%1 x %2 pt").arg(size.width()).arg(size.height())];
    }
    QStringList parts;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        parts << QStringLiteral("%1 pages of %2").arg(it.value()).arg(it.key());
    *seen = parts.join(QStringLiteral(", "));
    return all;
}

QStringList entries(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
}

void addCommands()
{
    QTest::addColumn<QString>("command");
    QTest::newRow("strips") << "FilePrint";
    QTest::newRow("help, US Letter") << "FilePrintHelpUSLetter";
    QTest::newRow("help, A4") << "FilePrintHelpA4";
}
} // namespace

Q_DECLARE_METATYPE(Target)

class TestPrintDialog : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void offersNoPageChoice_data();
    void offersNoPageChoice();
    void printerThatCannotOpenIsReported_data();
    void printerThatCannotOpenIsReported();
    void jobsCarryTheirNames_data();
    void jobsCarryTheirNames();
    void printsOnTheJobsPaper_data();
    void printsOnTheJobsPaper();
    void paperPickedInTheDialogStands_data();
    void paperPickedInTheDialogStands();
    void fileNotWrittenWholeLeavesTheNameAsItWas_data();
    void fileNotWrittenWholeLeavesTheNameAsItWas();

private:
    QTemporaryDir dir_;
    RecordingDialogs dialogs_;
};

void TestPrintDialog::initTestCase()
{
    StartTestApp();
    QVERIFY(dir_.isValid());
    Seam<Dialogs>::set(&dialogs_);
}

void TestPrintDialog::init()
{
    dialogs_.messages.clear();
    Module1::BatchSize = 12;
    Module1::CardNumber = 500;
}

void TestPrintDialog::cleanup()
{
    QTRY_VERIFY(!HelpIfOpen());
}

void TestPrintDialog::offersNoPageChoice_data()
{
    addCommands();
}

// The jobs draw every page, so the dialog offers no choice of pages; the printer, its paper
// and the copies stay. Cancelled, the dialog changes nothing.
void TestPrintDialog::offersNoPageChoice()
{
    QFETCH(QString, command);
    Offered offered;
    PrintDialogDriver driver([&](QPrintDialog *dialog) { offered = readDialog(dialog); });

    QVERIFY(App()->HandleMenuCommand(command));

    QCOMPARE(driver.shown, 1);
    using Option = QAbstractPrintDialog;
    QVERIFY(!offered.options.testFlag(Option::PrintPageRange));
    QVERIFY(!offered.options.testFlag(Option::PrintCurrentPage));
    QVERIFY(!offered.options.testFlag(Option::PrintSelection));
    QVERIFY(offered.options.testFlag(Option::PrintToFile));
    QVERIFY(offered.options.testFlag(Option::PrintShowPageSize));
    QVERIFY(offered.options.testFlag(Option::PrintCollateCopies));
    // On screen: the page choices are found in the dialog, and hidden.
    for (const char *name : kPageChoices) {
        QVERIFY2(offered.visible.contains(name), name);
        QVERIFY2(!offered.visible[name], name);
    }
    for (const char *name : kKept) {
        QVERIFY2(offered.visible.value(name) && offered.enabled.value(name), name);
    }
    QCOMPARE(Module1::CardNumber, 500);
    QVERIFY(dialogs_.messages.isEmpty());
}

void TestPrintDialog::printerThatCannotOpenIsReported_data()
{
    addCommands();
}

// The user chose a file in a folder that is gone by the time the job starts (a removed stick):
// the job cannot open its output. A message box says so, naming the file; the strip number
// and the strip stay as they were, and the help window closes as after a cancel.
void TestPrintDialog::printerThatCannotOpenIsReported()
{
    QFETCH(QString, command);
    const QString folder = dir_.filePath(QStringLiteral("gone ") + QTest::currentDataTag());
    QVERIFY(QDir().mkpath(folder));
    const QString path = folder + QStringLiteral("/job.pdf");
    PrintDialogDriver driver([&](QPrintDialog *dialog) {
        PrintDialogDriver::PrintToFile(dialog, path);
        connect(dialog, &QDialog::accepted, [&] { QDir(folder).removeRecursively(); });
        PrintDialogDriver::Print(dialog);
    });
    randomSource().Seed(7);
    App()->FillArrays();
    const Module1::Int32Array firstRow = Module1::R1;

    QVERIFY(App()->HandleMenuCommand(command));

    QCOMPARE(driver.shown, 1);
    QVERIFY(!QFileInfo::exists(folder));
    QCOMPARE(dialogs_.messages.size(), 1);
    const QString message = dialogs_.messages.first();
    QVERIFY2(message.contains(QDir::toNativeSeparators(path)), qPrintable(message));
    QVERIFY2(message.contains(QStringLiteral("could not be written")), qPrintable(message));
    QVERIFY2(message.endsWith(QStringLiteral("Reason: ") +
                              QString::fromLocal8Bit(std::strerror(ENOENT))),
             qPrintable(message));
    QCOMPARE(Module1::CardNumber, 500);
    QCOMPARE(Module1::R1, firstRow);
}

void TestPrintDialog::jobsCarryTheirNames_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<qint32>("batch");
    QTest::addColumn<QString>("title");
    // A file of the chosen name is there already, which the user agrees to replace.
    QTest::addColumn<bool>("older");
    QTest::newRow("12 strips") << "FilePrint" << 12 << "Quorvel strips 500-511" << false;
    QTest::newRow("1 strip") << "FilePrint" << 1 << "Quorvel strips 500" << false;
    QTest::newRow("12 strips, over an older file")
        << "FilePrint" << 12 << "Quorvel strips 500-511" << true;
    QTest::newRow("help, US Letter") << "FilePrintHelpUSLetter" << 12 << "Quorvel Help" << false;
    QTest::newRow("help, A4") << "FilePrintHelpA4" << 12 << "Quorvel Help" << false;
    QTest::newRow("help, A4, over an older file")
        << "FilePrintHelpA4" << 12 << "Quorvel Help" << true;
}

// Printed to a file through the dialog, each job carries its name as the PDF's title. A file
// that was there is replaced by the whole job, keeping its permissions, and nothing else is
// left beside it.
void TestPrintDialog::jobsCarryTheirNames()
{
    QFETCH(QString, command);
    QFETCH(qint32, batch);
    QFETCH(QString, title);
    QFETCH(bool, older);
    Module1::BatchSize = batch;
    QTemporaryDir folder(dir_.filePath(QStringLiteral("names-XXXXXX")));
    QVERIFY(folder.isValid());
    const QString path = folder.filePath(QString(QTest::currentDataTag()) + ".pdf");
    const QFile::Permissions permissions = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup;
    if (older) {
        QVERIFY(writeFile(path, "%PDF-1.4\n% an older job\n"));
        QVERIFY(QFile::setPermissions(path, permissions));
    }
    PrintDialogDriver driver([&](QPrintDialog *dialog) {
        PrintDialogDriver::PrintToFile(dialog, path);
        PrintDialogDriver::Print(dialog);
    });
    driver.answer = QMessageBox::Yes;

    QVERIFY(App()->HandleMenuCommand(command));

    QCOMPARE(driver.shown, 1);
    QCOMPARE(driver.questions.size(), older ? 1 : 0);
    QVERIFY(dialogs_.messages.isEmpty());
    QCOMPARE(PdfText::info(path, QStringLiteral("Title")), title);
    if (command == QStringLiteral("FilePrint")) {
        QCOMPARE(PdfText::pageCount(path), batch);
        QCOMPARE(Module1::CardNumber, 500 + batch);
    }
    QCOMPARE(entries(folder.path()), QStringList{QFileInfo(path).fileName()});
    // Owner, group and others, leaving out what applies to the user running the test.
    const QFile::Permissions kept = QFile::permissions(path) & ~QFile::Permissions(0x0700);
    if (older)
        QCOMPARE(kept, permissions);
}

void TestPrintDialog::printsOnTheJobsPaper_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<Target>("target");
    // Whether the user opens the printer's properties, and how they close them: 0 not
    // opened, 1 cancelled, 2 confirmed as shown.
    QTest::addColumn<int>("properties");
    QTest::addColumn<QPageSize>("paper");
    const QPageSize a4(QPageSize::A4);
    const QPageSize letter(QPageSize::Letter);
    const QString helpA4 = QStringLiteral("FilePrintHelpA4");
    const QString helpLetter = QStringLiteral("FilePrintHelpUSLetter");
    QTest::newRow("help A4, to a file") << helpA4 << Target::File << 0 << a4;
    QTest::newRow("help A4, to a file, properties confirmed") << helpA4 << Target::File << 2 << a4;
    QTest::newRow("help US Letter, to a file") << helpLetter << Target::File << 0 << letter;
    QTest::newRow("help US Letter, to a file, properties cancelled")
        << helpLetter << Target::File << 1 << letter;
    QTest::newRow("help A4, Letter printer") << helpA4 << Target::LetterQueue << 0 << a4;
    QTest::newRow("help A4, Letter printer, properties cancelled")
        << helpA4 << Target::LetterQueue << 1 << a4;
    QTest::newRow("help A4, Letter printer, properties confirmed")
        << helpA4 << Target::LetterQueue << 2 << a4;
    QTest::newRow("help US Letter, A4 printer") << helpLetter << Target::A4Queue << 0 << letter;
    QTest::newRow("help US Letter, A4 printer, properties cancelled")
        << helpLetter << Target::A4Queue << 1 << letter;
    QTest::newRow("help US Letter, A4 printer, properties confirmed")
        << helpLetter << Target::A4Queue << 2 << letter;
    // The strips name no paper: a printer's own default paper stands, and a file is US Letter.
    QTest::newRow("strips, to a file") << "FilePrint" << Target::File << 0 << letter;
    QTest::newRow("strips, A4 printer") << "FilePrint" << Target::A4Queue << 0 << a4;
    QTest::newRow("strips, A4 printer, properties confirmed")
        << "FilePrint" << Target::A4Queue << 2 << a4;
    QTest::newRow("strips, Letter printer") << "FilePrint" << Target::LetterQueue << 0 << letter;
}

// Each help item prints on the paper it names, to a file and to a printer whose default paper
// is the other one; the printer's properties show that paper whenever they open. Every page
// of the job is of that paper.
void TestPrintDialog::printsOnTheJobsPaper()
{
    QFETCH(QString, command);
    QFETCH(Target, target);
    QFETCH(int, properties);
    QFETCH(QPageSize, paper);
    if (target != Target::File && !noPrintServer().isEmpty())
        QSKIP(qPrintable(noPrintServer()));
    Module1::BatchSize = 3;
    const QString path = dir_.filePath(QString(QTest::currentDataTag()) + ".pdf");
    QList<QPageSize> shown;
    bool chosen = false;
    PrintDialogDriver driver(
        [&](QPrintDialog *dialog) {
            if (target == Target::File) {
                PrintDialogDriver::PrintToFile(dialog, path);
                chosen = true;
            } else {
                chosen = PrintDialogDriver::ChoosePrinter(dialog, queueOf(target));
            }
            if (!chosen)
                return;
            if (properties > 0)
                PrintDialogDriver::OpenProperties(dialog);
            PrintDialogDriver::Print(dialog);
        },
        [&](QDialog *dialog) {
            shown << PrintDialogDriver::ShownPaper(dialog);
            if (properties == 2)
                PrintDialogDriver::Print(dialog);
            else
                dialog->reject();
        });
    const int waiting = target == Target::File ? 0 : int(WaitingJobs(queueOf(target)).size());

    QVERIFY(App()->HandleMenuCommand(command));

    QCOMPARE(driver.shown, 1);
    QVERIFY(chosen);
    QVERIFY(dialogs_.messages.isEmpty());
    QCOMPARE(driver.propertiesShown, properties > 0 ? 1 : 0);
    for (const QPageSize &size : shown)
        QVERIFY2(size.isEquivalentTo(paper), qPrintable(size.name()));
    if (target != Target::File)
        QCOMPARE(int(WaitingJobs(queueOf(target)).size()), waiting + 1);
    const QString pdf = printedDocument(target, path);
    QString seen;
    QVERIFY2(allPagesOn(pdf, paper, &seen), qPrintable(seen));
    qInfo("%s: %s", QTest::currentDataTag(), qPrintable(seen));
    if (command == QStringLiteral("FilePrint"))
        QCOMPARE(PdfText::pageCount(pdf), 3);
}

void TestPrintDialog::paperPickedInTheDialogStands_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<Target>("target");
    QTest::addColumn<QPageSize>("paper"); // the help item's
    QTest::addColumn<QPageSize>("picked");
    const QPageSize a4(QPageSize::A4);
    const QPageSize letter(QPageSize::Letter);
    QTest::newRow("help A4, to a file, Legal picked")
        << "FilePrintHelpA4" << Target::File << a4 << QPageSize(QPageSize::Legal);
    QTest::newRow("help US Letter, to a file, A4 picked")
        << "FilePrintHelpUSLetter" << Target::File << letter << a4;
    QTest::newRow("help A4, Letter printer, US Letter picked")
        << "FilePrintHelpA4" << Target::LetterQueue << a4 << letter;
    QTest::newRow("help US Letter, A4 printer, A4 picked")
        << "FilePrintHelpUSLetter" << Target::A4Queue << letter << a4;
}

// A paper the user picks and confirms in the printer's properties is what the job prints on;
// opened again, the properties show it, and cancelling them then keeps it.
void TestPrintDialog::paperPickedInTheDialogStands()
{
    QFETCH(QString, command);
    QFETCH(Target, target);
    QFETCH(QPageSize, paper);
    QFETCH(QPageSize, picked);
    if (target != Target::File && !noPrintServer().isEmpty())
        QSKIP(qPrintable(noPrintServer()));
    const QString path = dir_.filePath(QString(QTest::currentDataTag()) + ".pdf");
    QList<QPageSize> shown;
    bool offered = false;
    PrintDialogDriver driver(
        [&](QPrintDialog *dialog) {
            if (target == Target::File)
                PrintDialogDriver::PrintToFile(dialog, path);
            else if (!PrintDialogDriver::ChoosePrinter(dialog, queueOf(target)))
                return;
            PrintDialogDriver::OpenProperties(dialog);
            PrintDialogDriver::OpenProperties(dialog);
            PrintDialogDriver::Print(dialog);
        },
        [&](QDialog *dialog) {
            shown << PrintDialogDriver::ShownPaper(dialog);
            if (shown.size() == 1) {
                offered = PrintDialogDriver::PickPaper(dialog, picked);
                PrintDialogDriver::Print(dialog);
            } else {
                dialog->reject();
            }
        });

    QVERIFY(App()->HandleMenuCommand(command));

    QCOMPARE(driver.shown, 1);
    QVERIFY(dialogs_.messages.isEmpty());
    QVERIFY(offered);
    QCOMPARE(shown.size(), 2);
    QVERIFY2(shown[0].isEquivalentTo(paper), qPrintable(shown[0].name()));
    QVERIFY2(shown[1].isEquivalentTo(picked), qPrintable(shown[1].name()));
    QString seen;
    QVERIFY2(allPagesOn(printedDocument(target, path), picked, &seen), qPrintable(seen));
    qInfo("%s: %s", QTest::currentDataTag(), qPrintable(seen));
}

void TestPrintDialog::fileNotWrittenWholeLeavesTheNameAsItWas_data()
{
    QTest::addColumn<QString>("command");
    // What stops the writing: a small file system ("disk"), one that is already full
    // ("full disk"), or a limit on the size of the files the program writes ("limit").
    QTest::addColumn<QString>("stop");
    QTest::addColumn<int>("kib");
    // A file of the chosen name is there already, which the user agrees to replace.
    QTest::addColumn<bool>("older");
    QTest::newRow("100 strips, 64 KiB disk, new name") << "FilePrint"
                                                       << "disk" << 64 << false;
    QTest::newRow("100 strips, 64 KiB disk, older file") << "FilePrint"
                                                         << "disk" << 64 << true;
    QTest::newRow("100 strips, full disk, new name") << "FilePrint"
                                                     << "full disk" << 16 << false;
    QTest::newRow("100 strips, 64 KiB limit, new name") << "FilePrint"
                                                        << "limit" << 64 << false;
    QTest::newRow("100 strips, 64 KiB limit, older file") << "FilePrint"
                                                          << "limit" << 64 << true;
    QTest::newRow("help A4, 16 KiB disk, older file") << "FilePrintHelpA4"
                                                      << "disk" << 16 << true;
    QTest::newRow("help US Letter, 16 KiB limit, new name") << "FilePrintHelpUSLetter"
                                                            << "limit" << 16 << false;
}

// Printed to a file that cannot be written whole, a job leaves the chosen name as it was: no
// file when it was new, the older file byte for byte when there was one, and nothing beside
// it. One message names the file and the system's reason, and the strips' numbers stay
// unused.
void TestPrintDialog::fileNotWrittenWholeLeavesTheNameAsItWas()
{
    QFETCH(QString, command);
    QFETCH(QString, stop);
    QFETCH(int, kib);
    QFETCH(bool, older);
    Module1::BatchSize = 100;
    std::optional<SmallDisk> disk;
    std::optional<QTemporaryDir> folder;
    QString where;
    if (stop == QStringLiteral("limit")) {
        folder.emplace(dir_.filePath(QStringLiteral("limit-XXXXXX")));
        QVERIFY(folder->isValid());
        where = folder->path();
    } else {
        disk.emplace(kib);
        if (!disk->mounted())
            QSKIP(qPrintable(disk->why()));
        where = disk->path();
    }
    QStringList before;
    if (stop == QStringLiteral("full disk")) {
        QVERIFY(
            writeFile(QDir(where).filePath(QStringLiteral("filler")), QByteArray(kib * 1024, 'x')));
        QCOMPARE(disk->freeBytes(), 0);
        before << QStringLiteral("filler");
    }
    const QString path = QDir(where).filePath(QStringLiteral("job.pdf"));
    QByteArray olderJob = "%PDF-1.4\n% an older job\n";
    olderJob += QByteArray(4096 - olderJob.size(), '%');
    if (older) {
        QVERIFY(writeFile(path, olderJob));
        before << QStringLiteral("job.pdf");
    }
    PrintDialogDriver driver([&](QPrintDialog *dialog) {
        PrintDialogDriver::PrintToFile(dialog, path);
        PrintDialogDriver::Print(dialog);
    });
    driver.answer = QMessageBox::Yes;
    const QString reason =
        QString::fromLocal8Bit(std::strerror(stop == QStringLiteral("limit") ? EFBIG : ENOSPC));

    {
        std::optional<FileSizeLimit> limit;
        if (stop == QStringLiteral("limit")) {
            limit.emplace(qint64(kib) * 1024);
            QVERIFY(limit->set());
        }
        QVERIFY(App()->HandleMenuCommand(command));
    }

    QCOMPARE(driver.shown, 1);
    QCOMPARE(driver.questions.size(), older ? 1 : 0);
    QCOMPARE(dialogs_.messages.size(), 1);
    const QString message = dialogs_.messages.first();
    QVERIFY2(message.contains(QStringLiteral("\u201c%1\u201d could not be written")
                                  .arg(QDir::toNativeSeparators(path))),
             qPrintable(message));
    QVERIFY2(message.endsWith(QStringLiteral("Reason: ") + reason), qPrintable(message));
    QCOMPARE(Module1::CardNumber, 500);
    QCOMPARE(entries(where), before);
    if (older)
        QVERIFY(contents(path) == olderJob);
}

QTEST_MAIN(TestPrintDialog)
#include "tst_printdialog.moc"
