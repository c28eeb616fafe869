#pragma once
// Metrics of the main screen.

#include "platform/seam.h"

#include <QRect>

class QWidget;

class ScreenMetrics
{
public:
    virtual ~ScreenMetrics() = default;
    // The main screen's area that windows may use (without menu bar and dock or panels).
    virtual QRect Available() const;
    // Whether a window manager answers a window's maximize with the area that it gives the
    // window: on X11, a window manager that declares (EWMH) that it maximizes. There, with more
    // than one monitor, Available() is the whole monitor, panels included, since the window
    // manager publishes one work area for all monitors; its maximize knows better. Elsewhere,
    // and on X11 without a window manager, false: nothing answers, and Available() is the measure.
    virtual bool WindowManagerMaximizes() const;
    // The whole window, frame included, as the window system has laid it out at this moment.
    // On X11 it is read from the server: Qt may learn of a new frame (a maximized window's, say)
    // only after the window's new size.
    virtual QRect WindowBounds(const QWidget *window) const;
};

// A screen of a fixed size with no window manager (tests).
class FixedScreen final : public ScreenMetrics
{
public:
    explicit FixedScreen(QRect available) : available_(available) {}
    QRect Available() const override { return available_; }
    bool WindowManagerMaximizes() const override { return false; }

private:
    QRect available_;
};

inline ScreenMetrics &screenMetrics()
{
    return Seam<ScreenMetrics>::get();
}
