#include "platform/windowtitles.h"

#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QWidget>
#include <QWindow>

#ifdef QUORVEL_HAVE_XCB
#include "platform/x11.h"
#endif

namespace
{

// Qt's X11 platform writes the application's name into _NET_WM_NAME, the title that window
// managers show, whenever a window's own title is empty; written empty again afterwards, it
// shows none. WM_NAME already holds the window's own (empty) title.
void showNoTitle(QWindow *window)
{
#ifdef QUORVEL_HAVE_XCB
    xcb_connection_t *current = X11Connection();
    if (!current || !window->handle())
        return;
    // Asked of the server once per connection: menus call here each time they open.
    static xcb_connection_t *connection = nullptr;
    static xcb_atom_t name = XCB_ATOM_NONE;
    static xcb_atom_t utf8 = XCB_ATOM_NONE;
    if (connection != current) {
        connection = current;
        name = X11Atom(connection, "_NET_WM_NAME");
        utf8 = X11Atom(connection, "UTF8_STRING");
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
