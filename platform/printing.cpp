#include "platform/printing.h"

#include "platform/dialogs.h"
#include "platform/savefile.h"

#include <QChildEvent>
#include <QComboBox>
#include <QDir>
#include <QFontMetricsF>
#include <QPainter>
#include <QPdfWriter>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QSaveFile>
#include <QStringList>

#include <algorithm>
#include <optional>

#if QT_CONFIG(cups)
#include <QLibrary>
#include <cups/cups.h>
#endif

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
//
// The dialog can keep the job's paper too. Qt starts a printer's properties (the paper among
// them) at the printer's own default paper, makes them afresh for each printer chosen, and
// when the dialog is confirmed sets the printer up from them, even when the user never opened
// them. So the properties show the job's paper each time they open, until the user confirms
// them; and when the dialog is confirmed, a printer whose properties the user did not confirm
// gets the job's paper, where it has that paper.
class AllPagesDialog final : public QPrintDialog
{
public:
    // paper: the paper to keep, if any.
    AllPagesDialog(QPrinter *printer, std::optional<QPageSize> paper, QWidget *parent)
        : QPrintDialog(printer, parent), paper_(std::move(paper))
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

    void accept() override
    {
        QPrintDialog::accept();
        // Qt may keep the dialog open (a conflict it asks about).
        if (!paper_ || result() != Accepted || confirmed_ || !offersPaper())
            return;
        printer()->setPageSize(*paper_);
    }

    // The printer the user chose, as the dialog names it. A printer that the print server no
    // longer answers for (stopped while the dialog was open) is not set up on the QPrinter,
    // which then names neither printer nor file.
    QString ChosenPrinter() const
    {
        const auto *printers = findChild<QComboBox *>(QStringLiteral("printers"));
        return printers ? printers->currentText() : printer()->printerName();
    }

protected:
    // The properties are a dialog of Qt's own, a child of this one, made when they first
    // open; each child is watched for it.
    void childEvent(QChildEvent *event) override
    {
        QPrintDialog::childEvent(event);
        if (event->added())
            event->child()->installEventFilter(this);
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show) {
            if (auto *dialog = qobject_cast<QDialog *>(watched))
                showPaper(dialog);
        }
        return QPrintDialog::eventFilter(watched, event);
    }

private:
    // On properties that open, the job's paper as though the user had picked it: the page
    // preview and the printer's paper option follow.
    void showPaper(QDialog *properties)
    {
        auto *sizes = properties->findChild<QComboBox *>(QStringLiteral("pageSizeCombo"));
        if (!paper_ || !sizes || properties == confirmed_)
            return;
        if (properties != properties_) {
            properties_ = properties;
            connect(properties, &QDialog::accepted, this,
                    [this, properties] { confirmed_ = properties; });
        }
        for (int i = 0; i < sizes->count(); ++i) {
            if (qvariant_cast<QPageSize>(sizes->itemData(i)).isEquivalentTo(*paper_)) {
                sizes->setCurrentIndex(i);
                return;
            }
        }
    }

    // Whether the chosen output takes the job's paper: a file takes any, and so does a
    // printer that lists no papers of its own.
    bool offersPaper() const
    {
        if (printer()->outputFormat() == QPrinter::PdfFormat)
            return true;
        const QList<QPageSize> papers = QPrinterInfo(*printer()).supportedPageSizes();
        return papers.isEmpty() ||
               std::any_of(papers.begin(), papers.end(), [this](const QPageSize &paper) {
                   return paper.isEquivalentTo(*paper_);
               });
    }

    std::optional<QPageSize> paper_;
    // The properties last shown, and those the user confirmed. Qt deletes them when another
    // printer is chosen, which clears these too.
    QPointer<QDialog> properties_;
    QPointer<QDialog> confirmed_;
};

// A failure's message, with the reason the system or the print server gave, when there is one.
QString withReason(QString text, const QString &reason)
{
    if (!reason.isEmpty())
        text += QStringLiteral("\n\nReason: %1").arg(reason);
    return text;
}

// What the user is told when a job printed to a file cannot be written, whether from the
// start or part-way.
QString fileNotWritten(const QString &path, const QString &reason)
{
    return withReason(
        QStringLiteral("The file \u201c%1\u201d could not be written, so nothing was printed.")
            .arg(QDir::toNativeSeparators(path)),
        reason);
}

// Why the print server refused the job that the painter just ended on this thread, or nothing
// when it took it. Qt hands the job to libcups as the painter ends and drops the server's
// answer, which libcups keeps for the thread that asked (the error of its last request). A job
// the server takes and holds (a paused queue, a device that fails later) is no refusal: it
// waits in the queue, where the desktop's print queue shows it.
std::optional<QString> refusal()
{
#if QT_CONFIG(cups)
    // The library is the one Qt's print plugin loaded for the job, already in the process.
    QLibrary cups(QStringLiteral("cups"), 2);
    const auto lastError =
        reinterpret_cast<decltype(&cupsLastError)>(cups.resolve("cupsLastError"));
    const auto lastErrorString =
        reinterpret_cast<decltype(&cupsLastErrorString)>(cups.resolve("cupsLastErrorString"));
    if (lastError && lastErrorString && lastError() > IPP_STATUS_OK_EVENTS_COMPLETE)
        return QString::fromUtf8(lastErrorString());
#endif
    return std::nullopt;
}

// Where the pages of a job go, and how they are handed on once drawn.
class PageOutput
{
public:
    virtual ~PageOutput() = default;
    // The device the pages are drawn on; nullptr when it could not be opened.
    virtual QPagedPaintDevice *Device() = 0;
    virtual int Resolution() const = 0;
    // What the user is told when the job cannot start.
    virtual QString CannotStart() const = 0;
    // Hands the pages on once the painter has ended (painted: whether that went well). False,
    // with what the user is told, when they could not be; nothing of the job is then left.
    virtual bool Deliver(bool painted, QString *failure) = 0;
};

// A job for a printer of the print server, which is handed the pages when the painter ends and
// may refuse them then (a queue that does not accept jobs, or one gone meanwhile).
class PrinterOutput final : public PageOutput
{
public:
    PrinterOutput(std::unique_ptr<QPrinter> printer, QString name)
        : printer_(std::move(printer)), name_(std::move(name))
    {
    }
    QPagedPaintDevice *Device() override { return printer_.get(); }
    int Resolution() const override { return printer_->resolution(); }
    QString CannotStart() const override
    {
        return QStringLiteral(
                   "The printer \u201c%1\u201d could not be opened, so nothing was printed.")
            .arg(name_);
    }
    bool Deliver(bool painted, QString *failure) override
    {
        // Read at once, before any other request of this thread's to the server.
        const std::optional<QString> refused = painted ? refusal() : std::nullopt;
        if (painted && !refused)
            return true;
        *failure = withReason(
            QStringLiteral("The printer \u201c%1\u201d could not take the job, so nothing "
                           "was printed.")
                .arg(name_),
            refused.value_or(QString()));
        return false;
    }

private:
    std::unique_ptr<QPrinter> printer_;
    QString name_;
};

// A job printed to a file, set up as the printer of "Print to File" is. Qt's own PDF output
// reports no failed write, so the PDF is written here, through a temporary file beside the
// chosen one that takes the chosen name only once the whole job is written and stored. A job
// that fails part-way leaves the name as it was: absent, or the file it held.
class PdfFileOutput final : public PageOutput
{
public:
    explicit PdfFileOutput(const QPrinter &setUp) : path_(setUp.outputFileName()), file_(path_)
    {
        // Never write into a file that is there: a job cut off would leave it broken.
        file_.setDirectWriteFallback(false);
        if (!file_.open(QIODevice::WriteOnly)) {
            reason_ = file_.errorString();
            return;
        }
        writer_ = std::make_unique<QPdfWriter>(&file_);
        writer_->setPdfVersion(setUp.pdfVersion());
        writer_->setResolution(setUp.resolution());
        writer_->setPageLayout(setUp.pageLayout());
        writer_->setTitle(setUp.docName());
        writer_->setCreator(setUp.creator());
    }
    QPagedPaintDevice *Device() override { return writer_.get(); }
    int Resolution() const override { return writer_ ? writer_->resolution() : 72; }
    QString CannotStart() const override { return fileNotWritten(path_, reason_); }
    bool Deliver(bool painted, QString *failure) override
    {
        if (!painted) {
            file_.cancelWriting();
            file_.commit();
            *failure = fileNotWritten(path_, QString());
            return false;
        }
        if (const std::optional<SaveFailure> failed = CommitWhole(file_)) {
            *failure = fileNotWritten(path_, failed->reason);
            return false;
        }
        return true;
    }

private:
    QString path_;
    QString reason_;
    QSaveFile file_;
    std::unique_ptr<QPdfWriter> writer_; // goes before the file it writes to
};

// Graphics over a QPainter on the pages of a job.
class PainterGraphics final : public Graphics
{
public:
    // The page graphics of a job on output, or nullptr when it cannot start, which a message
    // box (on parent) has then said. The message when the job ends goes on parent too.
    static std::unique_ptr<Graphics> Start(std::unique_ptr<PageOutput> output, QWidget *parent)
    {
        std::unique_ptr<PainterGraphics> graphics(new PainterGraphics(std::move(output), parent));
        if (graphics->painter_.isActive())
            return graphics;
        // The user confirmed the dialog, so a job that cannot start must not pass for a cancel.
        graphics->delivered_ = false;
        dialogs().Message(parent, graphics->output_->CannotStart());
        return nullptr;
    }
    ~PainterGraphics() override { EndJob(); }

    void SetTextFont(const QString &family) override;
    void SetTextSize(double points) override;
    void SetBold(bool bold) override;
    void SetForeColor(const QColor &color) override;
    void DrawRect(double x, double y, double width, double height) override;
    void DrawString(const QString &text, double x, double y, double wrapWidth,
                    bool condense) override;
    void NextPage() override;
    double FitToPrintableArea(const QRectF &extent) override;
    QPainter *Painter() override;
    double PageWidth() const override;
    double PageHeight() const override;
    bool EndJob() override;

private:
    PainterGraphics(std::unique_ptr<PageOutput> output, QWidget *parent);
    // False once the job has ended, and for a job that could not start: every drawing call
    // then does nothing.
    bool isActive() const { return painter_.isActive(); }
    void applyFont();
    void applyPointScale();

    std::unique_ptr<PageOutput> output_;
    QPointer<QWidget> parent_;
    QPainter painter_;
    std::optional<bool> delivered_; // set once the job has ended
    QString family_ = QStringLiteral("Helvetica");
    double size_ = 12;
    bool bold_ = false;
    QColor color_ = Qt::black;
    double pageScale_ = 1; // of the drawing, kept from page to page
};

PainterGraphics::PainterGraphics(std::unique_ptr<PageOutput> output, QWidget *parent)
    : output_(std::move(output)), parent_(parent)
{
    if (QPagedPaintDevice *device = output_->Device(); device && painter_.begin(device)) {
        applyPointScale();
        applyFont();
    }
}

bool PainterGraphics::EndJob()
{
    if (!delivered_) {
        const bool painted = painter_.end();
        QString failure;
        delivered_ = output_->Deliver(painted, &failure);
        if (!*delivered_)
            dialogs().Message(parent_, failure);
    }
    return *delivered_;
}

void PainterGraphics::applyPointScale()
{
    // The painter's own origin is the printable area's top left; scale it so that one
    // unit is one point, times the scale that fits the drawing to the area.
    const double scale = output_->Resolution() / 72.0 * pageScale_;
    painter_.resetTransform();
    painter_.scale(scale, scale);
    // QPainter drops a pen equal to the one it holds, and a fresh painter already holds a
    // black pen one unit wide; the PDF engine then never sees a pen and strokes every outline
    // as a filled path, several times the work and the file size. Changing the pen first
    // makes the engine take it and draw native strokes (the same one-point line).
    painter_.setPen(Qt::NoPen);
    painter_.setPen(QPen(color_, 1.0));
}

void PainterGraphics::applyFont()
{
    QFont font(family_);
    // The painter is already scaled to points, so undo the device's own point-to-pixel step.
    font.setPointSizeF(size_ * 72.0 / painter_.device()->logicalDpiY());
    font.setBold(bold_);
    painter_.setFont(font);
}

void PainterGraphics::SetTextFont(const QString &family)
{
    family_ = family;
    if (isActive())
        applyFont();
}

void PainterGraphics::SetTextSize(double points)
{
    size_ = points > 0 ? points : 12;
    if (isActive())
        applyFont();
}

void PainterGraphics::SetBold(bool bold)
{
    bold_ = bold;
    if (isActive())
        applyFont();
}

void PainterGraphics::SetForeColor(const QColor &color)
{
    color_ = color;
    if (isActive())
        painter_.setPen(QPen(color_, 1.0));
}

void PainterGraphics::DrawRect(double x, double y, double width, double height)
{
    if (!isActive())
        return;
    painter_.setBrush(Qt::NoBrush);
    painter_.drawRect(QRectF(x, y, width, height));
}

void PainterGraphics::DrawString(const QString &text, double x, double y, double wrapWidth,
                                 bool /*condense*/)
{
    if (!isActive())
        return;
    const QFontMetricsF metrics(painter_.font(), painter_.device());
    if (wrapWidth <= 0 || metrics.horizontalAdvance(text) <= wrapWidth) {
        painter_.drawText(QPointF(x, y), text);
        return;
    }
    // Break at blanks; a single word wider than the wrap width stands on a line of its own.
    const QStringList words = text.split(u' ');
    QString line;
    double baseline = y;
    for (const QString &word : words) {
        const QString candidate = line.isEmpty() ? word : line + u' ' + word;
        if (!line.isEmpty() && metrics.horizontalAdvance(candidate) > wrapWidth) {
            painter_.drawText(QPointF(x, baseline), line);
            baseline += metrics.lineSpacing();
            line = word;
        } else {
            line = candidate;
        }
    }
    painter_.drawText(QPointF(x, baseline), line);
}

void PainterGraphics::NextPage()
{
    if (!isActive())
        return;
    output_->Device()->newPage();
    applyPointScale();
}

double PainterGraphics::FitToPrintableArea(const QRectF &extent)
{
    const double scale = FitScale(extent, PageWidth(), PageHeight());
    // A drawing that fits as before leaves the painter exactly as it is.
    if (scale != pageScale_) {
        pageScale_ = scale;
        if (isActive())
            applyPointScale();
    }
    return scale;
}

QPainter *PainterGraphics::Painter()
{
    return isActive() ? &painter_ : nullptr;
}

double PainterGraphics::PageWidth() const
{
    return output_->Device()->pageLayout().paintRect(QPageLayout::Point).width();
}

double PainterGraphics::PageHeight() const
{
    return output_->Device()->pageLayout().paintRect(QPageLayout::Point).height();
}

// The job on the printer that the dialog set up: a file for "Print to File", or a printer of
// the print server named chosenPrinter. A printer that Qt could not set up (its server gone)
// is left as a PDF printer without a file, which cannot start.
std::unique_ptr<Graphics> startJob(std::unique_ptr<QPrinter> printer, const QString &chosenPrinter,
                                   QWidget *parent)
{
    std::unique_ptr<PageOutput> output;
    if (printer->outputFormat() == QPrinter::PdfFormat && !printer->outputFileName().isEmpty())
        output = std::make_unique<PdfFileOutput>(*printer);
    else
        output = std::make_unique<PrinterOutput>(std::move(printer), chosenPrinter);
    return PainterGraphics::Start(std::move(output), parent);
}
} // namespace

std::unique_ptr<Graphics> Printing::OpenPrinterDialog(const PrinterSetup &setup, QWidget *parent)
{
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    applySetup(*printer, setup);
    QString chosen;
    {
        AllPagesDialog dialog(printer.get(),
                              setup.KeepPageSize ? std::optional(setup.PageSize) : std::nullopt,
                              parent);
        if (dialog.exec() != QDialog::Accepted)
            return nullptr;
        // Read now, while the dialog can still name the printer.
        chosen = dialog.ChosenPrinter();
    }
    return startJob(std::move(printer), chosen, parent);
}

std::unique_ptr<QPrinter> MakePdfPrinter(const QString &path, const PrinterSetup &setup)
{
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setOutputFileName(path);
    applySetup(*printer, setup);
    return printer;
}

std::unique_ptr<Graphics> StartPrintJob(std::unique_ptr<QPrinter> printer)
{
    const QString name = printer->printerName();
    return startJob(std::move(printer), name, nullptr);
}

std::unique_ptr<Graphics> OpenPdfGraphics(const QString &path, const PrinterSetup &setup)
{
    return StartPrintJob(MakePdfPrinter(path, setup));
}
