#include "platform/printing.h"

#include "platform/dialogs.h"

#include <QComboBox>
#include <QDir>
#include <QFontMetricsF>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QStringList>

namespace
{
void applySetup(QPrinter &printer, const PrinterSetup &setup)
{
    printer.setPageSize(setup.PageSize);
    printer.setPageOrientation(setup.Landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
    printer.setDocName(setup.DocName);
}

// The print dialog of a job that draws every page: it offers no page range, current page or
// selection. With those options off, Qt's dialog on CUPS still shows the range group, for the
// print server to pick the pages; "Print to File" ignores that choice, and strips the server
// leaves out would still use up their numbers. So the group is hidden too, each time the
// dialog shows (Qt shows it again then).
class AllPagesDialog final : public QPrintDialog
{
public:
    AllPagesDialog(QPrinter *printer, QWidget *parent) : QPrintDialog(printer, parent)
    {
        setOption(PrintPageRange, false);
        setOption(PrintCurrentPage, false);
        setOption(PrintSelection, false);
    }

    void setVisible(bool visible) override
    {
        QPrintDialog::setVisible(visible);
        if (!visible)
            return;
        if (QWidget *range = findChild<QWidget *>(QStringLiteral("gbPrintRange")))
            range->hide();
    }

    // The printer the user chose, as the dialog names it. A printer that the print server no
    // longer answers for (stopped while the dialog was open) is not set up on the QPrinter,
    // which then names neither printer nor file.
    QString ChosenPrinter() const
    {
        const auto *printers = findChild<QComboBox *>(QStringLiteral("printers"));
        return printers ? printers->currentText() : printer()->printerName();
    }
};

// What the user is told when the job cannot start, naming where it was to go: the file of
// "Print to File", or the printer.
QString cannotStart(const QPrinter &printer, const QString &chosenPrinter)
{
    if (printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty()) {
        return QStringLiteral(
                   "The file \u201c%1\u201d could not be written, so nothing was printed.")
            .arg(QDir::toNativeSeparators(printer.outputFileName()));
    }
    return QStringLiteral("The printer \u201c%1\u201d could not be opened, so nothing was printed.")
        .arg(chosenPrinter);
}
} // namespace

PainterGraphics::PainterGraphics(std::unique_ptr<QPrinter> printer)
    : printer_(std::move(printer)), painter_(std::make_unique<QPainter>())
{
    if (painter_->begin(printer_.get())) {
        applyPointScale();
        applyFont();
    }
}

PainterGraphics::~PainterGraphics()
{
    if (painter_->isActive())
        painter_->end();
}

bool PainterGraphics::IsActive() const
{
    return painter_->isActive();
}

void PainterGraphics::applyPointScale()
{
    // The painter's own origin is the printable area's top left; scale it so that one
    // unit is one point.
    const double scale = printer_->resolution() / 72.0;
    painter_->resetTransform();
    painter_->scale(scale, scale);
    // QPainter drops a pen equal to the one it holds, and a fresh painter already holds a
    // black pen one unit wide; the PDF engine then never sees a pen and strokes every outline
    // as a filled path, several times the work and the file size. Changing the pen first
    // makes the engine take it and draw native strokes (the same one-point line).
    painter_->setPen(Qt::NoPen);
    painter_->setPen(QPen(color_, 1.0));
}

void PainterGraphics::applyFont()
{
    QFont font(family_);
    // The painter is already scaled to points, so undo the device's own point-to-pixel step.
    font.setPointSizeF(size_ * 72.0 / printer_->logicalDpiY());
    font.setBold(bold_);
    painter_->setFont(font);
}

void PainterGraphics::SetTextFont(const QString &family)
{
    family_ = family;
    if (IsActive())
        applyFont();
}

void PainterGraphics::SetTextSize(double points)
{
    size_ = points > 0 ? points : 12;
    if (IsActive())
        applyFont();
}

void PainterGraphics::SetBold(bool bold)
{
    bold_ = bold;
    if (IsActive())
        applyFont();
}

void PainterGraphics::SetForeColor(const QColor &color)
{
    color_ = color;
    if (IsActive())
        painter_->setPen(QPen(color_, 1.0));
}

void PainterGraphics::DrawRect(double x, double y, double width, double height)
{
    if (!IsActive())
        return;
    painter_->setBrush(Qt::NoBrush);
    painter_->drawRect(QRectF(x, y, width, height));
}

void PainterGraphics::DrawString(const QString &text, double x, double y, double wrapWidth,
                                 bool /*condense*/)
{
    if (!IsActive())
        return;
    const QFontMetricsF metrics(painter_->font(), printer_.get());
    if (wrapWidth <= 0 || metrics.horizontalAdvance(text) <= wrapWidth) {
        painter_->drawText(QPointF(x, y), text);
        return;
    }
    // Break at blanks; a single word wider than the wrap width stands on a line of its own.
    const QStringList words = text.split(u' ');
    QString line;
    double baseline = y;
    for (const QString &word : words) {
        const QString candidate = line.isEmpty() ? word : line + u' ' + word;
        if (!line.isEmpty() && metrics.horizontalAdvance(candidate) > wrapWidth) {
            painter_->drawText(QPointF(x, baseline), line);
            baseline += metrics.lineSpacing();
            line = word;
        } else {
            line = candidate;
        }
    }
    painter_->drawText(QPointF(x, baseline), line);
}

void PainterGraphics::NextPage()
{
    if (!IsActive())
        return;
    printer_->newPage();
    applyPointScale();
}

QPainter *PainterGraphics::Painter()
{
    return IsActive() ? painter_.get() : nullptr;
}

double PainterGraphics::PageWidth() const
{
    return printer_->pageLayout().paintRect(QPageLayout::Point).width();
}

double PainterGraphics::PageHeight() const
{
    return printer_->pageLayout().paintRect(QPageLayout::Point).height();
}

std::unique_ptr<Graphics> Printing::OpenPrinterDialog(const PrinterSetup &setup, QWidget *parent)
{
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    applySetup(*printer, setup);
    QString failure;
    {
        AllPagesDialog dialog(printer.get(), parent);
        if (dialog.exec() != QDialog::Accepted)
            return nullptr;
        // Worded now, while the dialog can still name the printer.
        failure = cannotStart(*printer, dialog.ChosenPrinter());
    }
    auto graphics = std::make_unique<PainterGraphics>(std::move(printer));
    if (graphics->IsActive())
        return graphics;
    // The user confirmed the dialog, so a job that cannot start must not pass for a cancel.
    dialogs().Message(parent, failure);
    return nullptr;
}

std::unique_ptr<QPrinter> MakePdfPrinter(const QString &path, const PrinterSetup &setup)
{
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setOutputFileName(path);
    applySetup(*printer, setup);
    return printer;
}

std::unique_ptr<Graphics> OpenPdfGraphics(const QString &path, const PrinterSetup &setup)
{
    auto graphics = std::make_unique<PainterGraphics>(MakePdfPrinter(path, setup));
    if (!graphics->IsActive())
        return nullptr;
    return graphics;
}
