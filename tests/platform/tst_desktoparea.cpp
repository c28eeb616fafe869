// The arithmetic of a desktop's usable area: the strips that panels reserve, on one monitor
// and on two, the work areas that a window manager publishes, for each monitor or for the
// whole screen, and the way from the X server's device pixels to Qt's on scaled screens.

#include "platform/desktoparea.h"

#include <QtTest>

using Struts = QList<QList<quint32>>;

class TestDesktopArea : public QObject
{
    Q_OBJECT

private slots:
    void areaBesidePanels_data();
    void areaBesidePanels();
    void workAreas_data();
    void workAreas();
    void areaWithinWorkArea_data();
    void areaWithinWorkArea();
    void logicalRect_data();
    void logicalRect();
    void logicalMargins_data();
    void logicalMargins();
};

void TestDesktopArea::areaBesidePanels_data()
{
    QTest::addColumn<QSize>("screen");
    QTest::addColumn<QRect>("monitor");
    QTest::addColumn<Struts>("struts");
    QTest::addColumn<QRect>("area");

    const QSize laptop(1366, 768);
    const QRect whole(0, 0, 1366, 768);
    // _NET_WM_STRUT_PARTIAL: left, right, top, bottom, then the start and end of each strip
    // along its edge (left, right, top, bottom); _NET_WM_STRUT: the first four alone.
    QTest::newRow("no panel") << laptop << whole << Struts{} << whole;
    QTest::newRow("bottom panel") << laptop << whole
                                  << Struts{{0, 0, 0, 30, 0, 0, 0, 0, 0, 0, 0, 1365}}
                                  << QRect(0, 0, 1366, 738);
    QTest::newRow("top panel, whole edge only")
        << laptop << whole << Struts{{0, 0, 30, 0}} << QRect(0, 30, 1366, 738);
    QTest::newRow("left panel") << laptop << whole
                                << Struts{{60, 0, 0, 0, 0, 767, 0, 0, 0, 0, 0, 0}}
                                << QRect(60, 0, 1306, 768);
    QTest::newRow("right panel") << laptop << whole
                                 << Struts{{0, 48, 0, 0, 0, 0, 100, 600, 0, 0, 0, 0}}
                                 << QRect(0, 0, 1318, 768);
    QTest::newRow("panels top and bottom") << laptop << whole
                                           << Struts{{0, 0, 24, 0, 0, 0, 0, 0, 0, 1365, 0, 0},
                                                     {0, 0, 0, 40, 0, 0, 0, 0, 0, 0, 0, 1365}}
                                           << QRect(0, 24, 1366, 704);
    QTest::newRow("panel that reserves nothing")
        << laptop << whole << Struts{{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}} << whole;
    QTest::newRow("neither form") << laptop << whole << Struts{{0, 0, 30}} << whole;

    // A 1366x768 monitor on the left, the main 1920x1080 one on its right, their tops level.
    const QSize pair(3286, 1080);
    const QRect left(0, 0, 1366, 768);
    const QRect right(1366, 0, 1920, 1080);
    const QList<quint32> topOfRight{0, 0, 30, 0, 0, 0, 0, 0, 1366, 3285, 0, 0};
    QTest::newRow("top panel on the main monitor")
        << pair << right << Struts{topOfRight} << QRect(1366, 30, 1920, 1050);
    QTest::newRow("top panel on the other monitor") << pair << left << Struts{topOfRight} << left;
    QTest::newRow("top panel of the other monitor")
        << pair << right << Struts{{0, 0, 30, 0, 0, 0, 0, 0, 0, 1365, 0, 0}} << right;
    // Struts count from the whole screen's edges: the main monitor's left panel reserves the
    // whole left monitor on its way, which leaves nothing there, so it is not that monitor's.
    const QList<quint32> leftOfRight{1426, 0, 0, 0, 0, 1079, 0, 0, 0, 0, 0, 0};
    QTest::newRow("left panel on the main monitor")
        << pair << right << Struts{leftOfRight} << QRect(1426, 0, 1860, 1080);
    QTest::newRow("left panel reaching over the other monitor")
        << pair << left << Struts{leftOfRight} << left;
    // The bottom of the shorter monitor lies 312 pixels above the screen's.
    QTest::newRow("bottom panel on the shorter monitor")
        << pair << left << Struts{{0, 0, 0, 342, 0, 0, 0, 0, 0, 0, 0, 1365}}
        << QRect(0, 0, 1366, 738);
    QTest::newRow("bottom panel of the shorter monitor, seen from the other")
        << pair << right << Struts{{0, 0, 0, 342, 0, 0, 0, 0, 0, 0, 0, 1365}} << right;
}

void TestDesktopArea::areaBesidePanels()
{
    QFETCH(QSize, screen);
    QFETCH(QRect, monitor);
    QFETCH(Struts, struts);
    QFETCH(QRect, area);

    QList<ReservedStrip> strips;
    for (const QList<quint32> &strut : std::as_const(struts))
        strips += StrutStrips(strut, screen);
    QCOMPARE(AreaBesideStrips(monitor, strips), area);
}

void TestDesktopArea::workAreas_data()
{
    QTest::addColumn<QRect>("monitor");
    QTest::addColumn<QList<QRect>>("published");
    QTest::addColumn<QRect>("area");

    const QRect left(0, 0, 1366, 768);
    const QRect right(1366, 0, 1920, 1080);
    const QList<QRect> perMonitor{QRect(0, 0, 1366, 738), QRect(1366, 30, 1920, 1050)};
    QTest::newRow("one for each monitor, the main one")
        << right << perMonitor << QRect(1366, 30, 1920, 1050);
    QTest::newRow("one for each monitor, the other one")
        << left << perMonitor << QRect(0, 0, 1366, 738);
    // A window manager that takes the two monitors for one: its area, on this monitor.
    QTest::newRow("one for the whole screen")
        << right << QList<QRect>{QRect(0, 30, 3286, 1050)} << QRect(1366, 30, 1920, 1050);
    QTest::newRow("none") << right << QList<QRect>{} << QRect();
    QTest::newRow("none on this monitor") << right << QList<QRect>{left} << QRect();
}

void TestDesktopArea::workAreas()
{
    QFETCH(QRect, monitor);
    QFETCH(QList<QRect>, published);
    QFETCH(QRect, area);

    QCOMPARE(AreaOfWorkAreas(monitor, published), area);
}

void TestDesktopArea::areaWithinWorkArea_data()
{
    QTest::addColumn<QSize>("screen");
    QTest::addColumn<QRect>("monitor");
    QTest::addColumn<Struts>("struts");
    QTest::addColumn<QRect>("workArea");
    QTest::addColumn<QRect>("area");

    // What openbox, xfwm4, IceWM and Fluxbox publish for the whole screen, as measured with
    // their own panels, margins set in their configuration and dock panels.
    const QSize laptop(1366, 768);
    const QRect whole(0, 0, 1366, 768);
    const QList<quint32> bottom30{0, 0, 0, 30, 0, 0, 0, 0, 0, 0, 0, 1365};
    QTest::newRow("bottom panel") << laptop << whole << Struts{bottom30} << QRect(0, 0, 1366, 738)
                                  << QRect(0, 0, 1366, 738);
    QTest::newRow("none published")
        << laptop << whole << Struts{bottom30} << QRect() << QRect(0, 0, 1366, 738);
    QTest::newRow("own taskbar (IceWM)")
        << laptop << whole << Struts{} << QRect(0, 0, 1366, 742) << QRect(0, 0, 1366, 742);
    QTest::newRow("own toolbar (Fluxbox)")
        << laptop << whole << Struts{} << QRect(0, 0, 1366, 748) << QRect(0, 0, 1366, 748);
    QTest::newRow("bottom margin (openbox)")
        << laptop << whole << Struts{} << QRect(0, 0, 1366, 728) << QRect(0, 0, 1366, 728);
    // The deeper of the two counts, not both together.
    QTest::newRow("bottom margin deeper than the bottom panel (openbox)")
        << laptop << whole << Struts{bottom30} << QRect(0, 0, 1366, 728) << QRect(0, 0, 1366, 728);
    QTest::newRow("bottom panel deeper than the own taskbar (IceWM)")
        << laptop << whole << Struts{bottom30} << QRect(0, 0, 1366, 738) << QRect(0, 0, 1366, 738);
    QTest::newRow("top panel, own taskbar at the bottom (IceWM)")
        << laptop << whole << Struts{{0, 0, 30, 0, 0, 0, 0, 0, 0, 1365, 0, 0}}
        << QRect(0, 30, 1366, 712) << QRect(0, 30, 1366, 712);
    QTest::newRow("left panel, own toolbar at the bottom (Fluxbox)")
        << laptop << whole << Struts{{60, 0, 0, 0, 0, 767, 0, 0, 0, 0, 0, 0}}
        << QRect(60, 0, 1306, 748) << QRect(60, 0, 1306, 748);
    QTest::newRow("reaching past the screen")
        << laptop << whole << Struts{bottom30} << QRect(-10, -10, 1400, 800)
        << QRect(0, 0, 1366, 738);

    // The main 1920x1080 monitor on the right of a 1366x768 one, their tops level.
    const QSize pair(3286, 1080);
    const QRect left(0, 0, 1366, 768);
    const QRect right(1366, 0, 1920, 1080);
    // Along the bottom of the shorter monitor: 342 pixels up from the screen's bottom.
    const QList<quint32> otherBottom{0, 0, 0, 342, 0, 0, 0, 0, 0, 0, 0, 1365};
    const QList<quint32> mainTop{0, 0, 30, 0, 0, 0, 0, 0, 1366, 3285, 0, 0};
    // Openbox and xfwm4 take the other monitor's panel off the whole screen's work area; it
    // is not the main monitor's.
    QTest::newRow("panel on the other monitor (openbox)")
        << pair << right << Struts{otherBottom} << QRect(0, 0, 3286, 738) << right;
    QTest::newRow("panel on the other monitor, not counted (xfwm4)")
        << pair << right << Struts{otherBottom} << QRect(0, 0, 3286, 1080) << right;
    QTest::newRow("top panel on the main monitor (openbox)")
        << pair << right << Struts{mainTop} << QRect(0, 30, 3286, 1050)
        << QRect(1366, 30, 1920, 1050);
    QTest::newRow("top panel on the main monitor, bottom margin (openbox)")
        << pair << right << Struts{mainTop} << QRect(0, 30, 3286, 1010)
        << QRect(1366, 30, 1920, 1010);
    // IceWM and Fluxbox keep their own panel on the main monitor, and leave the panels that
    // they count on one monitor alone out of the whole screen's work area, whether deeper or
    // not as deep.
    QTest::newRow("own taskbar on the main monitor (IceWM)")
        << pair << right << Struts{} << QRect(0, 0, 3286, 1054) << QRect(1366, 0, 1920, 1054);
    QTest::newRow("own taskbar, panel on the other monitor (IceWM)")
        << pair << right << Struts{otherBottom} << QRect(0, 0, 3286, 1054)
        << QRect(1366, 0, 1920, 1054);
    QTest::newRow("own taskbar, top panel on the main monitor (IceWM)")
        << pair << right << Struts{mainTop} << QRect(0, 0, 3286, 1054)
        << QRect(1366, 30, 1920, 1024);
    QTest::newRow("own toolbar, panel on the other monitor (Fluxbox)")
        << pair << right << Struts{otherBottom} << QRect(0, 0, 3286, 1060)
        << QRect(1366, 0, 1920, 1060);
    QTest::newRow("own toolbar, top panel on the main monitor (Fluxbox)")
        << pair << right << Struts{mainTop} << QRect(0, 30, 3286, 1030)
        << QRect(1366, 30, 1920, 1030);
    // The shorter monitor the main one: IceWM's taskbar along its bottom, 338 pixels up from
    // the screen's; Fluxbox's toolbar on the other monitor.
    QTest::newRow("own taskbar on the shorter main monitor (IceWM)")
        << pair << left << Struts{} << QRect(0, 0, 3286, 742) << QRect(0, 0, 1366, 742);
    QTest::newRow("own toolbar on the other monitor (Fluxbox)")
        << pair << left << Struts{} << QRect(0, 0, 3286, 1060) << left;
}

void TestDesktopArea::areaWithinWorkArea()
{
    QFETCH(QSize, screen);
    QFETCH(QRect, monitor);
    QFETCH(Struts, struts);
    QFETCH(QRect, workArea);
    QFETCH(QRect, area);

    QList<ReservedStrip> strips;
    for (const QList<quint32> &strut : std::as_const(struts))
        strips += StrutStrips(strut, screen);
    QCOMPARE(AreaWithinWorkArea(monitor, screen, strips, workArea), area);
}

void TestDesktopArea::logicalRect_data()
{
    QTest::addColumn<QRect>("device");
    QTest::addColumn<QPoint>("origin");
    QTest::addColumn<qreal>("factor");
    QTest::addColumn<QRect>("logical");

    QTest::newRow("unscaled") << QRect(0, 30, 1366, 738) << QPoint() << 1.0
                              << QRect(0, 30, 1366, 738);
    QTest::newRow("twice") << QRect(0, 0, 2732, 1506) << QPoint() << 2.0 << QRect(0, 0, 1366, 753);
    // Qt keeps the corner of a screen where it is and scales from there.
    QTest::newRow("twice, on a screen right of another")
        << QRect(1366, 30, 1920, 1050) << QPoint(1366, 0) << 2.0 << QRect(1366, 15, 960, 525);
    QTest::newRow("twice, left panel on a screen right of another")
        << QRect(2792, 0, 3780, 2160) << QPoint(2732, 0) << 2.0 << QRect(2762, 0, 1890, 1080);
    // Edges between two of Qt's pixels go inward: 31 / 2 is 15.5, 1366 / 1.5 is 910.7.
    QTest::newRow("twice, odd panel")
        << QRect(0, 31, 2732, 1505) << QPoint() << 2.0 << QRect(0, 16, 1366, 752);
    QTest::newRow("one and a half")
        << QRect(0, 0, 1366, 738) << QPoint() << 1.5 << QRect(0, 0, 910, 492);
}

void TestDesktopArea::logicalRect()
{
    QFETCH(QRect, device);
    QFETCH(QPoint, origin);
    QFETCH(qreal, factor);
    QFETCH(QRect, logical);

    const QRect result = LogicalRect(device, origin, factor);
    QCOMPARE(result, logical);
    // Back in device pixels the way Qt scales, it lies within the area it came from.
    const QRect back(origin + (result.topLeft() - origin) * factor, result.size() * factor);
    QVERIFY2(device.contains(back), qPrintable(QStringLiteral("%1,%2 %3x%4")
                                                   .arg(back.x())
                                                   .arg(back.y())
                                                   .arg(back.width())
                                                   .arg(back.height())));
}

void TestDesktopArea::logicalMargins_data()
{
    QTest::addColumn<QMargins>("device");
    QTest::addColumn<qreal>("factor");
    QTest::addColumn<QMargins>("logical");

    QTest::newRow("unscaled") << QMargins(1, 20, 1, 5) << 1.0 << QMargins(1, 20, 1, 5);
    QTest::newRow("twice, odd borders rounded up")
        << QMargins(1, 20, 1, 5) << 2.0 << QMargins(1, 10, 1, 3);
    QTest::newRow("one and a half") << QMargins(4, 30, 4, 4) << 1.5 << QMargins(3, 20, 3, 3);
    QTest::newRow("no frame") << QMargins() << 2.0 << QMargins();
}

void TestDesktopArea::logicalMargins()
{
    QFETCH(QMargins, device);
    QFETCH(qreal, factor);
    QFETCH(QMargins, logical);

    QCOMPARE(LogicalMargins(device, factor), logical);
}

QTEST_APPLESS_MAIN(TestDesktopArea)
#include "tst_desktoparea.moc"
