#pragma once
// The application object: its Open event, the menu commands bound to menu items by name,
// the strip operations and the application's version.

#include <QHash>
#include <QObject>
#include <QString>

#include <functional>

class MenuBar;

class App final : public QObject
{
    Q_OBJECT
public:
    App();

    // Shows the caller window.
    void Event_Open();

    // Menu commands, each bound to the menu item of its name without "_Action". The
    // Boolean is the command's answer to the menu dispatch.
    bool SoundOn_Action();
    bool SoundOff_Action();
    bool Helpshow_Action();
    bool FilePrint_Action();
    bool PrintBatchSizeBingoSheets1_Action();
    bool PrintBatchSizeBingoSheets2_Action();
    bool PrintBatchSizeBingoSheets3_Action();
    bool PrintBatchSizeBingoSheets_Action();
    bool PrintBatchSizeBingoSheets4_Action();
    bool PrintBatchSizeBingoSheets5_Action();
    bool QuorvelHelpAbout_Action();
    bool FontColorBlue_Action();
    bool FontColorGreen_Action();
    bool FontColorRed_Action();
    bool FontColorOrange_Action();
    bool FontColorPurple_Action();
    bool FilePrintHelpUSLetter_Action();
    bool CheckforUpdateCheckNow_Action();
    bool FontColorBlack_Action();
    bool FilePrintHelpA4_Action();

    // Fills the current strip R1..R18 with a new random strip.
    void FillArrays();
    // Prints a batch of BatchSize strips after the print dialog.
    void BingoPrint();

    // The application's version, from the build.
    const qint32 MajorVersion;
    const qint32 MinorVersion;
    const qint32 BugVersion;
    const QString ShortVersion;
    const QString LongVersion;

    // The application's menu bar, in which the menu-item accessors look items up.
    MenuBar *ApplicationMenuBar() const { return menuBar_; }
    void SetApplicationMenuBar(MenuBar *bar) { menuBar_ = bar; }

    // Binds the 20 menu commands to their items' names.
    void ApplicationAddMenuHandlers();
    // Binds (or rebinds) one item name to a handler.
    void AddMenuHandler(const QString &itemName, std::function<bool()> handler);
    // Runs the handler bound to itemName. False when no handler is bound to that name;
    // otherwise true, with the handler's answer in *answer when answer is given.
    bool HandleMenuCommand(const QString &itemName, bool *answer = nullptr);
    bool HasMenuHandler(const QString &itemName) const { return handlers_.contains(itemName); }

private:
    MenuBar *menuBar_ = nullptr;
    QHash<QString, std::function<bool()>> handlers_;
};

// The registered application object; nullptr before start-up registers it.
class App *App();
// Makes app the application object that App() returns (nullptr to unregister).
void RegisterAppObject(class App *app);

// Runs the command bound to a chosen menu item's name, if any.
void ChooseMenuItem(const QString &itemName);
// Quits as the Quit item does: through the caller window's close, which saves the
// settings, or at once when no caller window is open.
void QuitApplication();
