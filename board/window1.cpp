#include "board/window1.h"

#include "app/menubars.h"
#include "platform/implicitinstance.h"

#include <QCloseEvent>
#include <QCoreApplication>

namespace {
ImplicitInstance<class Window1> gWindow1;
}

Window1::Window1()
{
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("Window1"));
    setWindowTitle(QStringLiteral("Quorvel"));
    MenuBar1()->InstallOn(this);
    resize(800, 552);
}

void Window1::UpdateFont() {}

void Window1::savePlist() {}

void Window1::closeEvent(QCloseEvent *event)
{
    event->accept();
    QCoreApplication::quit();
}

class Window1 *Window1()
{
    return gWindow1.Get();
}

class Window1 *Window1IfOpen()
{
    return gWindow1.IfOpen();
}
