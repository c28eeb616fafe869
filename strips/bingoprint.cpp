#include "app/app.h"
#include "app/module1.h"
#include "board/window1.h"
#include "platform/background.h"
#include "platform/printing.h"
#include "strips/strippage.h"

void App::BingoPrint()
{
    PrinterSetup setup;
    setup.Landscape = false;
    const qint32 stripCount = Module1::BatchSize;
    const qint32 firstStrip = Module1::CardNumber;
    setup.DocName = Strips::JobName(Module1::CardNumber, stripCount);
    std::unique_ptr<Graphics> page = printing().OpenPrinterDialog(setup, nullptr);
    if (!page)
        return;

    for (qint32 stripIndex = 1; stripIndex <= stripCount; ++stripIndex) {
        // A printer whose printable area is smaller than the page gets it scaled down as a
        // whole, page by page: the footer's width follows the page's own strip number.
        page->FitToPrintableArea(
            Strips::PageExtent(Strips::FormatStripNumber(Module1::CardNumber)));
        Strips::DrawTicketGrids(*page);
        FillArrays();
        Strips::DrawStripNumbers(*page);
        Strips::DrawStripFooter(*page);
        if (stripIndex == stripCount)
            break;
        page->NextPage();
        BackgroundTasks();
    }

    // Ending the job hands its pages on. Pages that could not be (a file that could not be
    // written whole, which the user has been told) printed nothing, so their numbers are used
    // again. Otherwise the strip numbers the job used are written to the settings file at
    // once, so that a program that stops before its window closes never prints them again.
    const bool delivered = page->EndJob();
    page.reset();
    if (!delivered) {
        Module1::CardNumber = firstStrip;
        return;
    }
    if (auto *w = Window1IfOpen())
        w->savePlist();
}
