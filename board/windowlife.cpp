// Opening, fitting to the screen, rescaling on resize, and closing the caller window.

#include "board/window1.h"

#include "platform/controls.h"
#include "platform/rubberviews.h"
#include "platform/screen.h"

#include <QCoreApplication>
#include <QPushButton>
#include <QTimer>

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

// Once, a second after opening: the window fills the main screen's available area, frame
// included.
void Window1::BloomTimer_Action()
{
    showMaximized();
    const int d = geometry().top() - BoundsTop();
    const QRect available = screenMetrics().Available();
    setWindowState(windowState() & ~Qt::WindowMaximized);
    SetTop(available.top() + d);
    SetLeft(available.left());
    SetWidth(available.width());
    SetHeight(available.height() - d);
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
    savePlist();
    QCoreApplication::quit();
}
