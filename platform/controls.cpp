/*
 * Treats a label's text colour and boldness, and a timer's mode, as values that can be set and
 * read back. Each setter copies the palette or font, changes it and sets it back, because Qt hands
 * these out by value. PopupMenu repaints the combo box so that its chosen text is elided.
 */
#include "platform/controls.h"

#include <QLabel>
#include <QStyleOptionComboBox>
#include <QStylePainter>
#include <QTimer>

void SetTextColor(QLabel *label, const QColor &colour)
{
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    // Both roles get the colour; TextColor reads back WindowText only.
    palette.setColor(QPalette::Text, colour);
    label->setPalette(palette);
}

QColor TextColor(const QLabel *label)
{
    return label->palette().color(QPalette::WindowText);
}

void SetBold(QWidget *control, bool bold)
{
    QFont font = control->font();
    font.setBold(bold);
    control->setFont(font);
}

bool IsBold(const QWidget *control)
{
    return control->font().bold();
}

void SetTimerMode(QTimer *timer, int mode)
{
    switch (mode) {
    case TimerSingle:
        timer->setSingleShot(true);
        timer->start();
        break;
    case TimerMultiple:
        timer->setSingleShot(false);
        timer->start();
        break;
    // Any mode other than 1 or 2 stops the timer, so 0 and out-of-range values both turn it off.
    default:
        timer->stop();
        break;
    }
}

int GetTimerMode(const QTimer *timer)
{
    // A stopped timer reads as 0, whatever its single-shot flag.
    if (!timer->isActive())
        return TimerOff;
    return timer->isSingleShot() ? TimerSingle : TimerMultiple;
}

void PopupMenu::paintEvent(QPaintEvent *)
{
    QStylePainter painter(this);
    QStyleOptionComboBox option;
    initStyleOption(&option);
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
    const QRect field =
        style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
    option.currentText =
        fontMetrics().elidedText(option.currentText, Qt::ElideRight, field.width());
    painter.drawControl(QStyle::CE_ComboBoxLabel, option);
}
