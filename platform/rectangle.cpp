/*
 * Paints a widget as a fill plus a border of chosen width, with the top and left edges in one
 * colour and the bottom and right edges in another. Each setter stores its value and asks for a
 * repaint.
 */
#include "platform/rectangle.h"

#include <QPainter>

Rectangle::Rectangle(QWidget *parent) : QWidget(parent) {}

void Rectangle::SetFillColor(const QColor &colour)
{
    fill_ = colour;
    update();
}

void Rectangle::SetBorderWidth(int width)
{
    borderWidth_ = qMax(0, width);
    update();
}

void Rectangle::SetTopLeftColor(const QColor &colour)
{
    topLeft_ = colour;
    update();
}

void Rectangle::SetBottomRightColor(const QColor &colour)
{
    bottomRight_ = colour;
    update();
}

void Rectangle::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QRect all = rect();
    painter.fillRect(all, fill_);
    // The border is capped at half the shorter side so that opposite edges never cross; width 10
    // on a 30×8 widget gives 4.
    const int b = qMin(borderWidth_, qMin(all.width(), all.height()) / 2);
    if (b <= 0)
        return;
    // Top and left go first, so the bottom-right colour covers the top-right and bottom-left
    // corners.
    painter.fillRect(QRect(0, 0, all.width(), b), topLeft_);
    painter.fillRect(QRect(0, 0, b, all.height()), topLeft_);
    painter.fillRect(QRect(0, all.height() - b, all.width(), b), bottomRight_);
    painter.fillRect(QRect(all.width() - b, 0, b, all.height()), bottomRight_);
}
