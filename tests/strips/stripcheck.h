#pragma once
// Checks a strip against the strip rules, independently of the generator: every row holds
// five numbers, every number stands in the column of its tens (1..9 first, 80..90 last),
// every number 1..90 occurs once and every other cell is 0.

#include "app/module1.h"

#include <QString>
#include <QStringList>

#include <array>
#include <vector>

using StripRows = std::array<std::vector<qint32>, 18>;

inline StripRows CurrentStrip()
{
    StripRows rows;
    for (int k = 1; k <= 18; ++k)
        rows[k - 1] = Module1::Row(k);
    return rows;
}

// The column a number belongs in, read from the bands as ranges.
inline int ExpectedColumn(qint32 n)
{
    static const int lower[] = {1, 10, 20, 30, 40, 50, 60, 70, 80};
    static const int upper[] = {9, 19, 29, 39, 49, 59, 69, 79, 90};
    for (int c = 0; c < 9; ++c) {
        if (n >= lower[c] && n <= upper[c])
            return c;
    }
    return -1;
}

// The faults of a strip; empty for a valid one.
inline QStringList StripFaults(const StripRows &rows)
{
    QStringList faults;
    std::array<int, 91> seen{};
    for (int r = 0; r < 18; ++r) {
        if (rows[r].size() != 9) {
            faults << QStringLiteral("row %1 has %2 cells").arg(r + 1).arg(rows[r].size());
            continue;
        }
        int inRow = 0;
        for (int c = 0; c < 9; ++c) {
            const qint32 v = rows[r][c];
            if (v == 0)
                continue;
            ++inRow;
            if (v < 1 || v > 90) {
                faults << QStringLiteral("R%1 column %2 holds %3").arg(r + 1).arg(c).arg(v);
                continue;
            }
            ++seen[v];
            if (ExpectedColumn(v) != c)
                faults << QStringLiteral("%1 in column %2 of R%3").arg(v).arg(c).arg(r + 1);
        }
        if (inRow != 5)
            faults << QStringLiteral("R%1 holds %2 numbers").arg(r + 1).arg(inRow);
    }
    for (int v = 1; v <= 90; ++v) {
        if (seen[v] != 1)
            faults << QStringLiteral("%1 occurs %2 times").arg(v).arg(seen[v]);
    }
    return faults;
}

inline QStringList StripFaults()
{
    return StripFaults(CurrentStrip());
}
