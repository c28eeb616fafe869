#pragma once
// The program's few direct words with an X11 server, for what Qt does not say. Built only where
// the program can run on X11 (QUORVEL_HAVE_XCB).

#include <QList>
#include <QRect>

#include <xcb/xcb.h>

// The application's X connection, or nullptr when the program does not run on X11.
xcb_connection_t *X11Connection();
// The atom of this name, or XCB_ATOM_NONE when the server does not answer.
xcb_atom_t X11Atom(xcb_connection_t *connection, const char *name);
// The values of a window's property in 32-bit format with this type; empty when the window has
// no such property or no longer exists.
QList<quint32> X11Property32(xcb_connection_t *connection, xcb_window_t window, xcb_atom_t property,
                             xcb_atom_t type);

// The window manager's frame around this native window, in the root window's coordinates, as
// the X server holds it now; the window's own geometry where no window manager has framed it.
// Empty when the window is gone.
QRect X11FrameGeometry(xcb_connection_t *connection, xcb_window_t window);
