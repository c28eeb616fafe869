#pragma once
// Metrics of the main screen, and of a window's frame on it.

#include "platform/seam.h"

#include <QMargins>
#include <QRect>

class QWidget;

class ScreenMetrics
{
public:
    virtual ~ScreenMetrics() = default;
    // The main screen's area that windows may use: without menu bar, docks or panels, nor what
    // the window manager keeps for itself, in Qt's device-independent pixels. It belongs to the
    // desktop, not to any window. On X11 under a window manager it is read from the desktop itself,
    // since Qt's available geometry there is the whole monitor as soon as there is more than one;
    // elsewhere it is Qt's.
    virtual QRect Available() const;
    // The frame that the window manager has put around the window, in the main screen's
    // device-independent pixels: none before the window is framed or where nothing frames it.
    QMargins FrameMargins(const QWidget *window) const;
};

// A screen of a fixed size with no window manager (tests).
class FixedScreen final : public ScreenMetrics
{
public:
    explicit FixedScreen(QRect available) : available_(available) {}
    QRect Available() const override { return available_; }

private:
    QRect available_;
};

inline ScreenMetrics &screenMetrics()
{
    return Seam<ScreenMetrics>::get();
}
