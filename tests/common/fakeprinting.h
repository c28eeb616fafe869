#pragma once
// Answers to the print dialog for tests: cancelled, or confirmed as "Print to File" to a PDF.

#include "platform/printing.h"

#include <QMarginsF>
#include <QPageLayout>
#include <QPrinter>

#include <optional>

// Portrait paper as a printer that keeps margins prints on it: left, top, right and bottom
// margins in points, or the same margin all round.
inline QPageLayout PaperWithMargins(QPageSize::PageSizeId paper, const QMarginsF &margins)
{
    return QPageLayout(QPageSize(paper), QPageLayout::Portrait, margins, QPageLayout::Point);
}

inline QPageLayout PaperWithMargins(QPageSize::PageSizeId paper, double margin)
{
    return PaperWithMargins(paper, QMarginsF(margin, margin, margin, margin));
}

inline const char *PaperName(QPageSize::PageSizeId paper)
{
    return paper == QPageSize::A4 ? "A4" : "US Letter";
}

// A print dialog that the user always cancels.
class CancelledPrinting final : public Printing
{
public:
    std::unique_ptr<Graphics> OpenPrinterDialog(const PrinterSetup &, QWidget *) override
    {
        ++opened;
        return nullptr;
    }
    int opened = 0;
};

// A print dialog confirmed with a PDF file at path, on the set-up's paper, or on the paper and
// with the margins of layout, as a printer that keeps margins of its own prints.
class PdfPrinting final : public Printing
{
public:
    PdfPrinting() = default;
    explicit PdfPrinting(QString pdfPath, std::optional<QPageLayout> pageLayout = std::nullopt)
        : path(std::move(pdfPath)), layout(std::move(pageLayout))
    {
    }
    std::unique_ptr<Graphics> OpenPrinterDialog(const PrinterSetup &setup, QWidget *parent) override
    {
        ++opened;
        lastSetup = setup;
        lastParent = parent;
        if (!layout)
            return OpenPdfGraphics(path, setup);
        std::unique_ptr<QPrinter> printer = MakePdfPrinter(path, setup);
        printer->setPageLayout(*layout);
        return StartPrintJob(std::move(printer));
    }
    QString path;
    std::optional<QPageLayout> layout;
    int opened = 0;
    PrinterSetup lastSetup;
    QWidget *lastParent = reinterpret_cast<QWidget *>(1); // no dialog shown yet
};
