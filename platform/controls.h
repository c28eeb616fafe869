#pragma once
// Small operations on Qt controls that the program uses as properties (a label's text colour
// and boldness, a timer's mode), and the pop-up menu control.

#include <QColor>
#include <QComboBox>

class QLabel;
class QTimer;
class QWidget;

void SetTextColor(QLabel *label, const QColor &colour);
QColor TextColor(const QLabel *label);
void SetBold(QWidget *control, bool bold);
bool IsBold(const QWidget *control);

// Timer modes: 0 stopped, 1 fires once, 2 fires repeatedly. Setting a mode (re)starts the
// interval, as a newly armed timer does.
enum TimerMode { TimerOff = 0, TimerSingle = 1, TimerMultiple = 2 };
void SetTimerMode(QTimer *timer, int mode);
int GetTimerMode(const QTimer *timer);

// A pop-up menu whose chosen entry, when longer than the control is wide, ends in "…" rather
// than being cut off in the middle of a letter, as pop-up menus show it on every desktop.
// The entries themselves are unchanged.
class PopupMenu final : public QComboBox
{
    Q_OBJECT
public:
    explicit PopupMenu(QWidget *parent = nullptr) : QComboBox(parent) {}

protected:
    void paintEvent(QPaintEvent *event) override;
};
