#include "app/startup.h"

#include "app/app.h"
#include "app/menubars.h"
#include "app/module1.h"
#include "board/window1.h"
#include "platform/quitsignals.h"
#include "platform/speech.h"
#include "platform/windowtitles.h"

#include <QApplication>
#include <QTimer>

#include <cstdio>
#include <cstdlib>

#ifdef Q_OS_MACOS
#include <QMenuBar>
#endif

void NewAppInstance(class App &app)
{
    app.SetApplicationMenuBar(MenuBar1());
#ifdef Q_OS_MACOS
    // A menu bar without a parent is macOS's application-wide bar, shown while no window
    // of the program is open.
    auto *global = new QMenuBar(nullptr);
    for (QMenu *menu : MenuBar1()->Menus())
        global->addMenu(menu);
#endif
    RegisterAppObject(&app);
    app.ApplicationAddMenuHandlers();
}

void SetUpApplication()
{
    QApplication::setApplicationName(QStringLiteral("Quorvel"));
    // No display name: Qt would add it to every window's title ("Self Test — Quorvel").
    ShowEmptyTitlesAsNone();
}

namespace
{
// Writes out what is buffered for stdout and stderr before the process ends without its
// tear-down. No other stream is touched, and none is waited for: a library's thread may hold
// a stream of its own, or even one of these, while it blocks (libspeechd reads its daemon's
// socket through a stream it keeps locked until a line comes).
void flushStandardStreams()
{
    for (FILE *stream : {stdout, stderr}) {
        if (ftrylockfile(stream) == 0) {
            fflush_unlocked(stream);
            funlockfile(stream);
        }
    }
}
} // namespace

int RunQuorvel(int argc, char **argv)
{
    // The shared arrays exist before any object of the program.
    Module1::CreateArrays();

    int status = 0;
    {
        QApplication application(argc, argv);
        SetUpApplication();

        class App app;
        NewAppInstance(app);
        QTimer::singleShot(0, &app, &App::Event_Open);

        // Being told to end (logout, kill, Ctrl+C in a terminal) closes the caller window
        // as the user's Quit does, so the settings are saved, but waits on no message.
        QuitSignals quitSignals;
        QObject::connect(&quitSignals, &QuitSignals::Received, [] {
            if (class Window1 *window = Window1IfOpen())
                window->CloseUnattended();
            else
                QCoreApplication::quit();
        });

        status = QApplication::exec();

        RegisterAppObject(nullptr);
        Module1::Release();
        ReleaseMenuBars();

        // Speech still busy inside its sound library (a sound server that never answers holds
        // it there for half a minute) would run on into the program's and the libraries'
        // tear-down and crash there. The settings have been saved by now, so the process ends
        // at once, without that tear-down.
        if (!speech().Stop()) {
            flushStandardStreams();
            std::_Exit(status);
        }
    }
    return status;
}
