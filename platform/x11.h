#pragma once
// The program's few direct words with an X11 server, for what Qt does not say. Built only where
// the program can run on X11 (QUORVEL_HAVE_XCB).

#include <QList>
#include <QMargins>
#include <QRect>

#include <optional>

#include <xcb/xcb.h>

// The application's X connection, or nullptr when the program does not run on X11.
xcb_connection_t *X11Connection();
// The connection's first X screen: its root window and size in device pixels.
const xcb_screen_t *X11Screen(xcb_connection_t *connection);
// The atom of this name, or XCB_ATOM_NONE when the server does not answer.
xcb_atom_t X11Atom(xcb_connection_t *connection, const char *name);
// The values of a window's property in 32-bit format with this type; empty when the window has
// no such property or no longer exists.
QList<quint32> X11Property32(xcb_connection_t *connection, xcb_window_t window, xcb_atom_t property,
                             xcb_atom_t type);

// Whether a window manager runs: the root window names a window of the manager's, which names
// itself in turn (a manager that has ended leaves the first behind, but not the second).
bool X11WindowManagerRuns(xcb_connection_t *connection);

// The monitors of the first X screen (RandR), in its device pixels; the whole screen as its one
// monitor where the server tells none.
QList<QRect> X11Monitors(xcb_connection_t *connection);

// What the desktop leaves to windows on this monitor (device pixels): the window manager's
// work area for it where the manager publishes one for each monitor (_GTK_WORKAREAS_Dn of the
// current desktop), else the monitor less the strips that the managed panels reserve
// (_NET_WM_STRUT_PARTIAL, or _NET_WM_STRUT where that is all a panel sets) and less what the
// manager's work area for the whole screen (_NET_WORKAREA of the current desktop) shows that it
// keeps for itself.
QRect X11UsableArea(xcb_connection_t *connection, const QRect &monitor);

// The frame that the window manager has put around this native window, in device pixels, as
// it tells it (_NET_FRAME_EXTENTS); nothing while it has told none.
std::optional<QMargins> X11FrameExtents(xcb_connection_t *connection, xcb_window_t window);
