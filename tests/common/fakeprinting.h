#pragma once
// Answers to the print dialog for tests: cancelled, or confirmed as "Print to File" to a PDF.

#include "platform/printing.h"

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

// A print dialog confirmed with a PDF file at path, on the set-up's paper.
class PdfPrinting final : public Printing
{
public:
    PdfPrinting() = default;
    explicit PdfPrinting(QString pdfPath) : path(std::move(pdfPath)) {}
    std::unique_ptr<Graphics> OpenPrinterDialog(const PrinterSetup &setup, QWidget *parent) override
    {
        ++opened;
        lastSetup = setup;
        lastParent = parent;
        return OpenPdfGraphics(path, setup);
    }
    QString path;
    int opened = 0;
    PrinterSetup lastSetup;
    QWidget *lastParent = reinterpret_cast<QWidget *>(1); // no dialog shown yet
};
