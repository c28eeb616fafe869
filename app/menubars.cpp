/*
 * Builds the two menu bars from tables of rows and sends each chosen item to the code that handles
 * it. Rows are applied in order, so a menu's row must come before the rows of its items. Each
 * bar's ItemChosen signal goes to one lambda: Edit items run edit commands, FileQuit quits, and
 * every other name goes to the application's handler table. Each bar is created on its first
 * request, held in a QPointer and deleted by ReleaseMenuBars.
 */
#include "app/menubars.h"

#include "app/app.h"
#include "platform/editcommands.h"

#include <QAction>
#include <QPointer>

#include <initializer_list>

namespace
{

struct Row {
    const char *name;
    MenuBar::Kind kind;
    const char *caption;
    // A key sequence as text; an empty string gives the item no shortcut.
    const char *shortcut;
    const char *parent; // nullptr: a top-level menu of the bar
};

using K = MenuBar::Kind;

// Builds rows in order: menus are appended to the bar, items to their menu, found by name.
void build(MenuBar &bar, std::initializer_list<Row> rows)
{
    for (const Row &row : rows) {
        if (!row.parent)
            bar.AppendMenu(row.name, row.caption, row.kind);
        else
            bar.AppendItem(row.parent, row.name, row.caption, row.shortcut, row.kind);
    }
}

// The File menu's help-printing items come first in both bars.
const std::initializer_list<Row> kHelpPrintRows = {
    {"FileMenu", K::Item, "&File", "", nullptr},
    {"FilePrintHelpUSLetter", K::Item, "Print Help (US Letter)", "", "FileMenu"},
    {"FilePrintHelpA4", K::Item, "Print Help (A4)", "", "FileMenu"},
};

// Shared by both bars. The separators have the caption "-" but names of their own, UntitledMenu0
// and UntitledMenu1.
const std::initializer_list<Row> kEditRows = {
    {"EditMenu", K::Item, "&Edit", "", nullptr},
    {"EditUndo", K::Item, "&Undo", "Cmd+Z", "EditMenu"},
    {"UntitledMenu1", K::Item, "-", "", "EditMenu"},
    {"EditCut", K::Item, "Cu&t", "Cmd+X", "EditMenu"},
    {"EditCopy", K::Item, "&Copy", "Cmd+C", "EditMenu"},
    {"EditPaste", K::Item, "&Paste", "Cmd+V", "EditMenu"},
    {"EditClear", K::Item, "Clear", "", "EditMenu"},
    {"UntitledMenu0", K::Item, "-", "", "EditMenu"},
    {"EditSelectAll", K::Item, "Select &All", "Cmd+A", "EditMenu"},
};

// The Edit items act on the focused text and the Quit item quits; every other item goes to
// the application's commands by name.
void connectItems(MenuBar &bar)
{
    // Captured by value into the lambda below, so the table lives on after this function returns.
    const std::pair<const char *, EditCommand> editItems[] = {
        {"EditUndo", EditCommand::Undo},   {"EditCut", EditCommand::Cut},
        {"EditCopy", EditCommand::Copy},   {"EditPaste", EditCommand::Paste},
        {"EditClear", EditCommand::Clear}, {"EditSelectAll", EditCommand::SelectAll},
    };
    // With the bar as the context object, the connection ends when the bar is deleted.
    QObject::connect(&bar, &MenuBar::ItemChosen, &bar, [editItems](const QString &name) {
        for (const auto &[item, command] : editItems) {
            if (name == QLatin1String(item)) {
                RunEditCommand(command);
                return;
            }
        }
        // FileQuit has no App handler, so it is caught here. Names bound to nothing, such as a
        // menu's own name, pass to ChooseMenuItem, which ignores them.
        if (name == QLatin1String("FileQuit"))
            QuitApplication();
        else
            ChooseMenuItem(name);
    });
}

// The QPointers clear themselves when a bar is deleted, so after a deletion the accessor below
// builds a new bar.
QPointer<class MenuBar1> gMenuBar1;
QPointer<class MenuBar2> gMenuBar2;

} // namespace

// The order of these calls is the order of the top-level menus: File, Edit, Print Batch Size, Font
// Color, Sound, Check for Update and Help.
MenuBar1::MenuBar1()
{
    Untitled0();
    Untitled1();
    Untitled2();
    Untitled3();
    Untitled4();
    Untitled5();
    Untitled6();
    connectItems(*this);
}

void MenuBar1::Untitled0()
{
    // The shared rows create FileMenu, so the next call can add Print and Quit under it. Quit
    // alone has the QuitItem kind.
    build(*this, kHelpPrintRows);
    build(*this, {
                     {"FilePrint", K::Item, "Print Bingo Strip Batch", "", "FileMenu"},
                     {"FileQuit", K::QuitItem, "Quit", "Cmd+Q", "FileMenu"},
                 });
}

void MenuBar1::Untitled1()
{
    build(*this, kEditRows);
}

void MenuBar1::Untitled2()
{
    // The suffixes do not follow the sizes: the name without a number is 1 strip, 1 is 5, 2 is 10,
    // and so on up to 5, which is 100. The batch commands set the same sizes.
    build(*this,
          {
              {"PrintBatchSizeMenu", K::Item, "Print Batch Size", "", nullptr},
              {"PrintBatchSizeBingoSheets", K::Item, "1 Bingo Strip", "", "PrintBatchSizeMenu"},
              {"PrintBatchSizeBingoSheets1", K::Item, "5 Bingo Strips", "", "PrintBatchSizeMenu"},
              {"PrintBatchSizeBingoSheets2", K::Item, "10 Bingo Strips", "", "PrintBatchSizeMenu"},
              {"PrintBatchSizeBingoSheets3", K::Item, "20 Bingo Strips", "", "PrintBatchSizeMenu"},
              {"PrintBatchSizeBingoSheets4", K::Item, "50 Bingo Strips", "", "PrintBatchSizeMenu"},
              {"PrintBatchSizeBingoSheets5", K::Item, "100 Bingo Strips", "", "PrintBatchSizeMenu"},
          });
}

void MenuBar1::Untitled3()
{
    build(*this, {
                     {"FontColorMenu", K::Item, "Font Color", "", nullptr},
                     {"FontColorBlue", K::Item, "Blue", "", "FontColorMenu"},
                     {"FontColorGreen", K::Item, "Green", "", "FontColorMenu"},
                     {"FontColorRed", K::Item, "Red", "", "FontColorMenu"},
                     {"FontColorOrange", K::Item, "Orange", "", "FontColorMenu"},
                     {"FontColorPurple", K::Item, "Purple", "", "FontColorMenu"},
                     {"FontColorBlack", K::Item, "Black", "", "FontColorMenu"},
                 });
}

void MenuBar1::Untitled4()
{
    build(*this, {
                     {"SoundMenu", K::Item, "Sound", "", nullptr},
                     {"SoundOn", K::Item, "On", "", "SoundMenu"},
                     {"SoundOff", K::Item, "Off", "", "SoundMenu"},
                 });
}

void MenuBar1::Untitled5()
{
    // Both this top-level menu and About... have the ApplicationMenuItem kind, unlike the other
    // rows.
    build(*this,
          {
              {"CheckforUpdateMenu", K::ApplicationMenuItem, "Check for Update", "", nullptr},
              {"CheckforUpdateCheckNow", K::Item, "Check Now", "", "CheckforUpdateMenu"},
          });
}

void MenuBar1::Untitled6()
{
    build(*this, {
                     {"HelpMenu", K::Item, "QV Help ", "", nullptr},
                     {"Helpshow", K::Item, "Show Help", "", "HelpMenu"},
                     {"QuorvelHelpAbout", K::ApplicationMenuItem, "About...", "", "HelpMenu"},
                 });
}

// Has only the File help-printing items and Edit. Its help items still reach App by name through
// the same lambda.
MenuBar2::MenuBar2()
{
    Untitled0();
    Untitled1();
    connectItems(*this);
}

void MenuBar2::Untitled0()
{
    build(*this, kHelpPrintRows);
}

void MenuBar2::Untitled1()
{
    build(*this, kEditRows);
}

class MenuBar1 *MenuBar1()
{
    if (!gMenuBar1)
        gMenuBar1 = new class MenuBar1();
    return gMenuBar1;
}

class MenuBar2 *MenuBar2()
{
    if (!gMenuBar2)
        gMenuBar2 = new class MenuBar2();
    return gMenuBar2;
}

void ReleaseMenuBars()
{
    // Deleting a null data() does nothing, so a bar that was never built is skipped.
    delete gMenuBar1.data();
    delete gMenuBar2.data();
}
