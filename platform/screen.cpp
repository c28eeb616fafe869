#include "platform/screen.h"

#include <QGuiApplication>
#include <QScreen>

QRect ScreenMetrics::Available() const
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
}
