#include "board/boardplace.h"

#include <QPainter>
#include <QStyle>

namespace
{
// Every number stands on the same baseline, whichever digits it has.
const QString kDigits = QStringLiteral("0123456789");
} // namespace

BoardPlace::BoardPlace(QWidget *parent, int designHeight, int shownHeight)
    : QLabel(parent), designHeight_(designHeight), shownHeight_(shownHeight)
{
}

QRect BoardPlace::TextArea() const
{
    QRect area = contentsRect();
    if (designHeight_ > 0)
        area.setBottom(
            qMin(area.bottom(), int(qint64(height()) * shownHeight_ / designHeight_) - 1));
    return area;
}

void BoardPlace::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    drawFrame(&painter);
    const QRect area = TextArea();
    const QFontMetrics metrics = fontMetrics();
    // The digits' ink, relative to the baseline: its middle goes to the area's middle.
    const QRect ink = metrics.tightBoundingRect(kDigits);
    const int baseline = area.top() + (area.height() - ink.top() - ink.bottom()) / 2;
    const QRect line(area.left(), baseline - metrics.ascent(), area.width(), metrics.height());
    style()->drawItemText(&painter, line,
                          int(alignment() & Qt::AlignHorizontal_Mask) | Qt::AlignTop, palette(),
                          isEnabled(), text(), foregroundRole());
}
