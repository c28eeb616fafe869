// The menu commands of the sound, batch-size and colour groups, and the commands that open
// windows and print.

#include "app/app.h"
#include "app/menuitems.h"
#include "app/module1.h"
#include "board/window1.h"
#include "info/aboutbox.h"
#include "info/help.h"
#include "info/selftest.h"
#include "platform/menubar.h"

#include <QAction>

#include <initializer_list>

namespace
{

// Searches the registered App's menu bar on every call; debug builds assert that the object and
// its bar exist. Returns Lookup's result as it is.
QAction *lookUp(const char *name)
{
    class App *app = App();
    Q_ASSERT(app && app->ApplicationMenuBar());
    return app->ApplicationMenuBar()->Lookup(QString::fromLatin1(name));
}

// Sets the marks of a group in the given order: checked for chosen, cleared for the rest.
// Stops at the first item that is missing, leaving the marks set so far.
void setMarks(std::initializer_list<QAction *(*)()> order, QAction *(*chosen)())
{
    for (auto accessor : order) {
        QAction *item = accessor();
        if (!item)
            return;
        // The items are built as plain items, so each one is made checkable before it is marked.
        // The choice is matched by accessor function, not by QAction.
        item->setCheckable(true);
        item->setChecked(accessor == chosen);
    }
}

// Listed in menu order (1, 5, 10, 20, 50, 100 strips), which differs from the order of the handler
// table.
const std::initializer_list<QAction *(*)()> kBatchOrder = {
    PrintBatchSizeBingoSheets,  PrintBatchSizeBingoSheets1, PrintBatchSizeBingoSheets2,
    PrintBatchSizeBingoSheets3, PrintBatchSizeBingoSheets4, PrintBatchSizeBingoSheets5};

const std::initializer_list<QAction *(*)()> kColourOrder = {
    FontColorBlue, FontColorGreen, FontColorRed, FontColorOrange, FontColorPurple, FontColorBlack};

// Example: the 20-strip command sets BatchSize to 20 and checks only "20 Bingo Strips". The false
// goes back as HandleMenuCommand's answer.
bool batchCommand(qint32 size, QAction *(*item)())
{
    Module1::BatchSize = size;
    setMarks(kBatchOrder, item);
    return false;
}

// FontColor is changed before UpdateFont is called, so the caller window sees the new name. Unlike
// the batch and sound commands, this answers true.
bool colourCommand(const char *name, QAction *(*item)(),
                   std::initializer_list<QAction *(*)()> order = kColourOrder)
{
    Module1::FontColor = QString::fromLatin1(name);
    setMarks(order, item);
    Window1()->UpdateFont();
    return true;
}

} // namespace

// No caching: each call searches the current bar, so the accessor finds items in a bar that has
// been rebuilt.
QAction *SoundOn()
{
    return lookUp("SoundOn");
}
QAction *SoundOff()
{
    return lookUp("SoundOff");
}
QAction *FontColorBlue()
{
    return lookUp("FontColorBlue");
}
QAction *FontColorGreen()
{
    return lookUp("FontColorGreen");
}
QAction *FontColorRed()
{
    return lookUp("FontColorRed");
}
QAction *FontColorOrange()
{
    return lookUp("FontColorOrange");
}
QAction *FontColorPurple()
{
    return lookUp("FontColorPurple");
}
QAction *FontColorBlack()
{
    return lookUp("FontColorBlack");
}
QAction *PrintBatchSizeBingoSheets()
{
    return lookUp("PrintBatchSizeBingoSheets");
}
QAction *PrintBatchSizeBingoSheets1()
{
    return lookUp("PrintBatchSizeBingoSheets1");
}
QAction *PrintBatchSizeBingoSheets2()
{
    return lookUp("PrintBatchSizeBingoSheets2");
}
QAction *PrintBatchSizeBingoSheets3()
{
    return lookUp("PrintBatchSizeBingoSheets3");
}
QAction *PrintBatchSizeBingoSheets4()
{
    return lookUp("PrintBatchSizeBingoSheets4");
}
QAction *PrintBatchSizeBingoSheets5()
{
    return lookUp("PrintBatchSizeBingoSheets5");
}

bool App::SoundOn_Action()
{
    // The flag is set even when an item is missing and setMarks stops early.
    Module1::SoundFlag = true;
    setMarks({SoundOn, SoundOff}, SoundOn);
    return false;
}

bool App::SoundOff_Action()
{
    Module1::SoundFlag = false;
    setMarks({SoundOff, SoundOn}, SoundOff);
    return false;
}

bool App::PrintBatchSizeBingoSheets_Action()
{
    return batchCommand(1, PrintBatchSizeBingoSheets);
}
bool App::PrintBatchSizeBingoSheets1_Action()
{
    return batchCommand(5, PrintBatchSizeBingoSheets1);
}
bool App::PrintBatchSizeBingoSheets2_Action()
{
    return batchCommand(10, PrintBatchSizeBingoSheets2);
}
bool App::PrintBatchSizeBingoSheets3_Action()
{
    return batchCommand(20, PrintBatchSizeBingoSheets3);
}
bool App::PrintBatchSizeBingoSheets4_Action()
{
    return batchCommand(50, PrintBatchSizeBingoSheets4);
}
bool App::PrintBatchSizeBingoSheets5_Action()
{
    return batchCommand(100, PrintBatchSizeBingoSheets5);
}

bool App::FontColorBlue_Action()
{
    return colourCommand("Blue", FontColorBlue);
}
bool App::FontColorGreen_Action()
{
    return colourCommand("Green", FontColorGreen);
}
bool App::FontColorRed_Action()
{
    return colourCommand("Red", FontColorRed);
}
bool App::FontColorOrange_Action()
{
    return colourCommand("Orange", FontColorOrange);
}
bool App::FontColorPurple_Action()
{
    return colourCommand("Purple", FontColorPurple);
}

bool App::FontColorBlack_Action()
{
    // Black sets its own mark first; the marks end the same as for any other colour.
    return colourCommand("Black", FontColorBlack,
                         {FontColorBlack, FontColorBlue, FontColorGreen, FontColorRed,
                          FontColorOrange, FontColorPurple});
}

bool App::FilePrint_Action()
{
    BingoPrint();
    return false;
}

bool App::Helpshow_Action()
{
    Help()->show();
    return false;
}

bool App::QuorvelHelpAbout_Action()
{
    AboutBox()->show();
    return false;
}

// Shows the self-test window and answers true, as the colour commands do.
bool App::CheckforUpdateCheckNow_Action()
{
    selfTest()->show();
    return true;
}
