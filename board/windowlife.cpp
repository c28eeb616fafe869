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

// Once, a second after opening: the window fills the main screen's usable area, frame
// included, in one change of its geometry. Where the frame has borders at the sides and the
// bottom as well as a title bar (most Linux and Windows desktops), all four are taken off, so
// no border hangs off the screen.
void Window1::BloomTimer_Action()
{
    // The frame's size is known once the window manager has put the window on the screen; a
    // window manager that has not done so yet (a very busy machine) gets a period more.
    if (isVisible() && windowHandle() && !windowHandle()->isExposed()) {
        BloomTimer()->start();
        return;
    }
    setClientGeometry(ScreenFitGeometry(screenMetrics().Available(), normalFrame()));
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
