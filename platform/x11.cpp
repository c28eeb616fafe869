/*
 * Wraps the few xcb requests the program makes. It interns atoms and reads 32-bit window
 * properties, and from these derives whether a window manager runs, the monitor rectangles, a
 * monitor's usable area and a window's frame. Every query goes through X11Atom and X11Property32,
 * which wait for the server's reply, free it and return plain Qt values. The geometry itself is
 * worked out by AreaOfWorkAreas, StrutStrips and AreaWithinWorkArea. None of it is compiled unless
 * QUORVEL_HAVE_XCB is defined.
 */
#ifdef QUORVEL_HAVE_XCB

#include "platform/x11.h"

#include "platform/desktoparea.h"

#include <QGuiApplication>

#include <cstdlib>

#include <xcb/randr.h>

xcb_connection_t *X11Connection()
{
    // qGuiApp is null before the application exists. nativeInterface gives null on a platform
    // other than X11, so both cases yield nullptr.
    auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

xcb_atom_t X11Atom(xcb_connection_t *connection, const char *name)
{
    const xcb_intern_atom_cookie_t cookie =
        xcb_intern_atom(connection, 0, uint16_t(qstrlen(name)), name);
    xcb_intern_atom_reply_t *reply = xcb_intern_atom_reply(connection, cookie, nullptr);
    // The reply is allocated by xcb and must be freed by the caller. Freeing a null pointer does
    // nothing, so a missing reply needs no branch.
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    return atom;
}

QList<quint32> X11Property32(xcb_connection_t *connection, xcb_window_t window, xcb_atom_t property,
                             xcb_atom_t type)
{
    // Far more than any property read here holds (a window manager lists a few hundred atoms).
    const uint32_t maxValues = 4096;
    // Reads from offset 0 up to maxValues 32-bit units, without deleting the property (the second
    // argument is 0).
    const xcb_get_property_cookie_t cookie =
        xcb_get_property(connection, 0, window, property, type, 0, maxValues);
    // The error of a window that is gone is taken here, so that it does not reach Qt's own
    // error report.
    xcb_generic_error_t *error = nullptr;
    xcb_get_property_reply_t *reply = xcb_get_property_reply(connection, cookie, &error);
    QList<quint32> values;
    // An absent property, another type or another format leaves the list empty. The value length
    // is in bytes, so 16 bytes give 4 values.
    if (reply && reply->type == type && reply->format == 32) {
        const auto *data = static_cast<const quint32 *>(xcb_get_property_value(reply));
        values = QList<quint32>(data, data + xcb_get_property_value_length(reply) / 4);
    }
    std::free(reply);
    std::free(error);
    return values;
}

const xcb_screen_t *X11Screen(xcb_connection_t *connection)
{
    return xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
}

namespace
{
xcb_window_t rootWindow(xcb_connection_t *connection)
{
    return X11Screen(connection)->root;
}
} // namespace

bool X11WindowManagerRuns(xcb_connection_t *connection)
{
    const xcb_atom_t check = X11Atom(connection, "_NET_SUPPORTING_WM_CHECK");
    const QList<quint32> manager =
        X11Property32(connection, rootWindow(connection), check, XCB_ATOM_WINDOW);
    // The whole lists are compared, so the manager's window must hold exactly one value, and that
    // value must be its own id.
    return manager.size() == 1 &&
           X11Property32(connection, manager.first(), check, XCB_ATOM_WINDOW) == manager;
}

QList<QRect> X11Monitors(xcb_connection_t *connection)
{
    QList<QRect> monitors;
    const xcb_query_extension_reply_t *randr = xcb_get_extension_data(connection, &xcb_randr_id);
    if (randr && randr->present) {
        // The third argument 1 asks only for active monitors.
        xcb_randr_get_monitors_reply_t *reply = xcb_randr_get_monitors_reply(
            connection, xcb_randr_get_monitors(connection, rootWindow(connection), 1), nullptr);
        if (reply) {
            for (auto it = xcb_randr_get_monitors_monitors_iterator(reply); it.rem;
                 xcb_randr_monitor_info_next(&it))
                monitors.append(QRect(it.data->x, it.data->y, it.data->width, it.data->height));
        }
        std::free(reply);
    }
    // A server without RandR, or one that lists no monitors, still yields one rectangle covering
    // the whole first screen.
    if (monitors.isEmpty()) {
        const xcb_screen_t *screen = X11Screen(connection);
        monitors.append(QRect(0, 0, screen->width_in_pixels, screen->height_in_pixels));
    }
    return monitors;
}

QRect X11UsableArea(xcb_connection_t *connection, const QRect &monitor)
{
    const xcb_window_t root = rootWindow(connection);
    const QList<quint32> desktop = X11Property32(
        connection, root, X11Atom(connection, "_NET_CURRENT_DESKTOP"), XCB_ATOM_CARDINAL);
    // Without _NET_CURRENT_DESKTOP, desktop 0 is used to name the property and to index
    // _NET_WORKAREA below.
    const quint32 current = desktop.isEmpty() ? 0 : desktop.first();
    const QByteArray workAreasName = "_GTK_WORKAREAS_D" + QByteArray::number(current);
    const QList<quint32> workAreas = X11Property32(
        connection, root, X11Atom(connection, workAreasName.constData()), XCB_ATOM_CARDINAL);
    QList<QRect> areas;
    // Values come in groups of four (x, y, width, height). An incomplete group at the end is
    // dropped.
    for (qsizetype i = 0; i + 3 < workAreas.size(); i += 4) {
        areas.append(QRect(int(workAreas[i]), int(workAreas[i + 1]), int(workAreas[i + 2]),
                           int(workAreas[i + 3])));
    }
    const QRect published = AreaOfWorkAreas(monitor, areas);
    if (!published.isEmpty())
        return published;

    const xcb_screen_t *screen = X11Screen(connection);
    const QSize size(screen->width_in_pixels, screen->height_in_pixels);
    const xcb_atom_t partial = X11Atom(connection, "_NET_WM_STRUT_PARTIAL");
    const xcb_atom_t whole = X11Atom(connection, "_NET_WM_STRUT");
    QList<ReservedStrip> strips;
    // The panels are among the windows that the window manager manages.
    const QList<quint32> clients =
        X11Property32(connection, root, X11Atom(connection, "_NET_CLIENT_LIST"), XCB_ATOM_WINDOW);
    for (const quint32 client : clients) {
        QList<quint32> strut = X11Property32(connection, client, partial, XCB_ATOM_CARDINAL);
        // A partial strut counts only with its full 12 values; otherwise the plain strut is read
        // instead.
        if (strut.size() != 12)
            strut = X11Property32(connection, client, whole, XCB_ATOM_CARDINAL);
        strips += StrutStrips(strut, size);
    }
    // One work area for each desktop, the current one's at its place.
    const QList<quint32> workArea =
        X11Property32(connection, root, X11Atom(connection, "_NET_WORKAREA"), XCB_ATOM_CARDINAL);
    // Each desktop takes four values, so desktop 2 reads values 8 to 11. A list too short for them
    // gives an empty rectangle.
    const qsizetype at = qsizetype(current) * 4;
    const QRect kept = at + 3 < workArea.size()
                           ? QRect(int(workArea[at]), int(workArea[at + 1]), int(workArea[at + 2]),
                                   int(workArea[at + 3]))
                           : QRect();
    return AreaWithinWorkArea(monitor, size, strips, kept);
}

std::optional<QMargins> X11FrameExtents(xcb_connection_t *connection, xcb_window_t window)
{
    // Left, right, top, bottom.
    const QList<quint32> extents = X11Property32(
        connection, window, X11Atom(connection, "_NET_FRAME_EXTENTS"), XCB_ATOM_CARDINAL);
    if (extents.size() != 4)
        return std::nullopt;
    // The property orders left, right, top, bottom, but QMargins takes left, top, right, bottom,
    // hence indices 0, 2, 1, 3.
    return QMargins(int(extents[0]), int(extents[2]), int(extents[1]), int(extents[3]));
}

#endif
