#include "common/inkbounds.h"
#include "pdftext.h"
#include "platform/graphics.h"
#include "platform/printing.h"
#include "platform/styledtextprinter.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QTextDocument>
#include <QtTest>

using namespace PdfText;

namespace
{
// A page graphics with nothing to draw on: the printer still measures its blocks.
class MeasuringGraphics final : public Graphics
{
public:
    void SetTextFont(const QString &) override {}
    void SetTextSize(double) override {}
    void SetBold(bool) override {}
    void SetForeColor(const QColor &) override {}
    void DrawRect(double, double, double, double) override {}
    void DrawString(const QString &, double, double, double, bool) override {}
    void NextPage() override {}
    double FitToPrintableArea(const QRectF &) override { return 1; }
    double PageWidth() const override { return 540; }
    double PageHeight() const override { return 720; }
};

QString numberedLines(int count)
{
    QStringList lines;
    for (int i = 1; i <= count; ++i)
        lines << QStringLiteral("Line %1").arg(i, 2, 10, QLatin1Char('0'));
    return lines.join(u'\r');
}

// Sets the document's text in Liberation Sans of this size, and gives that font.
QFont setLiberationSans(QTextDocument &doc, int points)
{
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPointSize(points);
    doc.setDefaultFont(font);
    return font;
}

int blocksFor(const QTextDocument &doc, double width, double height)
{
    MeasuringGraphics graphics;
    StyledTextPrinter printer(doc, graphics, width);
    int guard = 0;
    while (!printer.Eof() && ++guard < 10000)
        printer.DrawBlock(36, 36, height);
    return printer.BlocksDrawn();
}
} // namespace

class TestStyledTextPrinter : public QObject
{
    Q_OBJECT
private slots:
    void blocks_data();
    void blocks();
    void textEndingAtTheBlockBottomNeedsNoFurtherBlock();
    void narrowerBlocksNeedMoreLines();
    void laterEditsDoNotChangeThePrint();
    void wholeLinesPerPage_data();
    void wholeLinesPerPage();
    void pageStartsWithItsText_data();
    void pageStartsWithItsText();
    void lineInkInsideTheWidth_data();
    void lineInkInsideTheWidth();
};

void TestStyledTextPrinter::blocks_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("height");
    QTest::addColumn<int>("blocks");
    QTest::newRow("one line, tall block") << "Bingo" << 700.0 << 1;
    QTest::newRow("ten lines, tall block") << numberedLines(10) << 700.0 << 1;
    // A block too short for any line still takes one, so printing always ends.
    QTest::newRow("block shorter than a line") << numberedLines(7) << 1.0 << 7;
    QTest::newRow("block of no height") << numberedLines(3) << 0.0 << 3;
    QTest::newRow("negative height") << numberedLines(3) << -5.0 << 3;
    QTest::newRow("empty text") << "" << 700.0 << 1;
}

void TestStyledTextPrinter::blocks()
{
    QFETCH(QString, text);
    QFETCH(double, height);
    QFETCH(int, blocks);
    QTextDocument doc;
    QTextCursor(&doc).insertText(text);
    QCOMPARE(blocksFor(doc, 492, height), blocks);
}

void TestStyledTextPrinter::textEndingAtTheBlockBottomNeedsNoFurtherBlock()
{
    QTextDocument doc;
    QTextCursor(&doc).insertText(numberedLines(12));
    MeasuringGraphics graphics;
    const double height = StyledTextPrinter(doc, graphics, 492).Height();
    QVERIFY(height > 0);
    QCOMPARE(blocksFor(doc, 492, height), 1);
    QCOMPARE(blocksFor(doc, 492, height - 0.5), 2);
    // Exactly half the lines per block.
    QCOMPARE(blocksFor(doc, 492, height / 2), 2);
    QCOMPARE(blocksFor(doc, 492, height / 2 - 0.5), 3);
}

void TestStyledTextPrinter::narrowerBlocksNeedMoreLines()
{
    QTextDocument doc;
    QTextCursor(&doc).insertText(QStringLiteral("word ").repeated(400));
    MeasuringGraphics graphics;
    const double wide = StyledTextPrinter(doc, graphics, 492).Height();
    const double narrow = StyledTextPrinter(doc, graphics, 200).Height();
    QVERIFY(narrow > wide * 2);
    // A word longer than the block is broken rather than run past the block's edge.
    QTextDocument longWord;
    QTextCursor(&longWord).insertText(QStringLiteral("x").repeated(500));
    QVERIFY(StyledTextPrinter(longWord, graphics, 100).Height() >
            StyledTextPrinter(longWord, graphics, 10000).Height() * 3);
}

void TestStyledTextPrinter::laterEditsDoNotChangeThePrint()
{
    QTextDocument doc;
    QTextCursor(&doc).insertText(numberedLines(4));
    MeasuringGraphics graphics;
    StyledTextPrinter printer(doc, graphics, 492);
    const double before = printer.Height();
    QTextCursor(&doc).insertText(numberedLines(40));
    QCOMPARE(printer.Height(), before);
}

void TestStyledTextPrinter::wholeLinesPerPage_data()
{
    QTest::addColumn<QString>("separator");
    QTest::addColumn<double>("width");
    QTest::newRow("a paragraph per line") << "\r" << 492.0;
    QTest::newRow("one paragraph wrapped into lines") << " " << 60.0;
}

void TestStyledTextPrinter::wholeLinesPerPage()
{
    // Blocks of three and a half lines: each page holds three whole lines, and every line
    // is printed exactly once.
    QFETCH(QString, separator);
    QFETCH(double, width);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QTextDocument doc;
    setLiberationSans(doc, 12);
    QStringList words;
    for (int i = 1; i <= 10; ++i)
        words << QStringLiteral("Line%1").arg(i, 2, 10, QLatin1Char('0'));
    QTextCursor(&doc).insertText(words.join(separator));
    MeasuringGraphics measuring;
    const double lineHeight = StyledTextPrinter(doc, measuring, width).Height() / 10;

    const QString path = dir.filePath("lines.pdf");
    {
        std::unique_ptr<Graphics> page = OpenPdfGraphics(path, PrinterSetup());
        QVERIFY(page);
        StyledTextPrinter printer(doc, *page, width);
        while (!printer.Eof()) {
            printer.DrawBlock(36, 36, lineHeight * 3.5);
            if (!printer.Eof())
                page->NextPage();
        }
    }
    QCOMPARE(pageCount(path), 4);
    const QStringList expected = {"Line01 Line02 Line03", "Line04 Line05 Line06",
                                  "Line07 Line08 Line09", "Line10"};
    for (int page = 1; page <= 4; ++page)
        QCOMPARE(simplified(pageText(path, page)), expected[page - 1]);
}

void TestStyledTextPrinter::pageStartsWithItsText_data()
{
    QTest::addColumn<QString>("text"); // paragraphs separated by carriage returns
    QTest::addColumn<QStringList>("pages");
    // Where each page's first words stand, in lines below the block's top.
    QTest::addColumn<QList<int>>("firstLine");
    QTest::newRow("a break before an empty paragraph")
        << "A\rB\rC\r\rD\rE\r\rF" << QStringList{"A B C", "D E", "F"} << QList<int>{0, 0, 0};
    QTest::newRow("a break before two empty paragraphs")
        << "A\rB\rC\r\r\rD\rE" << QStringList{"A B C", "D", "E"} << QList<int>{0, 0, 0};
    // The text's own start is not a break: its empty paragraph stays.
    QTest::newRow("text starting with an empty paragraph")
        << "\rA\rB\rC" << QStringList{"A B", "C"} << QList<int>{1, 0};
}

// Blocks of three and a half lines. A block after a break starts with its first line of text,
// not with the empty paragraphs before it; it holds the same lines all the same, so the next
// block starts where it would.
void TestStyledTextPrinter::pageStartsWithItsText()
{
    QFETCH(QString, text);
    QFETCH(QStringList, pages);
    QFETCH(QList<int>, firstLine);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QTextDocument doc;
    setLiberationSans(doc, 12);
    QTextCursor(&doc).insertText(text);
    MeasuringGraphics measuring;
    const double lineHeight =
        StyledTextPrinter(doc, measuring, 492).Height() / (text.count(u'\r') + 1);

    const QString path = dir.filePath("pages.pdf");
    {
        std::unique_ptr<Graphics> page = OpenPdfGraphics(path, PrinterSetup());
        QVERIFY(page);
        StyledTextPrinter printer(doc, *page, 492);
        while (!printer.Eof()) {
            printer.DrawBlock(36, 36, lineHeight * 3.5);
            if (!printer.Eof())
                page->NextPage();
        }
    }
    QCOMPARE(pageCount(path), pages.size());
    for (int page = 1; page <= pages.size(); ++page)
        QCOMPARE(simplified(pageText(path, page)), pages[page - 1]);
    // The first word's top on each page, against where a page's first line stands; a line
    // is as high as the pages show from one word to the next (a word a line).
    QHash<int, double> tops;
    double pitch = 1e9;
    const QList<Word> printed = words(path);
    for (qsizetype i = 0; i < printed.size(); ++i) {
        if (!tops.contains(printed[i].page))
            tops[printed[i].page] = printed[i].box.top();
        else
            pitch = std::min(pitch, printed[i].box.top() - printed[i - 1].box.top());
    }
    QVERIFY(pitch > 0 && pitch < 1e9);
    const double blockTop = tops[1] - firstLine[0] * pitch;
    for (int page = 1; page <= pages.size(); ++page) {
        const double expected = blockTop + firstLine[page - 1] * pitch;
        QVERIFY2(qAbs(tops[page] - expected) < 0.1,
                 qPrintable(QStringLiteral("page %1 starts at %2, expected %3")
                                .arg(page)
                                .arg(tops[page])
                                .arg(expected)));
    }
}

void TestStyledTextPrinter::lineInkInsideTheWidth_data()
{
    QTest::addColumn<QChar>("glyph");
    QTest::addColumn<int>("perLine");
    // Five advances make the width. The underscore's ink reaches past its advance, so a fifth
    // would overrun the line; the letter's ink ends short of its advance.
    QTest::newRow("underscores") << QChar(u'_') << 4;
    QTest::newRow("letters") << QChar(u'o') << 5;
}

// A line's ink, not only its glyphs' advances, ends inside the width, so a block's width is
// all the room its lines need.
void TestStyledTextPrinter::lineInkInsideTheWidth()
{
    QFETCH(QChar, glyph);
    QFETCH(int, perLine);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QTextDocument doc;
    // Large, so that the underscore's overhang is half a point.
    const QFont font = setLiberationSans(doc, 48);
    // One word longer than a line, broken into full lines.
    const int lines = 8;
    QTextCursor(&doc).insertText(QString(lines * perLine, glyph));

    const QString path = dir.filePath("ink.pdf");
    double width = 0;
    {
        std::unique_ptr<Graphics> page = OpenPdfGraphics(path, PrinterSetup());
        QVERIFY(page && page->Painter());
        QPaintDevice *device = page->Painter()->device();
        const double advance =
            QFontMetricsF(font, device).horizontalAdvance(glyph) * 72.0 / device->logicalDpiX();
        width = 5 * advance + 0.001;
        StyledTextPrinter printer(doc, *page, width);
        printer.DrawBlock(36, 36, 10000);
        QVERIFY(printer.Eof());
    }
    // Each line a word of its own.
    const QList<Word> printed = words(path);
    QCOMPARE(printed.size(), lines);
    for (const Word &line : printed)
        QCOMPARE(line.text, QString(perLine, glyph));
    QString error;
    const QList<QRectF> ink = InkBounds(path, &error);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    QCOMPARE(ink.size(), 1);
    const double right = MakePdfPrinter(dir.filePath("probe.pdf"), PrinterSetup())
                             ->pageLayout()
                             .paintRect(QPageLayout::Point)
                             .left() +
                         36 + width;
    QVERIFY2(
        ink.front().right() <= right,
        qPrintable(
            QStringLiteral("ink ends at %1, the width at %2").arg(ink.front().right()).arg(right)));
}

QTEST_MAIN(TestStyledTextPrinter)
#include "tst_styledtextprinter.moc"
