/*
 * Init stores content's direct children with their geometry and font size, together with a
 * reference size. SizAll, when called with that same content after a resize, sets each child again
 * from those stored values scaled to the new size. CenterWindow moves content's window into the
 * middle of the screen's available area. The widget itself takes no focus and lets mouse events
 * pass through.
 */
#include "platform/rubberviews.h"

#include "platform/screen.h"

#include <QtMath>

#include <algorithm>

RubberViews::RubberViews(QWidget *parent) : QWidget(parent)
{
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void RubberViews::Init(QWidget *content, int referenceWidth, int referenceHeight)
{
    content_ = content;
    recorded_.clear();
    if (!content)
        return;
    reference_ = QSize(referenceWidth > 0 ? referenceWidth : content->width(),
                       referenceHeight > 0 ? referenceHeight : content->height());
    // Only direct children are recorded, so controls nested deeper are not scaled themselves.
    const auto children = content->findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
    for (QWidget *child : children) {
        Recorded r;
        r.widget = child;
        r.geometry = child->geometry();
        const QFont font = child->font();
        // A pixel-sized font keeps its size in pixels, and any other font keeps its size in
        // points.
        if (font.pixelSize() > 0) {
            r.textSize = font.pixelSize();
        } else {
            r.textSize = font.pointSizeF();
            r.pointSized = true;
        }
        recorded_.append(r);
    }
}

void RubberViews::CenterWindow()
{
    if (!content_)
        return;
    QWidget *window = content_->window();
    const QRect available = screenMetrics().Available();
    const QRect frame = window->frameGeometry();
    // The frame, title bar included, is what gets centred.
    window->move(available.left() + (available.width() - frame.width()) / 2,
                 available.top() + (available.height() - frame.height()) / 2);
}

void RubberViews::SizAll(QWidget *content, bool, bool)
{
    // An empty reference would mean dividing by zero, and a different content widget has no
    // recorded layout.
    if (!content_ || content != content_ || reference_.isEmpty())
        return;
    const qreal fx = qreal(content->width()) / reference_.width();
    const qreal fy = qreal(content->height()) / reference_.height();
    // Text grows with the smaller factor so that it still fits its control.
    const qreal ft = std::min(fx, fy);
    for (const Recorded &r : std::as_const(recorded_)) {
        // The pointer turns null once that control has been deleted.
        if (!r.widget)
            continue;
        // Each edge is scaled and rounded on its own, and the size is taken as the difference, so
        // controls that touched still touch. Left 10 and width 15 at fx 1.5 give 15 and 37.5,
        // which rounds to 38, so the width is 23; a neighbour starting at 25 also lands on 38.
        const int left = qRound(r.geometry.left() * fx);
        const int top = qRound(r.geometry.top() * fy);
        const int right = qRound((r.geometry.left() + r.geometry.width()) * fx);
        const int bottom = qRound((r.geometry.top() + r.geometry.height()) * fy);
        r.widget->setGeometry(left, top, right - left, bottom - top);
        if (r.textSize > 0) {
            QFont font = r.widget->font();
            // Sizes stay at least 1, so a tiny window never sets a zero font size.
            if (r.pointSized)
                font.setPointSizeF(std::max<qreal>(1, r.textSize * ft));
            else
                font.setPixelSize(std::max(1, qRound(r.textSize * ft)));
            r.widget->setFont(font);
        }
    }
}
