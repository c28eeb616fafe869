#pragma once
// A page graphics context in points: the origin is the top left of the page's printable
// area, y grows downwards, and the y given to a text is its baseline.

#include <QColor>
#include <QString>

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
