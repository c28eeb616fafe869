#pragma once
// Metrics of the main screen.

#include "platform/seam.h"

#include <QRect>

class ScreenMetrics
{
public:
    virtual ~ScreenMetrics() = default;
    // The main screen's area that windows may use (without menu bar and dock or panels).
    virtual QRect Available() const;
};

// A screen of a fixed size (tests).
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
