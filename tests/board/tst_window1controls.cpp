// The caller window as it stands right after it is made, before it is shown: its 112
// controls at their design places with their design texts, and none of its handlers run.

#include "app/menubars.h"
#include "app/module1.h"
#include "board/window1.h"
#include "common/appfixture.h"
#include "platform/controls.h"
#include "platform/rectangle.h"
#include "platform/rubberviews.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSlider>
#include <QTimer>
#include <QtTest>

#include <algorithm>
#include <set>

namespace
{
const QColor kBlue(0, 0, 255);
const QColor kBlack(0, 0, 0);
} // namespace

// Checks the caller window as built and never shown: the shared instance, its geometry and flags,
// each control's type, place, text and font, its timers and slider, and that building it touched
// no game state.
class TestWindow1Controls : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void singleInstance();
    void windowDesign();
    void controlCount();
    void singleControls_data();
    void singleControls();
    void labelFonts_data();
    void labelFonts();
    void timers_data();
    void timers();
    void sliderDesign();
    void patternChooser();
    void patternRows();
    void dummyOutsideContent();
    void boardFollowsRule();
    void digitsAreDistinct();
    void constructionRunsNoHandler();

private:
    // Taken once in initTestCase. No test here shows it, so isVisible stays false and visibility
    // is checked through isHidden.
    class Window1 *window_ = nullptr;
};

void TestWindow1Controls::initTestCase()
{
    StartTestApp();
    // Values no handler of the window would leave as they are.
    Module1::Balls = -7;
    Module1::Plays = -7;
    Module1::MyNumber = -7;
    Module1::C = QColor(1, 2, 3);
    Module1::FontColor = QStringLiteral("Red");
    // No window exists before the first Window1() call; that call builds it.
    QVERIFY(!Window1IfOpen());
    window_ = Window1();
    QVERIFY(window_);
}

void TestWindow1Controls::singleInstance()
{
    // Each later call returns the same instance.
    QCOMPARE(Window1(), window_);
    QCOMPARE(Window1IfOpen(), window_);
    // Asking for it neither shows it nor builds a second one.
    QVERIFY(!window_->isVisible());
    const auto windows = QApplication::topLevelWidgets();
    // Exactly one top-level widget is a Window1, so neither call built a second.
    QCOMPARE(std::count_if(windows.begin(), windows.end(),
                           [](QWidget *w) { return qobject_cast<class Window1 *>(w); }),
             1);
}

void TestWindow1Controls::windowDesign()
{
    // The content area has a fixed 800 × 552 minimum and can grow up to 32000 in each direction.
    QCOMPARE(window_->Content()->size(), QSize(800, 552));
    QCOMPARE(window_->Content()->minimumSize(), QSize(800, 552));
    QCOMPARE(window_->Content()->maximumSize(), QSize(32000, 32000));
    // The window is exactly as big as its menu bar and the content area together.
    const int menuHeight = window_->height() - window_->Content()->height();
    QCOMPARE(window_->Content()->y(), menuHeight);
    QCOMPARE(window_->minimumSize(), QSize(800, 552 + menuHeight));
    QCOMPARE(window_->width(), 800);

    QVERIFY(window_->windowTitle().isEmpty());
    const Qt::WindowFlags flags = window_->windowFlags();
    QVERIFY(flags & Qt::WindowCloseButtonHint);
    QVERIFY(flags & Qt::WindowMinimizeButtonHint);
    QVERIFY(!(flags & Qt::WindowMaximizeButtonHint));

    // The window shows MenuBar1's menus, and its item accessors reach MenuBar1's items.
    QList<QAction *> shown = window_->menuBar()->actions();
    QList<QAction *> expected;
    // Menus appear in MenuBar1's order, one menu action each.
    for (QMenu *menu : MenuBar1()->Menus())
        expected << menu->menuAction();
    QCOMPARE(shown, expected);
    QCOMPARE(window_->SoundOn(), MenuBar1()->Lookup(QStringLiteral("SoundOn")));
    QCOMPARE(window_->FontColorBlack(), MenuBar1()->Lookup(QStringLiteral("FontColorBlack")));
    QCOMPARE(window_->PrintBatchSizeBingoSheets(),
             MenuBar1()->Lookup(QStringLiteral("PrintBatchSizeBingoSheets")));
    QCOMPARE(window_->FileQuit(), MenuBar1()->Lookup(QStringLiteral("FileQuit")));
    QCOMPARE(window_->HelpMenu(), MenuBar1()->Lookup(QStringLiteral("HelpMenu")));
}

void TestWindow1Controls::controlCount()
{
    // 19 single controls and the 90 board places lie on the content area; the three timers
    // belong to the window.
    const auto placed = window_->Content()->findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
    // Only direct children count, so widgets nested inside a control are left out: 19 + 90 = 109.
    QCOMPARE(placed.size(), 109);
    int timers = 0;
    // findChild searches all descendants by default, so each timer is found by its object name
    // wherever it sits under the window.
    for (const char *name : {"Timer1", "BloomTimer", "PatternTimer"})
        timers += window_->findChild<QTimer *>(QString::fromLatin1(name)) ? 1 : 0;
    QCOMPARE(timers, 3);
}

void TestWindow1Controls::singleControls_data()
{
    QTest::addColumn<QWidget *>("control");
    QTest::addColumn<QByteArray>("className");
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<QString>("shows");
    QTest::addColumn<bool>("visible");

    auto *w = Window1();
    // The row tag is the control's object name; singleControls compares the two.
    auto row = [](const char *name, QWidget *control, const char *className, QRect geometry,
                  const QString &shows, bool visible) {
        QTest::newRow(name) << control << QByteArray(className) << geometry << shows << visible;
    };
    row("NoBalls", w->NoBalls(), "QLabel", {72, 430, 100, 77}, "88", true);
    row("StartGame", w->StartGame(), "QPushButton", {497, 408, 120, 21}, "Start Game", true);
    row("PauseContinue", w->PauseContinue(), "QPushButton", {584, 445, 82, 21}, "Pause", false);
    row("ClearGame", w->ClearGame(), "QPushButton", {629, 408, 120, 21}, "Clear Game", true);
    row("Slider1", w->Slider1(), "QSlider", {529, 480, 195, 21}, "", true);
    row("StaticText8", w->StaticText8(), "QLabel", {516, 456, 40, 20}, "Slow", true);
    row("StaticText9", w->StaticText9(), "QLabel", {700, 456, 40, 20}, "Fast", true);
    row("StaticText10", w->StaticText10(), "QLabel", {516, 506, 100, 20}, "Calling Speed", true);
    row("Speed", w->Speed(), "QLabel", {658, 503, 122, 28}, "10 Sec", true);
    row("ThisCall", w->ThisCall(), "QLabel", {355, 430, 134, 77}, "88", true);
    // Dummy starts at x = −119 and is 80 wide, so it lies left of the visible content.
    row("Dummy", w->Dummy(), "QComboBox", {-119, 510, 80, 20}, "", true);
    row("StaticText13", w->StaticText13(), "QLabel", {49, 410, 149, 30}, "Numbers Called", true);
    row("RubberViews1", w->RubberViews1(), "RubberViews", {20, 513, 20, 20}, "", true);
    row("StaticText2", w->StaticText2(), "QLabel", {349, 392, 149, 48}, "Called Number", false);
    row("PopupMenu1", w->PopupMenu1(), "PopupMenu", {226, 415, 100, 20}, "None", true);
    row("StaticText131", w->StaticText131(), "QLabel", {233, 388, 87, 30}, "Patterns", true);
    row("Row1", w->Row1(), "Rectangle", {226, 441, 100, 20}, "", true);
    row("Row2", w->Row2(), "Rectangle", {226, 464, 100, 20}, "", true);
    row("Row3", w->Row3(), "Rectangle", {226, 487, 100, 20}, "", true);
}

void TestWindow1Controls::singleControls()
{
    QFETCH(QWidget *, control);
    QFETCH(QByteArray, className);
    QFETCH(QRect, geometry);
    QFETCH(QString, shows);
    QFETCH(bool, visible);

    QVERIFY(control);
    QCOMPARE(control->objectName(), QString::fromLatin1(QTest::currentDataTag()));
    QCOMPARE(QByteArray(control->metaObject()->className()), className);
    QCOMPARE(control->parentWidget(), window_->Content());
    QCOMPARE(control->geometry(), geometry);
    // isHidden tells whether the control itself was hidden; isVisible would be false for all of
    // them while the window is not shown. PauseContinue and StaticText2 start hidden.
    QCOMPARE(!control->isHidden(), visible);
    QVERIFY(control->isEnabled());

    QString text;
    // Only labels, push buttons and combo boxes give a text, so the slider, the rectangles and
    // RubberViews are expected to show the empty text. PopupMenu passes as a combo box, which is
    // how it shows None.
    if (auto *label = qobject_cast<QLabel *>(control))
        text = label->text();
    else if (auto *button = qobject_cast<QPushButton *>(control))
        text = button->text();
    else if (auto *combo = qobject_cast<QComboBox *>(control))
        text = combo->currentText();
    QCOMPARE(text, shows);

    // No button is the default when the window is made.
    if (auto *button = qobject_cast<QPushButton *>(control)) {
        QVERIFY(!button->isDefault());
        // Every button's caption is bold.
        QVERIFY(button->font().bold());
    }
}

void TestWindow1Controls::labelFonts_data()
{
    QTest::addColumn<QLabel *>("label");
    QTest::addColumn<int>("pixelSize"); // 0: the default size
    QTest::addColumn<QColor>("colour");
    QTest::addColumn<bool>("transparent");

    auto *w = Window1();
    QTest::newRow("NoBalls") << w->NoBalls() << 60 << kBlue << false;
    QTest::newRow("StaticText8") << w->StaticText8() << 0 << kBlack << false;
    QTest::newRow("StaticText9") << w->StaticText9() << 0 << kBlack << false;
    QTest::newRow("StaticText10") << w->StaticText10() << 0 << kBlack << false;
    QTest::newRow("Speed") << w->Speed() << 24 << kBlue << false;
    QTest::newRow("ThisCall") << w->ThisCall() << 60 << kBlue << false;
    QTest::newRow("StaticText13") << w->StaticText13() << 16 << kBlack << true;
    QTest::newRow("StaticText2") << w->StaticText2() << 16 << kBlack << true;
    QTest::newRow("StaticText131") << w->StaticText131() << 16 << kBlack << true;
}

void TestWindow1Controls::labelFonts()
{
    QFETCH(QLabel *, label);
    QFETCH(int, pixelSize);
    QFETCH(QColor, colour);
    QFETCH(bool, transparent);

    QVERIFY(label->font().bold());
    // A size of 0 in the row means the label keeps the default font's point size rather than a
    // pixel size.
    if (pixelSize > 0)
        QCOMPARE(label->font().pixelSize(), pixelSize);
    else
        QCOMPARE(label->font().pointSizeF(), QFont().pointSizeF());
    QCOMPARE(TextColor(label), colour);
    // Transparent labels do not fill their background, so what lies behind them shows through; the
    // others fill it.
    QCOMPARE(label->autoFillBackground(), !transparent);
    QCOMPARE(label->alignment(), Qt::AlignCenter);
    QVERIFY(!label->wordWrap());
}

void TestWindow1Controls::timers_data()
{
    QTest::addColumn<QTimer *>("timer");
    QTest::addColumn<int>("period");
    QTest::addColumn<bool>("singleShot");

    auto *w = Window1();
    // Timer1 is built at 5000 ms, not the 24000 ms that the slider's design value of 7000 would
    // give.
    QTest::newRow("Timer1") << w->Timer1() << 5000 << false;
    // Its single mode takes effect when the window opens, which arms it.
    QTest::newRow("BloomTimer") << w->BloomTimer() << 1000 << true;
    QTest::newRow("PatternTimer") << w->PatternTimer() << 1000 << false;
}

void TestWindow1Controls::timers()
{
    QFETCH(QTimer *, timer);
    QFETCH(int, period);
    QFETCH(bool, singleShot);

    QCOMPARE(timer->objectName(), QString::fromLatin1(QTest::currentDataTag()));
    QCOMPARE(timer->interval(), period);
    QCOMPARE(timer->isSingleShot(), singleShot);
    // No timer runs until something starts it.
    QVERIFY(!timer->isActive());
}

void TestWindow1Controls::sliderDesign()
{
    QSlider *slider = window_->Slider1();
    // The range matches the speed table: 1000 is the slow end (30 s) and 26000 the fast end (5 s).
    QCOMPARE(slider->minimum(), 1000);
    QCOMPARE(slider->maximum(), 26000);
    QCOMPARE(slider->value(), 7000);
    QCOMPARE(slider->singleStep(), 1);
    // A click on the groove moves the slider by 20. Tracking makes every drag position fire
    // valueChanged, so the label follows the drag.
    QCOMPARE(slider->pageStep(), 20);
    QVERIFY(slider->hasTracking());
    QCOMPARE(slider->orientation(), Qt::Horizontal);
}

void TestWindow1Controls::patternChooser()
{
    const QStringList entries = {"None",
                                 "Any One Line",
                                 "Any Two Lines",
                                 "Three Lines",
                                 "Line One",
                                 "Line Two",
                                 "Line Three",
                                 "Lines One and Two",
                                 "Lines One and Three",
                                 "Lines Two and Three"};
    QComboBox *chooser = window_->PopupMenu1();
    // Ten entries in this order, with None first and selected.
    QCOMPARE(chooser->count(), entries.size());
    for (int i = 0; i < entries.size(); ++i)
        QCOMPARE(chooser->itemText(i), entries.at(i));
    QCOMPARE(chooser->currentIndex(), 0);
    QVERIFY(!chooser->isEditable());
    // Unlike the labels and buttons, the chooser's font is not bold.
    QVERIFY(!chooser->font().bold());
}

void TestWindow1Controls::patternRows()
{
    for (class Rectangle *row : {window_->Row1(), window_->Row2(), window_->Row3()}) {
        QCOMPARE(row->FillColor(), QColor(255, 255, 255));
        QCOMPARE(row->BorderWidth(), 2);
    }
}

void TestWindow1Controls::dummyOutsideContent()
{
    QComboBox *dummy = window_->Dummy();
    // −119 + 80 = −39: the right edge sits 39 pixels left of the content, so none of it shows. It
    // still stays shown, enabled and reachable by Tab.
    QCOMPARE(dummy->geometry().left() + dummy->geometry().width(), -39);
    QVERIFY(!dummy->geometry().intersects(window_->Content()->rect()));
    QVERIFY(!dummy->isHidden());
    QVERIFY(dummy->isEnabled());
    QVERIFY(dummy->focusPolicy() & Qt::TabFocus);
    QCOMPARE(dummy->count(), 0);
    QVERIFY(!dummy->font().bold());
}

void TestWindow1Controls::boardFollowsRule()
{
    for (int i = 0; i < 90; ++i) {
        QLabel *place = window_->Digit(i);
        QVERIFY(place);
        // Places run ten to a row, 71 pixels apart from x = 51 and 37 pixels apart from y = 32,
        // each 50 × 52, so the rows overlap by 15 pixels. Place 80, first of the ninth row, sits
        // one pixel further right at x = 52. For example, place 89 gets x = 51 + 71 × 9 = 690 and
        // y = 32 + 37 × 8 = 328.
        const int left = i == 80 ? 52 : 51 + 71 * (i % 10);
        const QRect expected(left, 32 + 37 * (i / 10), 50, 52);
        QVERIFY2(place->geometry() == expected, qPrintable(QStringLiteral("Digit(%1)").arg(i)));
        // All 90 places share the object name Digit; the Index property tells them apart.
        QCOMPARE(place->objectName(), QStringLiteral("Digit"));
        QCOMPARE(place->parentWidget(), window_->Content());
        // The design shows the numbers; the bullets come with the first game.
        QCOMPARE(place->text(), QString::number(i + 1));
        QCOMPARE(place->font().pixelSize(), 30);
        QVERIFY(place->font().bold());
        QCOMPARE(TextColor(place), kBlack);
        QCOMPARE(place->alignment(), Qt::AlignCenter);
        QVERIFY(place->autoFillBackground());
        QVERIFY(!place->isHidden());
    }
    // The board's outer edges.
    QCOMPARE(window_->Digit(0)->geometry().left(), 51);
    // Digit(9) ends at 690 + 50 = 740, and Digit(89) ends at 328 + 52 = 380.
    QCOMPARE(window_->Digit(9)->geometry().right() + 1, 740);
    QCOMPARE(window_->Digit(89)->geometry().bottom() + 1, 380);
}

void TestWindow1Controls::digitsAreDistinct()
{
    std::set<QLabel *> seen;
    for (int i = 0; i < 90; ++i) {
        QLabel *place = window_->Digit(i);
        QCOMPARE(place->property("Index").toInt(), i);
        // insert gives false in second for a label already seen, so two indices that share one
        // label fail here.
        QVERIFY(seen.insert(place).second);
    }
    // Indices outside 0 to 89 give a null pointer.
    QVERIFY(!window_->Digit(-1));
    QVERIFY(!window_->Digit(90));
}

void TestWindow1Controls::constructionRunsNoHandler()
{
    // No game set up: the counters, the draw order's colour and the displays are as before.
    QCOMPARE(Module1::Balls, -7);
    QCOMPARE(Module1::Plays, -7);
    QCOMPARE(Module1::MyNumber, -7);
    QCOMPARE(Module1::C, QColor(1, 2, 3));
    QCOMPARE(window_->NoBalls()->text(), QStringLiteral("88"));
    QCOMPARE(window_->ThisCall()->text(), QStringLiteral("88"));
    // ThisCall keeps its design blue although C was set to (1, 2, 3), so no colour update ran.
    QCOMPARE(TextColor(window_->ThisCall()), kBlue);
    // The slider's design value did not reach the calling timer or the speed label.
    QCOMPARE(window_->Timer1()->interval(), 5000);
    QCOMPARE(window_->Speed()->text(), QStringLiteral("10 Sec"));
    // No timer runs, and the resizing kit has recorded nothing yet.
    QVERIFY(!window_->Timer1()->isActive());
    // BloomTimer is armed only when the window opens, so it is idle here.
    QVERIFY(!window_->BloomTimer()->isActive());
    QVERIFY(!window_->PatternTimer()->isActive());
    QVERIFY(!window_->RubberViews1()->IsInitialized());
    QVERIFY(!window_->PauseContinue()->isDefault());
}

QTEST_MAIN(TestWindow1Controls)
#include "tst_window1controls.moc"
