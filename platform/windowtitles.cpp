#include "platform/windowtitles.h"

#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QWidget>
#include <QWindow>

#ifdef QUORVEL_HAVE_XCB
#include <cstdlib>
#include <xcb/xcb.h>
#endif

namespace
{

#ifdef QUORVEL_HAVE_XCB
xcb_atom_t internAtom(xcb_connection_t *connection, const char *name)
{
    const xcb_intern_atom_cookie_t cookie =
        xcb_intern_atom(connection, 0, uint16_t(qstrlen(name)), name);
    xcb_intern_atom_reply_t *reply = xcb_intern_atom_reply(connection, cookie, nullptr);
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    return atom;
}
#endif

// Qt's X11 platform writes the application's name into _NET_WM_NAME, the title that window
// managers show, whenever a window's own title is empty; written empty again afterwards, it
// shows none. WM_NAME already holds the window's own (empty) title.
void showNoTitle(QWindow *window)
{
#ifdef QUORVEL_HAVE_XCB
    auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11 || !x11->connection() || !window->handle())
        return;
    // Asked of the server once per connection: menus call here each time they open.
    static xcb_connection_t *connection = nullptr;
    static xcb_atom_t name = XCB_ATOM_NONE;
    static xcb_atom_t utf8 = XCB_ATOM_NONE;
    if (connection != x11->connection()) {
        connection = x11->connection();
        name = internAtom(connection, "_NET_WM_NAME");
        utf8 = internAtom(connection, "UTF8_STRING");
    }
    if (name == XCB_ATOM_NONE || utf8 == XCB_ATOM_NONE)
        return;
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, xcb_window_t(window->winId()), name,
                        utf8, 8, 0, nullptr);
    xcb_flush(connection);
#else
    Q_UNUSED(window);
#endif
}

// Watches every window of the program for the moments after the platform has written its
// title: each time the window is about to be shown (the native window exists by then, and is
// mapped right after), and each time a widget's title is set.
class EmptyTitles final : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        QWindow *window = nullptr;
        if (event->type() == QEvent::Show) {
            window = qobject_cast<QWindow *>(watched);
        } else if (event->type() == QEvent::WindowTitleChange) {
            auto *widget = qobject_cast<QWidget *>(watched);
            if (widget && widget->isWindow())
                window = widget->windowHandle();
        }
        if (window && window->title().isEmpty())
            showNoTitle(window);
        return false;
    }
};

} // namespace

void ShowEmptyTitlesAsNone()
{
    static QPointer<EmptyTitles> installed;
    if (installed || !qGuiApp)
        return;
    installed = new EmptyTitles(qGuiApp);
    qGuiApp->installEventFilter(installed);
}
