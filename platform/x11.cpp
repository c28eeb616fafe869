#ifdef QUORVEL_HAVE_XCB

#include "platform/x11.h"

#include <QGuiApplication>

#include <cstdlib>

xcb_connection_t *X11Connection()
{
    auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

xcb_atom_t X11Atom(xcb_connection_t *connection, const char *name)
{
    const xcb_intern_atom_cookie_t cookie =
        xcb_intern_atom(connection, 0, uint16_t(qstrlen(name)), name);
    xcb_intern_atom_reply_t *reply = xcb_intern_atom_reply(connection, cookie, nullptr);
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    return atom;
}

QList<quint32> X11Property32(xcb_connection_t *connection, xcb_window_t window, xcb_atom_t property,
                             xcb_atom_t type)
{
    // Far more than any property read here holds (a window manager lists a few hundred atoms).
    const uint32_t maxValues = 4096;
    const xcb_get_property_cookie_t cookie =
        xcb_get_property(connection, 0, window, property, type, 0, maxValues);
    // The error of a window that is gone is taken here, so that it does not reach Qt's own
    // error report.
    xcb_generic_error_t *error = nullptr;
    xcb_get_property_reply_t *reply = xcb_get_property_reply(connection, cookie, &error);
    QList<quint32> values;
    if (reply && reply->type == type && reply->format == 32) {
        const auto *data = static_cast<const quint32 *>(xcb_get_property_value(reply));
        values = QList<quint32>(data, data + xcb_get_property_value_length(reply) / 4);
    }
    std::free(reply);
    std::free(error);
    return values;
}

QRect X11FrameGeometry(xcb_connection_t *connection, xcb_window_t window)
{
    // The frame is the window's ancestor that is a child of the root window.
    xcb_window_t frame = window;
    for (;;) {
        xcb_query_tree_reply_t *tree =
            xcb_query_tree_reply(connection, xcb_query_tree(connection, frame), nullptr);
        if (!tree)
            return QRect();
        const bool onRoot = tree->parent == tree->root || tree->parent == XCB_WINDOW_NONE;
        const xcb_window_t parent = tree->parent;
        std::free(tree);
        if (onRoot)
            break;
        frame = parent;
    }
    xcb_get_geometry_reply_t *geometry =
        xcb_get_geometry_reply(connection, xcb_get_geometry(connection, frame), nullptr);
    QRect bounds;
    if (geometry) {
        const int border = geometry->border_width;
        bounds = QRect(geometry->x, geometry->y, geometry->width + 2 * border,
                       geometry->height + 2 * border);
    }
    std::free(geometry);
    return bounds;
}

#endif
