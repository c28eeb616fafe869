// Time from the start of main() to the first painted caller window, and the process's peak
// memory, through the program's own start-up road. Run it with a private HOME (bench/run
// does), since opening the window creates the settings file.
//
//   bench_startup          the program's caller window
//   bench_startup --bare   for reference, a bare QWidget of the caller window's design size
//                          (800 x 552), shown straight from main(): what any Qt Widgets
//                          program pays on this machine before it draws its first window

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
#include <cstring>
#include <functional>

namespace
{
QElapsedTimer gClock;

// Notes the first paint of the watched window; the figure is taken once that paint and
// everything queued with it has run.
class FirstPaint final : public QObject
{
public:
    explicit FirstPaint(std::function<QWidget *()> watched) : watched_(std::move(watched)) {}
    qint64 nanoseconds = -1;

protected:
    bool eventFilter(QObject *object, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && !seen_) {
            auto *widget = qobject_cast<QWidget *>(object);
            QWidget *watched = watched_();
            if (widget && watched && widget->window() == watched) {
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
    std::function<QWidget *()> watched_;
    bool seen_ = false;
};

double peakMiB()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024.0; // KiB on Linux
}

// Runs the event loop until the watched window's first paint, then prints the figures; the
// exit status.
int measure(QApplication &application, FirstPaint &probe, const char *what)
{
    application.installEventFilter(&probe);
    QTimer::singleShot(30000, [] { QCoreApplication::exit(1); });
    const int status = QApplication::exec();
    application.removeEventFilter(&probe);
    if (status != 0 || probe.nanoseconds < 0) {
        std::fprintf(stderr, "%s was not painted within 30 s\n", what);
        return 1;
    }
    std::printf("start to first paint:  %.1f ms\n", probe.nanoseconds / 1e6);
    std::printf("peak memory:           %.1f MiB\n", peakMiB());
    return 0;
}
} // namespace

int main(int argc, char **argv)
{
    gClock.start();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");

    if (argc > 1 && std::strcmp(argv[1], "--bare") == 0) {
        QApplication application(argc, argv);
        QWidget window;
        window.resize(800, 552);
        window.show();
        FirstPaint probe([&window] { return &window; });
        return measure(application, probe, "the bare window");
    }

    Module1::CreateArrays();
    QApplication application(argc, argv);
    class App app;
    NewAppInstance(app);
    QTimer::singleShot(0, &app, &App::Event_Open);
    FirstPaint probe([] { return static_cast<QWidget *>(Window1IfOpen()); });
    const int status = measure(application, probe, "the caller window");
    RegisterAppObject(nullptr);
    return status;
}
