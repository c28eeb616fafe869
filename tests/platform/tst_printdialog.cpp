// The platform's own print dialog, driven as a user would for the strip job and both help
// jobs: what it offers, a job whose output cannot be opened, and the jobs' names in the PDF.

#include "app/app.h"
#include "app/module1.h"
#include "common/appfixture.h"
#include "common/printdialogdriver.h"
#include "common/recordingdialogs.h"
#include "info/help.h"
#include "info/pdftext.h"
#include "platform/dialogs.h"
#include "platform/random.h"

#include <QCheckBox>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QtTest>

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

void addCommands()
{
    QTest::addColumn<QString>("command");
    QTest::newRow("strips") << "FilePrint";
    QTest::newRow("help, US Letter") << "FilePrintHelpUSLetter";
    QTest::newRow("help, A4") << "FilePrintHelpA4";
}
} // namespace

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
    QCOMPARE(Module1::CardNumber, 500);
    QCOMPARE(Module1::R1, firstRow);
}

void TestPrintDialog::jobsCarryTheirNames_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<qint32>("batch");
    QTest::addColumn<QString>("title");
    QTest::newRow("12 strips") << "FilePrint" << 12 << "Quorvel strips 500-511";
    QTest::newRow("1 strip") << "FilePrint" << 1 << "Quorvel strips 500";
    QTest::newRow("help, US Letter") << "FilePrintHelpUSLetter" << 12 << "Quorvel Help";
    QTest::newRow("help, A4") << "FilePrintHelpA4" << 12 << "Quorvel Help";
}

// Printed to a file through the dialog, each job carries its name as the PDF's title.
void TestPrintDialog::jobsCarryTheirNames()
{
    QFETCH(QString, command);
    QFETCH(qint32, batch);
    QFETCH(QString, title);
    Module1::BatchSize = batch;
    const QString path = dir_.filePath(QString(QTest::currentDataTag()) + ".pdf");
    PrintDialogDriver driver([&](QPrintDialog *dialog) {
        PrintDialogDriver::PrintToFile(dialog, path);
        PrintDialogDriver::Print(dialog);
    });

    QVERIFY(App()->HandleMenuCommand(command));

    QCOMPARE(driver.shown, 1);
    QVERIFY(dialogs_.messages.isEmpty());
    QCOMPARE(PdfText::info(path, QStringLiteral("Title")), title);
    if (command == QStringLiteral("FilePrint")) {
        QCOMPARE(PdfText::pageCount(path), batch);
        QCOMPARE(Module1::CardNumber, 500 + batch);
    }
}

QTEST_MAIN(TestPrintDialog)
#include "tst_printdialog.moc"
