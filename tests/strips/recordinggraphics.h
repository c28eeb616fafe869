#pragma once
// Page graphics that draw nothing and keep a log of every call, with the scale that fits the
// drawing to their printable area, and a print dialog that hands them out (or is cancelled). The
// log outlives the graphics, whose release ends the job, so a test can read it after the job. A job
// can be made to fail as it ends, as one printed to a file that could not be written whole does.

#include "platform/graphics.h"
#include "platform/printing.h"

#include <QSizeF>
#include <QString>

#include <memory>
#include <vector>

struct DrawCall {
    enum Kind { Rect, Text, NextPage } kind;
    double x = 0, y = 0, width = 0, height = 0; // width is the wrap width for a text
    QString text;
    // The text attributes in force when the call was made.
    QString font;
    double size = 0;
    bool bold = false;
    double scale = 1; // that fits the drawing to the printable area
};

struct DrawLog {
    std::vector<DrawCall> calls;
    QString font = QStringLiteral("(initial)");
    double size = 12;
    bool bold = false;
    QSizeF printableArea{540, 720}; // US Letter with margins of half an inch
    double scale = 1;
    bool released = false;
    bool ended = false;   // the job was ended before its graphics were released
    bool handedOn = true; // what ending the job answers

    // The calls of each page, page breaks left out.
    std::vector<std::vector<DrawCall>> pages() const
    {
        std::vector<std::vector<DrawCall>> result;
        if (calls.empty())
            return result;
        result.emplace_back();
        for (const DrawCall &call : calls) {
            if (call.kind == DrawCall::NextPage)
                result.emplace_back();
            else
                result.back().push_back(call);
        }
        return result;
    }
    int pageBreaks() const
    {
        int breaks = 0;
        for (const DrawCall &call : calls)
            breaks += call.kind == DrawCall::NextPage;
        return breaks;
    }
};

class RecordingGraphics final : public Graphics
{
public:
    explicit RecordingGraphics(std::shared_ptr<DrawLog> log) : log_(std::move(log)) {}
    ~RecordingGraphics() override { log_->released = true; }
    bool EndJob() override
    {
        log_->ended = !log_->released;
        return log_->handedOn;
    }

    void SetTextFont(const QString &family) override { log_->font = family; }
    void SetTextSize(double points) override { log_->size = points; }
    void SetBold(bool bold) override { log_->bold = bold; }
    void SetForeColor(const QColor &) override {}
    void DrawRect(double x, double y, double width, double height) override
    {
        add({DrawCall::Rect, x, y, width, height});
    }
    void DrawString(const QString &text, double x, double y, double wrapWidth, bool) override
    {
        add({DrawCall::Text, x, y, wrapWidth, 0, text});
    }
    void NextPage() override { add({DrawCall::NextPage}); }
    double FitToPrintableArea(const QRectF &extent) override
    {
        log_->scale = FitScale(extent, PageWidth(), PageHeight());
        return log_->scale;
    }
    double PageWidth() const override { return log_->printableArea.width(); }
    double PageHeight() const override { return log_->printableArea.height(); }

private:
    void add(DrawCall call)
    {
        call.font = log_->font;
        call.size = log_->size;
        call.bold = log_->bold;
        call.scale = log_->scale;
        log_->calls.push_back(std::move(call));
    }
    std::shared_ptr<DrawLog> log_;
};

class RecordingPrinting final : public Printing
{
public:
    std::unique_ptr<Graphics> OpenPrinterDialog(const PrinterSetup &setup, QWidget *parent) override
    {
        ++opened;
        lastSetup = setup;
        lastParent = parent;
        if (cancel)
            return nullptr;
        log = std::make_shared<DrawLog>();
        log->handedOn = !failAtEnd;
        log->printableArea = printableArea;
        return std::make_unique<RecordingGraphics>(log);
    }

    bool cancel = false;
    bool failAtEnd = false; // the jobs' pages cannot be handed on
    QSizeF printableArea{540, 720};
    int opened = 0;
    PrinterSetup lastSetup;
    QWidget *lastParent = reinterpret_cast<QWidget *>(1);
    std::shared_ptr<DrawLog> log; // of the last job
};
