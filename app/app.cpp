/*
 * Builds the application object with its build version, keeps it behind a guarded global pointer,
 * and runs menu commands by name through a hash of handlers. RegisterAppObject must come before
 * ApplicationAddMenuHandlers, because each handler is bound to the registered object rather than
 * to this. ChooseMenuItem looks the name up in that hash and quietly does nothing for an unbound
 * name or when no object is registered. QuitApplication closes the caller window if one is open,
 * and otherwise quits the event loop directly.
 */
#include "app/app.h"

#include "board/window1.h"
#include "quorvel_build.h"

#include <QCoreApplication>
#include <QPointer>

namespace
{
// A QPointer becomes null when its App is destroyed, so App() returns nullptr afterwards instead
// of a dangling pointer.
QPointer<class App> gApp;
}

App::App()
    : MajorVersion(QuorvelBuild::MajorVersion), MinorVersion(QuorvelBuild::MinorVersion),
      BugVersion(QuorvelBuild::BugVersion),
      ShortVersion(QString::fromUtf8(QuorvelBuild::ShortVersion)),
      LongVersion(QString::fromUtf8(QuorvelBuild::LongVersion))
{
}

void App::Event_Open()
{
    Window1()->show();
}

void App::ApplicationAddMenuHandlers()
{
    // The order of the handlers among App's members.
    const std::pair<const char *, bool (App::*)()> commands[] = {
        {"SoundOn", &App::SoundOn_Action},
        {"SoundOff", &App::SoundOff_Action},
        {"Helpshow", &App::Helpshow_Action},
        {"FilePrint", &App::FilePrint_Action},
        {"PrintBatchSizeBingoSheets1", &App::PrintBatchSizeBingoSheets1_Action},
        {"PrintBatchSizeBingoSheets2", &App::PrintBatchSizeBingoSheets2_Action},
        {"PrintBatchSizeBingoSheets3", &App::PrintBatchSizeBingoSheets3_Action},
        {"PrintBatchSizeBingoSheets", &App::PrintBatchSizeBingoSheets_Action},
        {"PrintBatchSizeBingoSheets4", &App::PrintBatchSizeBingoSheets4_Action},
        {"PrintBatchSizeBingoSheets5", &App::PrintBatchSizeBingoSheets5_Action},
        {"QuorvelHelpAbout", &App::QuorvelHelpAbout_Action},
        {"FontColorBlue", &App::FontColorBlue_Action},
        {"FontColorGreen", &App::FontColorGreen_Action},
        {"FontColorRed", &App::FontColorRed_Action},
        {"FontColorOrange", &App::FontColorOrange_Action},
        {"FontColorPurple", &App::FontColorPurple_Action},
        {"FilePrintHelpUSLetter", &App::FilePrintHelpUSLetter_Action},
        {"CheckforUpdateCheckNow", &App::CheckforUpdateCheckNow_Action},
        {"FontColorBlack", &App::FontColorBlack_Action},
        {"FilePrintHelpA4", &App::FilePrintHelpA4_Action},
    };
    for (const auto &[name, method] : commands) {
        // The target is the registered object, not this, so RegisterAppObject must have run first.
        // Each lambda keeps its own copy of the target and of the member pointer.
        class App *target = ::App();
        Q_ASSERT(target);
        target->AddMenuHandler(QString::fromLatin1(name),
                               [target, method = method] { return (target->*method)(); });
    }
}

void App::AddMenuHandler(const QString &itemName, std::function<bool()> handler)
{
    // QHash::insert replaces an existing entry, so binding a name a second time keeps only the
    // later handler.
    handlers_.insert(itemName, std::move(handler));
}

bool App::HandleMenuCommand(const QString &itemName, bool *answer)
{
    const auto found = handlers_.constFind(itemName);
    if (found == handlers_.constEnd())
        return false;
    // The handler's answer is kept apart from the found flag: for "SoundOn" this returns true
    // while *answer gets false.
    const bool result = (*found)();
    if (answer)
        *answer = result;
    return true;
}

class App *App()
{
    return gApp;
}

void RegisterAppObject(class App *app)
{
    gApp = app;
}

void ChooseMenuItem(const QString &itemName)
{
    // The command's answer is dropped. This does nothing once start-up's tear-down has
    // unregistered the object.
    if (class App *app = App())
        app->HandleMenuCommand(itemName);
}

void QuitApplication()
{
    if (auto *window = Window1IfOpen())
        window->close();
    else
        QCoreApplication::quit();
}
