// Speed and memory of a strip print job: App::BingoPrint printing a batch to a PDF file
// through the print dialog's seam. Reports the wall time of the job, the time of each page
// (first, mean, slowest, last), the time spent ending the job (writing the file out) and
// the process's peak memory.
//
//   bench_stripprint [strips] [output.pdf]   (default 100 strips, a temporary file)
// The first job pays for loading fonts. Then 25 pairs of jobs: a strip job, which shows the
// steady cost, and a reference job of as many pages straight on a QPrinter writing a PDF
// with the same page set-up, each page drawing what a strip page draws (162 box outlines,
// 90 numbers in 24-point Helvetica, three 10-point footer lines, one of them bold) at fixed
// places with none of the program's code: what a job of that much plain text and outline
// costs on this machine. Reports the median of each and the median of the pairs' ratios,
// which a busy machine moves less than the times, as both jobs of a pair share its load.

#include "app/app.h"
#include "app/module1.h"
#include "bench/benchutil.h"
#include "platform/printing.h"

#include <QApplication>
#include <QFileInfo>
#include <QPainter>
#include <QPrinter>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <numeric>
#include <string>
#include <vector>

namespace
{

using Bench::Clock;
using Bench::secondsSince;

constexpr int kRounds = 25;

// Resident memory now, in MiB, from /proc/self/status.
double residentMiB()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmRSS:", 0) == 0)
            return std::stod(line.substr(6)) / 1024.0;
    }
    return 0;
}

struct Timings {
    Clock::time_point start;
    std::vector<double> pageEnds; // seconds from the start at each page's end (the last
                                  // page's is before the job ends and writes it out)
    double released = 0;          // seconds from the start when the job had ended
};

// Page graphics that pass every call on and note when each page ends.
class TimedGraphics final : public Graphics
{
public:
    TimedGraphics(std::unique_ptr<Graphics> inner, Timings &timings)
        : inner_(std::move(inner)), timings_(timings)
    {
    }
    ~TimedGraphics() override
    {
        timings_.pageEnds.push_back(secondsSince(timings_.start));
        inner_.reset();
        timings_.released = secondsSince(timings_.start);
    }
    void SetTextFont(const QString &family) override { inner_->SetTextFont(family); }
    void SetTextSize(double points) override { inner_->SetTextSize(points); }
    void SetBold(bool bold) override { inner_->SetBold(bold); }
    void SetForeColor(const QColor &color) override { inner_->SetForeColor(color); }
    void DrawRect(double x, double y, double w, double h) override { inner_->DrawRect(x, y, w, h); }
    void DrawString(const QString &text, double x, double y, double wrap, bool condense) override
    {
        inner_->DrawString(text, x, y, wrap, condense);
    }
    // A page is done when the next has begun: the engine writes a page out at the break.
    void NextPage() override
    {
        inner_->NextPage();
        timings_.pageEnds.push_back(secondsSince(timings_.start));
    }
    double FitToPrintableArea(const QRectF &extent) override
    {
        return inner_->FitToPrintableArea(extent);
    }
    QPainter *Painter() override { return inner_->Painter(); }
    double PageWidth() const override { return inner_->PageWidth(); }
    double PageHeight() const override { return inner_->PageHeight(); }
    bool EndJob() override { return inner_->EndJob(); }

private:
    std::unique_ptr<Graphics> inner_;
    Timings &timings_;
};

class PdfPrinting final : public Printing
{
public:
    PdfPrinting(QString path, Timings &timings) : path_(std::move(path)), timings_(timings) {}
    std::unique_ptr<Graphics> OpenPrinterDialog(const PrinterSetup &setup, QWidget *) override
    {
        auto pdf = OpenPdfGraphics(path_, setup);
        if (!pdf)
            return nullptr;
        return std::make_unique<TimedGraphics>(std::move(pdf), timings_);
    }

private:
    QString path_;
    Timings &timings_;
};

// Runs a strip job and, when given a label, prints its figures. The wall time of the job.
double runJob(class App &app, const QString &path, int strips, const char *label)
{
    Timings timings;
    PdfPrinting printing(path, timings);
    Seam<Printing>::set(&printing);
    Module1::BatchSize = strips;
    Module1::CardNumber = 1;
    const double rssBefore = residentMiB();

    timings.start = Clock::now();
    app.BingoPrint();
    const double wall = secondsSince(timings.start);
    Seam<Printing>::set(nullptr);
    if (!label)
        return wall;

    std::vector<double> pages;
    double previous = 0;
    for (double end : timings.pageEnds) {
        pages.push_back(end - previous);
        previous = end;
    }
    const double drawn = timings.pageEnds.empty() ? 0 : timings.pageEnds.back();
    std::printf("%s job: %d strips\n", label, strips);
    std::printf("  wall time of the job:     %.3f s\n", wall);
    std::printf("  pages drawn in:           %.3f s\n", drawn);
    std::printf("  ending the job (file):    %.3f s\n", timings.released - drawn);
    if (!pages.empty()) {
        const double mean = std::accumulate(pages.begin(), pages.end(), 0.0) / pages.size();
        std::printf("  page: first %.2f ms, mean %.2f ms, slowest %.2f ms, last %.2f ms\n",
                    1e3 * pages.front(), 1e3 * mean,
                    1e3 * *std::max_element(pages.begin(), pages.end()), 1e3 * pages.back());
        if (pages.size() >= 20) {
            const auto tenth = pages.size() / 10;
            const double head = std::accumulate(pages.begin(), pages.begin() + tenth, 0.0);
            const double tail = std::accumulate(pages.end() - tenth, pages.end(), 0.0);
            std::printf("  first tenth of the pages %.2f ms each, last tenth %.2f ms each\n",
                        1e3 * head / tenth, 1e3 * tail / tenth);
        }
    }
    std::printf("  resident memory: %.1f MiB before, %.1f MiB after, process peak %.1f MiB\n",
                rssBefore, residentMiB(), Bench::peakMiB());
    std::printf("  file: %lld bytes, next strip number %d\n",
                static_cast<long long>(QFileInfo(path).size()), Module1::CardNumber);
    return wall;
}

// The reference job; its wall time.
double runReferenceJob(const QString &path, int pages)
{
    const auto start = Clock::now();
    const std::unique_ptr<QPrinter> printer = MakePdfPrinter(path, PrinterSetup());
    QPainter painter(printer.get());
    const double scale = printer->resolution() / 72.0;
    // Helvetica at a size in points, on a painter scaled to points.
    const auto helvetica = [&printer](double points, bool bold) {
        QFont font(QStringLiteral("Helvetica"));
        font.setPointSizeF(points * 72.0 / printer->logicalDpiY());
        font.setBold(bold);
        return font;
    };
    for (int page = 1; page <= pages; ++page) {
        if (page > 1)
            printer->newPage();
        painter.resetTransform();
        painter.scale(scale, scale);
        // A pen other than the one a fresh painter holds, so that the engine strokes the
        // outlines natively as it does the strip pages'.
        painter.setPen(Qt::NoPen);
        painter.setPen(QPen(Qt::black, 1.0));
        for (int box = 0; box < 162; ++box)
            painter.drawRect(QRectF(120 + 36 * (box % 9), 15 + 36 * (box / 9), 35, 35));
        painter.setFont(helvetica(24, false));
        for (int number = 1; number <= 90; ++number)
            painter.drawText(QPointF(124 + 36 * ((number - 1) % 9), 40 + 36 * ((number - 1) / 9)),
                             QString::number(number));
        painter.setFont(helvetica(10, true));
        painter.drawText(QPointF(20, 730), QStringLiteral("Reference"));
        painter.setFont(helvetica(10, false));
        painter.drawText(QPointF(185, 730), QStringLiteral("A page of text and boxes"));
        painter.drawText(QPointF(420, 730),
                         QStringLiteral("Page Number: ") + QString::number(page));
    }
    painter.end();
    return secondsSince(start);
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    const int strips = argc > 1 ? std::atoi(argv[1]) : 100;
    QTemporaryDir dir;
    const QString path =
        argc > 2 ? QString::fromLocal8Bit(argv[2]) : dir.filePath(QStringLiteral("strips.pdf"));

    Module1::CreateArrays();
    class App app;
    std::printf("resident memory at start: %.1f MiB\n", residentMiB());
    const double first = runJob(app, path, strips, "first");
    std::vector<double> later, reference, ratios;
    for (int round = 1; round <= kRounds; ++round) {
        later.push_back(runJob(app, path, strips, round == 1 ? "second" : nullptr));
        reference.push_back(runReferenceJob(path, strips));
        ratios.push_back(later.back() / reference.back());
    }
    std::printf("wall time of the jobs of %d pages:\n", strips);
    std::printf("  first strip job:                 %.4f s\n", first);
    std::printf("  later strip jobs, median of %d:  %.4f s\n", kRounds, Bench::median(later));
    std::printf("  reference jobs, median of %d:    %.4f s\n", kRounds, Bench::median(reference));
    std::printf("  ratio, median over the pairs:    %.3f\n", Bench::median(ratios));
    return 0;
}
