#include "platform/screen.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#ifdef QUORVEL_HAVE_XCB
#include "platform/desktoparea.h"
#include "platform/x11.h"
#endif

namespace
{
#ifdef QUORVEL_HAVE_XCB
// The X monitor that Qt shows as this screen, in device pixels; empty when there is none. Qt
// keeps a screen's top-left corner where the X server has it and scales the rest, so the
// corner finds the monitor and the size confirms it.
QRect monitorOf(xcb_connection_t *connection, const QScreen &screen)
{
    const QRect logical = screen.geometry();
    const qreal factor = screen.devicePixelRatio();
    const QList<QRect> monitors = X11Monitors(connection);
    for (const QRect &monitor : monitors) {
        if (monitor.topLeft() == logical.topLeft() &&
            qRound(monitor.width() / factor) == logical.width() &&
            qRound(monitor.height() / factor) == logical.height())
            return monitor;
    }
    return QRect();
}
#endif
} // namespace

QRect ScreenMetrics::Available() const
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen)
        return QRect(0, 0, 1024, 768);
#ifdef QUORVEL_HAVE_XCB
    xcb_connection_t *connection = X11Connection();
    if (connection && X11WindowManagerRuns(connection)) {
        const QRect monitor = monitorOf(connection, *screen);
        if (!monitor.isEmpty()) {
            return LogicalRect(X11UsableArea(connection, monitor), monitor.topLeft(),
                               screen->devicePixelRatio());
        }
    }
#endif
    return screen->availableGeometry();
}

QMargins ScreenMetrics::FrameMargins(const QWidget *window) const
{
#ifdef QUORVEL_HAVE_XCB
    // In the main screen's pixels, where the window is to go: Qt would scale them by the
    // factor of the screen that the window stands on now.
    xcb_connection_t *connection = X11Connection();
    const QScreen *screen = QGuiApplication::primaryScreen();
    if (connection && screen && window->internalWinId()) {
        if (const auto extents = X11FrameExtents(connection, xcb_window_t(window->internalWinId())))
            return LogicalMargins(*extents, screen->devicePixelRatio());
    }
#endif
    const QWindow *handle = window->windowHandle();
    return handle ? handle->frameMargins() : QMargins();
}
