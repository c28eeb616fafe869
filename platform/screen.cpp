#include "platform/screen.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#ifdef QUORVEL_HAVE_XCB
#include "platform/x11.h"
#endif

QRect ScreenMetrics::Available() const
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
}

bool ScreenMetrics::WindowManagerMaximizes() const
{
#ifdef QUORVEL_HAVE_XCB
    xcb_connection_t *connection = X11Connection();
    if (!connection)
        return false;
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    // A window manager names a window of its own on the root window, and the same window on
    // itself; a window manager that has ended leaves the first behind, but not the second.
    const xcb_atom_t check = X11Atom(connection, "_NET_SUPPORTING_WM_CHECK");
    const QList<quint32> manager = X11Property32(connection, root, check, XCB_ATOM_WINDOW);
    if (manager.size() != 1 ||
        X11Property32(connection, manager.first(), check, XCB_ATOM_WINDOW) != manager)
        return false;
    const QList<quint32> supported =
        X11Property32(connection, root, X11Atom(connection, "_NET_SUPPORTED"), XCB_ATOM_ATOM);
    return supported.contains(X11Atom(connection, "_NET_WM_STATE_MAXIMIZED_VERT")) &&
           supported.contains(X11Atom(connection, "_NET_WM_STATE_MAXIMIZED_HORZ"));
#else
    return false;
#endif
}

QRect ScreenMetrics::WindowBounds(const QWidget *window) const
{
#ifdef QUORVEL_HAVE_XCB
    if (xcb_connection_t *connection = X11Connection()) {
        const QRect bounds = X11FrameGeometry(connection, xcb_window_t(window->winId()));
        if (!bounds.isEmpty())
            return bounds;
    }
#endif
    return window->frameGeometry();
}
