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
    // The paper the job starts on. A printer of the print server starts on its own default
    // paper instead, unless the job is meant for this paper (KeepPageSize): the print dialog
    // then shows it and the job uses it, whatever the printer, unless the user picks another
    // paper in the dialog.
    QPageSize PageSize = QPageSize(QPageSize::Letter);
    bool KeepPageSize = false;
    // The job's name in the print queue, which a PDF carries as its title.
    QString DocName;
};

class Printing
{
public:
    virtual ~Printing() = default;
    // Shows the print dialog for a job that prints every page, so it offers no page range,
    // current page or selection. The page graphics of a new job, or nullptr when the user
    // cancels or when the job cannot start, which a message box has then said. A job printed
    // to a file is written beside it and takes the file's name only once it is whole.
    virtual std::unique_ptr<Graphics> OpenPrinterDialog(const PrinterSetup &setup, QWidget *parent);
};

inline Printing &printing()
{
    return Seam<Printing>::get();
}

// The printer that "Print to File" sets up for path (tests, benchmarks).
std::unique_ptr<QPrinter> MakePdfPrinter(const QString &path, const PrinterSetup &setup);
// Page graphics of a job on a printer set up as the print dialog leaves it (tests, benchmarks);
// nullptr when the job cannot start, which a message box has then said.
std::unique_ptr<Graphics> StartPrintJob(std::unique_ptr<QPrinter> printer);
// Page graphics of a job printed to the file at path, as through "Print to File"; nullptr
// when the job cannot start, which a message box has then said.
std::unique_ptr<Graphics> OpenPdfGraphics(const QString &path, const PrinterSetup &setup);
