#include "app/app.h"
#include "common/appfixture.h"
#include "common/fakeprinting.h"
#include "common/inkbounds.h"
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

// The help printed through one of its menu commands.
struct HelpPrint {
    QString pdf;
    QString text; // the text printed
    QRectF area;  // the printable area, in points from the paper's top left
};

// Prints the help with `copies` further copies of its text added in the open window, so that
// the job runs over several pages, on a printer with layout (or "Print to File"'s own, when it
// is not valid) whose paper is paper; the file goes to folder, named after name.
HelpPrint printHelp(const QString &folder, const QString &name, const QString &command,
                    const QPageSize &paper, const QPageLayout &layout, int copies)
{
    HelpPrint print;
    print.pdf = QDir(folder).filePath(name + ".pdf");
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
    PdfPrinting printing(print.pdf, layout.isValid() ? std::optional(layout) : std::nullopt);
    ScopedSeam<Printing> seam(&printing);
    App()->HandleMenuCommand(command);
    return print;
}

// A printed line: the words that stand side by side on a page, as pdftotext reads them.
struct PrintedLine {
    int page;
    QRectF box; // in points from the printable area's top left
    QString text;
};

// The lines of a print's words, with their places measured from origin, the printable
// area's top left.
QList<PrintedLine> printedLines(const QList<Word> &words, const QPointF &origin)
{
    QList<PrintedLine> lines;
    for (const Word &word : words) {
        const QRectF box = word.box.translated(-origin);
        if (!lines.isEmpty() && lines.last().page == word.page &&
            qAbs(lines.last().box.top() - box.top()) < 1) {
            lines.last().box |= box;
            lines.last().text += u' ' + word.text;
        } else {
            lines.append({word.page, box, word.text});
        }
    }
    return lines;
}

// A line as a row of a recorded layout: its page, left, top, right and bottom, its words.
QString layoutRow(const PrintedLine &line)
{
    return QStringLiteral("%1 %2 %3 %4 %5 %6")
        .arg(line.page)
        .arg(line.box.left(), 0, 'f', 2)
        .arg(line.box.top(), 0, 'f', 2)
        .arg(line.box.right(), 0, 'f', 2)
        .arg(line.box.bottom(), 0, 'f', 2)
        .arg(line.text);
}

// A recorded layout's lines; its rows of "#" are comments.
QList<PrintedLine> readLayout(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    static const QRegularExpression row(
        QStringLiteral("^(\\d+) ([-\\d.]+) ([-\\d.]+) ([-\\d.]+) ([-\\d.]+) (.*)$"));
    QList<PrintedLine> lines;
    for (const QString &text : QString::fromUtf8(file.readAll()).split(u'\n')) {
        const QRegularExpressionMatch m = row.match(text);
        if (!m.hasMatch())
            continue;
        lines.append({m.captured(1).toInt(),
                      QRectF(QPointF(m.captured(2).toDouble(), m.captured(3).toDouble()),
                             QPointF(m.captured(4).toDouble(), m.captured(5).toDouble())),
                      m.captured(6)});
    }
    return lines;
}

// Where a print's lines part from a recorded layout's, in page, words or place; empty when
// they are the same. A place may differ by the printer's rounding of the printable area's
// corner to its dots, a few hundredths of a point.
QString firstMoved(const QList<PrintedLine> &printed, const QList<PrintedLine> &recorded)
{
    const auto near = [](const QRectF &a, const QRectF &b) {
        return qAbs(a.left() - b.left()) < 0.1 && qAbs(a.top() - b.top()) < 0.1 &&
               qAbs(a.right() - b.right()) < 0.1 && qAbs(a.bottom() - b.bottom()) < 0.1;
    };
    for (qsizetype i = 0; i < std::min(printed.size(), recorded.size()); ++i) {
        if (printed[i].page != recorded[i].page || printed[i].text != recorded[i].text ||
            !near(printed[i].box, recorded[i].box)) {
            return QStringLiteral("line %1: printed \"%2\", recorded \"%3\"")
                .arg(i)
                .arg(layoutRow(printed[i]), layoutRow(recorded[i]));
        }
    }
    if (printed.size() != recorded.size()) {
        return QStringLiteral("%1 lines printed, %2 recorded")
            .arg(printed.size())
            .arg(recorded.size());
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
    void printsInsidePrintableArea_data();
    void printsInsidePrintableArea();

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

void TestHelpPrinting::printsInsidePrintableArea_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QSizeF>("pageBlock"); // the text block of the command's page area
    QTest::addColumn<QPageSize>("paper");
    QTest::addColumn<QPageLayout>("layout"); // not valid: "Print to File"'s own
    // The page area's block at (36, 36) lies inside the printable area.
    QTest::addColumn<bool>("fits");
    for (const HelpCommand &command : kCommands) {
        QTest::addRow("%s, Print to File", command.label)
            << command.name << command.block << QPageSize(command.paper) << QPageLayout() << true;
    }
    // Each help on its own paper and on the other one, which the user may pick in the print
    // dialog instead, with margins that printers keep: the same all round, and uneven ones.
    const std::pair<const char *, QMarginsF> margins[] = {
        {"0 pt margins", QMarginsF(0, 0, 0, 0)},
        {"12 pt margins", QMarginsF(12, 12, 12, 12)},
        {"24 pt margins", QMarginsF(24, 24, 24, 24)},
        {"36 pt margins", QMarginsF(36, 36, 36, 36)},
        {"54 pt margins", QMarginsF(54, 54, 54, 54)},
        {"72 pt margins", QMarginsF(72, 72, 72, 72)},
        {"10 pt left and 50 pt right", QMarginsF(10, 0, 50, 0)},
        {"72 pt top only", QMarginsF(0, 72, 0, 0)},
    };
    // Whether the block fits, for each of those margins in turn. It reaches 528 x 708 points
    // (US Letter help) or 513 x 758 (A4 help) from the printable area's top left; US Letter
    // paper is 612 x 792 points, A4 595 x 842.
    const struct {
        const HelpCommand &command;
        QPageSize::PageSizeId paper;
        const char *fits;
    } cases[] = {
        {kCommands[0], QPageSize::Letter, "yyyynnyy"},
        {kCommands[0], QPageSize::A4, "yyynnnyy"},
        {kCommands[1], QPageSize::Letter, "yynnnnyn"},
        {kCommands[1], QPageSize::A4, "yyyynnyy"},
    };
    for (const auto &c : cases) {
        for (qsizetype i = 0; i < std::size(margins); ++i) {
            QTest::addRow("%s on %s, %s", c.command.label, PaperName(c.paper), margins[i].first)
                << c.command.name << c.command.block << QPageSize(c.paper)
                << PaperWithMargins(c.paper, margins[i].second) << (c.fits[i] == 'y');
        }
    }
}

// Whatever margins the printer keeps, every page's ink lies inside the printable area and no
// word of the help is lost: a text block that would reach past the area is narrowed or
// shortened to end at its edge, still at (36, 36), and the text wraps shorter. A block that
// fits is laid out as recorded, line for line and page for page.
void TestHelpPrinting::printsInsidePrintableArea()
{
    QFETCH(QString, command);
    QFETCH(QSizeF, pageBlock);
    QFETCH(QPageSize, paper);
    QFETCH(QPageLayout, layout);
    QFETCH(bool, fits);
    // Long enough for several pages, so that page breaks show the block's height.
    const HelpPrint print =
        printHelp(dir_.path(), QTest::currentDataTag(), command, paper, layout, 3);
    QVERIFY(!print.pdf.isEmpty());
    QTRY_VERIFY(!HelpIfOpen());
    const QRectF area = print.area;
    const QRectF block(QPointF(36, 36), pageBlock);
    // The table is right about the paper: a case it calls fitting leaves room for the block.
    QCOMPARE(area.width() >= block.right() && area.height() >= block.bottom(), fits);

    QString error;
    const QList<QRectF> ink = InkBounds(print.pdf, &error);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    QVERIFY(ink.size() > 1);
    for (qsizetype page = 0; page < ink.size(); ++page) {
        const QString where =
            QStringLiteral("page %1: ").arg(page + 1) + InkAgainstArea(ink[page], area);
        QVERIFY2(!ink[page].isEmpty(), qPrintable(where));
        QVERIFY2(area.contains(ink[page]), qPrintable(where));
    }

    // Every word of the help, in order.
    QString text;
    for (int page = 1; page <= ink.size(); ++page)
        text += pageText(print.pdf, page) + u' ';
    const QString lost = firstDifference(asReadBack(text), asReadBack(print.text));
    QVERIFY2(lost.isEmpty(), qPrintable(lost));

    // Every page's text starts at the block's top left, (36, 36) of the printable area; a
    // page that starts between two paragraphs starts with the next one's first line, not
    // with the empty line before it.
    const QList<PrintedLine> lines = printedLines(words(print.pdf), area.topLeft());
    QVERIFY(!lines.isEmpty());
    double left = 1e9;
    double pitch = 1e9; // from one line's top to the next one's
    QRectF reach;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (i == 0 || lines[i].page != lines[i - 1].page)
            QVERIFY2(qAbs(lines[i].box.top() - 36) < 0.1, qPrintable(layoutRow(lines[i])));
        else
            pitch = std::min(pitch, lines[i].box.top() - lines[i - 1].box.top());
        left = std::min(left, lines[i].box.left());
        reach |= lines[i].box;
    }
    QVERIFY2(qAbs(left - 36) < 0.1, qPrintable(QString::number(left)));
    // Its lines run on to the page area block's right edge or to the printable area's, and
    // its pages down to the block's bottom or the area's: it is narrowed and shortened no
    // further than needed. A page's last line may be the empty one between two paragraphs,
    // so its last words can stand up to two lines short of the bottom.
    const QString reached = QStringLiteral("text reaches %1, %2; block %3 x %4, area %5 x %6")
                                .arg(reach.right())
                                .arg(reach.bottom())
                                .arg(block.right())
                                .arg(block.bottom())
                                .arg(area.width())
                                .arg(area.height());
    QVERIFY2(reach.right() < block.right() + 1, qPrintable(reached));
    QVERIFY2(reach.bottom() < block.bottom() + 1, qPrintable(reached));
    QVERIFY2(qAbs(reach.right() - block.right()) < 8 || qAbs(reach.right() - area.width()) < 8,
             qPrintable(reached));
    QVERIFY2(qAbs(reach.bottom() - block.bottom()) < 2 * pitch ||
                 qAbs(reach.bottom() - area.height()) < 2 * pitch,
             qPrintable(reached));
    qInfo("%lld pages; %s", ink.size(), qPrintable(reached));
    if (!fits)
        return;

    // Where the block fits, it is the page area's: every line where the recorded layout of
    // that block has it, on the same page.
    const QList<PrintedLine> recorded =
        readLayout(QStringLiteral(":/helplayouts/%1.txt").arg(command));
    QVERIFY(!recorded.isEmpty());
    const QString moved = firstMoved(lines, recorded);
    if (!moved.isEmpty()) {
        // What was printed, in the recorded layout's form, kept for a look.
        dir_.setAutoRemove(false);
        QFile file(QDir(dir_.path()).filePath(QString(QTest::currentDataTag()) + " layout.txt"));
        if (file.open(QIODevice::WriteOnly | QIODevice::Text)) {
            for (const PrintedLine &line : lines)
                file.write((layoutRow(line) + u'\n').toUtf8());
        }
        QFAIL(qPrintable(moved + QStringLiteral("; printed layout in ") + file.fileName()));
    }
}

QTEST_MAIN(TestHelpPrinting)
#include "tst_helpprinting.moc"
