#pragma once
// The print dialog and the page graphics of a print job.

#include "platform/graphics.h"
#include "platform/seam.h"

#include <QPageSize>
#include <QString>

#include <memory>

class QPrinter;
class QWidget;

struct PrinterSetup {
    bool Landscape = false;
    QPageSize PageSize = QPageSize(QPageSize::Letter);
    // The job's name in the print queue, which a PDF carries as its title.
    QString DocName;
};

// Graphics over a QPainter on a printer; the job ends when the object is destroyed.
class PainterGraphics final : public Graphics
{
public:
    // Takes the printer, which must be set up for the job.
    explicit PainterGraphics(std::unique_ptr<QPrinter> printer);
    ~PainterGraphics() override;

    void SetTextFont(const QString &family) override;
    void SetTextSize(double points) override;
    void SetBold(bool bold) override;
    void SetForeColor(const QColor &color) override;
    void DrawRect(double x, double y, double width, double height) override;
    void DrawString(const QString &text, double x, double y, double wrapWidth,
                    bool condense) override;
    void NextPage() override;
    QPainter *Painter() override;
    double PageWidth() const override;
    double PageHeight() const override;

    // False when the printer could not be opened (the painter is then inactive and
    // every drawing call does nothing).
    bool IsActive() const;

private:
    void applyFont();
    void applyPointScale();

    std::unique_ptr<QPrinter> printer_;
    std::unique_ptr<QPainter> painter_;
    QString family_ = QStringLiteral("Helvetica");
    double size_ = 12;
    bool bold_ = false;
    QColor color_ = Qt::black;
};

class Printing
{
public:
    virtual ~Printing() = default;
    // Shows the print dialog for a job that prints every page, so it offers no page range,
    // current page or selection. The page graphics of a new job, or nullptr when the user
    // cancels or when the printer cannot be opened, which a message box has then said.
    virtual std::unique_ptr<Graphics> OpenPrinterDialog(const PrinterSetup &setup, QWidget *parent);
};

inline Printing &printing()
{
    return Seam<Printing>::get();
}

// A printer for the set-up, writing a PDF to path (tests, benchmarks).
std::unique_ptr<QPrinter> MakePdfPrinter(const QString &path, const PrinterSetup &setup);
// Page graphics writing a PDF to path.
std::unique_ptr<Graphics> OpenPdfGraphics(const QString &path, const PrinterSetup &setup);
