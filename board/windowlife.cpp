// Opening, fitting to the screen, rescaling on resize, and closing the caller window.

#include "board/window1.h"

#include "platform/controls.h"
#include "platform/rubberviews.h"
#include "platform/screen.h"

#include <QCoreApplication>
#include <QPushButton>
#include <QTimer>
#include <QWindow>

void Window1::Event_Open()
{
    // The design layout is the reference for every later rescale, so it is recorded before
    // anything moves.
    RubberViews1()->Init(Content(), 0, 0);
    RubberViews1()->CenterWindow();
    SetTimerMode(BloomTimer(), TimerSingle);
    getPlist();
    Initialize();
    ::Window1()->repaint();
}

QRect ScreenFitGeometry(const QRect &available, const QMargins &frame)
{
    return QRect(available.left() + frame.left(), available.top() + frame.top(),
                 available.width() - frame.left() - frame.right(),
                 available.height() - frame.top() - frame.bottom());
}

namespace
{
// What of the window manager's answer to the screen fit's maximize is still awaited.
enum FitWait { FitAwaitsState = 1, FitAwaitsGeometry = 2 };
// A window manager answers a maximize at once; one that has not answered after this long (it
// ignores the request, or the window was maximized already and nothing changes) never will,
// and the fit takes the screen's usable area instead.
constexpr int kMaximizeAnswerLimitMs = 5000;
} // namespace

// Once, a second after opening: the window fills the main screen's usable area, frame
// included. Where the frame has borders at the sides and the bottom as well as a title bar
// (most Linux and Windows desktops), all four are taken off, so no border hangs off the
// screen.
void Window1::BloomTimer_Action()
{
    // The frame as the window wears it unmaximized, which the fitted window keeps: a window
    // manager may frame a maximized window more thinly (openbox drops the side and bottom
    // borders).
    const QRect client = geometry();
    const QRect whole = frameGeometry();
    fitFrame_ = QMargins(client.left() - whole.left(), client.top() - BoundsTop(),
                         whole.right() - client.right(), whole.bottom() - client.bottom());
    if (!screenMetrics().WindowManagerMaximizes()) {
        fitTo(screenMetrics().Available());
        return;
    }
    // The usable area is the one the window manager gives the maximized window, on the main
    // screen. It is read once the window manager has answered: it has reported both the
    // maximized state and the window's new geometry, in whichever order it sends them.
    MoveBounds(screenMetrics().Available().topLeft());
    windowHandle()->installEventFilter(this);
    fitAwaited_ = FitAwaitsState | FitAwaitsGeometry;
    showMaximized();
    QTimer::singleShot(kMaximizeAnswerLimitMs, this, [this] {
        if (fitAwaited_ != 0)
            finishScreenFit(screenMetrics().Available());
    });
}

bool Window1::eventFilter(QObject *watched, QEvent *event)
{
    if (fitAwaited_ != 0 && watched == windowHandle() && event->spontaneous()) {
        if (event->type() == QEvent::WindowStateChange &&
            (windowHandle()->windowStates() & Qt::WindowMaximized))
            fitAwaited_ &= ~FitAwaitsState;
        // A move alone, before the maximized state, is the answer to the move to the usable
        // area's corner just before, which the window manager dealt with first.
        else if (event->type() == QEvent::Resize ||
                 (event->type() == QEvent::Move && !(fitAwaited_ & FitAwaitsState)))
            fitAwaited_ &= ~FitAwaitsGeometry;
        // Once the window itself has taken in the event.
        if (fitAwaited_ == 0) {
            QMetaObject::invokeMethod(
                this, [this] { finishScreenFit(screenMetrics().WindowBounds(this)); },
                Qt::QueuedConnection);
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

// Ends the wait for the window manager and fits to area, read while the window was maximized.
void Window1::finishScreenFit(const QRect &area)
{
    fitAwaited_ = 0;
    windowHandle()->removeEventFilter(this);
    // Left maximized, the window would ignore the geometry set here and at every new game.
    setWindowState(windowState() & ~Qt::WindowMaximized);
    fitTo(area);
}

// The frame lies on the area's edges, frame and client filling it.
void Window1::fitTo(const QRect &area)
{
    const QRect fit = ScreenFitGeometry(area, fitFrame_);
    SetTop(fit.top());
    SetLeft(fit.left());
    SetWidth(fit.width());
    SetHeight(fit.height());
}

void Window1::Event_Resized()
{
    RubberViews1()->SizAll(Content(), false, false);
    // The game buttons stand in a staircase, all as wide as Pause: Start Game upper left,
    // Clear Game 14 points lower and right of Pause, Pause lowest.
    StartGame()->resize(PauseContinue()->width(), StartGame()->height());
    ClearGame()->resize(PauseContinue()->width(), ClearGame()->height());
    ClearGame()->move(ClearGame()->x(), StartGame()->y() + 14);
    ClearGame()->move(PauseContinue()->x() + PauseContinue()->width(), ClearGame()->y());
    repaint();
}

void Window1::Event_Close()
{
    savePlist(unattended_ ? SaveFailures::OnStderrOnly : SaveFailures::Shown);
    QCoreApplication::quit();
}
