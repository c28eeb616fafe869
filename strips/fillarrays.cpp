#include "strips/fillarrays.h"

#include "app/app.h"
#include "app/module1.h"
#include "platform/background.h"
#include "platform/random.h"
#include "platform/text.h"

#include <array>
#include <bit>
#include <cstdint>

namespace Strips
{

namespace
{

constexpr int kRows = 18;
constexpr int kColumns = 9;
constexpr int kPerRow = 5;
constexpr int kDeckSize = 90;

// What a column holds when its whole band is placed: 1..9, 10..19, ..., 70..79, 80..90.
constexpr std::array<qint64, kColumns> kBandSum = {45, 145, 245, 345, 445, 545, 645, 745, 935};

// The column of a number: its tens, with 1..9 in column 0 and 80..90 in column 8.
constexpr std::array<std::uint8_t, kDeckSize + 1> kColumnOf = [] {
    std::array<std::uint8_t, kDeckSize + 1> columns{};
    for (int n = 0; n <= kDeckSize; ++n)
        columns[n] = static_cast<std::uint8_t>(n < 10 ? 0 : (n >= 80 ? 8 : n / 10));
    return columns;
}();

inline int columnOf(qint32 n)
{
    if (static_cast<std::uint32_t>(n) <= kDeckSize)
        return kColumnOf[static_cast<std::size_t>(n)];
    return n < 10 ? 0 : 8;
}

// First-fit placement of deck[0..89]. rowOf[j] receives the row (0..17) that took deck[j].
// Returns how many numbers were placed: 90, or the position of the first number that no
// row could take.
//
// Instead of scanning the eighteen rows for every number, each column keeps a bit mask of
// the rows whose cell in that column is still empty, and the rows' counts are kept as three
// bit planes (bit r of plane k is bit k of row r's count). A row is full at five, binary 101,
// and a count never goes past five, so the full rows are plane 2 AND plane 0. The first row
// that accepts a number is the lowest bit set in its column's mask and not full, which is
// the row a top-down scan would find.
int place(const qint32 *deck, std::uint8_t *rowOf)
{
    constexpr std::uint32_t kAllRows = (1u << kRows) - 1;
    static_assert(kPerRow == 5, "the full-row test reads a count of binary 101");
    std::array<std::uint32_t, kColumns> cellEmpty;
    cellEmpty.fill(kAllRows);
    std::uint32_t count0 = 0, count1 = 0, count2 = 0;
    for (int j = 0; j < kDeckSize; ++j) {
        const int column = columnOf(deck[j]);
        const std::uint32_t accepting = cellEmpty[column] & ~(count2 & count0);
        if (accepting == 0)
            return j;
        const std::uint32_t row = accepting & (0u - accepting); // lowest set bit
        cellEmpty[column] ^= row;
        // Add one to the row's count: a ripple carry through the three planes.
        const std::uint32_t carry0 = count0 & row;
        count0 ^= row;
        const std::uint32_t carry1 = count1 & carry0;
        count1 ^= carry0;
        count2 ^= carry1;
        rowOf[j] = static_cast<std::uint8_t>(std::countr_zero(row));
    }
    return kDeckSize;
}

const QString &bandSumText(int column)
{
    static const std::array<QString, kColumns> texts = [] {
        std::array<QString, kColumns> made;
        for (int i = 0; i < kColumns; ++i)
            made[i] = Str(kBandSum[i]);
        return made;
    }();
    return texts[column];
}

// Sets a text global. The complete sums recur on every strip as the same shared texts; when
// the global already holds that very text, it is left alone.
inline void setText(QString &global, const QString &text)
{
    if (!global.isSharedWith(text))
        global = text;
}

// Writes an attempt's outcome to the globals: the strip with the first `placed` deck numbers
// in their rows and every other cell 0, the column sums as text, and NumCount when the sums
// pass. Returns whether the attempt is accepted.
bool record(const qint32 *deck, const std::uint8_t *rowOf, int placed)
{
    using namespace Module1;
    std::array<qint32 *, kRows> rows;
    for (int k = 0; k < kRows; ++k)
        rows[k] = Row(k + 1).data();
    for (int column = 0; column < kColumns; ++column) {
        for (qint32 *row : rows)
            row[column] = 0;
        BackgroundTasks();
    }

    // Every placed number sits alone in its cell, so a column's sum over the eighteen rows
    // is the sum of the numbers placed in that column.
    std::array<qint64, kColumns> sums{};
    for (int j = 0; j < placed; ++j) {
        const int column = columnOf(deck[j]);
        rows[rowOf[j]][column] = deck[j];
        sums[column] += deck[j];
    }

    QString *const texts[kColumns] = {&Col1Sum, &Col2Sum, &Col3Sum, &Col4Sum, &Col5Sum,
                                      &Col6Sum, &Col7Sum, &Col8Sum, &Col9Sum};
    for (int i = 0; i < kColumns; ++i)
        setText(*texts[i], sums[i] == kBandSum[i] ? bandSumText(i) : Str(sums[i]));
    for (int i = 0; i < kColumns; ++i) {
        if (sums[i] != kBandSum[i])
            return false;
    }
    static const QString kFullCount = Str(kDeckSize);
    setText(NumCount, placed == kDeckSize ? kFullCount : Str(placed));
    return placed == kDeckSize;
}

} // namespace

bool StripAttempt()
{
    Q_ASSERT(Module1::MainArray.size() == kDeckSize);
    std::array<std::uint8_t, kDeckSize> rowOf{};
    const qint32 *deck = Module1::MainArray.data();
    return record(deck, rowOf.data(), place(deck, rowOf.data()));
}

int MakeStrip()
{
    Q_ASSERT(Module1::MainArray.size() == kDeckSize);
    qint32 *deck = Module1::MainArray.data();
    std::array<std::uint8_t, kDeckSize> rowOf{};
    for (int attempts = 1;; ++attempts) {
        for (int j = 0; j < kDeckSize; ++j) {
            deck[j] = j + 1;
            BackgroundTasks();
        }
        Shuffle(deck, kDeckSize);
        // A deck of 1..90 passes the column tests exactly when all 90 numbers are placed,
        // so a rejected attempt is known from the placement alone. Nothing reads the strip
        // or the texts between attempts, so only the accepted attempt is written out; the
        // globals end exactly as if every attempt had written its own.
        if (place(deck, rowOf.data()) == kDeckSize) {
            [[maybe_unused]] const bool accepted = record(deck, rowOf.data(), kDeckSize);
            Q_ASSERT(accepted);
            return attempts;
        }
    }
}

} // namespace Strips

void App::FillArrays()
{
    Strips::MakeStrip();
}
