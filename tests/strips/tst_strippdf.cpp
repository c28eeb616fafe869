// A real print job: five strips printed to a PDF file through the print dialog's seam, read
// back with pdftotext -bbox.

#include "app/app.h"
#include "app/module1.h"
#include "common/appfixture.h"
#include "common/fakeprinting.h"
#include "platform/printing.h"
#include "quorvel_build.h"
#include "stripcheck.h"
#include "strips/strippage.h"

#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>

namespace
{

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
    void fiveStripsToPdf();
};

void TestStripPdf::initTestCase()
{
    StartTestApp();
}

void TestStripPdf::fiveStripsToPdf()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("strips.pdf"));
    PdfPrinting pdf(path);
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
    const QRectF area = MakePdfPrinter(dir.filePath(QStringLiteral("probe.pdf")), pdf.lastSetup)
                            ->pageLayout()
                            .paintRect(QPageLayout::Point);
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

QTEST_MAIN(TestStripPdf)
#include "tst_strippdf.moc"
