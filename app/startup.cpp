#include "app/startup.h"

#include "app/app.h"
#include "app/menubars.h"
#include "app/module1.h"
#include "board/window1.h"
#include "platform/quitsignals.h"
#include "platform/speech.h"
#include "platform/windowtitles.h"
#include "quorvel_build.h"

#include <QApplication>
#include <QIcon>
#include <QTimer>

#include <cstdio>
#include <cstdlib>

#if defined(__SANITIZE_ADDRESS__)
#define QUORVEL_LEAK_CHECK
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QUORVEL_LEAK_CHECK
#endif
#endif
#ifdef QUORVEL_LEAK_CHECK
#include <sanitizer/lsan_interface.h>
#endif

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
    QApplication::setApplicationName(QString::fromLatin1(QuorvelBuild::AppName));
    // The desktop entry that the windows belong to; on Wayland it is their application id, by
    // which the dock shows the entry's name and icon for them.
    QGuiApplication::setDesktopFileName(QString::fromLatin1(QuorvelBuild::AppId));
    // Every window's icon, from the drawn PNGs in each size the build lists
    // (resources/icons/sizes), opened by name: no image plugin is needed for it. Qt decodes each as
    // it is added, and gives the X server every size the icon holds (_NET_WM_ICON), where the
    // window manager takes the one it needs.
    QIcon icon;
    for (int size : {QUORVEL_ICON_SIZES})
        icon.addFile(QStringLiteral(":/icons/%1x%1/quorvel.png").arg(size));
    QApplication::setWindowIcon(icon);
    // No display name: Qt would add it to every window's title ("Self Test — Quorvel").
    ShowEmptyTitlesAsNone();
}

// Qt Multimedia's PulseAudio engines, which flite plays through, are globals torn down by exit
// handlers, and that tear-down now and then trips libpulse's own assertions and aborts a
// process that has done all it should. What the process wrote to stdout and stderr is written
// out first; no other stream is touched, and none is waited for: a library's thread may hold
// one while it blocks (libspeechd reads its daemon's socket through a stream it keeps locked
// until a line comes).
void EndProcess(int status)
{
    for (FILE *stream : {stdout, stderr}) {
        if (ftrylockfile(stream) == 0) {
            fflush_unlocked(stream);
            funlockfile(stream);
        }
    }
#ifdef QUORVEL_LEAK_CHECK
    // The sanitizer build looks for leaks at exit; the process ends here instead.
    __lsan_do_leak_check();
#endif
    std::_Exit(status);
}

void RunQuorvel(int argc, char **argv)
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

        // Speech still busy inside its library (a sound server or a speech-dispatcher daemon
        // that never answers holds it there for half a minute) would come back into the
        // application's tear-down and crash there. The settings have been saved by now, so the
        // process ends before it.
        if (!speech().Stop())
            EndProcess(status);
    }
    EndProcess(status);
}
