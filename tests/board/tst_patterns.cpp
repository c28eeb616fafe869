// The winning-pattern picture: the ten choices, the two animations, and how the game's
// buttons leave it alone except for Clear Game.

#include "board/window1.h"
#include "boardfixture.h"
#include "common/appfixture.h"
#include "platform/controls.h"
#include "platform/rectangle.h"
#include "platform/seam.h"

#include <QComboBox>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

namespace
{
// The exact colours picture() reads as B and W. A row filled with any other colour reads as '?',
// so no expected picture can match it.
const QColor kBlack(0, 0, 0);
const QColor kWhite(255, 255, 255);
} // namespace

class TestPatterns : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void choices_data();
    void choices();
    void indexOutsideTheList();
    void animation_data();
    void animation();
    void step_data();
    void step();
    void timerStepsThePicture();
    void fixedPatternStopsAnimation();
    void switchingAnimationsRestarts_data();
    void switchingAnimationsRestarts();
    void gameLeavesAnimationAlone();
    void clearDuringAnimation();

private:
    // The picture as three letters, top to bottom: B black, W white, ? anything else.
    QString picture() const;
    void paint(const QString &rows);
    void choose(int entry);

    // Set once in initTestCase and used by every test and helper.
    class Window1 *w_ = nullptr;
    FakeDialogs dialogs_;
    RecordingSpeech speech_;
    // Declared after the fakes they are handed, so C++ builds these seams after dialogs_ and
    // speech_ and destroys them before.
    ScopedSeam<Dialogs> dialogsSeam_{&dialogs_};
    ScopedSeam<Speech> speechSeam_{&speech_};
};

// Rows are read top to bottom, so the first letter is Row1. For example, only Row2 black gives
// "WBW".
QString TestPatterns::picture() const
{
    QString s;
    for (const class Rectangle *row : {w_->Row1(), w_->Row2(), w_->Row3()}) {
        const QColor c = row->FillColor();
        s += c == kBlack ? QLatin1Char('B') : c == kWhite ? QLatin1Char('W') : QLatin1Char('?');
    }
    return s;
}

void TestPatterns::paint(const QString &rows)
{
    // Reads exactly three characters, so rows must hold at least three. Only 'B' paints black; any
    // other character, '?' included, paints white.
    class Rectangle *r[] = {w_->Row1(), w_->Row2(), w_->Row3()};
    for (int i = 0; i < 3; ++i)
        r[i]->SetFillColor(rows.at(i) == QLatin1Char('B') ? kBlack : kWhite);
}

// Through the chooser, so its Change event runs the handler.
void TestPatterns::choose(int entry)
{
    // The compare fails the test if the chooser did not take the index.
    w_->PopupMenu1()->setCurrentIndex(entry);
    QCOMPARE(w_->PopupMenu1()->currentIndex(), entry);
}

void TestPatterns::initTestCase()
{
    StartTestApp();
    w_ = Window1();
    w_->show();
    QVERIFY(QTest::qWaitForWindowExposed(w_));
    // BloomTimer is stopped once here and stays stopped for every test that follows.
    w_->BloomTimer()->stop();
    // The starting state matches entry 0: an all-white picture and the pattern timer off.
    QCOMPARE(picture(), QStringLiteral("WWW"));
    QVERIFY(!w_->PatternTimer()->isActive());
}

void TestPatterns::init()
{
    NewGame(w_, dialogs_, 5);
    QCOMPARE(picture(), QStringLiteral("WWW"));
}

void TestPatterns::choices_data()
{
    // Entries 1 and 4 both show BWW, and entries 2 and 7 both show BBW. Only the animated column
    // tells them apart.
    QTest::addColumn<int>("entry");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("rows");
    QTest::addColumn<bool>("animated");
    QTest::newRow("0") << 0 << "None"
                       << "WWW" << false;
    QTest::newRow("1") << 1 << "Any One Line"
                       << "BWW" << true;
    QTest::newRow("2") << 2 << "Any Two Lines"
                       << "BBW" << true;
    QTest::newRow("3") << 3 << "Three Lines"
                       << "BBB" << false;
    QTest::newRow("4") << 4 << "Line One"
                       << "BWW" << false;
    QTest::newRow("5") << 5 << "Line Two"
                       << "WBW" << false;
    QTest::newRow("6") << 6 << "Line Three"
                       << "WWB" << false;
    QTest::newRow("7") << 7 << "Lines One and Two"
                       << "BBW" << false;
    QTest::newRow("8") << 8 << "Lines One and Three"
                       << "BWB" << false;
    QTest::newRow("9") << 9 << "Lines Two and Three"
                       << "WBB" << false;
}

void TestPatterns::choices()
{
    QFETCH(int, entry);
    QFETCH(QString, text);
    QFETCH(QString, rows);
    QFETCH(bool, animated);

    // From every other picture, so no row is left over from the one before.
    for (int from : {3, 0, 1, 9}) {
        // Choosing the index already current makes no change for QComboBox, so that start is
        // skipped. For example, entry 3 is tried only from 0, 1 and 9.
        if (from == entry)
            continue;
        choose(from);
        choose(entry);
        QCOMPARE(w_->PopupMenu1()->currentText(), text);
        QCOMPARE(picture(), rows);
        // Fixed pictures also keep the 1000 ms interval; only the timer mode shows whether it
        // repeats.
        QCOMPARE(GetTimerMode(w_->PatternTimer()), animated ? int(TimerMultiple) : int(TimerOff));
        QCOMPARE(w_->PatternTimer()->interval(), 1000);
    }
}

void TestPatterns::indexOutsideTheList()
{
    choose(1);
    // One step by hand moves the single black line from the top row to the middle: BWW becomes
    // WBW.
    w_->PatternTimer_Action();
    QCOMPARE(picture(), QStringLiteral("WBW"));
    // No entry chosen: the picture and the animation stay as they are.
    w_->PopupMenu1()->setCurrentIndex(-1);
    QCOMPARE(picture(), QStringLiteral("WBW"));
    QVERIFY(w_->PatternTimer()->isActive());
}

void TestPatterns::animation_data()
{
    QTest::addColumn<int>("entry");
    QTest::addColumn<QStringList>("pictures"); // at choice, then after each step
    // Both animations repeat every three steps. The fifth picture equals the second, which proves
    // the wrap from the bottom row back to the top.
    QTest::newRow("Any One Line") << 1 << QStringList{"BWW", "WBW", "WWB", "BWW", "WBW"};
    QTest::newRow("Any Two Lines") << 2 << QStringList{"BBW", "WBB", "BWB", "BBW", "WBB"};
}

void TestPatterns::animation()
{
    QFETCH(int, entry);
    QFETCH(QStringList, pictures);

    choose(entry);
    QCOMPARE(picture(), pictures.first());
    // The steps are called directly and no event loop runs between them, so the running timer
    // cannot add a tick of its own.
    for (int i = 1; i < pictures.size(); ++i) {
        w_->PatternTimer_Action();
        QCOMPARE(picture(), pictures.at(i));
        QVERIFY(w_->PatternTimer()->isActive());
    }
}

void TestPatterns::step_data()
{
    // A step from pictures outside the animation's own cycle.
    QTest::addColumn<int>("entry");
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("after");
    // For one line, these rows agree with moving one row down from the topmost black row: BBB and
    // BWB both give WBW, and WBB gives WWB.
    QTest::newRow("one line, all white") << 1 << "WWW"
                                         << "WWW";
    QTest::newRow("one line, all black") << 1 << "BBB"
                                         << "WBW";
    QTest::newRow("one line, lines 2 and 3") << 1 << "WBB"
                                             << "WWB";
    QTest::newRow("one line, lines 1 and 3") << 1 << "BWB"
                                             << "WBW";
    QTest::newRow("two lines, all black") << 2 << "BBB"
                                          << "WBB";
    QTest::newRow("two lines, one line") << 2 << "WBW"
                                         << "WBW";
    QTest::newRow("two lines, all white") << 2 << "WWW"
                                          << "WWW";
    // Under a fixed choice or None, a step leaves even a hand-painted picture untouched.
    QTest::newRow("fixed pattern") << 5 << "BWB"
                                   << "BWB";
    QTest::newRow("none") << 0 << "BBW"
                          << "BBW";
}

void TestPatterns::step()
{
    QFETCH(int, entry);
    QFETCH(QString, before);
    QFETCH(QString, after);

    choose(entry);
    // Painted after choosing, so the step starts from before rather than from the choice's own
    // first picture.
    paint(before);
    w_->PatternTimer_Action();
    QCOMPARE(picture(), after);
}

void TestPatterns::timerStepsThePicture()
{
    choose(1);
    // The timer's own tick moves the line (its period is a second).
    QTRY_COMPARE(picture(), QStringLiteral("WBW"));
    // Back to None, which turns the timer off, so it stops stepping the picture in later tests.
    choose(0);
}

void TestPatterns::fixedPatternStopsAnimation()
{
    // Covers None and every fixed entry. Each pass first runs Any Two Lines and steps it once, so
    // the timer is running when the fixed entry is chosen.
    for (int fixed : {0, 3, 4, 5, 6, 7, 8, 9}) {
        choose(2);
        w_->PatternTimer_Action();
        choose(fixed);
        QVERIFY(!w_->PatternTimer()->isActive());
        const QString shown = picture();
        // A stray step changes nothing either.
        w_->PatternTimer_Action();
        QCOMPARE(picture(), shown);
    }
}

void TestPatterns::switchingAnimationsRestarts_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("next");
    // Switching starts the new animation at its own first picture, not at the point the old one
    // had reached after two steps.
    QTest::newRow("one line to two lines") << 1 << 2 << "BBW"
                                           << "WBB";
    QTest::newRow("two lines to one line") << 2 << 1 << "BWW"
                                           << "WBW";
}

void TestPatterns::switchingAnimationsRestarts()
{
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(QString, start);
    QFETCH(QString, next);

    choose(from);
    w_->PatternTimer_Action();
    w_->PatternTimer_Action();
    choose(to);
    QCOMPARE(picture(), start);
    QCOMPARE(GetTimerMode(w_->PatternTimer()), int(TimerMultiple));
    w_->PatternTimer_Action();
    QCOMPARE(picture(), next);
}

void TestPatterns::gameLeavesAnimationAlone()
{
    choose(2);
    w_->StartGame()->click();
    // Starting a game locks the chooser, yet the picture stays as it was and the timer keeps
    // running.
    QVERIFY(!w_->PopupMenu1()->isEnabled());
    QCOMPARE(picture(), QStringLiteral("BBW"));
    QVERIFY(w_->PatternTimer()->isActive());
    w_->PatternTimer_Action();
    // Neither Pause nor Continue moves or stops the animation; WBB is the one picture after the
    // step taken above.
    w_->PauseContinue()->click();
    QCOMPARE(picture(), QStringLiteral("WBB"));
    QVERIFY(w_->PatternTimer()->isActive());
    w_->PauseContinue()->click();
    QCOMPARE(picture(), QStringLiteral("WBB"));
    QVERIFY(w_->PatternTimer()->isActive());
    QCOMPARE(w_->PopupMenu1()->currentIndex(), 2);

    // Nor does a cancelled clear.
    dialogs_.answer = false;
    w_->ClearGame()->click();
    QCOMPARE(picture(), QStringLiteral("WBB"));
    QVERIFY(w_->PatternTimer()->isActive());
}

void TestPatterns::clearDuringAnimation()
{
    choose(1);
    w_->StartGame()->click();
    w_->PatternTimer_Action();
    QCOMPARE(picture(), QStringLiteral("WBW"));
    QVERIFY(!w_->PopupMenu1()->isEnabled());

    dialogs_.answer = true;
    w_->ClearGame()->click();
    // A confirmed clear puts the chooser back on None and unlocks it, whitens the picture and
    // stops the timer.
    QCOMPARE(w_->PopupMenu1()->currentIndex(), 0);
    QVERIFY(w_->PopupMenu1()->isEnabled());
    QCOMPARE(picture(), QStringLiteral("WWW"));
    QVERIFY(!w_->PatternTimer()->isActive());

    // With "None" already chosen, Clear still leaves the picture white and the timer off.
    w_->StartGame()->click();
    // Painted by hand, because None draws nothing itself, so the clear has a picture to undo.
    paint(QStringLiteral("BWB"));
    w_->ClearGame()->click();
    QCOMPARE(picture(), QStringLiteral("WWW"));
    QVERIFY(!w_->PatternTimer()->isActive());
}

QTEST_MAIN(TestPatterns)
#include "tst_patterns.moc"
