#include "board/window1.h"

#include "app/menubars.h"
#include "platform/controls.h"
#include "platform/implicitinstance.h"
#include "platform/menubar.h"
#include "platform/screen.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QShowEvent>
#include <QWindow>

namespace
{
ImplicitInstance<class Window1> gWindow1;
}

Window1::Window1()
{
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("Window1"));
    // A document window with close and minimise buttons, no maximise button, no title.
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    setWindowTitle(QString());
    MenuBar1()->InstallOn(this);

    content_ = new QWidget(this);
    content_->setObjectName(QStringLiteral("Content"));
    content_->setMinimumSize(800, 552);
    content_->setMaximumSize(32000, 32000);
    content_->resize(800, 552);
    setCentralWidget(content_);
    CreateControls();
    // The window takes the size that gives its controls' area the design size.
    resize(sizeHint().expandedTo(minimumSizeHint()));
    adjustSize();
}

QLabel *Window1::Digit(int index) const
{
    if (index < 0 || index >= int(digits_.size()))
        return nullptr;
    return digits_[size_t(index)];
}

QAction *Window1::menuItem(const char *name) const
{
    return MenuBar1()->Lookup(QString::fromLatin1(name));
}

QAction *Window1::HelpMenu() const
{
    return menuItem("HelpMenu");
}
QAction *Window1::QuorvelHelpAbout() const
{
    return menuItem("QuorvelHelpAbout");
}
QAction *Window1::Helpshow() const
{
    return menuItem("Helpshow");
}
QAction *Window1::CheckforUpdateMenu() const
{
    return menuItem("CheckforUpdateMenu");
}
QAction *Window1::CheckforUpdateCheckNow() const
{
    return menuItem("CheckforUpdateCheckNow");
}
QAction *Window1::SoundMenu() const
{
    return menuItem("SoundMenu");
}
QAction *Window1::SoundOff() const
{
    return menuItem("SoundOff");
}
QAction *Window1::SoundOn() const
{
    return menuItem("SoundOn");
}
QAction *Window1::FontColorMenu() const
{
    return menuItem("FontColorMenu");
}
QAction *Window1::FontColorBlack() const
{
    return menuItem("FontColorBlack");
}
QAction *Window1::FontColorPurple() const
{
    return menuItem("FontColorPurple");
}
QAction *Window1::FontColorOrange() const
{
    return menuItem("FontColorOrange");
}
QAction *Window1::FontColorRed() const
{
    return menuItem("FontColorRed");
}
QAction *Window1::FontColorGreen() const
{
    return menuItem("FontColorGreen");
}
QAction *Window1::FontColorBlue() const
{
    return menuItem("FontColorBlue");
}
QAction *Window1::PrintBatchSizeMenu() const
{
    return menuItem("PrintBatchSizeMenu");
}
QAction *Window1::PrintBatchSizeBingoSheets5() const
{
    return menuItem("PrintBatchSizeBingoSheets5");
}
QAction *Window1::PrintBatchSizeBingoSheets4() const
{
    return menuItem("PrintBatchSizeBingoSheets4");
}
QAction *Window1::PrintBatchSizeBingoSheets3() const
{
    return menuItem("PrintBatchSizeBingoSheets3");
}
QAction *Window1::PrintBatchSizeBingoSheets2() const
{
    return menuItem("PrintBatchSizeBingoSheets2");
}
QAction *Window1::PrintBatchSizeBingoSheets1() const
{
    return menuItem("PrintBatchSizeBingoSheets1");
}
QAction *Window1::PrintBatchSizeBingoSheets() const
{
    return menuItem("PrintBatchSizeBingoSheets");
}
QAction *Window1::EditMenu() const
{
    return menuItem("EditMenu");
}
QAction *Window1::EditSelectAll() const
{
    return menuItem("EditSelectAll");
}
QAction *Window1::UntitledMenu0() const
{
    return menuItem("UntitledMenu0");
}
QAction *Window1::EditClear() const
{
    return menuItem("EditClear");
}
QAction *Window1::EditPaste() const
{
    return menuItem("EditPaste");
}
QAction *Window1::EditCopy() const
{
    return menuItem("EditCopy");
}
QAction *Window1::EditCut() const
{
    return menuItem("EditCut");
}
QAction *Window1::UntitledMenu1() const
{
    return menuItem("UntitledMenu1");
}
QAction *Window1::EditUndo() const
{
    return menuItem("EditUndo");
}
QAction *Window1::FileMenu() const
{
    return menuItem("FileMenu");
}
QAction *Window1::FileQuit() const
{
    return menuItem("FileQuit");
}
QAction *Window1::FilePrint() const
{
    return menuItem("FilePrint");
}
QAction *Window1::FilePrintHelpA4() const
{
    return menuItem("FilePrintHelpA4");
}
QAction *Window1::FilePrintHelpUSLetter() const
{
    return menuItem("FilePrintHelpUSLetter");
}

QMargins Window1::normalFrame()
{
    if (!isMaximized())
        normalFrame_ = screenMetrics().FrameMargins(this);
    return normalFrame_;
}

void Window1::MoveBoundsInto(const QRect &area)
{
    const QRect room = ScreenFitGeometry(area, normalFrame());
    const QSize size = this->size().boundedTo(room.size());
    QWindow *window = windowHandle();
    if (window && window->isExposed()) {
        setClientGeometry(QRect(room.topLeft(), size));
        return;
    }
    // Not framed yet (the window opens): the window manager puts the frame's corner at the
    // window's position when it frames it (on X11 through the window's gravity), while the
    // frame's size is not known yet. The widget's own move keeps its geometry in step at once.
    resize(size);
    move(area.topLeft());
    if (window)
        window->setFramePosition(area.topLeft());
}

void Window1::setClientGeometry(const QRect &client)
{
    // A window manager holds a maximized window where it is; restored, the window takes the
    // geometry.
    if (isMaximized())
        setWindowState(windowState() & ~Qt::WindowMaximized);
    setGeometry(client);
}

void Window1::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    if (!opened_ && !event->spontaneous()) {
        opened_ = true;
        Event_Open();
    }
}

void Window1::closeEvent(QCloseEvent *event)
{
    event->accept();
    if (closing_)
        return;
    closing_ = true;
    // The game ends where closing begins: a failed save's message holds the close open, and
    // the calling timer would go on calling, and speaking, behind it.
    SetTimerMode(Timer1(), TimerOff);
    Event_Close();
}

void Window1::CloseUnattended()
{
    unattended_ = true;
    // A close under way can only be waiting on the message of a failed save; quitting
    // closes that message, and the close goes on to its end.
    if (closing_)
        QCoreApplication::quit();
    else
        close();
}

void Window1::resizeEvent(QResizeEvent *event)
{
    QMainWindow::resizeEvent(event);
    if (opened_)
        Event_Resized();
}

class Window1 *Window1()
{
    return gWindow1.Get();
}

class Window1 *Window1IfOpen()
{
    return gWindow1.IfOpen();
}
