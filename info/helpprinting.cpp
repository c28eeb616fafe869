// The two commands that print the help text, on US Letter and on A4 paper.

#include "app/app.h"
#include "info/help.h"
#include "platform/background.h"
#include "platform/printing.h"
#include "platform/styledtextprinter.h"

#include <QSizeF>
#include <QTextEdit>

#include <algorithm>

namespace
{

// The paper a command prints on, and the part of its page that the help text may use, in
// points.
struct PageArea {
    QPageSize::PageSizeId paper;
    int width;
    int height;
};
constexpr PageArea kUSLetter{QPageSize::Letter, 540, 720};
constexpr PageArea kA4{QPageSize::A4, 525, 770};
// The text block keeps a margin of 24 points on each side of the page area, so it is that
// much narrower and shorter, and its top left stands at (36, 36).
constexpr double kBlockInset = 48;
constexpr double kBlockLeft = 36;
constexpr double kBlockTop = 36;

// The text block on the job's pages. A printer may keep margins wider than the page area
// leaves: the block is then narrowed or shortened just enough to end at the printable area's
// edge, so that every line lies whole on the paper (a line's ink, a glyph's overhang
// included, ends inside its block); the text wraps shorter and may take more pages. A block
// that fits is the page area's as it is.
QSizeF textBlock(const PageArea &area, const Graphics &page)
{
    return QSizeF(std::min(area.width - kBlockInset, page.PageWidth() - kBlockLeft),
                  std::min(area.height - kBlockInset, page.PageHeight() - kBlockTop));
}

void printHelp(const PageArea &area)
{
    PrinterSetup setup;
    setup.Landscape = false;
    setup.PageSize = QPageSize(area.paper);
    setup.KeepPageSize = true;
    setup.DocName = QStringLiteral("Quorvel Help");
    std::unique_ptr<Graphics> page = printing().OpenPrinterDialog(setup, nullptr);
    if (page) {
        page->SetTextFont(QStringLiteral("Courier"));
        page->SetTextSize(10);
        page->SetForeColor(QColor(0, 0, 0));
        page->SetBold(true);

        QTextEdit *text = Help()->TextArea1();
        const QSizeF block = textBlock(area, *page);
        StyledTextPrinter printer(*text->document(), *page, block.width());
        // A new page only while text remains, so no blank page follows the last block.
        while (!printer.Eof()) {
            printer.DrawBlock(kBlockLeft, kBlockTop, block.height());
            if (!printer.Eof())
                page->NextPage();
            BackgroundTasks();
        }
    }
    // On every road, a cancelled dialog included. The job itself ends afterwards, when the
    // page graphics goes.
    Help()->close();
}

} // namespace

bool App::FilePrintHelpUSLetter_Action()
{
    printHelp(kUSLetter);
    return true;
}

bool App::FilePrintHelpA4_Action()
{
    printHelp(kA4);
    return true;
}
