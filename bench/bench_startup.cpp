// Time from the start of main() to the first painted caller window, and the process's peak
// memory, through the program's own start-up road. Run it with a private HOME (bench/run
// does), since opening the window creates the settings file.

#include "app/app.h"
#include "app/module1.h"
#include "app/startup.h"
#include "board/window1.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QTimer>

#include <sys/resource.h>

#include <cstdio>

namespace
{
QElapsedTimer gClock;

// Notes the first paint of the caller window; the figure is taken once that paint and
// everything queued with it has run.
class FirstPaint final : public QObject
{
public:
    qint64 nanoseconds = -1;

protected:
    bool eventFilter(QObject *object, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && !seen_) {
            auto *widget = qobject_cast<QWidget *>(object);
            if (widget && Window1IfOpen() && widget->window() == Window1IfOpen()) {
                seen_ = true;
                QTimer::singleShot(0, [this] {
                    nanoseconds = gClock.nsecsElapsed();
                    QCoreApplication::exit(0);
                });
            }
        }
        return false;
    }

private:
    bool seen_ = false;
};

double peakMiB()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024.0; // KiB on Linux
}
} // namespace

int main(int argc, char **argv)
{
    gClock.start();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");

    Module1::CreateArrays();
    QApplication application(argc, argv);
    class App app;
    NewAppInstance(app);
    FirstPaint probe;
    application.installEventFilter(&probe);
    QTimer::singleShot(0, &app, &App::Event_Open);
    QTimer::singleShot(30000, [] { QCoreApplication::exit(1); });
    const int status = QApplication::exec();
    application.removeEventFilter(&probe);
    if (status != 0 || probe.nanoseconds < 0) {
        std::fprintf(stderr, "the caller window was not painted within 30 s\n");
        return 1;
    }
    std::printf("start to first paint:  %.1f ms\n", probe.nanoseconds / 1e6);
    std::printf("peak memory:           %.1f MiB\n", peakMiB());
    RegisterAppObject(nullptr);
    return 0;
}
