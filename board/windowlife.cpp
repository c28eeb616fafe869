// Opening, fitting to the screen, rescaling on resize, and closing the caller window.

#include "board/window1.h"

#include <QCoreApplication>

void Window1::Event_Open() {}
void Window1::BloomTimer_Action() {}
void Window1::Event_Resized() {}

void Window1::Event_Close()
{
    savePlist();
    QCoreApplication::quit();
}
