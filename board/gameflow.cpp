// The game: setting up a new game, start, pause and continue, clear, and the call of one
// number. The game's state is carried by the controls: running or paused by the pause
// button's caption, the end by the count's text, and what the operator may do next by the
// buttons' flags.

#include "board/window1.h"

#include "app/module1.h"
#include "platform/background.h"
#include "platform/controls.h"
#include "platform/defaultbutton.h"
#include "platform/dialogs.h"
#include "platform/random.h"
#include "platform/screen.h"
#include "platform/speech.h"
#include "platform/text.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

namespace
{
const QColor kUncalledGrey(100, 100, 100);
const QString kBullet = QStringLiteral("\u2022");

// The number, then its digits one by one: "57. 5,7", "7. ,7".
QString speechText(qint32 number)
{
    const QString s = Str(number);
    QString tens;
    QString units = s;
    if (Len(s) == 2) {
        tens = s.left(1);
        units = s.right(1);
    }
    return s + QStringLiteral(". ") + tens + QStringLiteral(",") + units;
}
} // namespace

void Window1::Initialize()
{
    // The frame flush with the top-left corner of the main screen's usable area, below any
    // menu bar or panel there, and inside it.
    ::Window1()->MoveBoundsInto(screenMetrics().Available());
    Module1::NumberSet.assign(90, 0);
    for (int k = 0; k < 90; ++k) {
        BackgroundTasks();
        Module1::NumberSet[size_t(k)] = k;
        SetTextColor(Digit(k), kUncalledGrey);
        SetBold(Digit(k), false);
    }
    FillBoard();
    Shuffle(Module1::NumberSet);
    Module1::Plays = 90;
    Module1::Balls = 0;
    NoBalls()->setText(QStringLiteral("0"));
    StartGame()->setEnabled(true);
    SetDefaultButton(StartGame(), true);
    PauseContinue()->setText(QString());
    ClearGame()->setVisible(false);
    ThisCall()->setText(QStringLiteral("OK"));
    Dummy()->setFocus();
    UpdateFont();
    ::Window1()->repaint();
}

void Window1::FillBoard()
{
    for (Module1::N = 0; Module1::N <= 89; ++Module1::N) {
        BackgroundTasks();
        Digit(Module1::N)->setText(kBullet);
    }
}

void Window1::GetNumber()
{
    // Only ever reached with numbers left; the guard keeps a stray call from dealing from
    // outside the draw order.
    if (Module1::Plays < 1 || Module1::Plays > qint32(Module1::NumberSet.size()))
        return;
    if (Module1::Balls < 90) {
        Module1::Balls += 1;
        NoBalls()->setText(Str(Module1::Balls));
        NoBalls()->repaint();
    }
    const qint32 k = Module1::NumberSet[size_t(Module1::Plays - 1)];
    Module1::MyNumber = k + 1;
    ThisCall()->setText(Str(Module1::MyNumber));
    ThisCall()->repaint();
    QLabel *place = Digit(k);
    SetTextColor(place, Module1::C);
    SetBold(place, true);
    place->setText(Str(k + 1));
    place->repaint();
    Module1::String1 = speechText(Module1::MyNumber);
    if (Module1::SoundFlag)
        speech().Speak(Module1::String1);
    ::Window1()->repaint();
    Module1::Plays -= 1;
    if (SameText(NoBalls()->text(), QStringLiteral("90"))) {
        SetTimerMode(Timer1(), TimerOff);
        PauseContinue()->setEnabled(false);
        ClearGame()->setEnabled(true);
        SetDefaultButton(ClearGame(), true);
    }
}

void Window1::StartGame_Action()
{
    SetTimerMode(Timer1(), TimerMultiple);
    StartGame()->setEnabled(false);
    SetDefaultButton(StartGame(), false);
    PauseContinue()->setText(QStringLiteral("Pause"));
    PauseContinue()->setVisible(true);
    SetDefaultButton(ClearGame(), false);
    SetDefaultButton(PauseContinue(), true);
    PauseContinue()->setEnabled(true);
    ClearGame()->setEnabled(true);
    ClearGame()->setVisible(true);
    PauseContinue()->repaint();
    PopupMenu1()->setEnabled(false);
    NoBalls()->setText(Str(Module1::Balls));
    NoBalls()->repaint();
    StaticText2()->setVisible(true);
    ThisCall()->setVisible(true);
    GetNumber();
}

void Window1::PauseContinue_Action()
{
    if (SameText(PauseContinue()->text(), QStringLiteral("Pause"))) {
        PauseContinue()->setText(QStringLiteral("Continue"));
        PopupMenu1()->setEnabled(true);
        SetTimerMode(Timer1(), TimerOff);
    } else {
        PauseContinue()->setText(QStringLiteral("Pause"));
        PopupMenu1()->setEnabled(false);
        SetTimerMode(Timer1(), TimerMultiple);
        GetNumber();
    }
    SetDefaultButton(PauseContinue(), true);
}

void Window1::ClearGame_Action()
{
    // The calling timer is left running while the box is up: a running game goes on
    // calling, and OK clears the game as it then stands.
    if (!dialogs().OkCancel(this, QStringLiteral("Are you sure that you want to clear the game?")))
        return;
    if (PopupMenu1()->currentIndex() == 0)
        PopupMenu1_Change(); // the chooser reports no change when it already reads "None"
    else
        PopupMenu1()->setCurrentIndex(0);
    SetTimerMode(Timer1(), TimerOff);
    StaticText2()->setVisible(false);
    Initialize();
    PauseContinue()->setVisible(false);
    ClearGame()->setEnabled(false);
    StartGame()->setEnabled(true);
    SetDefaultButton(StartGame(), true);
    PopupMenu1()->setEnabled(true);
    ThisCall()->setText(QStringLiteral("OK"));
}

void Window1::Timer1_Action()
{
    GetNumber();
}
