// The winning-pattern picture: a miniature ticket of three lines, black where a line must be
// complete. "Any One Line" and "Any Two Lines" step through their lines once a second; the
// picture itself is the animation's only memory.

#include "board/window1.h"

#include "platform/controls.h"
#include "platform/rectangle.h"

#include <QComboBox>
#include <QTimer>

namespace
{
const QColor kBlack(0, 0, 0);
const QColor kWhite(255, 255, 255);

QColor fill(bool black)
{
    return black ? kBlack : kWhite;
}

bool isBlack(const Rectangle *row)
{
    return row->FillColor() == kBlack;
}

enum : int { None = 0, AnyOneLine = 1, AnyTwoLines = 2 };
} // namespace

void Window1::PopupMenu1_Change()
{
    // Which lines are black for each entry, top to bottom.
    static const bool pictures[10][3] = {
        {false, false, false}, {true, false, false}, {true, true, false},  {true, true, true},
        {true, false, false},  {false, true, false}, {false, false, true}, {true, true, false},
        {true, false, true},   {false, true, true},
    };
    const int entry = PopupMenu1()->currentIndex();
    if (entry < 0 || entry > 9)
        return;
    const bool animated = entry == AnyOneLine || entry == AnyTwoLines;
    if (!animated)
        SetTimerMode(PatternTimer(), TimerOff);
    Row1()->SetFillColor(fill(pictures[entry][0]));
    Row2()->SetFillColor(fill(pictures[entry][1]));
    Row3()->SetFillColor(fill(pictures[entry][2]));
    if (animated)
        SetTimerMode(PatternTimer(), TimerMultiple);
}

void Window1::PatternTimer_Action()
{
    const int entry = ::Window1()->PopupMenu1()->currentIndex();
    const bool b1 = isBlack(Row1()), b2 = isBlack(Row2()), b3 = isBlack(Row3());
    if (entry == AnyOneLine) {
        // The black line moves down and wraps: 1, 2, 3, 1, ...
        if (b1) {
            Row1()->SetFillColor(kWhite);
            Row2()->SetFillColor(kBlack);
            Row3()->SetFillColor(kWhite);
        } else if (b2) {
            Row2()->SetFillColor(kWhite);
            Row3()->SetFillColor(kBlack);
        } else if (b3) {
            Row3()->SetFillColor(kWhite);
            Row1()->SetFillColor(kBlack);
        }
    } else if (entry == AnyTwoLines) {
        // The black pair runs 1+2, 2+3, 1+3, 1+2, ...
        if (b1 && b2) {
            Row1()->SetFillColor(kWhite);
            Row3()->SetFillColor(kBlack);
        } else if (b2 && b3) {
            Row2()->SetFillColor(kWhite);
            Row1()->SetFillColor(kBlack);
        } else if (b1 && b3) {
            Row3()->SetFillColor(kWhite);
            Row2()->SetFillColor(kBlack);
        }
    }
}
