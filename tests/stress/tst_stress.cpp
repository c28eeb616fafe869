// Thousands of seeded random operator actions on the caller window, with the game's and the
// menus' invariants checked after every step.

#include "app/app.h"
#include "app/module1.h"
#include "board/window1.h"
#include "common/appfixture.h"
#include "common/menugroups.h"
#include "platform/controls.h"
#include "platform/dialogs.h"
#include "platform/menubar.h"
#include "platform/random.h"
#include "platform/rectangle.h"
#include "platform/speech.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QTimer>
#include <QtTest>

#include <random>
#include <set>

namespace
{

// Answers the clear box as scripted; while the box is "open" the calling timer may tick,
// as it does under a real modal box.
class ScriptedDialogs final : public Dialogs
{
public:
    // answer is what OkCancel returns, with true meaning OK. ticksWhileOpen is how many
    // calling-timer ticks run before it returns; they stop early once the timer is no longer
    // active.
    bool answer = false;
    int ticksWhileOpen = 0;
    bool OkCancel(QWidget *, const QString &) override
    {
        // When there is no window, the loop runs no ticks.
        auto *w = Window1IfOpen();
        for (int i = 0; i < ticksWhileOpen && w && w->Timer1()->isActive(); ++i)
            w->Timer1_Action();
        return answer;
    }
    void Message(QWidget *, const QString &) override {}
    // Every alert answers Cancel, and messages and beeps do nothing, so no box ever waits for
    // input.
    AlertButton Alert(QWidget *, const AlertContent &) override { return AlertButton::Cancel; }
    void Beep() override {}
};

class SilentSpeech final : public Speech
{
public:
    // Only counts the calls; nothing is said aloud.
    int spoken = 0;
    void Speak(const QString &) override { ++spoken; }
};

// Holds back the ticks that the event loop would deliver to a timer, which stays running as
// far as anyone can see. The run ticks its timers itself, so that one seed makes one run
// however fast the machine is: left alone, the calling timer could run its period (five
// seconds at the least) between two steps of a slow run, on a busy machine or under the
// sanitizers, and make a call the run does not expect; a 90th call made that way would end
// the game behind the run's back.
class HeldTicks final : public QObject
{
public:
    // The filter sits on the timer object itself, so its timer events are swallowed before QTimer
    // sees them. The timeout never fires, while isActive and the interval stay as they were.
    explicit HeldTicks(QTimer *timer) : timer_(timer) { timer_->installEventFilter(this); }
    ~HeldTicks() override { timer_->removeEventFilter(this); }
    int held = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        // Only timer events are held back; every other event passes through.
        if (event->type() != QEvent::Timer)
            return false;
        ++held;
        return true;
    }

private:
    QTimer *timer_;
};

// This is the run's own model of the game, updated from each action so that check() can compare
// the window with what it should show.
enum class State { Idle, Running, Paused, Finished };

} // namespace

class StressTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void randomOperator();

private:
    void check(int step, const QString &action);
    void checkGroups(int step, const QString &action);

    // Written as class Window1 because Window1 is also the name of the function that returns the
    // window.
    class Window1 *w = nullptr;
    State state = State::Idle;
    // Set at the first start. From then on, the idle clear button must be disabled as well as
    // hidden.
    bool everStarted = false;
    QString lastDefault; // the button made default last when the game finished
};

void StressTest::initTestCase()
{
    // The app is started before the window is asked for. The window must be exposed before clicks
    // and sizes act on it.
    StartTestApp();
    w = Window1();
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w));
}

void StressTest::checkGroups(int step, const QString &action)
{
    const QString where = QStringLiteral("step %1 (%2)").arg(step).arg(action);
    // Each group's values in the order of its items.
    const QStringList sounds = {"true", "false"};
    // Each value list runs parallel to its menu group, so the index of a checked item picks the
    // value it stands for.
    const QStringList sizes = {"1", "5", "10", "20", "50", "100"};
    const QStringList colours = {"Blue", "Green", "Red", "Orange", "Purple", "Black"};
    const struct {
        const QStringList &items;
        const QStringList &values;
        QString current;
    } groups[] = {
        {kSoundGroup, sounds,
         Module1::SoundFlag ? QStringLiteral("true") : QStringLiteral("false")},
        {kBatchGroup, sizes, QString::number(Module1::BatchSize)},
        {kColourGroup, colours, Module1::FontColor},
    };
    // At most one item in a group may carry a mark, and a marked item must match the module's
    // current setting. A group with no mark passes.
    for (const auto &group : groups) {
        const QStringList checked = CheckedIn(group.items);
        QVERIFY2(checked.size() <= 1, qPrintable(where + QStringLiteral(": two marks in a group")));
        for (const QString &item : checked) {
            QVERIFY2(group.values[group.items.indexOf(item)] == group.current,
                     qPrintable(where + QStringLiteral(": mark of ") + item +
                                QStringLiteral(" but value ") + group.current));
        }
    }
}

void StressTest::check(int step, const QString &action)
{
    const QString where = QStringLiteral("step %1 (%2)").arg(step).arg(action);
    // The failure message; it lives until the end of the statement that uses it.
    const auto say = [&](const char *what) {
        return (where + QLatin1String(": ") + QLatin1String(what)).toLocal8Bit();
    };

    // Each of the 90 numbers is either called (Balls) or still to be dealt (Plays), in every
    // state.
    QVERIFY2(Module1::Balls + Module1::Plays == 90, say("Balls + Plays != 90").constData());
    QVERIFY2(Module1::Balls >= 0 && Module1::Balls <= 90, say("Balls out of range").constData());

    // The numbers called are exactly the entries dealt so far, each lit once.
    std::set<int> dealt;
    // The entries from Plays up to 89 are the ones dealt. With Plays at 85, for example, the last
    // five entries count. A set smaller than Balls means a repeat.
    for (int i = Module1::Plays; i < 90; ++i)
        dealt.insert(Module1::NumberSet[size_t(i)]);
    QVERIFY2(int(dealt.size()) == Module1::Balls, say("a number was dealt twice").constData());
    for (int k = 0; k < 90; ++k) {
        // Place k shows number k + 1, so NumberSet holds 0-based values.
        QLabel *place = w->Digit(k);
        const bool lit = dealt.count(k) == 1;
        if (lit) {
            QVERIFY2(place->text() == QString::number(k + 1),
                     say("lit place shows a wrong number").constData());
            QVERIFY2(IsBold(place), say("lit place not bold").constData());
        } else {
            QVERIFY2(place->text() == QStringLiteral("\u2022"),
                     say("unlit place not a bullet").constData());
            QVERIFY2(!IsBold(place), say("unlit place bold").constData());
            QVERIFY2(TextColor(place) == QColor(100, 100, 100),
                     say("unlit place not grey").constData());
        }
    }
    QVERIFY2(w->NoBalls()->text() == QString::number(Module1::Balls),
             say("count display").constData());

    auto *start = w->StartGame();
    auto *pause = w->PauseContinue();
    auto *clear = w->ClearGame();
    // The calling timer counts as on only when it is in repeating mode.
    const bool timerOn = GetTimerMode(w->Timer1()) == TimerMultiple;
    switch (state) {
    case State::Idle:
        // Idle: start alone is shown, enabled and default. The call display reads OK, no ball has
        // been called and the timer is off.
        QVERIFY2(start->isEnabled() && start->isVisible() && start->isDefault(),
                 say("idle start").constData());
        QVERIFY2(!pause->isVisible() && pause->text().isEmpty(), say("idle pause").constData());
        QVERIFY2(!clear->isVisible(), say("idle clear").constData());
        if (everStarted)
            QVERIFY2(!clear->isEnabled(), say("cleared game's clear button enabled").constData());
        QVERIFY2(w->PopupMenu1()->isEnabled(), say("idle chooser").constData());
        QVERIFY2(!w->StaticText2()->isVisible(), say("idle caption").constData());
        QVERIFY2(w->ThisCall()->text() == QStringLiteral("OK"),
                 say("idle call display").constData());
        QVERIFY2(!timerOn && Module1::Balls == 0, say("idle timer or count").constData());
        break;
    case State::Running:
    case State::Paused: {
        const bool running = state == State::Running;
        // During a game, pause is the default button and clear is shown but never default. The
        // chooser is usable only while paused, and the call display shows the last number called.
        QVERIFY2(!start->isEnabled() && !start->isDefault(),
                 say("start during a game").constData());
        QVERIFY2(pause->isVisible() && pause->isEnabled() && pause->isDefault(),
                 say("pause").constData());
        QVERIFY2(pause->text() == (running ? QStringLiteral("Pause") : QStringLiteral("Continue")),
                 say("pause caption").constData());
        QVERIFY2(clear->isVisible() && clear->isEnabled() && !clear->isDefault(),
                 say("clear").constData());
        QVERIFY2(w->PopupMenu1()->isEnabled() == !running, say("chooser").constData());
        QVERIFY2(timerOn == running, say("calling timer").constData());
        QVERIFY2(w->StaticText2()->isVisible(), say("caption hidden").constData());
        QVERIFY2(w->ThisCall()->text() == QString::number(Module1::MyNumber),
                 say("call display").constData());
        break;
    }
    case State::Finished:
        // Finished: pause is shown disabled with its caption back to Pause. lastDefault names the
        // default button: clear when a tick ended the game, pause when a continue did.
        QVERIFY2(!start->isEnabled() && !start->isDefault(), say("finished start").constData());
        QVERIFY2(pause->isVisible() && !pause->isEnabled() &&
                     pause->text() == QStringLiteral("Pause"),
                 say("finished pause").constData());
        QVERIFY2(clear->isVisible() && clear->isEnabled(), say("finished clear").constData());
        QVERIFY2((lastDefault == QLatin1String("clear") ? clear : pause)->isDefault(),
                 say("finished default button").constData());
        QVERIFY2(!w->PopupMenu1()->isEnabled() && !timerOn && Module1::Balls == 90,
                 say("finished chooser, timer or count").constData());
        break;
    }

    // The button staircase holds at every size.
    QVERIFY2(start->width() == pause->width() && clear->width() == pause->width(),
             say("widths").constData());
    // Clear sits 14 pixels below start and begins where pause ends.
    QVERIFY2(clear->y() == start->y() + 14, say("clear top").constData());
    QVERIFY2(clear->x() == pause->x() + pause->width(), say("clear left").constData());

    // The pattern picture is one of the chooser's pictures or a step of its animation.
    const int entry = w->PopupMenu1()->currentIndex();
    // Entries 1 and 2 animate and run the pattern timer. For those, the count of black rows must
    // equal the entry, for example two of the three rows for entry 2.
    const bool animated = entry == 1 || entry == 2;
    QVERIFY2((GetTimerMode(w->PatternTimer()) == TimerMultiple) == animated,
             say("pattern timer").constData());
    const int black = int(w->Row1()->FillColor() == Qt::black) +
                      int(w->Row2()->FillColor() == Qt::black) +
                      int(w->Row3()->FillColor() == Qt::black);
    if (animated)
        QVERIFY2(black == entry, say("animated picture").constData());

    checkGroups(step, action);
}

void StressTest::randomOperator()
{
    // A seed from the environment replays a run. The same seed also feeds the app's random source,
    // so both the operator's choices and the dealt numbers repeat.
    const quint64 seed = qEnvironmentVariableIsSet("QUORVEL_STRESS_SEED")
                             ? qEnvironmentVariable("QUORVEL_STRESS_SEED").toULongLong()
                             : 20261212;
    // The build sets the default: fewer steps under the sanitizers.
    const int steps = qEnvironmentVariableIsSet("QUORVEL_STRESS_STEPS")
                          ? qEnvironmentVariableIntValue("QUORVEL_STRESS_STEPS")
                          : QUORVEL_STRESS_DEFAULT_STEPS;
    qInfo("seed %llu, %d steps", static_cast<unsigned long long>(seed), steps);
    randomSource().Seed(seed);
    std::mt19937_64 pick(seed);
    // chance(n) gives 0 to n - 1 from the run's own generator, which is kept apart from the app's
    // source so the app's draws do not shift the operator's choices.
    auto chance = [&](int n) { return int(pick() % quint64(n)); };

    ScriptedDialogs dialogs;
    // The scripted dialogs and the silent speech are put in through the seams before the first
    // action.
    ScopedSeam<Dialogs> dialogSeam(&dialogs);
    SilentSpeech speech;
    ScopedSeam<Speech> speechSeam(&speech);
    // Both timers are held back for the whole run, which ticks them itself in the loop below.
    HeldTicks callingTicks(w->Timer1());
    HeldTicks patternTicks(w->PatternTimer());

    state = State::Idle;
    // The buttons take their staircase at the first resize.
    w->resize(1000, 700);
    // Lets the resize and any posted events take effect before the first check.
    QCoreApplication::processEvents();
    check(0, QStringLiteral("open"));
    // A failing QVERIFY2 returns only from check(), so the run tests for the failure and stops
    // here.
    if (QTest::currentTestFailed())
        return;

    const QStringList menuItems = kSoundGroup + kBatchGroup + kColourGroup;

    int finished = 0, cleared = 0, calls = 0;
    for (int step = 1; step <= steps; ++step) {
        QString action;
        const State before = state;
        const int ballsBefore = Module1::Balls;
        // The 100 outcomes are weighted: 30 ticks, 15 starts, 15 pause or continue, 3 clears, 15
        // menu picks, 7 slider moves, 8 pattern picks, 3 pattern steps and 4 resizes.
        const int kind = chance(100);
        if (kind < 30) {
            // A tick of the calling timer, as the event loop would deliver it.
            action = QStringLiteral("tick");
            // A tick acts only while the timer is active. The 90th call ends the game and leaves
            // clear as the default.
            if (w->Timer1()->isActive()) {
                w->Timer1_Action();
                if (Module1::Balls == 90) {
                    state = State::Finished;
                    lastDefault = QStringLiteral("clear");
                }
            }
        } else if (kind < 45) {
            action = QStringLiteral("start");
            // An action on a disabled or hidden button does nothing, but the step is still
            // checked.
            if (w->StartGame()->isEnabled() && w->StartGame()->isVisible()) {
                QTest::mouseClick(w->StartGame(), Qt::LeftButton);
                state = State::Running;
                everStarted = true;
            }
        } else if (kind < 60) {
            action = QStringLiteral("pause/continue");
            auto *pause = w->PauseContinue();
            if (pause->isEnabled() && pause->isVisible()) {
                // Read before the click, because the click changes the window's state. A continue
                // with all 90 numbers called finishes the game instead of resuming it.
                const bool continuing = state == State::Paused;
                QTest::mouseClick(pause, Qt::LeftButton);
                if (!continuing) {
                    state = State::Paused;
                } else if (Module1::Balls == 90) {
                    state = State::Finished;
                    lastDefault = QStringLiteral("pause");
                } else {
                    state = State::Running;
                }
            }
        } else if (kind < 63) {
            dialogs.answer = chance(10) == 0; // mostly Cancel, so games run to their end
            // From 0 to 2 ticks may run while the box is up, so a Cancel can come back to a game
            // those ticks have just ended.
            dialogs.ticksWhileOpen = chance(3);
            action = dialogs.answer ? QStringLiteral("clear, OK") : QStringLiteral("clear, Cancel");
            if (w->ClearGame()->isEnabled() && w->ClearGame()->isVisible()) {
                QTest::mouseClick(w->ClearGame(), Qt::LeftButton);
                if (dialogs.answer)
                    state = State::Idle;
                else if (Module1::Balls == 90 && state == State::Running) {
                    state = State::Finished; // ticks while the box was up ended the game
                    lastDefault = QStringLiteral("clear");
                }
            }
        } else if (kind < 78) {
            // The item's name serves both as the action text and as what ChooseMenuItem is given.
            action = menuItems[chance(int(menuItems.size()))];
            ChooseMenuItem(action);
        } else if (kind < 85) {
            // Slider values run from 1000 to 26000, and the calling interval must follow at once
            // as 31000 minus the value. For example, 1000 gives 30000 ms and 26000 gives 5000 ms.
            const int value = 1000 + chance(25001);
            action = QStringLiteral("slider %1").arg(value);
            w->Slider1()->setValue(value);
            QCOMPARE(w->Timer1()->interval(), 31000 - w->Slider1()->value());
        } else if (kind < 93) {
            const int entry = chance(10);
            action = QStringLiteral("pattern %1").arg(entry);
            // During a game the chooser is disabled, so the pick becomes a step of the animation,
            // if one is running.
            if (w->PopupMenu1()->isEnabled())
                w->PopupMenu1()->setCurrentIndex(entry);
            else if (w->PatternTimer()->isActive())
                w->PatternTimer_Action();
        } else if (kind < 96) {
            action = QStringLiteral("pattern step");
            if (w->PatternTimer()->isActive())
                w->PatternTimer_Action();
        } else {
            // Widths run from 800 to 1999 and heights from 600 to 1399.
            const QSize size(800 + chance(1200), 600 + chance(800));
            action = QStringLiteral("resize %1x%2").arg(size.width()).arg(size.height());
            w->resize(size);
        }
        // Lets the click, resize or menu change take effect before the step is counted and
        // checked.
        QCoreApplication::processEvents();
        // A game counts as finished or cleared only on the step that moves it into that state.
        finished += int(state == State::Finished && before != State::Finished);
        cleared += int(state == State::Idle && before != State::Idle);
        // qMax ignores the drop to 0 when a clear empties the board.
        calls += qMax(0, Module1::Balls - ballsBefore);
        check(step, action);
        if (QTest::currentTestFailed()) {
            qWarning("failed at step %d after \"%s\" (seed %llu)", step, qPrintable(action),
                     static_cast<unsigned long long>(seed));
            return;
        }
    }
    qInfo("%d calls, %d games finished, %d cleared", calls, finished, cleared);
    qInfo("ticks held back: %d of the calling timer, %d of the pattern timer", callingTicks.held,
          patternTicks.held);
    // A run that never finished a game would leave the end of a game unchecked.
    QVERIFY(finished > 0 && cleared > 0);
}

// QTEST_MAIN makes a full application object, which the window needs.
QTEST_MAIN(StressTest)
#include "tst_stress.moc"
