// The calling speed (slider to period and label) and the colour schemes of the displays.

#include "app/module1.h"
#include "board/window1.h"
#include "boardfixture.h"
#include "common/appfixture.h"
#include "platform/controls.h"
#include "platform/seam.h"

#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QTimer>
#include <QtTest>

// Checks the calling speed slider and the display colour schemes on one window. The window is
// opened once and shared by every test function, so each test leaves its state for the next. The
// seams route dialogs and speech to the fakes for as long as the test object lives.
class TestSpeedColour : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void slider_data();
    void slider();
    void sliderDuringGame();
    void schemes_data();
    void schemes();
    void sameSchemeTwice();

private:
    class Window1 *w_ = nullptr;
    FakeDialogs dialogs_;
    RecordingSpeech speech_;
    // Declared after the fakes, so by the language's member order the fakes exist before the seams
    // hand them out, and the seams go before the fakes are destroyed.
    ScopedSeam<Dialogs> dialogsSeam_{&dialogs_};
    ScopedSeam<Speech> speechSeam_{&speech_};
};

void TestSpeedColour::initTestCase()
{
    StartTestApp();
    w_ = Window1();
    w_->show();
    QVERIFY(QTest::qWaitForWindowExposed(w_));
    // Opening the window arms the bloom timer; stopping it keeps its handler from running in the
    // middle of the checks.
    w_->BloomTimer()->stop();
}

void TestSpeedColour::slider_data()
{
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("period");
    QTest::addColumn<QString>("label");
    // The period is 31000 minus the slider value, shown in seconds to the nearest tenth, with no
    // decimal for whole values. For example, 13130 gives 17870 ms, shown as 17.9 Sec, and 25999
    // gives 5001 ms, which rounds to 5 Sec.
    QTest::newRow("slow end") << 1000 << 30000 << "30 Sec";
    QTest::newRow("design value") << 7000 << 24000 << "24 Sec";
    QTest::newRow("fast end") << 26000 << 5000 << "5 Sec";
    // The settings' default: 9.916 s, shown to the nearest tenth.
    QTest::newRow("settings default") << 21084 << 9916 << "9.9 Sec";
    QTest::newRow("one step from slow") << 1001 << 29999 << "30 Sec";
    QTest::newRow("one step from fast") << 25999 << 5001 << "5 Sec";
    QTest::newRow("whole seconds") << 20000 << 11000 << "11 Sec";
    QTest::newRow("half seconds") << 8500 << 22500 << "22.5 Sec";
    QTest::newRow("tenths") << 13130 << 17870 << "17.9 Sec";
}

void TestSpeedColour::slider()
{
    QFETCH(int, value);
    QFETCH(int, period);
    QFETCH(QString, label);

    // Through the slider itself, so the label and the period follow every move.
    w_->Slider1()->setValue(value == 1000 ? 2000 : 1000);
    w_->Slider1()->setValue(value);
    QCOMPARE(w_->Timer1()->interval(), period);
    QCOMPARE(w_->Speed()->text(), label);
}

void TestSpeedColour::sliderDuringGame()
{
    NewGame(w_, dialogs_, 7);
    w_->Slider1()->setValue(1000);
    w_->StartGame()->click();
    // The timer's handler is run directly, so a call is made at once instead of after the 30 s
    // period that value 1000 gives.
    w_->Timer1_Action();
    const QString board = w_->ThisCall()->text();

    // Moving the slider in a running game sets the timer to 31000 − 26000 = 5000 ms without
    // drawing: the ball count and the shown call stay as they were.
    w_->Slider1()->setValue(26000);
    QCOMPARE(w_->Timer1()->interval(), 5000);
    QCOMPARE(GetTimerMode(w_->Timer1()), int(TimerMultiple));
    QCOMPARE(Module1::Balls, 2);
    QCOMPARE(w_->ThisCall()->text(), board);
    QCOMPARE(w_->PauseContinue()->text(), QStringLiteral("Pause"));

    // Paused, the new speed waits for Continue.
    w_->PauseContinue()->click();
    w_->Slider1()->setValue(16000);
    QCOMPARE(GetTimerMode(w_->Timer1()), int(TimerOff));
    w_->PauseContinue()->click();
    // 16000 gives 31000 − 16000 = 15000 ms, applied only once the game continues.
    QCOMPARE(w_->Timer1()->interval(), 15000);
    QCOMPARE(GetTimerMode(w_->Timer1()), int(TimerMultiple));
}

void TestSpeedColour::schemes_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QColor>("colour");
    QTest::newRow("Blue") << "Black"
                          << "Blue" << QColor(0, 0, 255);
    QTest::newRow("Green") << "Blue"
                           << "Green" << QColor(8, 152, 1);
    QTest::newRow("Red") << "Blue"
                         << "Red" << QColor(255, 0, 0);
    QTest::newRow("Orange") << "Blue"
                            << "Orange" << QColor(255, 150, 0);
    QTest::newRow("Purple") << "Blue"
                            << "Purple" << QColor(242, 0, 255);
    QTest::newRow("Black") << "Blue"
                           << "Black" << QColor(0, 0, 0);
    // Names compare as every text of the program does, ignoring letter case.
    QTest::newRow("lower case") << "Blue"
                                << "orange" << QColor(255, 150, 0);
    // A name of no scheme keeps the colour before.
    QTest::newRow("unknown") << "Green"
                             << "Pink" << QColor(8, 152, 1);
    QTest::newRow("empty") << "Purple"
                           << "" << QColor(242, 0, 255);
    QTest::newRow("with a blank") << "Red"
                                  << "Blue " << QColor(255, 0, 0);
}

void TestSpeedColour::schemes()
{
    QFETCH(QString, before);
    QFETCH(QString, name);
    QFETCH(QColor, colour);

    // Applying the before scheme first makes the starting colour known, so the rows that expect it
    // kept are a real test.
    Module1::FontColor = before;
    w_->UpdateFont();
    Module1::FontColor = name;
    w_->UpdateFont();
    QCOMPARE(Module1::C, colour);
    for (QLabel *display : {w_->Speed(), w_->ThisCall(), w_->NoBalls()})
        QCOMPARE(TextColor(display), colour);
    // The chosen name is stored as given, even when it matches no scheme.
    QCOMPARE(Module1::FontColor, name);
    // The captions keep their design colour.
    for (QLabel *caption : {w_->StaticText8(), w_->StaticText9(), w_->StaticText10(),
                            w_->StaticText13(), w_->StaticText2(), w_->StaticText131()})
        QCOMPARE(TextColor(caption), QColor(0, 0, 0));
}

void TestSpeedColour::sameSchemeTwice()
{
    NewGame(w_, dialogs_, 8);
    Module1::FontColor = QStringLiteral("Green");
    w_->UpdateFont();
    w_->StartGame()->click();
    QList<QColor> board;
    for (int k = 0; k < 90; ++k)
        board << TextColor(w_->Digit(k));
    // A second update with the same scheme leaves each of the 90 board places coloured as the game
    // start left them, while the displays stay green.
    w_->UpdateFont();
    QCOMPARE(Module1::C, QColor(8, 152, 1));
    QCOMPARE(TextColor(w_->ThisCall()), QColor(8, 152, 1));
    for (int k = 0; k < 90; ++k)
        QCOMPARE(TextColor(w_->Digit(k)), board.at(k));
}

QTEST_MAIN(TestSpeedColour)
#include "tst_speedcolour.moc"
