#include "app/app.h"
#include "common/appfixture.h"
#include "common/fakeprinting.h"
#include "common/inkbounds.h"
#include "info/help.h"
#include "pdftext.h"
#include "platform/graphics.h"
#include "platform/printing.h"
#include "platform/styledtextprinter.h"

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

// A text as it compares with pdftotext's reading of it, wherever its lines broke. pdftotext
// joins a word broken after a hyphen at a line's end, dropping the line break, and reads a
// line that ends after a slash ("Speech/") as ending a word; so hyphens are left out, and
// every slash ends a word.
QString asReadBack(const QString &text)
{
    return simplified(simplified(text).remove(u'-').replace(u'/', QStringLiteral("/ ")));
}

void closeHelp()
{
    if (class Help *open = HelpIfOpen())
        open->close();
    QTRY_VERIFY(!HelpIfOpen());
}

// A job printed to a PDF at path on paper, on a printer that keeps the margins of layout, or
// on "Print to File"'s own printer when the layout is not valid, as PdfPrinting starts it.
std::unique_ptr<Graphics> pdfJob(const QString &path, const QPageSize &paper,
                                 const QPageLayout &layout)
{
    PrinterSetup setup;
    setup.PageSize = paper;
    std::unique_ptr<QPrinter> printer = MakePdfPrinter(path, setup);
    if (layout.isValid())
        printer->setPageLayout(layout);
    return StartPrintJob(std::move(printer));
}

// The help printed through one of its menu commands, and beside it the same text printed in
// text blocks of a given size at (36, 36), page after page, as the command lays it out.
struct HelpPrint {
    QString pdf;
    QString blocks; // the same text, printed in the given blocks
    QString text;   // the text printed
    QRectF area;    // the printable area, in points from the paper's top left
};

// Prints the help with `copies` further copies of its text added in the open window, so that
// the job can run over several pages, on a printer with layout (or "Print to File"'s own, when
// it is not valid) whose paper is paper, and the same text in blocks of size block; the files
// go to folder, named after name.
HelpPrint printHelp(const QString &folder, const QString &name, const QString &command,
                    const QPageSize &paper, const QPageLayout &layout, int copies,
                    const QSizeF &block)
{
    HelpPrint print;
    print.pdf = QDir(folder).filePath(name + ".pdf");
    print.blocks = QDir(folder).filePath(name + " blocks.pdf");
    print.text = HelpText();
    PrinterSetup setup;
    setup.PageSize = paper;
    print.area = (layout.isValid() ? layout : MakePdfPrinter(print.pdf, setup)->pageLayout())
                     .paintRect(QPageLayout::Point);
    App()->HandleMenuCommand(QStringLiteral("Helpshow"));
    QTextCursor end(Help()->TextArea1()->document());
    end.movePosition(QTextCursor::End);
    for (int i = 0; i < copies; ++i) {
        end.insertText(QStringLiteral("\r") + HelpText());
        print.text += u'\r' + HelpText();
    }
    {
        std::unique_ptr<Graphics> page = pdfJob(print.blocks, paper, layout);
        if (!page)
            return {};
        StyledTextPrinter printer(*Help()->TextArea1()->document(), *page, block.width());
        while (!printer.Eof()) {
            printer.DrawBlock(36, 36, block.height());
            if (!printer.Eof())
                page->NextPage();
        }
    }
    PdfPrinting printing(print.pdf, layout.isValid() ? std::optional(layout) : std::nullopt);
    ScopedSeam<Printing> seam(&printing);
    App()->HandleMenuCommand(command);
    return print;
}

// Where two prints' words part, in text or in place (to a hundredth of a point) on the page;
// empty when they have the same words in the same places.
QString firstMoved(const QList<Word> &printed, const QList<Word> &expected)
{
    const auto describe = [](const Word &w) {
        return QStringLiteral("\"%1\" at %2,%3 to %4,%5")
            .arg(w.text)
            .arg(w.box.left())
            .arg(w.box.top())
            .arg(w.box.right())
            .arg(w.box.bottom());
    };
    const auto near = [](const QRectF &a, const QRectF &b) {
        return qAbs(a.left() - b.left()) < 0.01 && qAbs(a.top() - b.top()) < 0.01 &&
               qAbs(a.right() - b.right()) < 0.01 && qAbs(a.bottom() - b.bottom()) < 0.01;
    };
    for (qsizetype i = 0; i < std::min(printed.size(), expected.size()); ++i) {
        if (printed[i].text != expected[i].text || !near(printed[i].box, expected[i].box)) {
            return QStringLiteral("word %1: printed %2, expected %3")
                .arg(i)
                .arg(describe(printed[i]), describe(expected[i]));
        }
    }
    if (printed.size() != expected.size()) {
        return QStringLiteral("%1 words printed, %2 expected")
            .arg(printed.size())
            .arg(expected.size());
    }
    return QString();
}

// Each help command's paper and the text block of its page area.
struct HelpCommand {
    const char *name;
    const char *label;
    QPageSize::PageSizeId paper;
    QSizeF block;
};
const HelpCommand kCommands[] = {
    {"FilePrintHelpUSLetter", "US Letter help", QPageSize::Letter, QSizeF(492, 672)},
    {"FilePrintHelpA4", "A4 help", QPageSize::A4, QSizeF(477, 722)},
};

// Each help on its own paper and on the other one, which the user may pick in the print
// dialog instead, with margins that printers keep: the same all round, and asymmetric ones.
// Where fitting, only the cases whose printable area holds the page area's text block at
// (36, 36), and "Print to File" on the help's own paper.
void addPrintCases(bool fitting)
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QSizeF>("pageBlock"); // the text block of the command's page area
    QTest::addColumn<QPageSize>("paper");
    QTest::addColumn<QPageLayout>("layout"); // not valid: "Print to File"'s own
    QList<std::pair<QByteArray, QMarginsF>> margins;
    for (const double margin : {0.0, 12.0, 24.0, 36.0, 54.0, 72.0})
        margins.append({QByteArray::number(margin) + " pt margins",
                        QMarginsF(margin, margin, margin, margin)});
    margins.append({"10 pt left and 50 pt right", QMarginsF(10, 0, 50, 0)});
    margins.append({"72 pt top only", QMarginsF(0, 72, 0, 0)});
    for (const HelpCommand &command : kCommands) {
        if (fitting) {
            QTest::addRow("%s, Print to File", command.label)
                << command.name << command.block << QPageSize(command.paper) << QPageLayout();
        }
        for (const QPageSize::PageSizeId paper : {QPageSize::Letter, QPageSize::A4}) {
            for (const auto &[name, margin] : margins) {
                const QPageLayout layout = PaperWithMargins(paper, margin);
                const QRectF area = layout.paintRect(QPageLayout::Point);
                if (fitting && (area.width() < 36 + command.block.width() ||
                                area.height() < 36 + command.block.height()))
                    continue;
                QTest::addRow("%s on %s, %s", command.label, PaperName(paper), name.constData())
                    << command.name << command.block << QPageSize(paper) << layout;
            }
        }
    }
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
    void inkInsidePrintableArea_data();
    void inkInsidePrintableArea();
    void fittingBlockPrintsAsBefore_data();
    void fittingBlockPrintsAsBefore();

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
    const QString difference = firstDifference(asReadBack(all), asReadBack(expected));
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

void TestHelpPrinting::inkInsidePrintableArea_data()
{
    addPrintCases(false);
}

// Whatever margins the printer keeps, every page's ink lies inside the printable area and no
// word of the help is lost: a text block that would reach past the area is narrowed or
// shortened just enough to end at its edge, still at (36, 36), and the text wraps shorter.
void TestHelpPrinting::inkInsidePrintableArea()
{
    QFETCH(QString, command);
    QFETCH(QSizeF, pageBlock);
    QFETCH(QPageSize, paper);
    QFETCH(QPageLayout, layout);
    const QRectF area = layout.paintRect(QPageLayout::Point);
    // The page area's block, cut at the printable area's right and bottom edges.
    const QSizeF block(std::min(pageBlock.width(), area.width() - 36),
                       std::min(pageBlock.height(), area.height() - 36));
    // One copy more: every case then fills at least one page down to its block's bottom.
    const HelpPrint print =
        printHelp(dir_.path(), QTest::currentDataTag(), command, paper, layout, 1, block);
    QVERIFY(!print.pdf.isEmpty());
    QTRY_VERIFY(!HelpIfOpen());

    QString error;
    const QList<QRectF> ink = InkBounds(print.pdf, &error);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    QVERIFY(ink.size() > 1);
    QRectF all;
    for (qsizetype page = 0; page < ink.size(); ++page) {
        const QString where =
            QStringLiteral("page %1: ").arg(page + 1) + InkAgainstArea(ink[page], area);
        QVERIFY2(!ink[page].isEmpty(), qPrintable(where));
        QVERIFY2(area.contains(ink[page]), qPrintable(where));
        all |= ink[page];
    }
    // The text still starts at (36, 36) of the printable area.
    const QString where = InkAgainstArea(all, area);
    QVERIFY2(all.left() > area.left() + 35 && all.left() < area.left() + 39, qPrintable(where));
    QVERIFY2(all.top() > area.top() + 35 && all.top() < area.top() + 42, qPrintable(where));
    qInfo("block %gx%g, %lld pages; %s", block.width(), block.height(), ink.size(),
          qPrintable(where));

    // Every word of the help, in order.
    QString text;
    for (int page = 1; page <= ink.size(); ++page)
        text += pageText(print.pdf, page) + u' ';
    const QString lost = firstDifference(asReadBack(text), asReadBack(print.text));
    QVERIFY2(lost.isEmpty(), qPrintable(lost));

    // Narrowed and shortened no further than the area's edges: the lines and pages are those
    // of blocks that end there.
    const QString moved = firstMoved(words(print.pdf), words(print.blocks));
    QVERIFY2(moved.isEmpty(), qPrintable(moved));
}

void TestHelpPrinting::fittingBlockPrintsAsBefore_data()
{
    addPrintCases(true);
}

// Where the page area's text block lies inside the printable area, the help is laid out in
// that block, line for line and page for page: its width, its height and its origin at
// (36, 36) are the page area's.
void TestHelpPrinting::fittingBlockPrintsAsBefore()
{
    QFETCH(QString, command);
    QFETCH(QSizeF, pageBlock);
    QFETCH(QPageSize, paper);
    QFETCH(QPageLayout, layout);
    // Long enough for several pages, so that each page break shows the block's height.
    const HelpPrint print = printHelp(dir_.path(), QString("as before ") + QTest::currentDataTag(),
                                      command, paper, layout, 3, pageBlock);
    QVERIFY(!print.pdf.isEmpty());
    QTRY_VERIFY(!HelpIfOpen());
    QVERIFY(print.area.width() >= 36 + pageBlock.width() &&
            print.area.height() >= 36 + pageBlock.height());

    const int pages = pageCount(print.pdf);
    QVERIFY(pages > 2);
    QCOMPARE(pages, pageCount(print.blocks));
    const QString moved = firstMoved(words(print.pdf), words(print.blocks));
    QVERIFY2(moved.isEmpty(), qPrintable(moved));
}

QTEST_MAIN(TestHelpPrinting)
#include "tst_helpprinting.moc"
