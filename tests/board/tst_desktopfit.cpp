// The caller window on real desktops: under a window manager, beside panels, on one monitor and
// on two, unscaled and at twice the size, its frame fills the main screen's usable area after
// the screen fit a second after opening, having shown no size but its design size before, and
// stays there, inside the area, after a game is started and cleared. The usable area leaves out
// what the window manager keeps for itself as well: its own panel (IceWM's taskbar, Fluxbox's
// toolbar) or the margins set in its configuration (openbox).
//
// Each case runs on an X server of its own that the test sets up: Xvfb with the case's screen,
// its monitors (RandR, through xrandr), the window manager and the panels. The caller window
// runs in a process of its own (desktopfitwindow), started with the case's scale factors, and
// is looked at from here through the X server, in its device pixels. Every wait is for an
// event: a process's answer, or the window manager's answer to a request sent after the ones
// that count.

#include "platform/x11.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <cstdlib>
#include <unistd.h>
#include <xcb/xcb.h>

namespace
{
// A panel: a dock window along one edge of a monitor, which reserves its strip of the screen
// from other windows, as a desktop's panel does.
struct Panel {
    Qt::Edge edge;
    QRect place; // in the X screen's device pixels
};

// One desktop and what happens on it.
struct Desktop {
    QString windowManager;
    // What openbox keeps free along the screen's edges beyond the panels, in its configuration.
    QMargins margins;
    QSize screen;
    // Where the X server shows more than one monitor, the main one first; none for one monitor
    // that is the whole screen.
    QList<QRect> monitors;
    QList<Panel> panels;
    // The caller window's environment beyond the test's own (scale factors).
    QStringList environment;
    // How far the window is moved right after opening, before the fit.
    QPoint movedBy;
    // Whether the window is maximized (as the user would, through the window manager) before
    // the new game.
    bool maximizedBeforeNewGame = false;
    // The usable area of the main monitor, in device pixels; none where it is what the window
    // manager publishes as its work area (_NET_WORKAREA), on the main monitor, and that keeps
    // part of the monitor for the window manager itself.
    QRect area;
};
} // namespace

Q_DECLARE_METATYPE(Desktop)

namespace
{
QString described(const QRect &area)
{
    return QString::asprintf("%dx%d%+d%+d", area.width(), area.height(), area.x(), area.y());
}

// Whether every edge of one rectangle lies within a pixel of the other's.
bool withinAPixel(const QRect &a, const QRect &b)
{
    return qAbs(a.left() - b.left()) <= 1 && qAbs(a.top() - b.top()) <= 1 &&
           qAbs(a.right() - b.right()) <= 1 && qAbs(a.bottom() - b.bottom()) <= 1;
}

xcb_window_t rootWindow(xcb_connection_t *connection)
{
    return X11Screen(connection)->root;
}

void setProperty(xcb_connection_t *connection, xcb_window_t window, const char *name,
                 xcb_atom_t type, const QList<quint32> &values)
{
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, X11Atom(connection, name), type,
                        32, uint32_t(values.size()), values.constData());
}

// A window's frame as the X server holds it: the window's place on the root window, widened by
// the frame extents that the window manager has given it. Empty while it has not framed it.
QRect serverFrame(xcb_connection_t *connection, xcb_window_t client)
{
    const std::optional<QMargins> extents = X11FrameExtents(connection, client);
    if (!extents)
        return QRect();
    xcb_get_geometry_reply_t *size =
        xcb_get_geometry_reply(connection, xcb_get_geometry(connection, client), nullptr);
    xcb_translate_coordinates_reply_t *place = xcb_translate_coordinates_reply(
        connection, xcb_translate_coordinates(connection, client, rootWindow(connection), 0, 0),
        nullptr);
    QRect frame;
    if (size && place) {
        frame = QRect(place->dst_x, place->dst_y, size->width, size->height).marginsAdded(*extents);
    }
    std::free(size);
    std::free(place);
    return frame;
}

// Whether the window manager holds the window maximized, in either direction or both.
int serverMaximized(xcb_connection_t *connection, xcb_window_t client)
{
    const QList<quint32> state =
        X11Property32(connection, client, X11Atom(connection, "_NET_WM_STATE"), XCB_ATOM_ATOM);
    return int(state.contains(X11Atom(connection, "_NET_WM_STATE_MAXIMIZED_VERT"))) +
           int(state.contains(X11Atom(connection, "_NET_WM_STATE_MAXIMIZED_HORZ")));
}

// Waits until the window manager has dealt with every request that reached the X server before
// this one: it takes on a new window that asks to be shown in turn, and marks it as its own
// (WM_STATE), which every window manager does; not all answer a request about a window that
// they do not manage (fluxbox answers none for the frame extents). A window manager that has
// only just started may pass over what it is asked while it sets itself up (mutter does), so a
// window left alone for a while is followed by another. False when none is taken on in time.
bool awaitWindowManager(xcb_connection_t *connection)
{
    const xcb_screen_t *screen = X11Screen(connection);
    const xcb_atom_t state = X11Atom(connection, "WM_STATE");
    QList<xcb_window_t> probes;
    const auto answered = [&] {
        return std::any_of(probes.cbegin(), probes.cend(), [&](xcb_window_t probe) {
            return !X11Property32(connection, probe, state, state).isEmpty();
        });
    };
    QElapsedTimer waiting;
    waiting.start();
    bool done = false;
    while (!done && waiting.elapsed() < QUORVEL_EVENT_WAIT_MS) {
        const xcb_window_t probe = xcb_generate_id(connection);
        xcb_create_window(connection, XCB_COPY_FROM_PARENT, probe, screen->root, 0, 0, 1, 1, 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, 0, nullptr);
        xcb_map_window(connection, probe);
        xcb_flush(connection);
        probes << probe;
        // Taken on within milliseconds when the window manager listens.
        done = QTest::qWaitFor(answered, 500);
    }
    for (const xcb_window_t probe : std::as_const(probes))
        xcb_destroy_window(connection, probe);
    xcb_flush(connection);
    return done;
}

// The user's maximize, as a pager or a window manager's own menu asks for it.
void askToMaximize(xcb_connection_t *connection, xcb_window_t client)
{
    xcb_client_message_event_t request = {};
    request.response_type = XCB_CLIENT_MESSAGE;
    request.format = 32;
    request.window = client;
    request.type = X11Atom(connection, "_NET_WM_STATE");
    request.data.data32[0] = 1; // add
    request.data.data32[1] = X11Atom(connection, "_NET_WM_STATE_MAXIMIZED_VERT");
    request.data.data32[2] = X11Atom(connection, "_NET_WM_STATE_MAXIMIZED_HORZ");
    request.data.data32[3] = 2; // from the user
    xcb_send_event(connection, 0, rootWindow(connection),
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char *>(&request));
    xcb_flush(connection);
}

// Maps a panel's dock window, with its properties all set before, so that the window manager
// finds them when it takes the window on.
xcb_window_t showPanel(xcb_connection_t *connection, const Panel &panel)
{
    const xcb_screen_t *screen = X11Screen(connection);
    const QRect place = panel.place;
    const xcb_window_t window = xcb_generate_id(connection);
    const quint32 background = screen->black_pixel;
    xcb_create_window(connection, XCB_COPY_FROM_PARENT, window, screen->root, int16_t(place.x()),
                      int16_t(place.y()), uint16_t(place.width()), uint16_t(place.height()), 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, XCB_CW_BACK_PIXEL,
                      &background);
    setProperty(connection, window, "_NET_WM_WINDOW_TYPE", XCB_ATOM_ATOM,
                {X11Atom(connection, "_NET_WM_WINDOW_TYPE_DOCK")});
    // Left, right, top, bottom, counted from the whole screen's edges, then where each strip
    // starts and ends along its edge.
    const int width = screen->width_in_pixels;
    const int height = screen->height_in_pixels;
    QList<quint32> strut(12, 0);
    switch (panel.edge) {
    case Qt::LeftEdge:
        strut[0] = place.right() + 1;
        strut[4] = place.top();
        strut[5] = place.bottom();
        break;
    case Qt::RightEdge:
        strut[1] = width - place.left();
        strut[6] = place.top();
        strut[7] = place.bottom();
        break;
    case Qt::TopEdge:
        strut[2] = place.bottom() + 1;
        strut[8] = place.left();
        strut[9] = place.right();
        break;
    case Qt::BottomEdge:
        strut[3] = height - place.top();
        strut[10] = place.left();
        strut[11] = place.right();
        break;
    }
    setProperty(connection, window, "_NET_WM_STRUT_PARTIAL", XCB_ATOM_CARDINAL, strut);
    setProperty(connection, window, "_NET_WM_STRUT", XCB_ATOM_CARDINAL, strut.mid(0, 4));
    // Placed by the user (USPosition, USSize): the window manager keeps it where it is. The
    // flags, then x, y, width and height; the rest unset.
    QList<quint32> hints{1 | 2, quint32(place.x()), quint32(place.y()), quint32(place.width()),
                         quint32(place.height())};
    hints.resize(18);
    setProperty(connection, window, "WM_NORMAL_HINTS", XCB_ATOM_WM_SIZE_HINTS, hints);
    xcb_map_window(connection, window);
    xcb_flush(connection);
    return window;
}

// Ends a process that the test started and, where it started it in a session of its own, the
// processes of that session (a window manager's message bus and settings service).
void endProcess(QProcess &process, bool session = false)
{
    if (process.state() == QProcess::NotRunning)
        return;
    const auto group = pid_t(-process.processId());
    if (session)
        ::kill(group, SIGTERM);
    process.terminate();
    if (!process.waitForFinished(QUORVEL_EVENT_WAIT_MS)) {
        if (session)
            ::kill(group, SIGKILL);
        process.kill();
        process.waitForFinished(QUORVEL_EVENT_WAIT_MS);
    }
}

// A process in a session of its own, so that it and what it starts can be ended together.
void startInOwnSession(QProcess &process, const QString &program, const QStringList &arguments)
{
    process.setChildProcessModifier([] { ::setsid(); });
    process.start(program, arguments);
}

bool writeFile(const QString &path, const QByteArray &text)
{
    QFile file(path);
    return QDir().mkpath(QFileInfo(path).path()) && file.open(QIODevice::WriteOnly) &&
           file.write(text) == text.size();
}

// The window manager's work area for the current desktop, in the X screen's device pixels;
// none while it publishes none.
QRect publishedWorkArea(xcb_connection_t *connection)
{
    const xcb_window_t root = X11Screen(connection)->root;
    const QList<quint32> desktop = X11Property32(
        connection, root, X11Atom(connection, "_NET_CURRENT_DESKTOP"), XCB_ATOM_CARDINAL);
    const QList<quint32> areas =
        X11Property32(connection, root, X11Atom(connection, "_NET_WORKAREA"), XCB_ATOM_CARDINAL);
    const qsizetype at = (desktop.isEmpty() ? 0 : qsizetype(desktop.first())) * 4;
    if (at + 3 >= areas.size())
        return QRect();
    return QRect(int(areas[at]), int(areas[at + 1]), int(areas[at + 2]), int(areas[at + 3]));
}

// The window manager's program and arguments, with a configuration of the test's own in the
// case's home where it takes one: the user's files are never read or written, and it shows no
// dialog and starts no other program. Openbox makes the file `started` once it has set itself
// up, through the command it runs at its start (it may miss what other clients ask before);
// the GNOME and Xfce ones run in a message-bus session of their own, their settings coming
// through it.
bool windowManagerCommand(const Desktop &desktop, const QString &home, const QString &started,
                          QString &program, QStringList &arguments)
{
    const QString &manager = desktop.windowManager;
    if (manager == QStringLiteral("openbox")) {
        program = manager;
        arguments = QStringList{QStringLiteral("--sm-disable"), QStringLiteral("--startup"),
                                QStringLiteral("touch '%1'").arg(started)};
        if (!desktop.margins.isNull()) {
            const QString configuration = home + QStringLiteral("/openbox.xml");
            const QMargins &m = desktop.margins;
            const QByteArray text =
                QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                               "<openbox_config xmlns=\"http://openbox.org/3.4/rc\">\n"
                               "  <margins><top>%1</top><bottom>%2</bottom><left>%3</left>"
                               "<right>%4</right></margins>\n"
                               "</openbox_config>\n")
                    .arg(m.top())
                    .arg(m.bottom())
                    .arg(m.left())
                    .arg(m.right())
                    .toUtf8();
            if (!writeFile(configuration, text))
                return false;
            arguments << QStringLiteral("--config-file") << configuration;
        }
        return true;
    }
    if (manager == QStringLiteral("icewm")) {
        // The taskbar without the monitors that read the system's state. The rest of the
        // private configuration is looked for in the home's folder (ICEWM_PRIVCFG), empty.
        const QString preferences = home + QStringLiteral("/icewm/preferences");
        program = manager;
        arguments = QStringList{QStringLiteral("--config=") + preferences};
        return writeFile(preferences, "ShowTaskBar=1\n"
                                      "TaskBarShowMailboxStatus=0\n"
                                      "TaskBarShowCPUStatus=0\n"
                                      "TaskBarShowMEMStatus=0\n"
                                      "TaskBarShowNetStatus=0\n"
                                      "TaskBarShowAPMStatus=0\n");
    }
    if (manager == QStringLiteral("fluxbox")) {
        // All in the folder that fluxbox looks for in the home: where that is missing it takes
        // the run for a first one and puts the system's configuration in place of the one
        // given. "unset" keeps the style from setting a wallpaper, which would start a
        // wallpaper setter (and, where none is installed, a message window).
        const QString folder = home + QStringLiteral("/.fluxbox/");
        const QByteArray rc = QStringLiteral("session.configVersion: 13\n"
                                             "session.menuFile: %1menu\n"
                                             "session.keyFile: %1keys\n"
                                             "session.appsFile: %1apps\n"
                                             "session.styleOverlay: %1overlay\n"
                                             "session.screen0.windowMenu: %1windowmenu\n"
                                             "session.screen0.toolbar.visible: true\n"
                                             "session.screen0.toolbar.placement: BottomCenter\n")
                                  .arg(folder)
                                  .toUtf8();
        program = manager;
        arguments = QStringList{QStringLiteral("-rc"), folder + QStringLiteral("init")};
        return writeFile(folder + QStringLiteral("init"), rc) &&
               writeFile(folder + QStringLiteral("overlay"), "background: unset\n") &&
               writeFile(folder + QStringLiteral("menu"), "") &&
               writeFile(folder + QStringLiteral("keys"), "") &&
               writeFile(folder + QStringLiteral("apps"), "") &&
               writeFile(folder + QStringLiteral("windowmenu"), "");
    }
    program = QStringLiteral("dbus-run-session");
    arguments = QStringList{QStringLiteral("--"), manager};
    if (manager == QStringLiteral("mutter"))
        arguments << QStringLiteral("--x11") << QStringLiteral("--sm-disable");
    else
        arguments << QStringLiteral("--compositor=off");
    return true;
}
} // namespace

class TestDesktopFit : public QObject
{
    Q_OBJECT

private slots:
    void frameFillsUsableArea_data();
    void frameFillsUsableArea();
    void cleanup();

private:
    // Waits for the next line from the caller window's process; empty when none comes.
    QString nextLine();
    // Sends a command to the caller window's process and waits for its answer.
    QString ask(const QString &command);
    QString windowsLastWords();

    QTemporaryDir folder_;
    QProcess server_;
    xcb_connection_t *connection_ = nullptr;
    QProcess windowManager_;
    QProcess window_;
};

QString TestDesktopFit::nextLine()
{
    // A line that does not come within the wait reads as none, which the caller reports.
    (void)QTest::qWaitFor(
        [&] { return window_.canReadLine() || window_.state() == QProcess::NotRunning; },
        QUORVEL_EVENT_WAIT_MS);
    return window_.canReadLine() ? QString::fromUtf8(window_.readLine()).trimmed() : QString();
}

QString TestDesktopFit::ask(const QString &command)
{
    window_.write((command + QLatin1Char('\n')).toUtf8());
    return nextLine();
}

QString TestDesktopFit::windowsLastWords()
{
    return QString::fromLocal8Bit(window_.readAllStandardError()).trimmed();
}

void TestDesktopFit::frameFillsUsableArea_data()
{
    QTest::addColumn<Desktop>("desktop");

    const QString openbox = QStringLiteral("openbox");
    const QStringList scaled{QStringLiteral("QT_SCALE_FACTOR=2")};
    const auto bottomPanel = [](QSize screen) {
        return Panel{Qt::BottomEdge, QRect(0, screen.height() - 30, screen.width(), 30)};
    };

    // One monitor, a panel along the bottom.
    for (const QSize screen : {QSize(1366, 768), QSize(1920, 1080)}) {
        const QRect area(0, 0, screen.width(), screen.height() - 30);
        const QByteArray size =
            QByteArray::number(screen.width()) + 'x' + QByteArray::number(screen.height());
        QTest::newRow("openbox, bottom panel, " + size) << Desktop{.windowManager = openbox,
                                                                   .screen = screen,
                                                                   .panels = {bottomPanel(screen)},
                                                                   .area = area};
        QTest::newRow("openbox, bottom panel, " + size + ", moved before the fit")
            << Desktop{.windowManager = openbox,
                       .screen = screen,
                       .panels = {bottomPanel(screen)},
                       .movedBy = {60, 40},
                       .area = area};
    }

    const QSize laptop(1366, 768);
    QTest::newRow("openbox, top panel") << Desktop{.windowManager = openbox,
                                                   .screen = laptop,
                                                   .panels = {{Qt::TopEdge, QRect(0, 0, 1366, 30)}},
                                                   .area = QRect(0, 30, 1366, 738)};
    QTest::newRow("openbox, left panel")
        << Desktop{.windowManager = openbox,
                   .screen = laptop,
                   .panels = {{Qt::LeftEdge, QRect(0, 0, 60, 768)}},
                   .area = QRect(60, 0, 1306, 768)};
    QTest::newRow("openbox, maximized by the user before the new game")
        << Desktop{.windowManager = openbox,
                   .screen = laptop,
                   .panels = {bottomPanel(laptop)},
                   .maximizedBeforeNewGame = true,
                   .area = QRect(0, 0, 1366, 738)};

    // Twice the size: each of Qt's pixels is two of the screen's each way.
    const QSize doubled(2732, 1536);
    QTest::newRow("openbox, bottom panel, scale factor 2")
        << Desktop{.windowManager = openbox,
                   .screen = doubled,
                   .panels = {bottomPanel(doubled)},
                   .environment = scaled,
                   .area = QRect(0, 0, 2732, 1506)};
    QTest::newRow("openbox, bottom panel, screen scale factor 2")
        << Desktop{.windowManager = openbox,
                   .screen = doubled,
                   .panels = {bottomPanel(doubled)},
                   .environment = {QStringLiteral("QT_SCREEN_SCALE_FACTORS=2")},
                   .area = QRect(0, 0, 2732, 1506)};
    // Two monitors, the main one on the right, twice the size, the panel at the main monitor's
    // left: the panel's strut, counted from the screen's left edge, reaches over the whole
    // other monitor.
    QTest::newRow("openbox, main monitor on the right, left panel, scale factor 2")
        << Desktop{.windowManager = openbox,
                   .screen = QSize(6572, 2160),
                   .monitors = {QRect(2732, 0, 3840, 2160), QRect(0, 0, 2732, 1536)},
                   .panels = {{Qt::LeftEdge, QRect(2732, 0, 60, 2160)}},
                   .environment = scaled,
                   .area = QRect(2792, 0, 3780, 2160)};

    // Two window managers that refuse to maximize a window without a maximize button.
    for (const QString &manager : {QStringLiteral("xfwm4"), QStringLiteral("mutter")}) {
        QTest::newRow(qPrintable(manager + QStringLiteral(", bottom panel")))
            << Desktop{.windowManager = manager,
                       .screen = laptop,
                       .panels = {bottomPanel(laptop)},
                       .area = QRect(0, 0, 1366, 738)};
    }

    // Window managers that keep part of the screen for themselves, with no panel's strut to
    // say so: their own panel along the bottom, or the margin set in the configuration.
    for (const QString &manager : {QStringLiteral("icewm"), QStringLiteral("fluxbox")}) {
        QTest::newRow(qPrintable(manager + QStringLiteral(", its own panel")))
            << Desktop{.windowManager = manager, .screen = laptop};
    }
    QTest::newRow("openbox, bottom margin")
        << Desktop{.windowManager = openbox, .margins = {0, 0, 0, 40}, .screen = laptop};
    QTest::newRow("openbox, bottom margin deeper than the bottom panel")
        << Desktop{.windowManager = openbox,
                   .margins = {0, 0, 0, 40},
                   .screen = laptop,
                   .panels = {bottomPanel(laptop)}};

    // Two monitors, the main one on the right, a panel along the bottom of the other, shorter
    // one: its strut, counted from the bottom of the whole screen, reaches 342 pixels up past
    // the main monitor's side. Openbox takes it off its work area for the whole screen; IceWM
    // keeps its taskbar on the main monitor, and the panel out of that work area.
    const QSize pair(3286, 1080);
    const QList<QRect> mainOnTheRight{QRect(1366, 0, 1920, 1080), QRect(0, 0, 1366, 768)};
    const Panel otherBottom{Qt::BottomEdge, QRect(0, 738, 1366, 30)};
    QTest::newRow("openbox, main monitor on the right, bottom panel on the other")
        << Desktop{.windowManager = openbox,
                   .screen = pair,
                   .monitors = mainOnTheRight,
                   .panels = {otherBottom},
                   .area = mainOnTheRight.first()};
    QTest::newRow("icewm, main monitor on the right, bottom panel on the other")
        << Desktop{.windowManager = QStringLiteral("icewm"),
                   .screen = pair,
                   .monitors = mainOnTheRight,
                   .panels = {otherBottom}};

    // Two monitors, the main one on the right, its panel at its top. Mutter takes the X
    // server's one output for one monitor over the whole screen and publishes its work area for
    // that: the main monitor's part of it is what counts.
    for (const QString &manager : {openbox, QStringLiteral("xfwm4"), QStringLiteral("mutter")}) {
        QTest::newRow(
            qPrintable(manager + QStringLiteral(", main monitor on the right, top panel")))
            << Desktop{.windowManager = manager,
                       .screen = QSize(3286, 1080),
                       .monitors = {QRect(1366, 0, 1920, 1080), QRect(0, 0, 1366, 768)},
                       .panels = {{Qt::TopEdge, QRect(1366, 0, 1920, 30)}},
                       .area = QRect(1366, 30, 1920, 1050)};
    }
}

void TestDesktopFit::frameFillsUsableArea()
{
    QFETCH(Desktop, desktop);

    // What the case needs.
    QStringList needed{QStringLiteral("Xvfb"), desktop.windowManager};
    if (!desktop.monitors.isEmpty())
        needed << QStringLiteral("xrandr");
    if (desktop.windowManager == QStringLiteral("xfwm4") ||
        desktop.windowManager == QStringLiteral("mutter"))
        needed << QStringLiteral("dbus-run-session");
    for (const QString &program : std::as_const(needed)) {
        if (QStandardPaths::findExecutable(program).isEmpty())
            QSKIP(qPrintable(QStringLiteral("needs %1 (see scripts/install-deps)").arg(program)));
    }
    QVERIFY(folder_.isValid());
    const QString home = folder_.filePath(QString::fromLatin1(QTest::currentDataTag()));
    QVERIFY(QDir().mkpath(home));

    // The X server. It writes its display's number once it takes clients; one that cannot
    // start ends without a word. Kept alive when its last client leaves (-noreset), so that
    // the monitors set below stay.
    const QString screen =
        QStringLiteral("%1x%2x24").arg(desktop.screen.width()).arg(desktop.screen.height());
    server_.start(QStringLiteral("Xvfb"),
                  {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-nolisten"),
                   QStringLiteral("tcp"), QStringLiteral("-noreset"), QStringLiteral("-screen"),
                   QStringLiteral("0"), screen});
    QTRY_VERIFY(server_.canReadLine() || server_.state() == QProcess::NotRunning);
    const QString display = QLatin1Char(':') + QString::fromLatin1(server_.readLine()).trimmed();
    QVERIFY2(display != QStringLiteral(":"),
             qPrintable("Xvfb did not start: " +
                        QString::fromLocal8Bit(server_.readAllStandardError())));
    connection_ = xcb_connect(qPrintable(display), nullptr);
    QVERIFY2(!xcb_connection_has_error(connection_), "cannot reach the X server");
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), display);
    environment.insert(QStringLiteral("HOME"), home);
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/.config"));
    environment.insert(QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/.local/share"));
    environment.insert(QStringLiteral("XDG_CACHE_HOME"), home + QStringLiteral("/.cache"));

    // The monitors, the main one first.
    for (qsizetype i = 0; i < desktop.monitors.size(); ++i) {
        const QRect monitor = desktop.monitors[i];
        // Millimetres at 96 pixels an inch. The X server's one output goes to the main
        // monitor, so that it is not shown as a monitor of its own: window managers that
        // count outputs, not monitors, then take the main monitor (or the whole screen) for
        // the one they know, and make its output the primary one, as Qt does.
        const QString geometry = QStringLiteral("%1/%2x%3/%4+%5+%6")
                                     .arg(monitor.width())
                                     .arg(qRound(monitor.width() * 25.4 / 96))
                                     .arg(monitor.height())
                                     .arg(qRound(monitor.height() * 25.4 / 96))
                                     .arg(monitor.x())
                                     .arg(monitor.y());
        QProcess xrandr;
        xrandr.setProcessEnvironment(environment);
        xrandr.start(
            QStringLiteral("xrandr"),
            {QStringLiteral("--setmonitor"),
             (i == 0 ? QStringLiteral("*") : QString()) + QStringLiteral("Monitor%1").arg(i),
             geometry, i == 0 ? QStringLiteral("screen") : QStringLiteral("none")});
        QTRY_VERIFY(xrandr.state() == QProcess::NotRunning);
        QVERIFY2(xrandr.exitStatus() == QProcess::NormalExit && xrandr.exitCode() == 0,
                 qPrintable("xrandr: " + QString::fromLocal8Bit(xrandr.readAllStandardError())));
    }
    if (!desktop.monitors.isEmpty()) {
        QList<QRect> monitors = X11Monitors(connection_);
        std::sort(monitors.begin(), monitors.end(),
                  [](const QRect &a, const QRect &b) { return a.x() < b.x(); });
        QList<QRect> expected = desktop.monitors;
        std::sort(expected.begin(), expected.end(),
                  [](const QRect &a, const QRect &b) { return a.x() < b.x(); });
        QCOMPARE(monitors, expected);
    }

    // The window manager, once it has taken on the windows already there and listens.
    const QString started = home + QStringLiteral("/window-manager-started");
    environment.insert(QStringLiteral("NO_AT_BRIDGE"), QStringLiteral("1"));
    environment.insert(QStringLiteral("GSETTINGS_BACKEND"), QStringLiteral("memory"));
    environment.insert(QStringLiteral("ICEWM_PRIVCFG"), home + QStringLiteral("/icewm"));
    windowManager_.setProcessEnvironment(environment);
    windowManager_.setProcessChannelMode(QProcess::MergedChannels);
    QString program;
    QStringList arguments;
    QVERIFY(windowManagerCommand(desktop, home, started, program, arguments));
    startInOwnSession(windowManager_, program, arguments);
    if (desktop.windowManager == QStringLiteral("openbox")) {
        QTRY_VERIFY(windowManager_.state() == QProcess::NotRunning || QFile::exists(started));
    } else {
        QTRY_VERIFY(windowManager_.state() == QProcess::NotRunning ||
                    X11WindowManagerRuns(connection_));
    }
    QVERIFY2(windowManager_.state() == QProcess::Running,
             qPrintable(desktop.windowManager +
                        " did not start: " + QString::fromLocal8Bit(windowManager_.readAll())));
    QVERIFY(X11WindowManagerRuns(connection_));
    QVERIFY2(awaitWindowManager(connection_), "the window manager does not answer");

    // The panels, each managed by the window manager, which then keeps its strip from other
    // windows.
    for (const Panel &panel : std::as_const(desktop.panels)) {
        const xcb_window_t window = showPanel(connection_, panel);
        QTRY_VERIFY(X11Property32(connection_, rootWindow(connection_),
                                  X11Atom(connection_, "_NET_CLIENT_LIST"), XCB_ATOM_WINDOW)
                        .contains(window));
    }
    QVERIFY2(awaitWindowManager(connection_), "the window manager does not answer");

    // Where the window manager keeps part of the main monitor for itself, the usable area is
    // its work area there, once it publishes one that shows it.
    const QRect mainMonitor =
        desktop.monitors.isEmpty() ? QRect(QPoint(), desktop.screen) : desktop.monitors.first();
    QRect area = desktop.area;
    if (area.isNull()) {
        const auto keeps = [&] {
            area = publishedWorkArea(connection_) & mainMonitor;
            return !area.isEmpty() && area != mainMonitor;
        };
        QTRY_VERIFY2(keeps(), qPrintable("the window manager keeps nothing: " + described(area)));
    }

    // The caller window, as the program opens it; the screen fit follows by itself.
    QProcessEnvironment windowEnvironment = environment;
    for (const QString &variable :
         {QStringLiteral("QT_SCALE_FACTOR"), QStringLiteral("QT_SCREEN_SCALE_FACTORS"),
          QStringLiteral("QT_AUTO_SCREEN_SCALE_FACTOR"),
          QStringLiteral("QT_ENABLE_HIGHDPI_SCALING")})
        windowEnvironment.remove(variable);
    for (const QString &setting : std::as_const(desktop.environment))
        windowEnvironment.insert(setting.section(QLatin1Char('='), 0, 0),
                                 setting.section(QLatin1Char('='), 1));
    windowEnvironment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    // A session bus where nothing listens: the window reaches no desktop session.
    windowEnvironment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"),
                             QStringLiteral("unix:path=") + home + QStringLiteral("/no-bus"));
    window_.setProcessEnvironment(windowEnvironment);
    arguments.clear();
    if (!desktop.movedBy.isNull()) {
        arguments << QStringLiteral("--moved-by")
                  << QStringLiteral("%1,%2").arg(desktop.movedBy.x()).arg(desktop.movedBy.y());
    }
    window_.start(QStringLiteral(QUORVEL_DESKTOP_WINDOW), arguments);
    const QStringList opened = nextLine().split(QLatin1Char(' '));
    QVERIFY2(opened.size() == 3 && opened[0] == QStringLiteral("window"),
             qPrintable(opened.join(QLatin1Char(' ')) + QStringLiteral("; ") + windowsLastWords()));
    const auto client = xcb_window_t(opened[1].toULong());
    const QString design = opened[2];

    // After the fit.
    const QString fitted = ask(QStringLiteral("fit"));
    QVERIFY2(fitted.startsWith(QStringLiteral("fitted ")),
             qPrintable(fitted + QStringLiteral("; ") + windowsLastWords()));
    QVERIFY2(awaitWindowManager(connection_), "the window manager does not answer");
    const QRect fit = serverFrame(connection_, client);
    QVERIFY2(withinAPixel(fit, area),
             qPrintable(QStringLiteral("after the fit: frame %1, usable area %2")
                            .arg(described(fit), described(area))));
    QCOMPARE(serverMaximized(connection_, client), 0);

    // The sizes the window has shown: its design size, then the fitted one.
    const QString sizes = ask(QStringLiteral("sizes"));
    QVERIFY2(sizes.startsWith(QStringLiteral("sizes ")), qPrintable(sizes + windowsLastWords()));
    const QStringList shown = sizes.mid(6).split(QLatin1Char(' '));
    QStringList shownSizes;
    for (const QString &entry : shown)
        shownSizes << entry.section(QLatin1Char('@'), 0, 0);
    xcb_get_geometry_reply_t *geometry =
        xcb_get_geometry_reply(connection_, xcb_get_geometry(connection_, client), nullptr);
    QVERIFY(geometry);
    const QString fittedSize = QStringLiteral("%1x%2").arg(geometry->width).arg(geometry->height);
    std::free(geometry);
    QCOMPARE(shownSizes, (QStringList{design, fittedSize}));
    const QString fitTime = shown.last().section(QLatin1Char('@'), 1);

    // A game started and cleared, after the user maximized the window where the case says so.
    QString newGame = QStringLiteral("new-game");
    if (desktop.maximizedBeforeNewGame) {
        askToMaximize(connection_, client);
        QTRY_COMPARE(serverMaximized(connection_, client), 2);
        QVERIFY2(awaitWindowManager(connection_), "the window manager does not answer");
        newGame += QStringLiteral(" maximized");
    }
    const QRect beforeNewGame = serverFrame(connection_, client);
    const QString cleared = ask(newGame);
    QVERIFY2(cleared == QStringLiteral("cleared"),
             qPrintable(cleared + QStringLiteral("; ") + windowsLastWords()));
    QVERIFY2(awaitWindowManager(connection_), "the window manager does not answer");
    const QRect afterNewGame = serverFrame(connection_, client);
    QVERIFY2(withinAPixel(afterNewGame, area),
             qPrintable(QStringLiteral("after a cleared game: frame %1, usable area %2")
                            .arg(described(afterNewGame), described(area))));
    QCOMPARE(serverMaximized(connection_, client), 0);

    qInfo().noquote() << QStringLiteral("%1: fitted %2 ms after opening (the fit ran at %3 ms); "
                                        "sizes shown %4; frame %5 in area %6; before the new "
                                        "game %7, after it %8")
                             .arg(QString::fromLatin1(QTest::currentDataTag()), fitTime,
                                  fitted.mid(7), shownSizes.join(QStringLiteral(", ")),
                                  described(fit), described(area), described(beforeNewGame),
                                  described(afterNewGame));

    window_.write("quit\n");
    QTRY_VERIFY(window_.state() == QProcess::NotRunning);
    QCOMPARE(window_.exitStatus(), QProcess::NormalExit);
    QCOMPARE(window_.exitCode(), 0);
}

void TestDesktopFit::cleanup()
{
    endProcess(window_);
    endProcess(windowManager_, true);
    if (connection_) {
        xcb_disconnect(connection_);
        connection_ = nullptr;
    }
    endProcess(server_);
}

QTEST_GUILESS_MAIN(TestDesktopFit)
#include "tst_desktopfit.moc"
