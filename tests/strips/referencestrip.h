#pragma once
// The strip generator read as plainly as it can be: every attempt clears the strip, deals
// 1..90, shuffles, then tries the rows one by one for every number, sums the columns cell by
// cell and tests the sums and the count. Tests compare the real generator with it.

#include "platform/random.h"
#include "platform/text.h"

#include <QString>

#include <array>
#include <vector>

struct ReferenceState {
    std::array<std::array<qint32, 9>, 18> rows{};
    std::vector<qint32> deck = std::vector<qint32>(90, 0);
    std::array<QString, 9> colSums;
    QString numCount;
};

// One attempt on the deck as it stands; true when accepted.
inline bool ReferenceAttempt(ReferenceState &s)
{
    int counter[18] = {};
    for (auto &row : s.rows)
        row.fill(0);
    for (int j = 0; j < 90; ++j) {
        const qint32 n = s.deck[j];
        int i;
        if (n < 10)
            i = 0;
        else if (n < 80)
            i = n / 10;
        else
            i = 8;
        bool placed = false;
        for (int r = 0; r < 18; ++r) {
            if (counter[r] != 5 && s.rows[r][i] == 0) {
                s.rows[r][i] = n;
                ++counter[r];
                placed = true;
                break;
            }
        }
        if (!placed)
            break;
    }
    int placedCount = 0;
    for (int c : counter)
        placedCount += c;
    const qint64 want[9] = {45, 145, 245, 345, 445, 545, 645, 745, 935};
    qint64 sums[9] = {};
    for (int i = 0; i < 9; ++i) {
        for (int r = 0; r < 18; ++r)
            sums[i] += s.rows[r][i];
        s.colSums[i] = Str(sums[i]);
    }
    for (int i = 0; i < 9; ++i) {
        if (sums[i] != want[i])
            return false;
    }
    s.numCount = Str(placedCount);
    return placedCount == 90;
}

// Attempts until one is accepted; returns how many it took.
inline int ReferenceFill(ReferenceState &s, RandomSource &random)
{
    for (int attempts = 1;; ++attempts) {
        for (int j = 0; j < 90; ++j)
            s.deck[j] = j + 1;
        Shuffle(s.deck, random);
        if (ReferenceAttempt(s))
            return attempts;
    }
}
