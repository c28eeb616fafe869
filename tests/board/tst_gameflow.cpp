// The game on the caller window: a new game, start, calls on the timer, pause and continue,
// the end after 90 calls, clear with its confirmation, spoken calls and recolouring.

#include "app/menubars.h"
#include "app/module1.h"
#include "board/window1.h"
#include "boardfixture.h"
#include "common/appfixture.h"
#include "platform/controls.h"
#include "platform/screen.h"
#include "platform/seam.h"
#include "platform/text.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include <algorithm>
#include <set>

namespace
{
// Each value is a point that driveTo reaches from the new game that init sets up. The two finished
// states differ in how the 90th number is called: by the timer, or by Continue after a pause. The
// two endings leave different buttons as the default and the chooser in different states, so they
// are tested apart.
enum class State { IdleAfterClear, Running, Paused, FinishedByTick, FinishedByContinue };

// This must match the exact text that Clear Game passes to the dialogs seam. Every clear test
// compares dialogs_.asked with a list holding only this question.
const QString kClearQuestion = QStringLiteral("Are you sure that you want to clear the game?");
// The usable area's top-left is (64, 27), not the origin. A window placed at the screen's corner
// instead of the usable area's corner would therefore fail the frame-position checks in
// openedIsIdle and clearConfirmed.
const QRect kUsable(64, 27, 1216, 773);

// The array holds zero-based values: number n is stored as n - 1. The sort works on the parameter.
// Entry i must equal i after sorting, so duplicates or gaps fail. The size check after the loop
// also rejects an array that is too short, for example 0..88, which passes every entry but has 89
// entries.
bool isPermutation(Module1::Int32Array set)
{
    std::sort(set.begin(), set.end());
    for (size_t i = 0; i < set.size(); ++i) {
        if (set[i] != qint32(i))
            return false;
    }
    return set.size() == 90;
}

// Triggers the menu action whose object name is given. A failed QVERIFY returns only from this
// helper, so the calling test keeps running after a missing item has been reported.
void chooseMenuItem(const char *name)
{
    QAction *item = MenuBar1()->Lookup(QString::fromLatin1(name));
    QVERIFY(item);
    item->trigger();
}
} // namespace

// The tests share one caller window. Each test starts from a fresh seeded game and drives it
// through the real buttons, the timer slot and the menu. Fake screen, dialog and speech seams
// replace the platform so that placement, the clear confirmation and spoken text can be checked.
class TestGameFlow : public QObject
{
    Q_OBJECT

private slots:
    // Starts the test application and shows the single window that every test function uses.
    void initTestCase();
    void init();
    void openedIsIdle();
    void states_data();
    void states();
    void startCallsOneAtOnce();
    void wholeGame();
    void seededGamesRepeat();
    void lastCallStopsCalling();
    void eachContinueCallsOne();
    void clearCancelled_data();
    void clearCancelled();
    void clearConfirmed_data();
    void clearConfirmed();
    void speechTexts_data();
    void speechTexts();
    void soundSwitchedDuringGame();
    void colourChangedDuringGame();
    void returnPressesDefaultButton();

private:
    // Clicks Start Game and then moves the game into the given state. QCOMPARE failures inside it
    // return only from driveTo, so callers must check QTest::currentTestFailed before going on.
    void driveTo(State state);
    void ticks(int count);
    // Everything a Cancel must leave as it was.
    QStringList snapshot() const;

    // Set once in initTestCase and never replaced. Each test reuses it after init has begun a new
    // game.
    class Window1 *w_ = nullptr;
    // Panels above and on the left, so that the usable area's corner is not the screen's.
    FixedScreen screen_{kUsable};
    // Members are built in declaration order, so screen_, dialogs_ and speech_ exist before the
    // seams take their addresses.
    ScopedSeam<ScreenMetrics> screenSeam_{&screen_};
    // answer is the reply given to a yes/no question, and asked records each question put.
    FakeDialogs dialogs_;
    // spoken collects each text handed to speech, in call order.
    RecordingSpeech speech_;
    ScopedSeam<Dialogs> dialogsSeam_{&dialogs_};
    ScopedSeam<Speech> speechSeam_{&speech_};
};

void TestGameFlow::initTestCase()
{
    StartTestApp();
    w_ = Window1();
    w_->show();
    QVERIFY(QTest::qWaitForWindowExposed(w_));
    // The screen fit belongs to the window's life; here it would only move the window.
    w_->BloomTimer()->stop();
}

// QtTest runs this before every test function and every data row. openedIsIdle is skipped so that
// it sees the window exactly as opening left it; it is the first slot, so nothing has touched the
// window yet. Every other test gets sound off, blue numbers, a "yes" answer and the repeatable
// order of seed 1234.
void TestGameFlow::init()
{
    if (QTest::currentTestFunction() == QByteArray("openedIsIdle"))
        return;
    speech_.spoken.clear();
    Module1::SoundFlag = false;
    Module1::FontColor = QStringLiteral("Blue");
    dialogs_.answer = true;
    NewGame(w_, dialogs_, 1234);
}

// Calls the timer slot directly, so each iteration deals one number at once without waiting for
// the real timer.
void TestGameFlow::ticks(int count)
{
    for (int i = 0; i < count; ++i)
        w_->Timer1_Action();
}

// Start Game already calls one number, so Running and Paused hold 3 calls, IdleAfterClear clears
// after 4, and both finished paths reach 89 before their last call.
void TestGameFlow::driveTo(State state)
{
    w_->StartGame()->click();
    switch (state) {
    case State::IdleAfterClear:
        ticks(3);
        dialogs_.answer = true;
        w_->ClearGame()->click();
        break;
    case State::Running:
        ticks(2);
        break;
    case State::Paused:
        ticks(2);
        w_->PauseContinue()->click();
        break;
    case State::FinishedByTick:
        ticks(88);
        {
            // The 90th call comes from the calling timer itself.
            const int period = w_->Timer1()->interval();
            // With a 1 ms interval, the running timer makes the 90th call within QTRY_COMPARE's
            // wait. The old period is then restored, because snapshot records the interval.
            w_->Timer1()->setInterval(1);
            QTRY_COMPARE(w_->NoBalls()->text(), QStringLiteral("90"));
            w_->Timer1()->setInterval(period);
            break;
        }
    case State::FinishedByContinue:
        ticks(88);
        w_->PauseContinue()->click();
        // 1 call from Start plus 88 ticks; the Pause click must not have dealt one.
        QCOMPARE(Module1::Balls, 89);
        w_->PauseContinue()->click();
        break;
    }
}

// Each number place adds a line such as "k:text:colour:bold". These are followed by the counters,
// the whole order, the two displays, the timer and each button and label state. Two equal lists
// mean none of these changed.
QStringList TestGameFlow::snapshot() const
{
    QStringList s;
    for (int k = 0; k < 90; ++k) {
        const QLabel *place = w_->Digit(k);
        s << QStringLiteral("%1:%2:%3:%4")
                 .arg(k)
                 .arg(place->text(), TextColor(place).name())
                 .arg(IsBold(place));
    }
    s << QStringLiteral("Balls=%1 Plays=%2 MyNumber=%3")
             .arg(Module1::Balls)
             .arg(Module1::Plays)
             .arg(Module1::MyNumber);
    QStringList order;
    for (qint32 n : Module1::NumberSet)
        order << QString::number(n);
    s << order.join(QLatin1Char(','));
    s << w_->NoBalls()->text() << w_->ThisCall()->text();
    s << QStringLiteral("timer %1 %2")
             .arg(GetTimerMode(w_->Timer1()))
             .arg(w_->Timer1()->interval());
    for (QPushButton *b : {w_->StartGame(), w_->PauseContinue(), w_->ClearGame()}) {
        s << QStringLiteral("%1 '%2' visible %3 enabled %4 default %5")
                 .arg(b->objectName(), b->text())
                 .arg(b->isVisible())
                 .arg(b->isEnabled())
                 .arg(b->isDefault());
    }
    s << QStringLiteral("chooser %1 %2")
             .arg(w_->PopupMenu1()->currentIndex())
             .arg(w_->PopupMenu1()->isEnabled());
    s << QStringLiteral("called number %1").arg(w_->StaticText2()->isVisible());
    return s;
}

void TestGameFlow::openedIsIdle()
{
    // The window as its Open event leaves it, before anything is pressed.
    QVERIFY(w_->StartGame()->isEnabled());
    QVERIFY(w_->StartGame()->isDefault());
    QVERIFY(w_->StartGame()->isVisible());
    // Before the first start, the pause button has no caption at all.
    QCOMPARE(w_->PauseContinue()->text(), QString());
    QVERIFY(w_->PauseContinue()->isHidden());
    QVERIFY(w_->PauseContinue()->isEnabled());
    QVERIFY(!w_->PauseContinue()->isDefault());
    QVERIFY(w_->ClearGame()->isHidden());
    QVERIFY(w_->ClearGame()->isEnabled());
    QVERIFY(!w_->ClearGame()->isDefault());
    QVERIFY(w_->PopupMenu1()->isEnabled());
    QCOMPARE(w_->PopupMenu1()->currentIndex(), 0);
    QVERIFY(w_->StaticText2()->isHidden());
    QCOMPARE(w_->ThisCall()->text(), QStringLiteral("OK"));
    QVERIFY(w_->ThisCall()->isVisible());
    QCOMPARE(w_->NoBalls()->text(), QStringLiteral("0"));
    QCOMPARE(GetTimerMode(w_->Timer1()), int(TimerOff));
    for (int k = 0; k < 90; ++k)
        QVERIFY2(IsUnlit(w_->Digit(k)), qPrintable(QString::number(k)));
    QCOMPARE(Module1::Balls, 0);
    // Balls counts the numbers called and Plays the numbers still to come. wholeGame checks that
    // their sum stays 90.
    QCOMPARE(Module1::Plays, 90);
    QVERIFY(isPermutation(Module1::NumberSet));
    // Its frame at the top-left corner of the usable area, at its design size.
    QCOMPARE(w_->frameGeometry().topLeft(), kUsable.topLeft());
    // The content area's design size is 800 × 552.
    QCOMPARE(w_->Content()->size(), QSize(800, 552));
    // An inactive window may have no focus widget, so the Dummy focus is required only when the
    // window is active.
    QVERIFY(w_->Dummy()->hasFocus() || !w_->isActiveWindow());
}

// In the idle row, the pause button's enabled state is -1 because the button is hidden there. The
// finished rows differ in the default button and in whether the chooser is enabled.
void TestGameFlow::states_data()
{
    // 1 yes, 0 no, -1 not fixed in that state.
    QTest::addColumn<State>("state");
    QTest::addColumn<int>("startEnabled");
    QTest::addColumn<int>("startDefault");
    QTest::addColumn<QString>("pauseCaption");
    QTest::addColumn<int>("pauseVisible");
    QTest::addColumn<int>("pauseEnabled");
    QTest::addColumn<int>("pauseDefault");
    QTest::addColumn<int>("clearVisible");
    QTest::addColumn<int>("clearEnabled");
    QTest::addColumn<int>("clearDefault");
    QTest::addColumn<int>("chooserEnabled");
    QTest::addColumn<int>("calledNumberShown");
    QTest::addColumn<int>("timerMode");
    QTest::addColumn<QString>("count"); // "" for the numbers called so far

    // A window has one default button, so where both the pause and the clear button have
    // been made the default, the one set last is it: Clear Game after a tick ends the game,
    // Pause after a Continue does.
    QTest::newRow("idle after clear") << State::IdleAfterClear << 1 << 1 << "" << 0 << -1 << 0 << 0
                                      << 0 << 0 << 1 << 0 << 0 << "0";
    QTest::newRow("running") << State::Running << 0 << 0 << "Pause" << 1 << 1 << 1 << 1 << 1 << 0
                             << 0 << 1 << 2 << "";
    QTest::newRow("paused") << State::Paused << 0 << 0 << "Continue" << 1 << 1 << 1 << 1 << 1 << 0
                            << 1 << 1 << 0 << "";
    QTest::newRow("finished by a tick") << State::FinishedByTick << 0 << 0 << "Pause" << 1 << 0 << 0
                                        << 1 << 1 << 1 << 0 << 1 << 0 << "90";
    QTest::newRow("finished by Continue") << State::FinishedByContinue << 0 << 0 << "Pause" << 1
                                          << 0 << 1 << 1 << 1 << 0 << 0 << 1 << 0 << "90";
}

void TestGameFlow::states()
{
    QFETCH(State, state);
    QFETCH(int, startEnabled);
    QFETCH(int, startDefault);
    QFETCH(QString, pauseCaption);
    QFETCH(int, pauseVisible);
    QFETCH(int, pauseEnabled);
    QFETCH(int, pauseDefault);
    QFETCH(int, clearVisible);
    QFETCH(int, clearEnabled);
    QFETCH(int, clearDefault);
    QFETCH(int, chooserEnabled);
    QFETCH(int, calledNumberShown);
    QFETCH(int, timerMode);
    QFETCH(QString, count);

    driveTo(state);
    if (QTest::currentTestFailed())
        return;

    // Values of -1 are skipped. A failed QVERIFY2 leaves only the lambda, so the checks that
    // follow still run.
    auto check = [](int expected, bool actual, const char *what) {
        if (expected >= 0)
            QVERIFY2(actual == bool(expected), what);
    };
    check(startEnabled, w_->StartGame()->isEnabled(), "StartGame enabled");
    check(startDefault, w_->StartGame()->isDefault(), "StartGame default");
    QVERIFY(w_->StartGame()->isVisible());
    QCOMPARE(w_->StartGame()->text(), QStringLiteral("Start Game"));
    QCOMPARE(w_->PauseContinue()->text(), pauseCaption);
    check(pauseVisible, w_->PauseContinue()->isVisible(), "PauseContinue visible");
    check(pauseEnabled, w_->PauseContinue()->isEnabled(), "PauseContinue enabled");
    check(pauseDefault, w_->PauseContinue()->isDefault(), "PauseContinue default");
    check(clearVisible, w_->ClearGame()->isVisible(), "ClearGame visible");
    check(clearEnabled, w_->ClearGame()->isEnabled(), "ClearGame enabled");
    check(clearDefault, w_->ClearGame()->isDefault(), "ClearGame default");
    QCOMPARE(w_->ClearGame()->text(), QStringLiteral("Clear Game"));
    check(chooserEnabled, w_->PopupMenu1()->isEnabled(), "chooser enabled");
    check(calledNumberShown, w_->StaticText2()->isVisible(), "Called Number shown");
    QCOMPARE(GetTimerMode(w_->Timer1()), timerMode);
    QVERIFY(w_->ThisCall()->isVisible());
    QVERIFY(w_->NoBalls()->isVisible());

    // Clearing resets the count, so "0" is compared literally, and the call display shows "OK"
    // rather than the last number.
    if (state == State::IdleAfterClear) {
        QCOMPARE(w_->NoBalls()->text(), count);
        QCOMPARE(w_->ThisCall()->text(), QStringLiteral("OK"));
        QCOMPARE(w_->PopupMenu1()->currentIndex(), 0);
    } else {
        // An empty count means the display must match Balls, for example "3" in the running row
        // (Start plus two ticks).
        QCOMPARE(w_->NoBalls()->text(), count.isEmpty() ? Str(Module1::Balls) : count);
        QCOMPARE(w_->ThisCall()->text(), Str(Module1::MyNumber));
    }
}

void TestGameFlow::startCallsOneAtOnce()
{
    const int period = w_->Timer1()->interval();
    w_->StartGame()->click();
    QCOMPARE(w_->NoBalls()->text(), QStringLiteral("1"));
    QCOMPARE(Module1::Balls, 1);
    QCOMPARE(Module1::Plays, 89);
    const int number = w_->ThisCall()->text().toInt();
    QVERIFY(number >= 1 && number <= 90);
    QCOMPARE(number, Module1::MyNumber);
    // Place k shows number k + 1, and the call is lit in blue because init set the font colour to
    // Blue.
    QVERIFY(IsLit(w_->Digit(number - 1), number - 1, QColor(0, 0, 255)));
    for (int k = 0; k < 90; ++k) {
        if (k != number - 1)
            QVERIFY(IsUnlit(w_->Digit(k)));
    }
    // The timer runs at the period the slider set; its first tick is still to come.
    QCOMPARE(GetTimerMode(w_->Timer1()), int(TimerMultiple));
    QCOMPARE(w_->Timer1()->interval(), period);
}

// Call 1 comes from Start Game and calls 2 to 90 from the timer slot. After each call, the lit
// places must be exactly the numbers called so far.
void TestGameFlow::wholeGame()
{
    const QColor blue(0, 0, 255);
    std::set<int> called;
    w_->StartGame()->click();
    for (int call = 1; call <= 90; ++call) {
        if (call > 1)
            w_->Timer1_Action();
        QCOMPARE(Module1::Balls, call);
        QCOMPARE(Module1::Balls + Module1::Plays, 90);
        const int number = Module1::MyNumber;
        QVERIFY(number >= 1 && number <= 90);
        QVERIFY2(called.insert(number).second, "a number was called twice");
        // The order is dealt from its last entry down.
        QCOMPARE(Module1::NumberSet[size_t(Module1::Plays)], number - 1);
        QCOMPARE(w_->ThisCall()->text(), QString::number(number));
        QCOMPARE(w_->NoBalls()->text(), QString::number(call));
        for (int k = 0; k < 90; ++k) {
            const QLabel *place = w_->Digit(k);
            if (called.count(k + 1))
                QVERIFY2(IsLit(place, k, blue), qPrintable(QString::number(k)));
            else
                QVERIFY2(IsUnlit(place), qPrintable(QString::number(k)));
        }
    }
    QCOMPARE(int(called.size()), 90);
    QCOMPARE(Module1::Plays, 0);
}

// The same seed must give the same order. Seeds 99 and 100 must give different orders, and both
// must still be permutations.
void TestGameFlow::seededGamesRepeat()
{
    NewGame(w_, dialogs_, 99);
    const Module1::Int32Array first = Module1::NumberSet;
    NewGame(w_, dialogs_, 99);
    QCOMPARE(Module1::NumberSet, first);
    NewGame(w_, dialogs_, 100);
    QVERIFY(Module1::NumberSet != first);
    QVERIFY(isPermutation(Module1::NumberSet));
}

// With sound on, the 90 calls give 90 spoken texts. The snapshot includes the timer mode, so it
// also confirms that the timer stayed stopped.
void TestGameFlow::lastCallStopsCalling()
{
    Module1::SoundFlag = true;
    driveTo(State::FinishedByTick);
    QCOMPARE(Module1::Balls, 90);
    QCOMPARE(speech_.spoken.size(), 90);
    const QStringList before = snapshot();
    // The stopped timer calls nothing more, and a stray call deals nothing.
    QTest::qWait(20);
    w_->Timer1_Action();
    w_->GetNumber();
    QCOMPARE(snapshot(), before);
    QCOMPARE(speech_.spoken.size(), 90);
}

// Five rounds starting from one call: each Pause keeps the count and frees the chooser, and each
// Continue calls exactly one number, ending at 6. After Continue, Pause is the default button
// again.
void TestGameFlow::eachContinueCallsOne()
{
    w_->StartGame()->click();
    for (int round = 0; round < 5; ++round) {
        const int balls = Module1::Balls;
        w_->PauseContinue()->click();
        QCOMPARE(w_->PauseContinue()->text(), QStringLiteral("Continue"));
        QCOMPARE(Module1::Balls, balls);
        QCOMPARE(GetTimerMode(w_->Timer1()), int(TimerOff));
        QVERIFY(w_->PopupMenu1()->isEnabled());

        w_->PauseContinue()->click();
        QCOMPARE(w_->PauseContinue()->text(), QStringLiteral("Pause"));
        QCOMPARE(Module1::Balls, balls + 1);
        QCOMPARE(w_->ThisCall()->text(), Str(Module1::MyNumber));
        QCOMPARE(GetTimerMode(w_->Timer1()), int(TimerMultiple));
        QVERIFY(!w_->PopupMenu1()->isEnabled());
        QVERIFY(w_->PauseContinue()->isDefault());
    }
}

// There is no row for a game finished by Continue, because Clear Game is not enabled in that state
// (see states_data).
void TestGameFlow::clearCancelled_data()
{
    QTest::addColumn<State>("state");
    QTest::newRow("running") << State::Running;
    QTest::newRow("paused") << State::Paused;
    QTest::newRow("finished") << State::FinishedByTick;
}

void TestGameFlow::clearCancelled()
{
    QFETCH(State, state);
    driveTo(state);
    if (QTest::currentTestFailed())
        return;
    const QStringList before = snapshot();

    dialogs_.answer = false;
    w_->ClearGame()->click();
    // Exactly one question is expected, so nothing before the click may have asked one.
    QCOMPARE(dialogs_.asked, QStringList{kClearQuestion});
    QCOMPARE(snapshot(), before);

    if (state == State::Running) {
        // Calling goes on.
        const int balls = Module1::Balls;
        w_->Timer1_Action();
        QCOMPARE(Module1::Balls, balls + 1);
    }
}

void TestGameFlow::clearConfirmed_data()
{
    QTest::addColumn<State>("state");
    QTest::newRow("running") << State::Running;
    QTest::newRow("paused") << State::Paused;
    QTest::newRow("finished by a tick") << State::FinishedByTick;
    QTest::newRow("finished by Continue") << State::FinishedByContinue;
}

void TestGameFlow::clearConfirmed()
{
    QFETCH(State, state);
    driveTo(state);
    if (QTest::currentTestFailed())
        return;
    // The window is moved and resized first, so the clear visibly puts the frame back at the
    // usable corner while keeping the new size.
    w_->setGeometry(120, 200, 1000, 700);
    QCOMPARE(w_->geometry(), QRect(120, 200, 1000, 700));

    dialogs_.answer = true;
    w_->ClearGame()->click();
    QCOMPARE(dialogs_.asked, QStringList{kClearQuestion});

    for (int k = 0; k < 90; ++k)
        QVERIFY2(IsUnlit(w_->Digit(k)), qPrintable(QString::number(k)));
    QCOMPARE(w_->NoBalls()->text(), QStringLiteral("0"));
    QCOMPARE(w_->ThisCall()->text(), QStringLiteral("OK"));
    QVERIFY(w_->StaticText2()->isHidden());
    QCOMPARE(w_->PopupMenu1()->currentIndex(), 0);
    QVERIFY(w_->PopupMenu1()->isEnabled());
    QVERIFY(w_->StartGame()->isVisible());
    QVERIFY(w_->StartGame()->isEnabled());
    QVERIFY(w_->StartGame()->isDefault());
    QVERIFY(w_->PauseContinue()->isHidden());
    QVERIFY(w_->ClearGame()->isHidden());
    QVERIFY(!w_->ClearGame()->isEnabled());
    QCOMPARE(GetTimerMode(w_->Timer1()), int(TimerOff));
    QCOMPARE(Module1::Balls, 0);
    QCOMPARE(Module1::Plays, 90);
    QVERIFY(isPermutation(Module1::NumberSet));
    // Its frame back at the top-left corner of the usable area, its size kept.
    QCOMPARE(w_->frameGeometry().topLeft(), kUsable.topLeft());
    QCOMPARE(w_->geometry().size(), QSize(1000, 700));

    // The next game starts from the beginning.
    w_->StartGame()->click();
    QCOMPARE(w_->NoBalls()->text(), QStringLiteral("1"));
    QCOMPARE(w_->PauseContinue()->text(), QStringLiteral("Pause"));
}

// The spoken text is the number, ". ", the tens digit, "," and the units digit. For example, 57
// gives "57. 5,7", while 7 has an empty tens part and gives "7. ,7". The same text is built with
// sound off.
void TestGameFlow::speechTexts_data()
{
    QTest::addColumn<int>("number");
    QTest::addColumn<bool>("sound");
    QTest::addColumn<QString>("text");
    QTest::newRow("7") << 7 << true << "7. ,7";
    QTest::newRow("10") << 10 << true << "10. 1,0";
    QTest::newRow("57") << 57 << true << "57. 5,7";
    QTest::newRow("90") << 90 << true << "90. 9,0";
    QTest::newRow("1, sound off") << 1 << false << "1. ,1";
    QTest::newRow("57, sound off") << 57 << false << "57. 5,7";
}

void TestGameFlow::speechTexts()
{
    QFETCH(int, number);
    QFETCH(bool, sound);
    QFETCH(QString, text);

    Module1::SoundFlag = sound;
    // Makes Start Game deal the given number, as the MyNumber check below confirms.
    DealNext(number);
    w_->StartGame()->click();
    QCOMPARE(Module1::MyNumber, number);
    QCOMPARE(w_->ThisCall()->text(), QString::number(number));
    QCOMPARE(Module1::String1, text);
    // String1 is set either way, but speech receives it only when sound is on.
    QCOMPARE(speech_.spoken, sound ? QStringList{text} : QStringList());
}

// Start and one tick give 2 spoken texts. With sound off, a tick and a Pause/Continue pair add two
// calls but no speech. One more tick with sound on gives 3 texts and 5 calls.
void TestGameFlow::soundSwitchedDuringGame()
{
    chooseMenuItem("SoundOn");
    QVERIFY(Module1::SoundFlag);
    w_->StartGame()->click();
    w_->Timer1_Action();
    QCOMPARE(speech_.spoken.size(), 2);
    QCOMPARE(speech_.spoken.last(), Module1::String1);

    chooseMenuItem("SoundOff");
    w_->Timer1_Action();
    w_->PauseContinue()->click();
    w_->PauseContinue()->click();
    QCOMPARE(speech_.spoken.size(), 2);

    chooseMenuItem("SoundOn");
    w_->Timer1_Action();
    QCOMPARE(speech_.spoken.size(), 3);
    QCOMPARE(speech_.spoken.last(), Module1::String1);
    QCOMPARE(Module1::Balls, 5);
}

void TestGameFlow::colourChangedDuringGame()
{
    const QColor blue(0, 0, 255);
    const QColor red(255, 0, 0);
    w_->StartGame()->click();
    ticks(4);
    std::vector<int> blueOnes;
    // Start plus four ticks light five places, found here by their bold text.
    for (int k = 0; k < 90; ++k) {
        if (IsBold(w_->Digit(k)))
            blueOnes.push_back(k);
    }
    QCOMPARE(int(blueOnes.size()), 5);

    // Choosing Red changes Module1::C and the three displays, but not numbers that are already
    // lit.
    chooseMenuItem("FontColorRed");
    QCOMPARE(Module1::FontColor, QStringLiteral("Red"));
    QCOMPARE(Module1::C, red);
    for (QLabel *display : {w_->Speed(), w_->ThisCall(), w_->NoBalls()})
        QCOMPARE(TextColor(display), red);
    // Lit numbers keep their colour, unlit places stay grey, the captions stay black.
    for (int k : blueOnes)
        QVERIFY(IsLit(w_->Digit(k), k, blue));
    QCOMPARE(TextColor(w_->StaticText13()), QColor(0, 0, 0));
    QCOMPARE(TextColor(w_->StaticText2()), QColor(0, 0, 0));

    // The next call lights in red while the earlier five stay blue, leaving 90 − 6 = 84 places
    // unlit.
    w_->Timer1_Action();
    QVERIFY(IsLit(w_->Digit(Module1::MyNumber - 1), Module1::MyNumber - 1, red));
    for (int k : blueOnes)
        QVERIFY(IsLit(w_->Digit(k), k, blue));
    int unlit = 0;
    for (int k = 0; k < 90; ++k)
        unlit += IsUnlit(w_->Digit(k)) ? 1 : 0;
    QCOMPARE(unlit, 84);
}

void TestGameFlow::returnPressesDefaultButton()
{
    // Return goes to the widget with keyboard focus, so the window must be active first.
    w_->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(w_));
    // The keyboard focus rests on the unseen Dummy, and Return still presses the default
    // button: Start Game, then Pause, then Continue.
    QCOMPARE(QApplication::focusWidget(), w_->Dummy());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    // QTRY_COMPARE waits for the key press to be handled. Start Game gives 1 call, Pause changes
    // the caption, and Continue then gives call 2.
    QTRY_COMPARE(Module1::Balls, 1);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QTRY_COMPARE(w_->PauseContinue()->text(), QStringLiteral("Continue"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QTRY_COMPARE(Module1::Balls, 2);

    // After the last call made by a tick, Return asks to clear the game.
    ticks(88);
    QCOMPARE(Module1::Balls, 90);
    dialogs_.answer = false;
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QTRY_COMPARE(dialogs_.asked, QStringList{kClearQuestion});

    // After the last call made by Continue the default button is the disabled Pause, and
    // Return presses nothing.
    NewGame(w_, dialogs_, 4);
    driveTo(State::FinishedByContinue);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    // Nothing is expected to happen, so a fixed wait replaces QTRY. The empty asked list relies on
    // the question asked above no longer being recorded after NewGame.
    QTest::qWait(300);
    QVERIFY(dialogs_.asked.isEmpty());
    QCOMPARE(Module1::Balls, 90);
}

QTEST_MAIN(TestGameFlow)
#include "tst_gameflow.moc"
