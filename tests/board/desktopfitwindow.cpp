// The caller window on a desktop, opened as the program opens it, for the desktop test
// (tst_desktopfit): the test runs it in a process of its own on an X server that it has set up
// with a window manager and panels, with the scale factors of the case in the environment, and
// looks at the window from outside, through the X server. This side tells the test what only
// the window itself knows and does what the user would do in it.
//
// It writes one line to stdout when the window has opened, "window ID WxH" (the X window and its
// design size in device pixels), and then
// answers each line read from stdin with one line:
//   "fit"          "fitted MS": the screen fit has run, MS milliseconds after opening, and its
//                  request is at the X server;
//   "sizes"        "sizes WxH@MS ...": every size that the X server has given the window since
//                  just before it opened (device pixels), each with the milliseconds from
//                  opening to the news of it;
//   "new-game"     "cleared": Start Game, then Clear Game and OK in the confirmation; with
//                  " maximized" after it, once Qt knows the window is maximized;
//   "quit"         closes the window and ends with status 0.
// A step that fails answers "error WHAT" and ends with status 1.
// Argument: --moved-by DX,DY moves the window so far right after opening, as a user might
// before the fit.

#include "board/window1.h"
#include "boardfixture.h"
#include "common/appfixture.h"
#include "common/eventwaits.h"
#include "platform/seam.h"
#include "platform/x11.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QSocketNotifier>
#include <QTest>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <unistd.h>
#include <xcb/xcb.h>

namespace
{
// Every size the X server gives one window, read on a connection of its own, so that Qt's
// handling of the window's events cannot hide any.
class SizeRecorder
{
public:
    SizeRecorder(xcb_window_t window, const QElapsedTimer &clock)
        : connection_(xcb_connect(nullptr, nullptr)), window_(window), clock_(clock)
    {
        if (xcb_connection_has_error(connection_))
            return;
        const quint32 mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
        xcb_change_window_attributes(connection_, window_, XCB_CW_EVENT_MASK, &mask);
        // The size it has now, asked after the events are asked for: none is missed between.
        xcb_get_geometry_reply_t *geometry =
            xcb_get_geometry_reply(connection_, xcb_get_geometry(connection_, window_), nullptr);
        if (geometry)
            record(geometry->width, geometry->height);
        std::free(geometry);
        notifier_ =
            new QSocketNotifier(xcb_get_file_descriptor(connection_), QSocketNotifier::Read);
        QObject::connect(notifier_, &QSocketNotifier::activated, [this] { take(); });
    }
    ~SizeRecorder()
    {
        delete notifier_;
        xcb_disconnect(connection_);
    }
    SizeRecorder(const SizeRecorder &) = delete;
    SizeRecorder &operator=(const SizeRecorder &) = delete;

    bool ok() { return !xcb_connection_has_error(connection_); }

    // Every size so far, once the X server has sent all it had for this connection.
    QString sizes()
    {
        std::free(
            xcb_get_input_focus_reply(connection_, xcb_get_input_focus(connection_), nullptr));
        take();
        return sizes_.join(QLatin1Char(' '));
    }

private:
    void take()
    {
        while (xcb_generic_event_t *event = xcb_poll_for_event(connection_)) {
            if ((event->response_type & 0x7f) == XCB_CONFIGURE_NOTIFY) {
                const auto *configure = reinterpret_cast<xcb_configure_notify_event_t *>(event);
                if (configure->window == window_)
                    record(configure->width, configure->height);
            }
            std::free(event);
        }
    }

    void record(int width, int height)
    {
        const QSize size(width, height);
        if (size == last_)
            return;
        last_ = size;
        sizes_ << QStringLiteral("%1x%2@%3").arg(width).arg(height).arg(clock_.elapsed());
    }

    xcb_connection_t *connection_;
    xcb_window_t window_;
    const QElapsedTimer &clock_;
    QSocketNotifier *notifier_ = nullptr;
    QSize last_;
    QStringList sizes_;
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

void answer(const QString &line)
{
    std::fputs(qPrintable(line + QLatin1Char('\n')), stdout);
    std::fflush(stdout);
}

[[noreturn]] void fail(const QString &what)
{
    answer(QStringLiteral("error ") + what);
    std::exit(1);
}

// Waits until everything this program has asked of the X server so far is there.
void syncWithServer()
{
    xcb_connection_t *connection = X11Connection();
    std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
}

// Start Game, then Clear Game and OK in the confirmation.
void newGame(class Window1 *window, bool maximized)
{
    if (maximized && !QTest::qWaitFor([&] { return window->isMaximized(); }, QUORVEL_EVENT_WAIT_MS))
        fail(QStringLiteral("Qt does not see the window maximized"));
    QTest::mouseClick(window->StartGame(), Qt::LeftButton);
    if (!window->ClearGame()->isVisible())
        fail(QStringLiteral("Start Game did not start a game"));
    OkPresser presser;
    QTest::mouseClick(window->ClearGame(), Qt::LeftButton);
    if (presser.texts !=
        QStringList{QStringLiteral("Are you sure that you want to clear the game?")})
        fail(QStringLiteral("the confirmations were: ") +
             presser.texts.join(QStringLiteral(" | ")));
    if (!presser.allShown)
        fail(QStringLiteral("the confirmation was not shown on the screen"));
    if (window->NoBalls()->text() != QStringLiteral("0"))
        fail(QStringLiteral("the game was not cleared"));
    syncWithServer();
}
} // namespace

int main(int argc, char **argv)
{
    QApplication application(argc, argv);
    if (!X11Connection())
        fail(QStringLiteral("not on the X11 platform"));
    QPoint movedBy;
    const QStringList arguments = QCoreApplication::arguments();
    if (const qsizetype at = arguments.indexOf(QStringLiteral("--moved-by"));
        at >= 0 && at + 1 < arguments.size()) {
        const QStringList parts = arguments[at + 1].split(QLatin1Char(','));
        movedBy = QPoint(parts.value(0).toInt(), parts.value(1).toInt());
    }

    RecordingSpeech speech;
    ScopedSeam<Speech> speechSeam(&speech);
    class App *app = StartTestApp();
    // The window closes only when told; the program ends here, not with it.
    QGuiApplication::setQuitOnLastWindowClosed(false);

    // The window exists before it opens, so that its sizes are followed from the start.
    class Window1 *window = Window1();
    // Started just before the window opens, its first size taken in between.
    QElapsedTimer clock;
    clock.start();
    SizeRecorder recorder(xcb_window_t(window->winId()), clock);
    if (!recorder.ok())
        fail(QStringLiteral("no second connection to the X server"));
    qint64 fittedAt = -1;
    // After the window's own handler: the fit has run when the timer has not been armed again.
    QObject::connect(window->BloomTimer(), &QTimer::timeout, window, [&] {
        if (!window->BloomTimer()->isActive())
            fittedAt = clock.elapsed();
    });

    // Opened as the program opens it; the screen fit follows by itself a second later.
    app->Event_Open();
    if (!movedBy.isNull())
        window->move(window->pos() + movedBy);
    // The design size in device pixels, as the X server should first show it.
    const QSize design = window->size() * window->devicePixelRatio();
    answer(QStringLiteral("window %1 %2x%3")
               .arg(window->winId())
               .arg(design.width())
               .arg(design.height()));

    QSocketNotifier commands(STDIN_FILENO, QSocketNotifier::Read);
    QByteArray pending;
    QObject::connect(&commands, &QSocketNotifier::activated, [&] {
        // The test waits for each answer before it asks again; the steps below run event loops
        // of their own, in which nothing more is to be read.
        commands.setEnabled(false);
        char buffer[256];
        const ssize_t got = read(STDIN_FILENO, buffer, sizeof buffer);
        if (got <= 0)
            fail(QStringLiteral("the test went away"));
        pending.append(buffer, got);
        qsizetype end;
        while ((end = pending.indexOf('\n')) >= 0) {
            const QString line = QString::fromUtf8(pending.left(end)).trimmed();
            pending.remove(0, end + 1);
            if (line == QStringLiteral("fit")) {
                if (!QTest::qWaitFor([&] { return fittedAt >= 0; }, QUORVEL_EVENT_WAIT_MS))
                    fail(QStringLiteral("the screen fit did not run"));
                syncWithServer();
                answer(QStringLiteral("fitted %1").arg(fittedAt));
            } else if (line == QStringLiteral("sizes")) {
                answer(QStringLiteral("sizes ") + recorder.sizes());
            } else if (line.startsWith(QStringLiteral("new-game"))) {
                newGame(window, line.endsWith(QStringLiteral(" maximized")));
                answer(QStringLiteral("cleared"));
            } else if (line == QStringLiteral("quit")) {
                window->close();
                QCoreApplication::quit();
            } else {
                fail(QStringLiteral("unknown command: ") + line);
            }
        }
        commands.setEnabled(true);
    });
    return QCoreApplication::exec();
}
