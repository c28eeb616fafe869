// The caller window on a desktop: under a window manager (openbox), beside a panel along the
// bottom of the screen, its frame fills the work area after the screen fit a second after
// opening, and stays there after a game is started and cleared. Runs under the X11 platform on
// an X server of its own, once for each screen size (run-on-xvfb --screen). It waits on what
// the window manager reports and the X server holds, never on time.

#include "app/app.h"
#include "board/window1.h"
#include "boardfixture.h"
#include "common/appfixture.h"
#include "platform/screen.h"
#include "platform/seam.h"
#include "platform/x11.h"

#include <QMessageBox>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <cstdlib>
#include <xcb/xcb.h>

namespace
{
const int kPanelHeight = 30;

xcb_window_t rootWindow(xcb_connection_t *connection)
{
    return xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
}

QString described(const QRect &area)
{
    return QString::asprintf("%dx%d%+d%+d", area.width(), area.height(), area.x(), area.y());
}

// Whether a window manager runs: the root window names a window of the manager's, which names
// itself in turn (a manager that has ended leaves the first behind, but not the second).
bool windowManagerRuns()
{
    xcb_connection_t *connection = X11Connection();
    const xcb_atom_t check = X11Atom(connection, "_NET_SUPPORTING_WM_CHECK");
    const QList<quint32> manager =
        X11Property32(connection, rootWindow(connection), check, XCB_ATOM_WINDOW);
    return manager.size() == 1 &&
           X11Property32(connection, manager.first(), check, XCB_ATOM_WINDOW) == manager;
}

// The work area that the window manager publishes for the first desktop; empty while it
// publishes none.
QRect workArea()
{
    xcb_connection_t *connection = X11Connection();
    const QList<quint32> area =
        X11Property32(connection, rootWindow(connection), X11Atom(connection, "_NET_WORKAREA"),
                      XCB_ATOM_CARDINAL);
    return area.size() >= 4 ? QRect(int(area[0]), int(area[1]), int(area[2]), int(area[3]))
                            : QRect();
}

// A window's frame as the X server holds it: the window's place on the root window, widened by
// the frame extents that the window manager has given it. Empty while the window manager has
// not framed the window.
QRect serverFrame(const QWidget *window)
{
    xcb_connection_t *connection = X11Connection();
    const auto client = xcb_window_t(window->winId());
    const QList<quint32> extents = X11Property32(
        connection, client, X11Atom(connection, "_NET_FRAME_EXTENTS"), XCB_ATOM_CARDINAL);
    if (extents.size() != 4)
        return QRect();
    xcb_get_geometry_reply_t *size =
        xcb_get_geometry_reply(connection, xcb_get_geometry(connection, client), nullptr);
    xcb_translate_coordinates_reply_t *place = xcb_translate_coordinates_reply(
        connection, xcb_translate_coordinates(connection, client, rootWindow(connection), 0, 0),
        nullptr);
    QRect frame;
    if (size && place) {
        const int left = int(extents[0]);
        const int right = int(extents[1]);
        const int top = int(extents[2]);
        const int bottom = int(extents[3]);
        frame = QRect(place->dst_x - left, place->dst_y - top, size->width + left + right,
                      size->height + top + bottom);
    }
    std::free(size);
    std::free(place);
    return frame;
}

// Whether the window manager holds the window maximized, in either direction.
bool serverMaximized(const QWidget *window)
{
    xcb_connection_t *connection = X11Connection();
    const QList<quint32> state = X11Property32(connection, xcb_window_t(window->winId()),
                                               X11Atom(connection, "_NET_WM_STATE"), XCB_ATOM_ATOM);
    return state.contains(X11Atom(connection, "_NET_WM_STATE_MAXIMIZED_VERT")) ||
           state.contains(X11Atom(connection, "_NET_WM_STATE_MAXIMIZED_HORZ"));
}

// Waits until the window manager has dealt with every request that this program has sent the X
// server so far; false when it does not answer in time. It answers a request for the frame
// extents of a new window in turn, after everything that came before it, and the request goes
// out on the program's own connection, after the program's own requests.
bool awaitWindowManager()
{
    xcb_connection_t *connection = X11Connection();
    const xcb_window_t root = rootWindow(connection);
    const xcb_window_t probe = xcb_generate_id(connection);
    xcb_create_window(connection, XCB_COPY_FROM_PARENT, probe, root, 0, 0, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
    xcb_client_message_event_t request = {};
    request.response_type = XCB_CLIENT_MESSAGE;
    request.format = 32;
    request.window = probe;
    request.type = X11Atom(connection, "_NET_REQUEST_FRAME_EXTENTS");
    xcb_send_event(connection, 0, root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char *>(&request));
    xcb_flush(connection);
    const xcb_atom_t extents = X11Atom(connection, "_NET_FRAME_EXTENTS");
    const bool answered = QTest::qWaitFor(
        [&] { return X11Property32(connection, probe, extents, XCB_ATOM_CARDINAL).size() == 4; },
        QUORVEL_EVENT_WAIT_MS);
    xcb_destroy_window(connection, probe);
    xcb_flush(connection);
    return answered;
}

// A panel along the bottom edge of the screen, as a desktop's panel is: another client of the
// X server, whose dock window reserves its strip from other windows (_NET_WM_STRUT_PARTIAL).
// Its properties are all set before it is mapped, so the window manager finds them when it
// takes the window on.
class Panel
{
public:
    Panel() : connection_(xcb_connect(nullptr, nullptr)) {}
    ~Panel() { xcb_disconnect(connection_); }
    Panel(const Panel &) = delete;
    Panel &operator=(const Panel &) = delete;

    // Maps the panel; false when it cannot reach the X server.
    bool show()
    {
        if (xcb_connection_has_error(connection_))
            return false;
        const xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data;
        const quint32 width = screen->width_in_pixels;
        const quint32 top = screen->height_in_pixels - kPanelHeight;
        const xcb_window_t window = xcb_generate_id(connection_);
        const quint32 background = screen->black_pixel;
        xcb_create_window(connection_, XCB_COPY_FROM_PARENT, window, screen->root, 0, int16_t(top),
                          uint16_t(width), kPanelHeight, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                          screen->root_visual, XCB_CW_BACK_PIXEL, &background);
        const xcb_atom_t dock = atom("_NET_WM_WINDOW_TYPE_DOCK");
        setProperty(window, "_NET_WM_WINDOW_TYPE", XCB_ATOM_ATOM, {dock});
        // Left, right, top, bottom, then where each strip starts and ends along its edge.
        setProperty(window, "_NET_WM_STRUT_PARTIAL", XCB_ATOM_CARDINAL,
                    {0, 0, 0, kPanelHeight, 0, 0, 0, 0, 0, 0, 0, width - 1});
        setProperty(window, "_NET_WM_STRUT", XCB_ATOM_CARDINAL, {0, 0, 0, kPanelHeight});
        // Placed by the user (USPosition, USSize): the window manager keeps it where it is.
        // The flags, then x, y, width and height; the rest unset.
        QList<quint32> hints{1 | 2, 0, top, width, kPanelHeight};
        hints.resize(18);
        setProperty(window, "WM_NORMAL_HINTS", XCB_ATOM_WM_SIZE_HINTS, hints);
        xcb_map_window(connection_, window);
        xcb_flush(connection_);
        return !xcb_connection_has_error(connection_);
    }

private:
    xcb_atom_t atom(const char *name) { return X11Atom(connection_, name); }

    void setProperty(xcb_window_t window, const char *name, xcb_atom_t type,
                     const QList<quint32> &values)
    {
        xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, window, atom(name), type, 32,
                            uint32_t(values.size()), values.constData());
    }

    xcb_connection_t *connection_;
};

// Presses OK in every message box that opens while it lives, once the box is on the screen,
// and keeps the boxes' texts.
class OkPresser final : public QObject
{
public:
    OkPresser() { qApp->installEventFilter(this); }
    ~OkPresser() override { qApp->removeEventFilter(this); }

    QStringList texts;
    bool allShown = true;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        auto *box = qobject_cast<QMessageBox *>(watched);
        if (box && event->type() == QEvent::Show && box->isWindow()) {
            QPointer<QMessageBox> open = box;
            // Once the box's own event loop runs.
            QTimer::singleShot(0, box, [this, open] {
                if (!open)
                    return;
                texts << open->text();
                allShown = QTest::qWaitForWindowExposed(open, QUORVEL_EVENT_WAIT_MS) && allShown;
                if (open)
                    QTest::mouseClick(open->button(QMessageBox::Ok), Qt::LeftButton);
            });
        }
        return false;
    }
};
} // namespace

class TestDesktopFit : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void frameFillsWorkArea_data();
    void frameFillsWorkArea();
    void cleanup();

private:
    // What is wrong with the caller window's frame as the X server holds it, or nothing when
    // it covers the work area exactly and the window is not left maximized.
    QString misfit(const QWidget *window) const;

    QTemporaryDir startMarks_;
    QProcess windowManager_;
    Panel panel_;
    QRect workArea_;
    RecordingSpeech speech_;
    ScopedSeam<Speech> speechSeam_{&speech_};
};

void TestDesktopFit::initTestCase()
{
    if (!X11Connection())
        QSKIP("needs the X11 platform (run it through tests/run-on-xvfb)");
    if (windowManagerRuns())
        QSKIP("another window manager already runs on this X server");
    if (QStandardPaths::findExecutable(QStringLiteral("openbox")).isEmpty())
        QSKIP("needs the window manager openbox (Debian package openbox)");

    // Openbox may miss what other clients ask while it sets itself up, after it has already
    // announced itself on the root window: a panel mapped then may stay unmanaged. The command
    // it runs at its start comes once it has taken on the windows already there and listens.
    QVERIFY(startMarks_.isValid());
    const QString started = startMarks_.filePath(QStringLiteral("openbox-started"));
    windowManager_.start(QStringLiteral("openbox"),
                         {QStringLiteral("--sm-disable"), QStringLiteral("--startup"),
                          QStringLiteral("touch '%1'").arg(started)});
    QTRY_VERIFY(windowManager_.state() == QProcess::NotRunning || QFile::exists(started));
    if (windowManager_.state() == QProcess::NotRunning) {
        QSKIP(qPrintable(QStringLiteral("openbox did not start: ") + windowManager_.errorString() +
                         QStringLiteral("; ") +
                         QString::fromLocal8Bit(windowManager_.readAllStandardError())));
    }
    QVERIFY(windowManagerRuns());

    // The panel, once the window manager can take it on; then the window manager's word that it
    // keeps the panel's strip from other windows, and Qt's.
    QVERIFY2(panel_.show(), "the panel cannot reach the X server");
    const QSize screen = QGuiApplication::primaryScreen()->size();
    workArea_ = QRect(0, 0, screen.width(), screen.height() - kPanelHeight);
    QTRY_COMPARE(workArea(), workArea_);
    QTRY_COMPARE(screenMetrics().Available(), workArea_);

    StartTestApp();
    // Each case closes its caller window; only the test ends the program.
    QGuiApplication::setQuitOnLastWindowClosed(false);
}

void TestDesktopFit::cleanupTestCase()
{
    if (windowManager_.state() == QProcess::NotRunning)
        return;
    windowManager_.terminate();
    if (!windowManager_.waitForFinished(QUORVEL_EVENT_WAIT_MS))
        windowManager_.kill();
}

QString TestDesktopFit::misfit(const QWidget *window) const
{
    const QRect frame = serverFrame(window);
    const bool maximized = serverMaximized(window);
    if (frame == workArea_ && !maximized)
        return QString();
    return QStringLiteral("frame %1%2, work area %3")
        .arg(frame.isNull() ? QStringLiteral("not yet framed") : described(frame),
             maximized ? QStringLiteral(" (maximized)") : QString(), described(workArea_));
}

void TestDesktopFit::frameFillsWorkArea_data()
{
    // Where the window stands when the screen fit comes: where it opened, or moved away by the
    // user in the meantime (or by a window manager that places new windows itself).
    QTest::addColumn<QPoint>("movedBy");
    QTest::newRow("left where it opened") << QPoint();
    QTest::newRow("moved before the fit") << QPoint(60, 40);
}

void TestDesktopFit::frameFillsWorkArea()
{
    QFETCH(QPoint, movedBy);

    // Opened as the program opens it; the screen fit follows by itself a second later.
    StartTestApp()->Event_Open();
    class Window1 *window = Window1();
    if (!movedBy.isNull())
        window->move(window->pos() + movedBy);
    QTRY_VERIFY2(misfit(window).isEmpty(), qPrintable("after the screen fit: " + misfit(window)));
    // Nothing that the fit asked for is still on its way.
    QVERIFY2(awaitWindowManager(), "openbox does not answer");
    QVERIFY2(misfit(window).isEmpty(), qPrintable("after the screen fit: " + misfit(window)));

    // A game started, then cleared with OK in the confirmation.
    QTest::mouseClick(window->StartGame(), Qt::LeftButton);
    QVERIFY(window->ClearGame()->isVisible());
    OkPresser presser;
    QTest::mouseClick(window->ClearGame(), Qt::LeftButton);
    QCOMPARE(presser.texts,
             QStringList{QStringLiteral("Are you sure that you want to clear the game?")});
    QVERIFY2(presser.allShown, "the confirmation was not shown on the screen");
    QCOMPARE(window->NoBalls()->text(), QStringLiteral("0"));
    // The frame where the new game put it, once the window manager has dealt with it.
    QVERIFY2(awaitWindowManager(), "openbox does not answer");
    QVERIFY2(misfit(window).isEmpty(), qPrintable("after a cleared game: " + misfit(window)));
}

void TestDesktopFit::cleanup()
{
    // The next case opens a window of its own, fitted afresh.
    QPointer<class Window1> window = Window1IfOpen();
    if (!window)
        return;
    window->close();
    QTRY_VERIFY(window.isNull());
}

QTEST_MAIN(TestDesktopFit)
#include "tst_desktopfit.moc"
