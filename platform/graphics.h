#pragma once
// A page graphics context in points: the origin is the top left of the page's printable
// area, y grows downwards, and the y given to a text is its baseline.

#include <QColor>
#include <QRectF>
#include <QString>

#include <algorithm>

class QPainter;

class Graphics
{
public:
    virtual ~Graphics() = default;

    virtual void SetTextFont(const QString &family) = 0;
    virtual void SetTextSize(double points) = 0;
    virtual void SetBold(bool bold) = 0;
    virtual void SetForeColor(const QColor &color) = 0;

    // The outline of a rectangle, one point wide.
    virtual void DrawRect(double x, double y, double width, double height) = 0;
    // A text at the baseline point (x, y). A wrap width above 0 breaks the text into
    // lines at blanks so that none is wider than it; condense is accepted and ignored.
    virtual void DrawString(const QString &text, double x, double y, double wrapWidth = 0,
                            bool condense = false) = 0;
    // Ends the current page and starts the next.
    virtual void NextPage() = 0;

    // Fits the drawing to the printable area from here on, on this page and the pages after
    // it: a drawing that covers extent (points from the area's top left, right of and below
    // it) is scaled down as a whole about that top left, just enough to lie inside the area,
    // so nothing moves against anything else. A drawing that fits is drawn as it is. The
    // scale of the drawing: 1 where it fits.
    virtual double FitToPrintableArea(const QRectF &extent) = 0;

    // The painter behind the pages, set to points from the printable area's top left;
    // nullptr for a context that only records what is drawn.
    virtual QPainter *Painter() { return nullptr; }
    // Width and height of the printable area, in points.
    virtual double PageWidth() const = 0;
    virtual double PageHeight() const = 0;

    // Ends the job and hands its pages on, as releasing the graphics does. False when they
    // could not be handed on (a file that could not be written whole): the user has then been
    // told, and nothing of the job is left. Nothing may be drawn afterwards.
    virtual bool EndJob() { return true; }
};

// The scale at which a drawing that covers extent, in points from the printable area's top
// left, fits an area width by height points: 1 where it fits as it is, else the largest scale
// about the area's top left that brings its right and bottom edges inside.
inline double FitScale(const QRectF &extent, double width, double height)
{
    double scale = 1;
    if (extent.right() > width)
        scale = std::min(scale, width / extent.right());
    if (extent.bottom() > height)
        scale = std::min(scale, height / extent.bottom());
    return scale;
}
