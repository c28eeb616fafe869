// Real print jobs: strips printed to PDF files through the print dialog's seam, on papers and
// with margins a printer may keep, read back with pdftotext -bbox and with ghostscript's
// measure of the ink.

#include "app/app.h"
#include "app/module1.h"
#include "common/appfixture.h"
#include "common/fakeprinting.h"
#include "common/inkbounds.h"
#include "platform/printing.h"
#include "quorvel_build.h"
#include "stripcheck.h"
#include "strips/strippage.h"

#include <QPainter>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <limits>

namespace
{

// Strip numbers of 1 to 10 digits, and the longest text the footer can show, from a damaged
// settings file.
const qint32 kCards[] = {1,
                         10,
                         100,
                         1000,
                         10000,
                         100000,
                         1000000,
                         10000000,
                         100000000,
                         1000000000,
                         std::numeric_limits<qint32>::min()};

// The printable area of a job on the dialog's printer (layout), or on "Print to File"'s own
// when the layout is not valid: points from the paper's top left.
QRectF printableArea(const QPageLayout &layout, const PrinterSetup &setup, const QString &probe)
{
    if (layout.isValid())
        return layout.paintRect(QPageLayout::Point);
    return MakePdfPrinter(probe, setup)->pageLayout().paintRect(QPageLayout::Point);
}

struct Word {
    double xMin, yMin, xMax, yMax;
    QString text;
    double centreX() const { return (xMin + xMax) / 2; }
    double centreY() const { return (yMin + yMax) / 2; }
};

struct PdfPage {
    double width = 0, height = 0;
    std::vector<Word> words;
};

// The words of every page, in points from the page's top left.
std::vector<PdfPage> readPdf(const QString &pdf, QString *error)
{
    QProcess process;
    process.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    if (!process.waitForFinished(60000) || process.exitCode() != 0) {
        *error = QStringLiteral("pdftotext failed: ") + process.readAllStandardError();
        return {};
    }
    const QString html = QString::fromUtf8(process.readAllStandardOutput());
    std::vector<PdfPage> pages;
    static const QRegularExpression tag(QStringLiteral(
        R"re(<page width="([\d.]+)" height="([\d.]+)">|<word xMin="([\d.]+)" yMin="([\d.]+)" )re"
        R"re(xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re"));
    for (auto it = tag.globalMatch(html); it.hasNext();) {
        const auto m = it.next();
        if (!m.captured(1).isEmpty()) {
            pages.push_back({m.captured(1).toDouble(), m.captured(2).toDouble(), {}});
        } else if (!pages.empty()) {
            pages.back().words.push_back({m.captured(3).toDouble(), m.captured(4).toDouble(),
                                          m.captured(5).toDouble(), m.captured(6).toDouble(),
                                          m.captured(7)});
        }
    }
    return pages;
}

} // namespace

class TestStripPdf : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void fiveStripsToPdf_data();
    void fiveStripsToPdf();
    void inkInsidePrintableArea_data();
    void inkInsidePrintableArea();
    void fittingPageKeepsItsPoints_data();
    void fittingPageKeepsItsPoints();
};

void TestStripPdf::initTestCase()
{
    StartTestApp();
}

void TestStripPdf::fiveStripsToPdf_data()
{
    QTest::addColumn<QPageLayout>("layout"); // not valid: "Print to File"'s own
    QTest::newRow("Print to File") << QPageLayout();
    // Pages that fit the printable area as they are.
    for (const QPageSize::PageSizeId paper : {QPageSize::Letter, QPageSize::A4}) {
        for (const double margin : {0.0, 12.0}) {
            QTest::addRow("%s, %g pt margins", PaperName(paper), margin)
                << PaperWithMargins(paper, margin);
        }
    }
}

// Where the page fits the printable area, every box, number and footer text stands at its
// points from the area's top left.
void TestStripPdf::fiveStripsToPdf()
{
    QFETCH(QPageLayout, layout);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("strips.pdf"));
    PdfPrinting pdf(path, layout.isValid() ? std::optional(layout) : std::nullopt);
    ScopedSeam<Printing> seam(&pdf);
    const qint32 k = 9998; // the numbers grow from four digits to five within the job
    Module1::CardNumber = k;
    Module1::BatchSize = 5;

    App()->BingoPrint();

    QCOMPARE(pdf.opened, 1);
    QCOMPARE(Module1::CardNumber, k + 5);
    QString error;
    const std::vector<PdfPage> pages = readPdf(path, &error);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    QCOMPARE(pages.size(), std::size_t(5));

    // Page coordinates count from the printable area's top left.
    const QRectF area =
        printableArea(layout, pdf.lastSetup, dir.filePath(QStringLiteral("probe.pdf")));
    const double ox = area.left();
    const double oy = area.top();
    const int ticketTops[] = {15, 133, 251, 369, 487, 605};

    for (std::size_t p = 0; p < pages.size(); ++p) {
        const PdfPage &page = pages[p];
        QVERIFY2(page.height > page.width, "portrait");
        StripRows rows;
        for (auto &row : rows)
            row.assign(9, 0);
        int numbers = 0;
        std::vector<Word> footer;
        for (const Word &word : page.words) {
            if (word.yMin > oy + 712) {
                footer.push_back(word);
                continue;
            }
            bool isNumber = false;
            const int value = word.text.toInt(&isNumber);
            QVERIFY2(isNumber, qPrintable(word.text));
            ++numbers;
            // The number lies inside the box of its band's column, on a row of the grid.
            const int column = ExpectedColumn(value);
            QVERIFY2(column >= 0, qPrintable(word.text));
            const double boxLeft = ox + 126 + 36 * column;
            QVERIFY2(word.xMin > boxLeft && word.xMax < boxLeft + 35, qPrintable(word.text));
            QVERIFY(qAbs(word.xMin - (ox + Strips::NumberX(value))) < 0.6);
            int row = -1;
            for (int t = 0; t < 6; ++t) {
                for (int r = 0; r < 3; ++r) {
                    const double top = oy + ticketTops[t] + 36 * r;
                    if (word.centreY() > top && word.centreY() < top + 35)
                        row = 3 * t + r;
                }
            }
            QVERIFY2(row >= 0, qPrintable(word.text));
            QCOMPARE(rows[row][column], 0);
            rows[row][column] = value;
        }
        QCOMPARE(numbers, 90);
        QVERIFY2(StripFaults(rows).isEmpty(), qPrintable(StripFaults(rows).join(u'\n')));

        // "Quorvel", the web address, "Strip", "Number:" and the strip number, left to right.
        // (The reader's own word order on a line can vary with the fonts it is given.)
        std::sort(footer.begin(), footer.end(),
                  [](const Word &a, const Word &b) { return a.xMin < b.xMin; });
        QCOMPARE(footer.size(), std::size_t(5));
        QCOMPARE(footer[0].text, QStringLiteral("Quorvel"));
        QCOMPARE(footer[1].text, QString::fromLatin1(QuorvelBuild::HomePage));
        QCOMPARE(footer[2].text, QStringLiteral("Strip"));
        QCOMPARE(footer[3].text, QStringLiteral("Number:"));
        const QString number = QString::number(k + int(p));
        QCOMPARE(footer[4].text, number);
        QVERIFY(qAbs(footer[0].xMin - (ox + 20)) < 0.6);
        QVERIFY(qAbs(footer[1].xMin - (ox + 185)) < 0.6);
        QVERIFY(qAbs(footer[2].xMin - (ox + 491 - 6 * number.size())) < 0.6);
        for (const Word &word : footer)
            QVERIFY(word.yMin < oy + 730 && word.yMax > oy + 727);
    }
}

void TestStripPdf::inkInsidePrintableArea_data()
{
    QTest::addColumn<QPageLayout>("layout");
    QTest::addColumn<qint32>("card");
    for (const QPageSize::PageSizeId paper : {QPageSize::Letter, QPageSize::A4}) {
        for (const double margin : {0.0, 12.0, 24.0, 36.0}) {
            for (const qint32 card : kCards) {
                QTest::addRow("%s, %g pt margins, strip %d", PaperName(paper), margin, card)
                    << PaperWithMargins(paper, margin) << card;
            }
        }
    }
}

// Whatever the printer's margins, all that a strip page inks lies inside the printable area:
// a page too large for it is scaled down as a whole about the area's top left, just enough,
// so its strip number can still be read; a page that fits is left as it is.
void TestStripPdf::inkInsidePrintableArea()
{
    QFETCH(QPageLayout, layout);
    QFETCH(qint32, card);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("strip.pdf"));
    PdfPrinting pdf(path, layout);
    ScopedSeam<Printing> seam(&pdf);
    Module1::CardNumber = card;
    Module1::BatchSize = 1;

    App()->BingoPrint();

    QString error;
    const QList<QRectF> ink = InkBounds(path, &error);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    QCOMPARE(ink.size(), 1);
    const QRectF area = layout.paintRect(QPageLayout::Point);
    const QRectF &page = ink.front();
    const auto where = [&] { return InkAgainstArea(page, area); };
    QVERIFY2(area.contains(page), qPrintable(where()));

    // Scaled about the area's top left: the first box's outline and the product name's first
    // letter move towards it in proportion (the ink is measured to a fraction of a point).
    const QString s = Strips::FormatStripNumber(card);
    const double scale = FitScale(Strips::PageExtent(s), area.width(), area.height());
    QVERIFY2(qAbs(page.top() - (area.top() + scale * 14.5)) < 0.3, qPrintable(where()));
    QVERIFY2(page.left() >= area.left() + scale * 20 && page.left() < area.left() + scale * 21,
             qPrintable(where()));
    // Shrunk no further than it must be: the ink comes within three points of the area's right
    // or bottom edge (a digit's ink may end short of its advance).
    if (scale < 1) {
        QVERIFY2(page.right() > area.right() - 3 || page.bottom() > area.bottom() - 3,
                 qPrintable(where()));
        qInfo("scale %.4f, %s", scale, qPrintable(where()));
    }
    QVERIFY2(PdfText::simplified(PdfText::layoutText(path)).contains("Strip Number: " + s),
             qPrintable(PdfText::layoutText(path)));
}

void TestStripPdf::fittingPageKeepsItsPoints_data()
{
    QTest::addColumn<QPageLayout>("layout");
    QTest::addColumn<bool>("fits");
    for (const QPageSize::PageSizeId paper : {QPageSize::Letter, QPageSize::A4}) {
        QTest::addRow("%s, 12 pt margins", PaperName(paper)) << PaperWithMargins(paper, 12) << true;
        QTest::addRow("%s, 36 pt margins", PaperName(paper))
            << PaperWithMargins(paper, 36) << false;
    }
}

// A strip page that fits the printable area leaves the page graphics' painter exactly as it
// was, in points from the area's top left; one that does not is scaled, on the next page too.
void TestStripPdf::fittingPageKeepsItsPoints()
{
    QFETCH(QPageLayout, layout);
    QFETCH(bool, fits);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    std::unique_ptr<QPrinter> printer =
        MakePdfPrinter(dir.filePath(QStringLiteral("strips.pdf")), PrinterSetup());
    printer->setPageLayout(layout);
    const double points = printer->resolution() / 72.0;
    const std::unique_ptr<Graphics> page = StartPrintJob(std::move(printer));
    QVERIFY(page && page->Painter());
    const QTransform inPoints = QTransform::fromScale(points, points);
    QCOMPARE(page->Painter()->worldTransform(), inPoints);

    for (const qint32 card : kCards) {
        const QString s = Strips::FormatStripNumber(card);
        const double scale = page->FitToPrintableArea(Strips::PageExtent(s));
        const QTransform fitted =
            fits ? inPoints : QTransform::fromScale(points * scale, points * scale);
        QCOMPARE(scale == 1, fits);
        QCOMPARE(page->Painter()->worldTransform(), fitted);
        page->NextPage();
        QCOMPARE(page->Painter()->worldTransform(), fitted);
    }
}

QTEST_MAIN(TestStripPdf)
#include "tst_strippdf.moc"
