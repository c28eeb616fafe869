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
