#include "app/app.h"
#include "common/appfixture.h"
#include "common/fakeprinting.h"
#include "info/help.h"
#include "pdftext.h"
#include "platform/graphics.h"
#include "platform/printing.h"

#include <QPrinter>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>
#include <QTextLayout>
#include <QtTest>

using namespace PdfText;

namespace
{
// Page graphics that only records what is asked of it.
class RecordingGraphics final : public Graphics
{
public:
    explicit RecordingGraphics(QStringList *log) : log_(log) {}
    void SetTextFont(const QString &family) override { *log_ << "font " + family; }
    void SetTextSize(double points) override { *log_ << "size " + QString::number(points); }
    void SetBold(bool bold) override { *log_ << QString("bold %1").arg(bold); }
    void SetForeColor(const QColor &color) override { *log_ << "colour " + color.name(); }
    void DrawRect(double, double, double, double) override { *log_ << "rect"; }
    void DrawString(const QString &, double, double, double, bool) override { *log_ << "string"; }
    void NextPage() override { *log_ << "next page"; }
    // The help is laid out for the printable area, so it is never fitted to it.
    double FitToPrintableArea(const QRectF &) override
    {
        *log_ << "fit";
        return 1;
    }
    double PageWidth() const override { return 540; }
    double PageHeight() const override { return 720; }
    ~RecordingGraphics() override
    {
        class Help *help = HelpIfOpen();
        *log_ << QString("job ends, help %1").arg(help && help->isVisible() ? "shown" : "closed");
    }

private:
    QStringList *log_;
};

class RecordingPrinting final : public Printing
{
public:
    std::unique_ptr<Graphics> OpenPrinterDialog(const PrinterSetup &, QWidget *) override
    {
        log << "dialog";
        return std::make_unique<RecordingGraphics>(&log);
    }
    QStringList log;
};

void closeHelp()
{
    if (class Help *open = HelpIfOpen())
        open->close();
    QTRY_VERIFY(!HelpIfOpen());
}
} // namespace

class TestHelpPrinting : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();

    void printsOnPaper_data();
    void printsOnPaper();
    void letterJobNoShorterThanA4();
    void stepLinesIndentedAsOnScreen_data();
    void stepLinesIndentedAsOnScreen();
    void printsTheTextAsEdited();
    void cancelClosesTheWindow_data();
    void cancelClosesTheWindow();
    void pageGraphicsSetUpThenPaged_data();
    void pageGraphicsSetUpThenPaged();

private:
    QTemporaryDir dir_;
    QHash<QString, int> pages_;
};

void TestHelpPrinting::initTestCase()
{
    StartTestApp();
    QVERIFY(dir_.isValid());
    QVERIFY2(!run(QStringLiteral("pdftotext"), {"-v"}).isNull() ||
                 QFile::exists(QStringLiteral("/usr/bin/pdftotext")),
             "pdftotext (poppler-utils) is needed");
}

void TestHelpPrinting::cleanup()
{
    closeHelp();
}

void TestHelpPrinting::printsOnPaper_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QPageSize>("paper");
    QTest::addColumn<double>("blockWidth");
    QTest::addColumn<double>("blockHeight");
    QTest::addColumn<bool>("helpOpen");
    // Copies of the help text added in the open window, so that the job runs to many pages.
    QTest::addColumn<int>("extraCopies");
    const QPageSize letter(QPageSize::Letter);
    const QPageSize a4(QPageSize::A4);
    QTest::newRow("US Letter") << "FilePrintHelpUSLetter" << letter << 492.0 << 672.0 << false << 0;
    QTest::newRow("A4") << "FilePrintHelpA4" << a4 << 477.0 << 722.0 << false << 0;
    QTest::newRow("US Letter, help open")
        << "FilePrintHelpUSLetter" << letter << 492.0 << 672.0 << true << 0;
    QTest::newRow("US Letter, long text")
        << "FilePrintHelpUSLetter" << letter << 492.0 << 672.0 << true << 5;
    QTest::newRow("A4, long text") << "FilePrintHelpA4" << a4 << 477.0 << 722.0 << true << 5;
}

void TestHelpPrinting::printsOnPaper()
{
    QFETCH(QString, command);
    QFETCH(QPageSize, paper);
    QFETCH(double, blockWidth);
    QFETCH(double, blockHeight);
    QFETCH(bool, helpOpen);
    QFETCH(int, extraCopies);
    PdfPrinting printing;
    printing.path = dir_.filePath(QString(QTest::currentDataTag()) + ".pdf");
    ScopedSeam<Printing> seam(&printing);
    QString expected = HelpText();
    if (helpOpen) {
        QVERIFY(App()->HandleMenuCommand(QStringLiteral("Helpshow")));
        QTextCursor end(Help()->TextArea1()->document());
        end.movePosition(QTextCursor::End);
        for (int i = 0; i < extraCopies; ++i) {
            end.insertText(QStringLiteral("\r") + HelpText());
            expected += u'\r' + HelpText();
        }
    }

    bool answer = false;
    QVERIFY(App()->HandleMenuCommand(command, &answer));
    QVERIFY(answer);
    QCOMPARE(printing.opened, 1);
    QCOMPARE(printing.lastSetup.Landscape, false);
    // The paper the item names, which the job keeps whatever the printer.
    QVERIFY(printing.lastSetup.PageSize.isEquivalentTo(paper));
    QVERIFY(printing.lastSetup.KeepPageSize);
    QCOMPARE(printing.lastParent, nullptr);
    // The help window is closed when printing ends.
    QTRY_VERIFY(!HelpIfOpen());

    // Every page is of that paper and carries text, the last one too, and together they read
    // as the help text.
    const int pages = pageCount(printing.path);
    QVERIFY2(pages >= 1, qPrintable(printing.path));
    const QList<QSizeF> sizes = pageSizes(printing.path);
    QCOMPARE(sizes.size(), pages);
    for (const QSizeF &size : sizes)
        QCOMPARE(size.toSize(), paper.sizePoints());
    QString all;
    for (int page = 1; page <= pages; ++page) {
        const QString text = pageText(printing.path, page);
        QVERIFY2(!text.trimmed().isEmpty(),
                 qPrintable(QStringLiteral("page %1 is blank").arg(page)));
        all += text + u' ';
    }
    // pdftotext joins a word broken after a hyphen at a line's end, dropping the line
    // break; hyphens are left out of the comparison for that reason.
    const QString difference =
        firstDifference(simplified(all).remove(u'-'), simplified(expected).remove(u'-'));
    QVERIFY2(difference.isEmpty(), qPrintable(difference));
    pages_[QTest::currentDataTag()] = pages;

    // The words stay inside the text block, which starts at (36, 36) of the printable area.
    PrinterSetup setup;
    setup.PageSize = paper;
    const QRectF printable =
        MakePdfPrinter(dir_.filePath("probe.pdf"), setup)->pageLayout().paintRectPoints();
    const QRectF block(printable.left() + 36, printable.top() + 36, blockWidth, blockHeight);
    const QList<QRectF> words = wordBoxes(printing.path);
    QVERIFY(!words.isEmpty());
    double left = 1e9;
    double top = 1e9;
    for (const QRectF &word : words) {
        QVERIFY2(word.left() >= block.left() - 1 && word.right() <= block.right() + 1 &&
                     word.top() >= block.top() - 1 && word.bottom() <= block.bottom() + 1,
                 qPrintable(QStringLiteral("word at %1,%2 %3x%4")
                                .arg(word.left())
                                .arg(word.top())
                                .arg(word.width())
                                .arg(word.height())));
        left = std::min(left, word.left());
        top = std::min(top, word.top());
    }
    QVERIFY(left < block.left() + 3);
    QVERIFY(top < block.top() + 6);
}

void TestHelpPrinting::letterJobNoShorterThanA4()
{
    for (const QString &text : {QString(), QStringLiteral(", long text")}) {
        const QString letter = "US Letter" + text;
        const QString a4 = "A4" + text;
        QVERIFY(pages_.contains(letter) && pages_.contains(a4));
        QVERIFY(pages_[letter] >= pages_[a4]);
        qInfo("pages: %s %d, %s %d", qPrintable(letter), pages_[letter], qPrintable(a4),
              pages_[a4]);
    }
    QVERIFY(pages_["A4, long text"] > 1);
}

void TestHelpPrinting::stepLinesIndentedAsOnScreen_data()
{
    QTest::addColumn<QString>("command");
    QTest::newRow("US Letter") << "FilePrintHelpUSLetter";
    QTest::newRow("A4") << "FilePrintHelpA4";
}

// The step lines under "To print Bingo Strips:" begin with a tab ("a.") and with a blank and a
// tab ("b."). Printed, each starts on its own line, as far right of the text's left edge as
// on screen.
void TestHelpPrinting::stepLinesIndentedAsOnScreen()
{
    QFETCH(QString, command);

    // On screen: how far right the step's first letter stands, in points.
    QTextEdit *area = Help()->TextArea1();
    QHash<QString, double> onScreen;
    for (const QString &step : {QStringLiteral("a."), QStringLiteral("b.")}) {
        const QTextBlock block = area->document()
                                     ->find(QRegularExpression(QStringLiteral("^ ?\t") +
                                                               QRegularExpression::escape(step)))
                                     .block();
        QVERIFY2(block.isValid() && block.layout() && block.layout()->lineCount() > 0,
                 qPrintable(step));
        const QTextLine first = block.layout()->lineAt(0);
        const double pixels = first.cursorToX(int(block.text().indexOf(step))) - first.x();
        onScreen[step] = pixels * 72.0 / area->logicalDpiX();
        QVERIFY2(onScreen[step] > 10, qPrintable(step));
    }

    PdfPrinting printing;
    printing.path = dir_.filePath(QString("steps ") + QTest::currentDataTag() + ".pdf");
    ScopedSeam<Printing> seam(&printing);
    QVERIFY(App()->HandleMenuCommand(command));
    QTRY_VERIFY(!HelpIfOpen());

    // pdftotext's layout: the steps follow the heading and each other with no empty line,
    // and stand right of the heading's left edge.
    const QStringList lines = layoutText(printing.path).split(u'\n');
    const auto indent = [](const QString &line) {
        qsizetype blanks = 0;
        while (blanks < line.size() && line[blanks].isSpace())
            ++blanks;
        return blanks;
    };
    const auto lineStarting = [&lines](const QString &start) {
        for (qsizetype i = 0; i < lines.size(); ++i) {
            if (lines[i].simplified().startsWith(start))
                return i;
        }
        return qsizetype(-1);
    };
    const qsizetype heading = lineStarting(QStringLiteral("To print Bingo Strips:"));
    const qsizetype a = lineStarting(QStringLiteral("a. Select the Batch Size"));
    const qsizetype b = lineStarting(QStringLiteral("b. Use File > Print Bingo Batch"));
    QVERIFY(heading >= 0);
    // The heading and the lines after it, for the messages.
    const QString layout = u'\n' + lines.mid(heading, 6).join(u'\n');
    QVERIFY2(a >= 0 && b >= 0, qPrintable(layout));
    QVERIFY2(a == heading + 1, qPrintable(layout));
    QVERIFY2(b > a, qPrintable(layout));
    for (qsizetype i = a; i < b; ++i)
        QVERIFY2(!lines[i].trimmed().isEmpty(), qPrintable(layout));
    QVERIFY2(indent(lines[a]) > indent(lines[heading]), qPrintable(layout));
    QVERIFY2(indent(lines[b]) == indent(lines[a]), qPrintable(layout));

    // The words' boxes: each step's first word stands where the screen puts it.
    const QList<Word> all = words(printing.path);
    qsizetype to = -1;
    for (qsizetype i = 0; i + 4 < all.size() && to < 0; ++i) {
        if (all[i].text == "To" && all[i + 1].text == "print" && all[i + 3].text == "Strips:")
            to = i;
    }
    QVERIFY(to >= 0);
    const double left = all[to].box.left();
    for (const QString &step : {QStringLiteral("a."), QStringLiteral("b.")}) {
        qsizetype at = to + 4;
        while (at + 1 < all.size() && !(all[at].text == step && all[at + 1].text != "."))
            ++at;
        QVERIFY2(at + 1 < all.size(), qPrintable(step));
        const double printed = all[at].box.left() - left;
        qInfo("%s printed %.2f pt right of the text's edge, on screen %.2f pt", qPrintable(step),
              printed, onScreen[step]);
        QVERIFY2(
            qAbs(printed - onScreen[step]) < 1.5,
            qPrintable(QStringLiteral("%1 printed %2 pt right of the text's edge, on screen %3")
                           .arg(step)
                           .arg(printed)
                           .arg(onScreen[step])));
    }
}

void TestHelpPrinting::printsTheTextAsEdited()
{
    PdfPrinting printing;
    printing.path = dir_.filePath("edited.pdf");
    ScopedSeam<Printing> seam(&printing);
    QTextEdit *area = Help()->TextArea1();
    QTextCursor cursor(area->document());
    cursor.insertText(QStringLiteral("Zanzibar marker "));

    QVERIFY(App()->FilePrintHelpA4_Action());
    QTRY_VERIFY(!HelpIfOpen());
    QVERIFY(pageText(printing.path, 1).startsWith(QStringLiteral("Zanzibar marker Introduction")));

    // The next window has the design text again.
    QVERIFY(!Help()->TextArea1()->toPlainText().contains(QStringLiteral("Zanzibar")));
}

void TestHelpPrinting::cancelClosesTheWindow_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<bool>("helpOpen");
    QTest::newRow("US Letter, help closed") << "FilePrintHelpUSLetter" << false;
    QTest::newRow("US Letter, help open") << "FilePrintHelpUSLetter" << true;
    QTest::newRow("A4, help closed") << "FilePrintHelpA4" << false;
    QTest::newRow("A4, help open") << "FilePrintHelpA4" << true;
}

void TestHelpPrinting::cancelClosesTheWindow()
{
    QFETCH(QString, command);
    QFETCH(bool, helpOpen);
    CancelledPrinting printing;
    ScopedSeam<Printing> seam(&printing);
    QPointer<class Help> open;
    if (helpOpen)
        open = Help();

    bool answer = false;
    QVERIFY(App()->HandleMenuCommand(command, &answer));
    QVERIFY(answer);
    QCOMPARE(printing.opened, 1);
    QTRY_VERIFY(!HelpIfOpen());
    if (helpOpen)
        QTRY_VERIFY(!open);
    QVERIFY(QDir(dir_.path()).entryList({"cancel*"}).isEmpty());
}

void TestHelpPrinting::pageGraphicsSetUpThenPaged_data()
{
    QTest::addColumn<QString>("command");
    QTest::newRow("US Letter") << "FilePrintHelpUSLetter";
    QTest::newRow("A4") << "FilePrintHelpA4";
}

void TestHelpPrinting::pageGraphicsSetUpThenPaged()
{
    QFETCH(QString, command);
    RecordingPrinting printing;
    ScopedSeam<Printing> seam(&printing);
    QVERIFY(App()->HandleMenuCommand(command));
    QTRY_VERIFY(!HelpIfOpen());

    const QStringList setUp = {"dialog", "font Courier", "size 10", "colour #000000", "bold 1"};
    QCOMPARE(printing.log.mid(0, setUp.size()), setUp);
    // The job ends after the help window has been closed.
    QCOMPARE(printing.log.last(), QStringLiteral("job ends, help closed"));
    // Between them only page breaks, and never one at the very end.
    const QStringList paging =
        printing.log.mid(setUp.size(), printing.log.size() - setUp.size() - 1);
    for (const QString &entry : paging)
        QCOMPARE(entry, QStringLiteral("next page"));
}

QTEST_MAIN(TestHelpPrinting)
#include "tst_helpprinting.moc"
