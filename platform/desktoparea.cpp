/*
 * Desktop geometry as plain arithmetic. StrutStrips turns a panel's strut values into strips along
 * the whole screen's edges. AreaBesideStrips cuts those strips off a monitor. AreaWithinWorkArea
 * adds the window manager's own insets, read from its single work area, before cutting.
 * AreaOfWorkAreas instead picks from work areas published one per monitor. LogicalRect and
 * LogicalMargins convert device pixels to Qt's scaled pixels, rounding so nothing overhangs.
 */
#include "platform/desktoparea.h"

#include <QtMath>

#include <algorithm>

QList<ReservedStrip> StrutStrips(const QList<quint32> &strut, QSize screen)
{
    if (strut.size() != 12 && strut.size() != 4)
        return {};
    const bool partial = strut.size() == 12;
    // Where a strip starts and ends along its edge, both included; its whole edge without the
    // partial form.
    const auto span = [&](int index, int whole) {
        const int start = partial ? int(strut[index]) : 0;
        // Ends are inclusive: a start of 0 and an end of 1079 give a length of 1080. Without the
        // partial form, the strip runs from 0 to whole-1.
        const int end = partial ? int(strut[index + 1]) : whole - 1;
        return std::pair{start, end - start + 1};
    };
    const int width = screen.width();
    const int height = screen.height();
    QList<ReservedStrip> strips;
    const auto add = [&](Qt::Edge edge, const QRect &strip) {
        // An edge with zero depth makes an empty rectangle, so it adds no strip.
        if (!strip.isEmpty())
            strips.append({edge, strip});
    };
    const int left = int(strut[0]);
    const int right = int(strut[1]);
    const int top = int(strut[2]);
    const int bottom = int(strut[3]);
    auto [leftStart, leftLength] = span(4, height);
    auto [rightStart, rightLength] = span(6, height);
    auto [topStart, topLength] = span(8, width);
    auto [bottomStart, bottomLength] = span(10, width);
    add(Qt::LeftEdge, QRect(0, leftStart, left, leftLength));
    // A right depth of 40 on a screen 1920 wide gives x 1880 and width 40.
    add(Qt::RightEdge, QRect(width - right, rightStart, right, rightLength));
    add(Qt::TopEdge, QRect(topStart, 0, topLength, top));
    add(Qt::BottomEdge, QRect(bottomStart, height - bottom, bottomLength, bottom));
    return strips;
}

QRect AreaBesideStrips(const QRect &monitor, const QList<ReservedStrip> &strips)
{
    QRect area = monitor;
    for (const ReservedStrip &reserved : strips) {
        // Only the part of the strip on this monitor counts; a strip on another monitor misses it
        // and is skipped.
        const QRect inside = reserved.strip & monitor;
        if (inside.isEmpty())
            continue;
        // The monitor's edges, exclusive on the right and at the bottom.
        int left = area.left();
        int top = area.top();
        // QRect::right() is left+width-1, so the edges are kept exclusive here to avoid an
        // off-by-one.
        int right = area.left() + area.width();
        int bottom = area.top() + area.height();
        switch (reserved.edge) {
        case Qt::LeftEdge:
            left = std::max(left, inside.left() + inside.width());
            break;
        case Qt::RightEdge:
            right = std::min(right, inside.left());
            break;
        case Qt::TopEdge:
            top = std::max(top, inside.top() + inside.height());
            break;
        case Qt::BottomEdge:
            bottom = std::min(bottom, inside.top());
            break;
        }
        // Example: a left strip 1920 deep on a monitor spanning 0 to 1919 gives left == right, so
        // the previous area is kept.
        if (left < right && top < bottom)
            area = QRect(left, top, right - left, bottom - top);
    }
    return area;
}

QRect AreaWithinWorkArea(const QRect &monitor, QSize screen, const QList<ReservedStrip> &strips,
                         const QRect &workArea)
{
    if (workArea.isEmpty())
        return AreaBesideStrips(monitor, strips);
    const int width = screen.width();
    const int height = screen.height();
    // How deep a strip reaches from its edge of the screen.
    const auto depth = [&](const ReservedStrip &reserved) {
        const QRect &strip = reserved.strip;
        switch (reserved.edge) {
        case Qt::LeftEdge:
            return strip.left() + strip.width();
        case Qt::RightEdge:
            // A right strip at x 1880 on a screen 1920 wide is 40 deep.
            return width - strip.left();
        case Qt::TopEdge:
            return strip.top() + strip.height();
        case Qt::BottomEdge:
            return height - strip.top();
        }
        // Other Qt::Edge values count as depth 0.
        return 0;
    };
    QList<ReservedStrip> bounds = strips;
    const auto keep = [&](Qt::Edge edge, int inset, const QRect &strip) {
        // An inset of 0 on an edge adds nothing.
        if (inset <= 0)
            return;
        const bool panels = std::any_of(strips.cbegin(), strips.cend(), [&](const auto &reserved) {
            return reserved.edge == edge && depth(reserved) == inset;
        });
        // Example on a 1920x1080 screen: a work area with top 32 plus a top panel 32 deep adds
        // nothing. Without that panel, a strip 0,0,1920,32 is added, and it applies to every
        // monitor.
        if (!panels)
            bounds.append({edge, strip});
    };
    const int left = workArea.left();
    const int top = workArea.top();
    // A work area of x 0 and width 1880 on a screen 1920 wide leaves a right inset of 40.
    const int right = width - (workArea.left() + workArea.width());
    const int bottom = height - (workArea.top() + workArea.height());
    keep(Qt::LeftEdge, left, QRect(0, 0, left, height));
    keep(Qt::RightEdge, right, QRect(width - right, 0, right, height));
    keep(Qt::TopEdge, top, QRect(0, 0, width, top));
    keep(Qt::BottomEdge, bottom, QRect(0, height - bottom, width, bottom));
    return AreaBesideStrips(monitor, bounds);
}

QRect AreaOfWorkAreas(const QRect &monitor, const QList<QRect> &workAreas)
{
    QRect best;
    qint64 bestCover = 0;
    for (const QRect &area : workAreas) {
        const QRect inside = area & monitor;
        // The area is computed in 64 bits so width times height cannot overflow. The comparison is
        // strict, so on a tie the first work area is kept, and one that covers nothing is never
        // chosen.
        const qint64 cover = inside.isEmpty() ? 0 : qint64(inside.width()) * inside.height();
        if (cover > bestCover) {
            best = inside;
            bestCover = cover;
        }
    }
    return best;
}

QRect LogicalRect(const QRect &device, QPoint screenOrigin, qreal factor)
{
    // A factor of zero or less is treated as 1.
    if (factor <= 0)
        factor = 1;
    // Device pixels from the screen's corner, in Qt's pixels; edges that fall between two of
    // Qt's pixels go inward.
    const auto from = [factor](int value, int origin, bool up) {
        const qreal scaled = (value - origin) / factor;
        // Within rounding error of a whole pixel, that pixel.
        const qreal whole = qRound(scaled);
        if (qAbs(scaled - whole) < 1e-6)
            return origin + int(whole);
        // At factor 1.5 from origin 0, a left of 3 gives exactly 2, and a left of 4 gives 2.67,
        // rounded up to 3. A right of 1000 gives 666.67, rounded down to 666. Both move inward.
        return origin + int(up ? qCeil(scaled) : qFloor(scaled));
    };
    const int left = from(device.left(), screenOrigin.x(), true);
    const int top = from(device.top(), screenOrigin.y(), true);
    const int right = from(device.left() + device.width(), screenOrigin.x(), false);
    const int bottom = from(device.top() + device.height(), screenOrigin.y(), false);
    return QRect(left, top, right - left, bottom - top);
}

QMargins LogicalMargins(const QMargins &device, qreal factor)
{
    if (factor <= 0)
        factor = 1;
    const auto from = [factor](int value) {
        const qreal scaled = value / factor;
        const qreal whole = qRound(scaled);
        // A margin of 5 at factor 2 gives 2.5, rounded up to 3.
        return qAbs(scaled - whole) < 1e-6 ? int(whole) : int(qCeil(scaled));
    };
    return QMargins(from(device.left()), from(device.top()), from(device.right()),
                    from(device.bottom()));
}
