#pragma once
// Rescales a window's controls with the window. Init records every control's geometry and
// text size as the reference layout at the reference size; SizAll sets them all again from
// that reference, scaled to the window's current size, so repeated resizes never drift.

#include <QFont>
#include <QHash>
#include <QPointer>
#include <QRect>
#include <QSize>
#include <QWidget>

class RubberViews final : public QWidget
{
    Q_OBJECT
public:
    explicit RubberViews(QWidget *parent = nullptr);

    // Records the layout of the controls in content (the area the controls are placed in).
    // A reference width or height of 0 takes content's current one.
    void Init(QWidget *content, int referenceWidth, int referenceHeight);
    // Centres content's window on the main screen's available area.
    void CenterWindow();
    // Sets every recorded control from the reference layout scaled to content's current
    // size. The two options are kept for callers and change nothing. Does nothing before Init.
    void SizAll(QWidget *content, bool keepRatios = false, bool noContentResizes = false);

    bool IsInitialized() const { return !content_.isNull(); }
    QSize ReferenceSize() const { return reference_; }

private:
    struct Recorded {
        QPointer<QWidget> widget;
        QRect geometry;
        qreal textSize = 0; // pixels; 0 when the control uses the default size
        bool pointSized = false;
    };

    QPointer<QWidget> content_;
    QSize reference_;
    QList<Recorded> recorded_;
};
