// The strip print job, drawn into recording page graphics: the grids, the numbers, the
// footer and the numbering, for whole jobs and for each drawing step on its own.

#include "app/app.h"
#include "app/module1.h"
#include "board/window1.h"
#include "common/appfixture.h"
#include "platform/random.h"
#include "quorvel_build.h"
#include "recordinggraphics.h"
#include "stripcheck.h"
#include "strips/fillarrays.h"
#include "strips/strippage.h"

#include <QtTest>

#include <limits>

namespace
{

// The extremes of qint32, used to drive the card numbering to its wrap point and to feed
// out-of-band values to the number drawing.
constexpr qint32 kMax = std::numeric_limits<qint32>::max();
constexpr qint32 kMin = std::numeric_limits<qint32>::min();

// Top edge of each of the six tickets. Within a ticket the three box rows sit 36 apart (15, 51,
// 87), and the next ticket starts 118 below the last one's top, so the last box row is at 605 + 72
// = 677.
const int kTicketTops[] = {15, 133, 251, 369, 487, 605};
// Left edge of the box in each of the nine columns, 126 + 36 * c.
const int kBoxLefts[] = {126, 162, 198, 234, 270, 306, 342, 378, 414};
// Text baseline of each strip row R1..R18. Rows inside a ticket are 36 apart, while the step
// between tickets is 46 (112 to 158). The first baseline lies 25 below the first ticket top.
const int kBaselines[] = {40,  76,  112, 158, 194, 230, 276, 312, 348,
                          394, 430, 466, 512, 548, 584, 630, 666, 702};

// Keeps the recorded calls of one kind in their drawing order, so tests can index the texts or
// boxes by position.
std::vector<DrawCall> ofKind(const std::vector<DrawCall> &calls, DrawCall::Kind kind)
{
    std::vector<DrawCall> result;
    for (const DrawCall &call : calls) {
        if (call.kind == kind)
            result.push_back(call);
    }
    return result;
}

// Zeroes R1..R18 by filling through what Module1::Row returns, so the drawing code afterwards sees
// a strip holding only what the test writes into it.
void clearStrip()
{
    for (int k = 1; k <= 18; ++k)
        std::fill(Module1::Row(k).begin(), Module1::Row(k).end(), 0);
}

// The strip as drawn on a page: the number texts above the footer, put back in the rows of
// their baselines and the columns of their boxes.
StripRows stripDrawn(const std::vector<DrawCall> &page)
{
    StripRows rows;
    for (auto &row : rows)
        row.assign(9, 0);
    for (const DrawCall &call : ofKind(page, DrawCall::Text)) {
        // Texts at or below the footer baseline are the three footer strings, not strip numbers.
        if (call.y >= Strips::FooterBaseline)
            continue;
        // Gives 18 when the text's y is not one of the row baselines; the bounds check below then
        // drops that text.
        const int row = int(std::find(std::begin(kBaselines), std::end(kBaselines), call.y) -
                            std::begin(kBaselines));
        // Numbers are drawn inside their box, up to 35 to the right of its left edge, so
        // truncating finds the box. For example, x 274 gives 148 / 36 = 4.1, which is column 4,
        // and x 418 gives column 8.
        const int column = int((call.x - 126) / 36);
        if (row < 18 && column >= 0 && column < 9)
            rows[row][column] = call.text.toInt();
    }
    return rows;
}

} // namespace

// Tests the strip print job against a recording Printing seam. Some tests drive the whole
// BingoPrint path; others call a single Strips drawing step on a RecordingGraphics page.
class TestBingoPrint : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void ticketGrids();
    void numberX_data();
    void numberX();
    void numberRows();
    void footer_data();
    void footer();
    void nextCardNumber_data();
    void nextCardNumber();
    void batches_data();
    void batches();
    void numberingWrapsAtLargest();
    void pagesFitThePrintableArea_data();
    void pagesFitThePrintableArea();
    void jobName_data();
    void jobName();
    void cancelChangesNothing();
    void failedJobLeavesTheNumbersUnused_data();
    void failedJobLeavesTheNumbersUnused();
    void printCommand();

private:
    // The recording printer every BingoPrint call in this suite goes through. It is installed once
    // in initTestCase and its switches and counters are reset before each test.
    RecordingPrinting printing_;
};

void TestBingoPrint::initTestCase()
{
    // The test application has to be started before the printing seam is replaced, so the seam
    // holds the recorder for all later tests.
    StartTestApp();
    Seam<Printing>::set(&printing_);
}

void TestBingoPrint::init()
{
    // Tests that cancel or fail the job set these switches themselves; resetting them keeps each
    // test's opened count and log its own.
    printing_.cancel = false;
    printing_.failAtEnd = false;
    // A 540 x 720 printable area, the same as a US Letter page with 36 pt margins, which does not
    // fit a page at scale 1.
    printing_.printableArea = QSizeF(540, 720);
    printing_.opened = 0;
    printing_.log.reset();
}

void TestBingoPrint::cleanup()
{
    // Several tests set a batch size. Putting it back to 0 keeps a later test from printing pages
    // it did not ask for.
    Module1::BatchSize = 0;
}

void TestBingoPrint::ticketGrids()
{
    auto log = std::make_shared<DrawLog>();
    RecordingGraphics page(log);
    // Set to -1 so the test can see that drawing the grids writes both offsets.
    Module1::Phoffset = -1;
    Module1::Pvoffset = -1;
    Strips::DrawTicketGrids(page);

    // 6 tickets of 3 rows of 9 boxes gives 162 rectangles and nothing else.
    QCOMPARE(log->calls.size(), std::size_t(162));
    for (std::size_t k = 0; k < 162; ++k) {
        const DrawCall &box = log->calls[k];
        QCOMPARE(box.kind, DrawCall::Rect);
        QCOMPARE(box.x, double(kBoxLefts[k % 9]));
        // Box k belongs to ticket k / 27, to row (k % 27) / 9 inside that ticket, and to column k
        // % 9. For k = 161 this is ticket 5 (top 605) and row 2, so y = 605 + 72 = 677, with
        // column 8 at x 414.
        QCOMPARE(box.y, double(kTicketTops[k / 27] + 36 * ((k % 27) / 9)));
        QCOMPARE(box.width, 35.0);
        QCOMPARE(box.height, 35.0);
    }
    QCOMPARE(log->calls[0].x, 126.0);
    QCOMPARE(log->calls[0].y, 15.0);
    QCOMPARE(log->calls[27].x, 126.0);
    QCOMPARE(log->calls[27].y, 133.0);
    QCOMPARE(log->calls[161].x, 414.0);
    QCOMPARE(log->calls[161].y, 677.0);
    // After the grids, the offsets are left at the first column's left edge and at the last
    // ticket's top.
    QCOMPARE(Module1::Phoffset, 126);
    QCOMPARE(Module1::Pvoffset, 605);
}

// The x of a number follows its value, not the column it stands in: 45 placed in column 0 is still
// drawn at 274. Values below 10, including -1 and the smallest qint32, go to the first band's x.
// Values above 89, up to the largest qint32, go to the last band's x.
void TestBingoPrint::numberX_data()
{
    QTest::addColumn<qint32>("value");
    QTest::addColumn<int>("column");
    QTest::addColumn<double>("x");
    const struct {
        qint32 value;
        int column;
        double x;
    } rows[] = {{1, 0, 136},   {9, 0, 136},  {10, 1, 165},   {19, 1, 165}, {20, 2, 201},
                {29, 2, 201},  {30, 3, 238}, {39, 3, 238},   {40, 4, 274}, {49, 4, 274},
                {50, 5, 310},  {59, 5, 310}, {60, 6, 346},   {69, 6, 346}, {70, 7, 382},
                {79, 7, 382},  {80, 8, 418}, {89, 8, 418},   {90, 8, 418}, {45, 0, 274},
                {5, 8, 136},   {91, 8, 418}, {1000, 3, 418}, {-1, 0, 136}, {kMin, 4, 136},
                {kMax, 2, 418}};
    for (const auto &row : rows)
        QTest::addRow("%d in column %d", row.value, row.column) << row.value << row.column << row.x;
}

void TestBingoPrint::numberX()
{
    QFETCH(qint32, value);
    QFETCH(int, column);
    QFETCH(double, x);
    // Clearing first leaves exactly one nonzero cell, so exactly one text is expected.
    clearStrip();
    Module1::R1[column] = value;
    auto log = std::make_shared<DrawLog>();
    RecordingGraphics page(log);
    Strips::DrawStripNumbers(page);

    const auto texts = ofKind(log->calls, DrawCall::Text);
    QCOMPARE(texts.size(), std::size_t(1));
    QCOMPARE(texts[0].text, QString::number(value));
    QCOMPARE(texts[0].x, x);
    // The first row's baseline, since the value sits in R1.
    QCOMPARE(texts[0].y, 40.0);
    QCOMPARE(texts[0].width, 100.0);
    QCOMPARE(texts[0].size, 24.0);
}

void TestBingoPrint::numberRows()
{
    // A fixed seed gives a reproducible full strip, from which one row is then blanked.
    randomSource().Seed(5);
    App()->FillArrays();
    Module1::R7.assign(9, 0); // a blank row draws nothing and still counts its baseline
    const StripRows strip = CurrentStrip();
    auto log = std::make_shared<DrawLog>();
    RecordingGraphics page(log);
    Module1::N = 90; // as the board fill leaves it
    Strips::DrawStripNumbers(page);

    const auto texts = ofKind(log->calls, DrawCall::Text);
    // The full strip has 90 numbers and the blanked row had 5, so 85 texts are expected.
    QCOMPARE(texts.size(), std::size_t(85));
    std::size_t next = 0;
    for (int row = 0; row < 18; ++row) {
        for (int column = 0; column < 9; ++column) {
            const qint32 value = strip[row][column];
            if (value == 0)
                continue;
            // Texts are expected in row-major order, R1 column 0 first, with zero cells skipped;
            // next walks them in step.
            const DrawCall &text = texts[next++];
            QCOMPARE(text.text, QString::number(value));
            QCOMPARE(text.y, double(kBaselines[row]));
            QCOMPARE(text.x, double(Strips::NumberX(value)));
            QCOMPARE(text.size, 24.0);
            QVERIFY(!text.bold);
        }
    }
    // Drawing the numbers leaves N at 9 and the vertical offset at the last baseline, even though
    // R7 drew nothing.
    QCOMPARE(Module1::N, 9);
    QCOMPARE(Module1::Phoffset, 126);
    QCOMPARE(Module1::Pvoffset, 702);
}

// The label's x moves 6 left for each character of the number, x = 491 - 6 * length. One character
// gives 485, "-5" gives 479, and the ten characters of the largest value give 431.
void TestBingoPrint::footer_data()
{
    QTest::addColumn<qint32>("card");
    QTest::addColumn<QString>("label");
    QTest::addColumn<double>("x");
    QTest::addColumn<qint32>("next");
    QTest::newRow("1 digit") << 7 << "Strip Number: 7" << 485.0 << 8;
    QTest::newRow("2 digits") << 42 << "Strip Number: 42" << 479.0 << 43;
    QTest::newRow("5 digits") << 12345 << "Strip Number: 12345" << 461.0 << 12346;
    QTest::newRow("8 digits") << 12345678 << "Strip Number: 12345678" << 443.0 << 12345679;
    QTest::newRow("zero") << 0 << "Strip Number: 0" << 485.0 << 1;
    QTest::newRow("negative") << -5 << "Strip Number: -5" << 479.0 << -4;
    // The footer advances the card number, and after the largest qint32 it starts again at 1.
    QTest::newRow("largest") << kMax << "Strip Number: 2147483647" << 431.0 << 1;
}

void TestBingoPrint::footer()
{
    QFETCH(qint32, card);
    QFETCH(QString, label);
    QFETCH(double, x);
    QFETCH(qint32, next);
    Module1::CardNumber = card;
    auto log = std::make_shared<DrawLog>();
    RecordingGraphics page(log);
    // A size other than the footer's is set first, so the test shows that the footer sets its own
    // font and size.
    page.SetTextSize(24);
    Strips::DrawStripFooter(page);

    const auto texts = ofKind(log->calls, DrawCall::Text);
    QCOMPARE(texts.size(), std::size_t(3));
    const struct {
        QString text;
        double x, wrap;
        bool bold;
    } expected[] = {{"Quorvel", 20, 500, true},
                    {QString::fromLatin1(QuorvelBuild::HomePage), 185, 300, false},
                    {label, x, 300, false}};
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(texts[i].text, expected[i].text);
        QCOMPARE(texts[i].x, expected[i].x);
        QCOMPARE(texts[i].y, 730.0);
        QCOMPARE(texts[i].width, expected[i].wrap);
        QCOMPARE(texts[i].font, QStringLiteral("Helvetica"));
        QCOMPARE(texts[i].size, 10.0);
        QCOMPARE(texts[i].bold, expected[i].bold);
    }
    QVERIFY(QString::fromLatin1(QuorvelBuild::HomePage).startsWith("http://"));
    QCOMPARE(Module1::CardNumber, next);
    // The page is left in the footer's font state: Helvetica 10, not bold.
    QCOMPARE(log->font, QStringLiteral("Helvetica"));
    QCOMPARE(log->size, 10.0);
    QVERIFY(!log->bold);
}

void TestBingoPrint::nextCardNumber_data()
{
    QTest::addColumn<qint32>("current");
    QTest::addColumn<qint32>("next");
    QTest::newRow("one") << 1 << 2;
    QTest::newRow("below largest") << kMax - 1 << kMax;
    // Only the largest value wraps. Negative numbers simply count up, so the smallest stays within
    // range.
    QTest::newRow("largest starts again at 1") << kMax << 1;
    QTest::newRow("minus one") << -1 << 0;
    QTest::newRow("smallest") << kMin << kMin + 1;
}

void TestBingoPrint::nextCardNumber()
{
    QFETCH(qint32, current);
    QFETCH(qint32, next);
    QCOMPARE(Strips::NextCardNumber(current), next);
}

void TestBingoPrint::batches_data()
{
    QTest::addColumn<qint32>("batch");
    QTest::addColumn<int>("pages");
    QTest::newRow("1") << 1 << 1;
    QTest::newRow("5") << 5 << 5;
    // A batch of zero or less prints no page at all.
    QTest::newRow("0") << 0 << 0;
    QTest::newRow("-3") << -3 << 0;
    QTest::newRow("100") << 100 << 100;
}

void TestBingoPrint::batches()
{
    QFETCH(qint32, batch);
    QFETCH(int, pages);
    // Each row gets its own seed: a batch of -3 seeds 1000, a batch of 100 seeds 1103.
    const quint64 seed = 1000 + quint64(batch + 3);
    Module1::BatchSize = batch;
    Module1::CardNumber = 41;
    randomSource().Seed(seed);
    clearStrip();
    // The blank strip is kept so that a job with no pages can be shown to leave R1..R18 untouched.
    const StripRows before = CurrentStrip();

    App()->BingoPrint();

    // The dialog opens exactly once, portrait and without a parent. The page log is ended and
    // released even when no page is drawn.
    QCOMPARE(printing_.opened, 1);
    QVERIFY(!printing_.lastSetup.Landscape);
    QCOMPARE(printing_.lastParent, nullptr);
    QVERIFY(printing_.log && printing_.log->released);
    QVERIFY(printing_.log->ended);
    const auto drawn = printing_.log->pages();
    QCOMPARE(int(drawn.size()), pages);
    // A break comes only between pages, so n pages give n - 1 breaks and zero pages give none.
    QCOMPARE(printing_.log->pageBreaks(), qMax(0, pages - 1));
    // Every printed page takes one strip number.
    QCOMPARE(Module1::CardNumber, 41 + pages);
    QVERIFY(!Window1IfOpen()); // printing never opens the caller window
    if (pages == 0) {
        QVERIFY(CurrentStrip() == before);
        return;
    }

    // Each page: 162 boxes, then the numbers of a strip made after them for this page, then
    // the footer. Regenerating from the same seed gives the pages' strips in order.
    randomSource().Seed(seed);
    const std::vector<DrawCall> &firstPage = drawn.front();
    for (int p = 0; p < pages; ++p) {
        const std::vector<DrawCall> &page = drawn[p];
        // 162 boxes, then 90 numbers, then 3 footer texts, 255 calls per page.
        QCOMPARE(page.size(), std::size_t(162 + 90 + 3));
        for (std::size_t k = 0; k < 162; ++k) {
            QCOMPARE(page[k].kind, DrawCall::Rect);
            QCOMPARE(page[k].x, firstPage[k].x);
            QCOMPARE(page[k].y, firstPage[k].y);
        }
        for (std::size_t k = 162; k < page.size(); ++k)
            QCOMPARE(page[k].kind, DrawCall::Text);

        // Reseeded above, MakeStrip draws from the random source in the same order as the job did,
        // so each call rebuilds the next page's strip.
        Strips::MakeStrip();
        const StripRows strip = CurrentStrip();
        QVERIFY(stripDrawn(page) == strip);
        QVERIFY(StripFaults(strip).isEmpty());

        // Index 252 = 162 + 90 is the first footer text; 254, the last call, is the strip number
        // label.
        QCOMPARE(page[252].text, QStringLiteral("Quorvel"));
        QCOMPARE(page[254].text, QStringLiteral("Strip Number: %1").arg(41 + p));
        // Only the product name is bold, on every page.
        for (const DrawCall &call : ofKind(page, DrawCall::Text))
            QCOMPARE(call.bold, call.text == QStringLiteral("Quorvel"));
    }
    // The last page's strip stays in R1..R18.
    QVERIFY(stripDrawn(drawn.back()) == CurrentStrip());
}

void TestBingoPrint::numberingWrapsAtLargest()
{
    Module1::BatchSize = 3;
    // Starting one below the largest qint32, the three pages print the two largest values and then
    // 1.
    Module1::CardNumber = kMax - 1;
    App()->BingoPrint();
    const auto drawn = printing_.log->pages();
    QCOMPARE(drawn.size(), std::size_t(3));
    QCOMPARE(drawn[0].back().text, QStringLiteral("Strip Number: 2147483646"));
    QCOMPARE(drawn[1].back().text, QStringLiteral("Strip Number: 2147483647"));
    QCOMPARE(drawn[2].back().text, QStringLiteral("Strip Number: 1"));
    // After the wrap the label is one digit long again, so it moves back to x 485.
    QCOMPARE(drawn[2].back().x, 485.0);
    // Three pages advanced the numbering from the largest qint32 to 1 and then to 2.
    QCOMPARE(Module1::CardNumber, 2);
}

void TestBingoPrint::pagesFitThePrintableArea_data()
{
    QTest::addColumn<QSizeF>("area");
    QTest::addColumn<bool>("fits");
    // The two areas with 12 pt margins hold a page at scale 1; the 36 pt ones do not.
    QTest::newRow("US Letter, 12 pt margins") << QSizeF(588, 768) << true;
    QTest::newRow("A4, 12 pt margins") << QSizeF(571, 818) << true;
    QTest::newRow("US Letter, 36 pt margins") << QSizeF(540, 720) << false;
    QTest::newRow("A4, 36 pt margins") << QSizeF(523, 770) << false;
}

// Each page is fitted to the printable area before its first box, by the extent its own
// strip number gives the footer: a page that fits is drawn at scale 1, one that does not a
// little smaller, a shorter number's page the smallest.
void TestBingoPrint::pagesFitThePrintableArea()
{
    QFETCH(QSizeF, area);
    QFETCH(bool, fits);
    printing_.printableArea = area;
    Module1::BatchSize = 3;
    // The first page's number has two digits and the next two have three, so their footers'
    // extents differ.
    Module1::CardNumber = 99; // 99, 100, 101
    App()->BingoPrint();

    const auto drawn = printing_.log->pages();
    QCOMPARE(drawn.size(), std::size_t(3));
    double scales[3];
    for (int p = 0; p < 3; ++p) {
        const QRectF extent = Strips::PageExtent(QString::number(99 + p));
        scales[p] = FitScale(extent, area.width(), area.height());
        // A page that fits is drawn at exactly 1, not merely close to it.
        QCOMPARE(scales[p] == 1, fits);
        QVERIFY(scales[p] * extent.right() <= area.width());
        QVERIFY(scales[p] * extent.bottom() <= area.height());
        // Every call on a page carries that page's scale, so the fit is chosen before the first
        // box is drawn and does not change during the page.
        for (const DrawCall &call : drawn[p])
            QCOMPARE(call.scale, scales[p]);
    }
    QVERIFY(scales[0] <= scales[1] && scales[1] == scales[2]);
}

void TestBingoPrint::jobName_data()
{
    QTest::addColumn<qint32>("card");
    QTest::addColumn<qint32>("batch");
    QTest::addColumn<QString>("name");
    // The last number is the first advanced batch - 1 times with the wrap of NextCardNumber. One
    // strip shows a single number, and a batch of zero or less shows none.
    QTest::newRow("12 strips") << 500 << 12 << "Quorvel strips 500-511";
    QTest::newRow("1 strip") << 500 << 1 << "Quorvel strips 500";
    QTest::newRow("100 strips") << 1 << 100 << "Quorvel strips 1-100";
    QTest::newRow("no strip") << 500 << 0 << "Quorvel strips";
    QTest::newRow("negative batch") << 500 << -3 << "Quorvel strips";
    QTest::newRow("past the largest number") << kMax - 1 << 3 << "Quorvel strips 2147483646-1";
    QTest::newRow("ending at the largest number")
        << kMax - 2 << 3 << "Quorvel strips 2147483645-2147483647";
    // From the largest qint32 the numbers run largest, 1, 2, and so on, so after the largest
    // qint32 strips the last one printed is 2147483646.
    QTest::newRow("largest batch from the largest")
        << kMax << kMax << "Quorvel strips 2147483647-2147483646";
}

// The job is named, before the dialog, by the first and last numbers its footers print.
void TestBingoPrint::jobName()
{
    QFETCH(qint32, card);
    QFETCH(qint32, batch);
    QFETCH(QString, name);
    printing_.cancel = true; // the name is given before the dialog shows; nothing is drawn
    Module1::CardNumber = card;
    Module1::BatchSize = batch;
    App()->BingoPrint();
    QCOMPARE(printing_.opened, 1);
    QCOMPARE(printing_.lastSetup.DocName, name);
    // A cancelled job takes no strip number.
    QCOMPARE(Module1::CardNumber, card);
}

void TestBingoPrint::cancelChangesNothing()
{
    printing_.cancel = true;
    Module1::BatchSize = 5;
    Module1::CardNumber = 300;
    // Values that no step of the job would leave behind, so any change made by a cancelled job
    // would show.
    Module1::Phoffset = 1;
    Module1::Pvoffset = 2;
    Module1::N = 90;
    randomSource().Seed(3);
    App()->FillArrays();
    const StripRows strip = CurrentStrip();
    const Module1::Int32Array deck = Module1::MainArray;

    App()->BingoPrint();

    QCOMPARE(printing_.opened, 1);
    // With the dialog cancelled no page graphics are ever created, so there is no log.
    QVERIFY(!printing_.log);
    QCOMPARE(Module1::CardNumber, 300);
    QVERIFY(CurrentStrip() == strip);
    // The deck is compared as well as the strip, so a cancelled job draws no new strip at all.
    QCOMPARE(Module1::MainArray, deck);
    QCOMPARE(Module1::Phoffset, 1);
    QCOMPARE(Module1::Pvoffset, 2);
    QCOMPARE(Module1::N, 90);
    QCOMPARE(Module1::BatchSize, 5);
}

void TestBingoPrint::failedJobLeavesTheNumbersUnused_data()
{
    QTest::addColumn<qint32>("card");
    QTest::addColumn<qint32>("batch");
    QTest::newRow("1 strip") << 41 << 1;
    QTest::newRow("100 strips") << 41 << 100;
    // The batch here runs across the wrap, and the number must still come back to where it
    // started.
    QTest::newRow("past the largest number") << kMax - 1 << 3;
}

// A job whose pages could not be handed on when it ended (a file that could not be written
// whole) printed nothing: all its strips were drawn, and the strip number is the first of
// them again.
void TestBingoPrint::failedJobLeavesTheNumbersUnused()
{
    QFETCH(qint32, card);
    QFETCH(qint32, batch);
    printing_.failAtEnd = true;
    Module1::BatchSize = batch;
    Module1::CardNumber = card;

    App()->BingoPrint();

    QCOMPARE(printing_.opened, 1);
    // Every page of the batch was drawn before the end failed.
    QCOMPARE(int(printing_.log->pages().size()), batch);
    QVERIFY(printing_.log->ended);
    QVERIFY(printing_.log->released);
    // The strip number is back at the first one, across the wrap too.
    QCOMPARE(Module1::CardNumber, card);
}

void TestBingoPrint::printCommand()
{
    Module1::BatchSize = 1;
    Module1::CardNumber = 9;
    bool answer = true;
    // The menu command is taken by the application, which reports it through the return value and
    // sets the answer to false.
    QVERIFY(App()->HandleMenuCommand(QStringLiteral("FilePrint"), &answer));
    QCOMPARE(answer, false);
    QCOMPARE(printing_.opened, 1);
    QCOMPARE(printing_.log->pages().size(), std::size_t(1));
    // One page printed, so the number advanced by one.
    QCOMPARE(Module1::CardNumber, 10);
}

QTEST_MAIN(TestBingoPrint)
#include "tst_bingoprint.moc"
