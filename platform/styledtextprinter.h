#pragma once
// Prints a styled text (its fonts, colours and bold runs) on the pages of a Graphics, one
// block at a time: each block takes as many whole lines of the text not yet printed as fit
// in its height, so no line is ever cut across two pages.

#include <QList>

#include <memory>

class Graphics;
class QImage;
class QPaintDevice;
class QTextDocument;

class StyledTextPrinter final
{
public:
    // Lays out a copy of text for the page graphics in lines no wider than width points, their
    // ink included: a glyph whose ink reaches past its advance (an underscore, a bold "K")
    // does not end a line that it would overrun. Later edits of text do not change what is
    // printed.
    StyledTextPrinter(const QTextDocument &text, Graphics &graphics, double width);
    ~StyledTextPrinter();
    StyledTextPrinter(const StyledTextPrinter &) = delete;
    StyledTextPrinter &operator=(const StyledTextPrinter &) = delete;

    // Draws, with its top left at (x, y) on the current page, the next lines of the text
    // that fit in height points. A line taller than the whole block is drawn alone and cut
    // at the block's bottom, so that printing always moves on. Empty paragraphs at the top
    // of a block after the first are not drawn: the block's first line of text stands at y.
    void DrawBlock(double x, double y, double height);
    // True once all the text has been drawn.
    bool Eof() const;

    // The height of the whole laid-out text, in points.
    double Height() const;
    // The number of blocks drawn so far.
    int BlocksDrawn() const { return blocks_; }

private:
    Graphics &graphics_;
    std::unique_ptr<QImage> pointDevice_; // layout device when the graphics has no painter
    std::unique_ptr<QTextDocument> doc_;
    QPaintDevice *device_ = nullptr;
    double unitsPerPointX_ = 1;
    double unitsPerPointY_ = 1;
    // Every line of the laid-out text, top and bottom in layout units, top to bottom.
    struct Line {
        double top;
        double bottom;
        int block;  // the text block (paragraph) the line belongs to
        int index;  // the line's number within its block
        bool empty; // the line of an empty paragraph, which draws nothing
    };
    QList<Line> lines_;
    qsizetype next_ = 0; // the first line not yet printed
    int blocks_ = 0;
};
