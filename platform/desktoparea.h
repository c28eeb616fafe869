#pragma once
// The arithmetic of a desktop's usable area: what the panels reserve along the screen's edges,
// what a window manager says it leaves to windows, and the way from the X server's device
// pixels to Qt's device-independent ones. Plain values in and out, so it can be tried on any
// layout without an X server.

#include <QList>
#include <QMargins>
#include <QPoint>
#include <QRect>

// A strip that a panel keeps from other windows, along one edge of the whole X screen (the
// root window), in the screen's device pixels.
struct ReservedStrip {
    Qt::Edge edge;
    QRect strip;
    bool operator==(const ReservedStrip &) const = default;
};

// The strips a panel reserves, from its _NET_WM_STRUT_PARTIAL (12 values: left, right, top,
// bottom, then where each strip starts and ends along its edge) or its _NET_WM_STRUT (4 values,
// each strip along its whole edge), on an X screen of this size. Nothing for any other count.
QList<ReservedStrip> StrutStrips(const QList<quint32> &strut, QSize screen);

// What the strips leave of the monitor. A strip takes its depth off the monitor's edge that
// faces the same way when it reaches into the monitor; one that would leave nothing of the
// monitor (a panel's strut that reaches over a whole other monitor to get to its own) is not
// the monitor's.
QRect AreaBesideStrips(const QRect &monitor, const QList<ReservedStrip> &strips);

// What the desktop leaves to windows on the monitor: the monitor less the panels' strips and
// less what the window manager keeps for itself (its own panel, its margins), as the work area
// that it publishes once for the whole screen (_NET_WORKAREA) shows it. Along each edge of the
// screen, the work area's inset is the window manager's own bound, a strip along the whole
// edge, unless a panel's strip on that edge reaches exactly as deep: then the inset is that
// panel's, which counts only on the monitor the panel is on (some window managers take every
// strut off the whole screen's work area, whichever monitor its panel is on). A window manager
// keeps the deeper of a panel's strut and its own space, not the two added, and some leave out
// of that work area a strut that they count on its own monitor only, so a strut deeper than the
// inset explains none of it. An empty work area (none published) leaves the strips alone.
QRect AreaWithinWorkArea(const QRect &monitor, QSize screen, const QList<ReservedStrip> &strips,
                         const QRect &workArea);

// The monitor's part of the work areas that a window manager publishes one for each monitor as
// it sees the monitors: the one that covers most of this monitor, within the monitor. Empty
// when none covers any of it.
QRect AreaOfWorkAreas(const QRect &monitor, const QList<QRect> &workAreas);

// An area of a screen, given in device pixels, in Qt's device-independent pixels: Qt scales
// each screen by its own factor about the screen's top-left corner, which both coordinate
// systems share. An edge that falls between two of Qt's pixels goes inward, so the result
// never reaches past the area (over a panel, say).
QRect LogicalRect(const QRect &device, QPoint screenOrigin, qreal factor);

// Frame margins, given in device pixels, in Qt's device-independent pixels on a screen of this
// factor. A margin that falls between two of Qt's pixels is rounded up, so that a window
// fitted inside an area with them, frame included, never reaches past it.
QMargins LogicalMargins(const QMargins &device, qreal factor);
