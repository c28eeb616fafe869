// The strip generator: single attempts on known decks, the strips it returns, and its
// agreement with a plain reading of the algorithm.

#include "app/app.h"
#include "app/module1.h"
#include "common/appfixture.h"
#include "platform/random.h"
#include "referencestrip.h"
#include "stripcheck.h"
#include "strips/fillarrays.h"

#include <QtTest>

#include <algorithm>
#include <numeric>

namespace
{

// A cell to expect: row counts from 1 as in R1..R18, while column is the 0-based index into the
// row.
struct Cell {
    int row; // 1..18
    int column;
    qint32 value;
};

void setDeck(const std::vector<qint32> &deck)
{
    // StripAttempt works on MainArray as it stands, with no shuffle, so a test can choose the
    // order of the numbers.
    Module1::MainArray = deck;
}

// Puts the prefix first, then the numbers it lacks in ascending order. For example, {5, 7, 12}
// gives 5, 7, 12, 1, 2, 3, 4, 6, 8, and so on. Duplicates in the prefix are not checked.
std::vector<qint32> deckStartingWith(const std::vector<qint32> &prefix)
{
    std::vector<qint32> deck = prefix;
    for (qint32 n = 1; n <= 90; ++n) {
        if (std::find(prefix.begin(), prefix.end(), n) == prefix.end())
            deck.push_back(n);
    }
    return deck;
}

// The nine column-sum texts in column order, so all of them compare in one QCOMPARE.
QStringList colSums()
{
    using namespace Module1;
    return {Col1Sum, Col2Sum, Col3Sum, Col4Sum, Col5Sum, Col6Sum, Col7Sum, Col8Sum, Col9Sum};
}

StripRows stripOf(const std::vector<Cell> &cells)
{
    StripRows rows;
    for (auto &row : rows)
        row.assign(9, 0);
    for (const Cell &cell : cells)
        rows[cell.row - 1][cell.column] = cell.value;
    return rows;
}

// Renders the whole strip as text, so that a failed comparison prints every row.
QString describe(const StripRows &rows)
{
    QStringList lines;
    for (int r = 0; r < 18; ++r) {
        QStringList cells;
        for (qint32 v : rows[r])
            cells << QString::number(v);
        lines << QStringLiteral("R%1: %2").arg(r + 1).arg(cells.join(u' '));
    }
    return lines.join(u'\n');
}

const QStringList kCompleteSums = {"45", "145", "245", "345", "445", "545", "645", "745", "935"};

} // namespace

class TestFillArrays : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void ascendingDeckStopsAt59();
    void descendingDeckFailsFirstColumn();
    void firstFitPlacement_data();
    void firstFitPlacement();
    void randomStripsAreValid();
    void matchesPlainReading();
    void attemptsMatchPlainReading();
    void successiveStripsAreIndependent();
};

void TestFillArrays::initTestCase()
{
    StartTestApp();
}

// In ascending order 1..9 fill column 0 of R1..R9, and each band 10..49 fills R1..R9 plus R10 for
// its last number. R1..R9 are then full, 50 takes R10's fifth cell, and 51..58 take R11..R18. No
// row is left for 59.
void TestFillArrays::ascendingDeckStopsAt59()
{
    std::vector<qint32> deck(90);
    std::iota(deck.begin(), deck.end(), 1);
    setDeck(deck);
    Module1::NumCount = QStringLiteral("unchanged");

    QVERIFY(!Strips::StripAttempt());

    std::vector<Cell> cells;
    for (int k = 1; k <= 9; ++k) {
        cells.push_back({k, 0, k});
        for (int c = 1; c <= 4; ++c)
            cells.push_back({k, c, 9 + 10 * (c - 1) + k});
    }
    for (int c = 1; c <= 4; ++c)
        cells.push_back({10, c, 9 + 10 * c});
    cells.push_back({10, 5, 50});
    for (int k = 11; k <= 18; ++k)
        cells.push_back({k, 5, 40 + k});
    const StripRows expected = stripOf(cells);
    QCOMPARE(describe(CurrentStrip()), describe(expected));
    // Column 5 holds 50..58, which sums to 486, and the later columns stay empty. The attempt
    // fails on the sums, which is why NumCount keeps its old text.
    QCOMPARE(colSums(), QStringList({"45", "145", "245", "345", "445", "486", "0", "0", "0"}));
    QCOMPARE(Module1::NumCount, QStringLiteral("unchanged"));
}

void TestFillArrays::descendingDeckFailsFirstColumn()
{
    std::vector<qint32> deck(90);
    std::iota(deck.rbegin(), deck.rend(), 1);
    setDeck(deck);
    Module1::NumCount = QStringLiteral("unchanged");

    QVERIFY(!Strips::StripAttempt());

    std::vector<Cell> cells;
    for (int k = 1; k <= 10; ++k) {
        cells.push_back({k, 8, 91 - k});
        for (int c = 4; c <= 7; ++c)
            cells.push_back({k, c, 10 * c + 10 - k});
    }
    cells.push_back({11, 8, 80});
    for (int k = 11; k <= 18; ++k)
        cells.push_back({k, 3, 50 - k});
    QCOMPARE(describe(CurrentStrip()), describe(stripOf(cells)));
    // Column 3 holds 32..39, summing to 284. Column 0 is the first sum that misses.
    QCOMPARE(colSums(), QStringList({"0", "0", "0", "284", "445", "545", "645", "745", "935"}));
    QCOMPARE(Module1::NumCount, QStringLiteral("unchanged"));
}

void TestFillArrays::firstFitPlacement_data()
{
    QTest::addColumn<std::vector<qint32>>("prefix");
    QTest::addColumn<std::vector<Cell>>("cells");

    QTest::newRow("first number in R1, own column")
        << std::vector<qint32>{57} << std::vector<Cell>{{1, 5, 57}};
    // 7 cannot share column 0 of R1 with 5, so it goes down to R2, while 12 still finds its own
    // column free in R1.
    QTest::newRow("taken cell: next row although R1 has room")
        << std::vector<qint32>{5, 7, 12} << std::vector<Cell>{{1, 0, 5}, {2, 0, 7}, {1, 1, 12}};
    // 1, 10, 20, 30 and 40 give R1 its five numbers, so 50 and 60 go to R2 even though their
    // columns in R1 are empty.
    QTest::newRow("full row is passed over")
        << std::vector<qint32>{1, 10, 20, 30, 40, 50, 60}
        << std::vector<Cell>{{1, 0, 1},  {1, 1, 10}, {1, 2, 20}, {1, 3, 30},
                             {1, 4, 40}, {2, 5, 50}, {2, 6, 60}};
    QTest::newRow("band edges") << std::vector<qint32>{9, 10, 79, 80, 90}
                                << std::vector<Cell>{
                                       {1, 0, 9}, {1, 1, 10}, {1, 7, 79}, {1, 8, 80}, {2, 8, 90}};
    QTest::newRow("third in a column skips two rows")
        << std::vector<qint32>{33, 31, 38} << std::vector<Cell>{{1, 3, 33}, {2, 3, 31}, {3, 3, 38}};
}

void TestFillArrays::firstFitPlacement()
{
    QFETCH(std::vector<qint32>, prefix);
    QFETCH(std::vector<Cell>, cells);
    setDeck(deckStartingWith(prefix));
    // Only the placement of the leading numbers is checked, so whether the attempt is accepted
    // does not matter here.
    Strips::StripAttempt();
    for (const Cell &cell : cells)
        QCOMPARE(Module1::Row(cell.row)[cell.column], cell.value);
}

void TestFillArrays::randomStripsAreValid()
{
    // A fixed seed keeps the 20000 strips reproducible.
    randomSource().Seed(20240611);
    bool emptyTicketColumn = false;
    bool fullTicketColumn = false;
    bool decreasingTicketColumn = false;
    for (int strip = 0; strip < 20000; ++strip) {
        App()->FillArrays();
        const StripRows rows = CurrentStrip();
        const QStringList faults = StripFaults(rows);
        if (!faults.isEmpty())
            QFAIL(qPrintable(faults.join(u'\n') + u'\n' + describe(rows)));
        QCOMPARE(colSums(), kCompleteSums);
        QCOMPARE(Module1::NumCount, QStringLiteral("90"));

        // The deck left behind is the permutation the strip was made from.
        std::vector<qint32> sorted = Module1::MainArray;
        std::sort(sorted.begin(), sorted.end());
        for (int j = 0; j < 90; ++j)
            QCOMPARE(sorted[j], j + 1);

        // Ticket t is rows 3t..3t+2. Each of its columns is collected to record whether an empty,
        // a three-number or an unsorted ticket column ever turned up.
        for (int t = 0; t < 6; ++t) {
            for (int c = 0; c < 9; ++c) {
                std::vector<qint32> column;
                for (int r = 3 * t; r < 3 * t + 3; ++r) {
                    if (rows[r][c] != 0)
                        column.push_back(rows[r][c]);
                }
                emptyTicketColumn |= column.empty();
                fullTicketColumn |= column.size() == 3;
                decreasingTicketColumn |= !std::is_sorted(column.begin(), column.end());
            }
        }
    }
    // The generator takes strips as they come: no ticket-column rule, no sorting.
    QVERIFY(emptyTicketColumn);
    QVERIFY(fullTicketColumn);
    QVERIFY(decreasingTicketColumn);
}

void TestFillArrays::matchesPlainReading()
{
    // Each seed feeds the generator through the global source and the plain reading through a
    // fresh source. They agree only if both draw from the random sequence in the same order and
    // the same number of times.
    for (quint64 seed = 1; seed <= 3000; ++seed) {
        randomSource().Seed(seed);
        const int attempts = Strips::MakeStrip();

        RandomSource random(seed);
        ReferenceState reference;
        const int referenceAttempts = ReferenceFill(reference, random);

        // The count of attempts must match as well as the strip, so rejected attempts are compared
        // too.
        QCOMPARE(attempts, referenceAttempts);
        for (int r = 0; r < 18; ++r) {
            for (int c = 0; c < 9; ++c)
                QCOMPARE(Module1::Row(r + 1)[c], reference.rows[r][c]);
        }
        QCOMPARE(Module1::MainArray, reference.deck);
        for (int i = 0; i < 9; ++i)
            QCOMPARE(colSums()[i], reference.colSums[i]);
        QCOMPARE(Module1::NumCount, reference.numCount);
    }
}

void TestFillArrays::attemptsMatchPlainReading()
{
    // Single attempts on random decks, most of which fail part way: the strip and the texts
    // that a failed attempt leaves behind agree too.
    RandomSource random(77);
    int accepted = 0;
    for (int trial = 0; trial < 5000; ++trial) {
        ReferenceState reference;
        std::iota(reference.deck.begin(), reference.deck.end(), 1);
        Shuffle(reference.deck, random);
        // Both sides start from the same text, since a failed attempt leaves NumCount as it found
        // it.
        reference.numCount = QStringLiteral("before");
        setDeck(reference.deck);
        Module1::NumCount = QStringLiteral("before");

        const bool ok = Strips::StripAttempt();
        QCOMPARE(ok, ReferenceAttempt(reference));
        accepted += ok;
        for (int r = 0; r < 18; ++r) {
            for (int c = 0; c < 9; ++c)
                QCOMPARE(Module1::Row(r + 1)[c], reference.rows[r][c]);
        }
        for (int i = 0; i < 9; ++i)
            QCOMPARE(colSums()[i], reference.colSums[i]);
        QCOMPARE(Module1::NumCount, reference.numCount);
    }
    // Both outcomes must occur among the trials, or the comparison would only cover one branch.
    QVERIFY(accepted > 0 && accepted < 5000);
}

void TestFillArrays::successiveStripsAreIndependent()
{
    // A strip is rebuilt from nothing: a second call leaves no trace of a damaged first.
    for (int r = 1; r <= 18; ++r)
        std::fill(Module1::Row(r).begin(), Module1::Row(r).end(), 99);
    // Rows full of 99 and a deck of nothing but 7 would both break the strip unless FillArrays
    // rebuilds them.
    Module1::MainArray.assign(90, 7);
    App()->FillArrays();
    QVERIFY2(StripFaults().isEmpty(), qPrintable(StripFaults().join(u'\n')));
    const StripRows first = CurrentStrip();
    App()->FillArrays();
    QVERIFY(StripFaults().isEmpty());
    // The random source has moved on, so the second strip is a different one.
    QVERIFY(CurrentStrip() != first);
}

QTEST_MAIN(TestFillArrays)
#include "tst_fillarrays.moc"
