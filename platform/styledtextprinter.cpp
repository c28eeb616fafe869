#include "platform/styledtextprinter.h"

#include "platform/graphics.h"

#include <QAbstractTextDocumentLayout>
#include <QImage>
#include <QPainter>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

#include <algorithm>

StyledTextPrinter::StyledTextPrinter(const QTextDocument &text, Graphics &graphics, double width)
    : graphics_(graphics)
{
    QPainter *painter = graphics_.Painter();
    device_ = painter ? painter->device() : nullptr;
    if (!device_) {
        // Nothing to draw on: lay out in points, so the blocks are measured all the same.
        pointDevice_ = std::make_unique<QImage>(1, 1, QImage::Format_ARGB32);
        const int dotsPerMeter = qRound(72 / 0.0254);
        pointDevice_->setDotsPerMeterX(dotsPerMeter);
        pointDevice_->setDotsPerMeterY(dotsPerMeter);
        device_ = pointDevice_.get();
    }
    // Lay the text out at the device's own resolution, so that line breaks and glyph
    // positions are those of the printed page, not of the screen.
    unitsPerPointX_ = device_->logicalDpiX() / 72.0;
    unitsPerPointY_ = device_->logicalDpiY() / 72.0;

    doc_.reset(text.clone());
    doc_->setDocumentMargin(0);
    // The tab stops stay as they are: the layout itself scales them by the device's
    // resolution over the screen's, so a tab reaches as far on paper as on screen.
    QTextOption option = doc_->defaultTextOption();
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    doc_->setDefaultTextOption(option);
    doc_->documentLayout()->setPaintDevice(device_);
    doc_->setTextWidth(std::max(1.0, width) * unitsPerPointX_);
    doc_->size(); // runs the layout

    for (QTextBlock block = doc_->begin(); block.isValid(); block = block.next()) {
        const QTextLayout *layout = block.layout();
        if (!layout || !block.isVisible())
            continue;
        const double origin = layout->position().y();
        for (int i = 0; i < layout->lineCount(); ++i) {
            const QTextLine line = layout->lineAt(i);
            lines_.append({origin + line.y(), origin + line.y() + line.height(),
                           block.blockNumber(), i, block.length() <= 1});
        }
    }
}

StyledTextPrinter::~StyledTextPrinter() = default;

double StyledTextPrinter::Height() const
{
    return lines_.isEmpty() ? 0 : (lines_.last().bottom - lines_.first().top) / unitsPerPointY_;
}

bool StyledTextPrinter::Eof() const
{
    return next_ >= lines_.size();
}

void StyledTextPrinter::DrawBlock(double x, double y, double height)
{
    if (Eof())
        return;
    ++blocks_;
    const double top = lines_[next_].top;
    const double limit = top + std::max(0.0, height) * unitsPerPointY_;
    // A small tolerance keeps a line that ends exactly at the block's bottom in the block.
    const double tolerance = 0.01 * unitsPerPointY_;
    qsizetype end = next_;
    while (end < lines_.size() && lines_[end].bottom <= limit + tolerance)
        ++end;
    double bottom;
    if (end == next_) {
        // Not even one line fits: print it alone, cut at the block's bottom, and move on.
        ++end;
        bottom = limit;
    } else {
        bottom = lines_[end - 1].bottom;
    }
    // A page break that falls on the empty paragraphs between two paragraphs leaves them at
    // the top of the next block, where they would only push its text down: that block starts
    // with its first line of text instead. The lines it holds stay the same, so every later
    // block does too. The text's own start is kept as it stands.
    qsizetype first = next_;
    if (blocks_ > 1) {
        while (first < end && lines_[first].empty)
            ++first;
    }
    next_ = end;
    if (first == end)
        return; // nothing but empty paragraphs: the block stays blank
    const double shown = lines_[first].top;

    QPainter *painter = graphics_.Painter();
    if (!painter || !painter->isActive())
        return;
    painter->save();
    painter->translate(x, y);
    painter->scale(1 / unitsPerPointX_, 1 / unitsPerPointY_);
    painter->translate(0, -shown);
    // Line by line, so that exactly the lines of this block reach the page (a whole
    // paragraph drawn under a clip would still put its other lines into a PDF's text).
    const double clipWidth = std::max(doc_->textWidth(), doc_->size().width());
    painter->setClipRect(QRectF(-clipWidth, shown, 3 * clipWidth, bottom - shown),
                         Qt::IntersectClip);
    painter->setPen(QPen(Qt::black));
    for (qsizetype i = first; i < end; ++i) {
        const QTextBlock block = doc_->findBlockByNumber(lines_[i].block);
        const QTextLayout *layout = block.layout();
        layout->lineAt(lines_[i].index).draw(painter, layout->position());
    }
    painter->restore();
}
