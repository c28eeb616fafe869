#pragma once
// What the caller window's tests share: answers for the clear box, a recorder for the spoken
// calls, and short reads of a board place.

#include "app/module1.h"
#include "board/window1.h"
#include "platform/controls.h"
#include "platform/dialogs.h"
#include "platform/random.h"
#include "platform/speech.h"

#include <QLabel>
#include <QStringList>

// Answers the clear box with OK or Cancel and keeps the texts it was asked.
class FakeDialogs final : public Dialogs
{
public:
    bool answer = true;
    QStringList asked;
    bool OkCancel(QWidget *, const QString &text) override
    {
        asked << text;
        return answer;
    }
};

// Keeps every text that would have been spoken.
class RecordingSpeech final : public Speech
{
public:
    QStringList spoken;
    void Speak(const QString &text) override { spoken << text; }
};

inline const QColor kUncalledGrey(100, 100, 100);
inline const QString kBullet = QStringLiteral("\u2022");

// A place not yet called: a grey bullet, not bold.
inline bool IsUnlit(const QLabel *place)
{
    return place->text() == kBullet && TextColor(place) == kUncalledGrey && !IsBold(place);
}

// A place called in the colour given: its own number, bold.
inline bool IsLit(const QLabel *place, int index, const QColor &colour)
{
    return place->text() == QString::number(index + 1) && TextColor(place) == colour &&
           IsBold(place);
}

// Clears the game with OK after seeding the draw order, so the next game is repeatable.
inline void NewGame(class Window1 *window, FakeDialogs &dialogs, quint64 seed)
{
    randomSource().Seed(seed);
    const bool answer = dialogs.answer;
    dialogs.answer = true;
    window->ClearGame_Action();
    dialogs.answer = answer;
    dialogs.asked.clear();
}

// Puts number (1..90) at the end of the draw order, so the next call deals it.
inline void DealNext(int number)
{
    auto &set = Module1::NumberSet;
    const auto last = size_t(Module1::Plays - 1);
    for (size_t i = 0; i <= last; ++i) {
        if (set[i] == number - 1) {
            std::swap(set[i], set[last]);
            return;
        }
    }
}
