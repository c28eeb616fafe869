// The caller window's life: opening at its design size, the one screen fit a second later,
// rescaling with the window, the staircase of the game buttons and the called numbers whole on
// the board at every size, and closing, which ends the program.

#include "app/module1.h"
#include "board/window1.h"
#include "boardfixture.h"
#include "common/appfixture.h"
#include "platform/folders.h"
#include "platform/rectangle.h"
#include "platform/rubberviews.h"
#include "platform/screen.h"
#include "platform/seam.h"

#include <QComboBox>
#include <QLabel>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QSlider>
#include <QTimer>
#include <QtTest>

namespace
{
const QRect kAvailable(0, 22, 1440, 878);

QMargins frameMargins(const QWidget *window)
{
    const QRect client = window->geometry();
    const QRect whole = window->frameGeometry();
    return QMargins(client.left() - whole.left(), client.top() - whole.top(),
                    whole.right() - client.right(), whole.bottom() - client.bottom());
}

// Every size a window takes while this lives.
class SizesTaken final : public QObject
{
public:
    explicit SizesTaken(QWidget *window) : window_(window) { window->installEventFilter(this); }
    ~SizesTaken() override { window_->removeEventFilter(this); }

    QList<QSize> taken;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == window_ && event->type() == QEvent::Resize)
            taken << static_cast<QResizeEvent *>(event)->size();
        return false;
    }

private:
    QWidget *window_;
};

bool near(int actual, int expected)
{
    return qAbs(actual - expected) <= 1;
}

// What is wrong with a board place's text on the board, or nothing: every pixel that the
// place inks when drawn alone must show the same in the board's grab (so no other place lies
// over it), and no ink may touch the place's own edges (so its own edges cut nothing).
QString textCutOff(const QImage &board, QLabel *place)
{
    const QImage alone = place->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QRgb background = place->palette().color(place->backgroundRole()).rgb();
    const QPoint at = place->pos();
    QRect ink;
    int hidden = 0;
    int lowestHidden = -1;
    for (int y = 0; y < alone.height(); ++y) {
        for (int x = 0; x < alone.width(); ++x) {
            const QRgb pixel = alone.pixel(x, y);
            if (pixel == background)
                continue;
            ink |= QRect(x, y, 1, 1);
            if (board.pixel(at + QPoint(x, y)) != pixel) {
                ++hidden;
                lowestHidden = y;
            }
        }
    }
    const QString what = QStringLiteral("\"%1\" at %2,%3 %4x%5")
                             .arg(place->text())
                             .arg(at.x())
                             .arg(at.y())
                             .arg(place->width())
                             .arg(place->height());
    if (ink.isEmpty())
        return what + QStringLiteral(": no ink");
    if (hidden > 0) {
        return what + QStringLiteral(": %1 pixels of its ink hidden, the lowest in row %2")
                          .arg(hidden)
                          .arg(lowestHidden);
    }
    if (!alone.rect().adjusted(1, 1, -1, -1).contains(ink))
        return what + QStringLiteral(": ink touches the place's edge");
    return QString();
}
} // namespace

class TestWindowLife : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void openedAtDesignSize();
    void screenFitOnce();
    void screenFitArithmetic_data();
    void screenFitArithmetic();
    void screenFitFollowsTheScreen();
    void designButtonsAfterResize();
    void repeatedResizesDoNotDrift();
    void scaling_data();
    void scaling();
    void calledNumbersWhollyVisible_data();
    void calledNumbersWhollyVisible();
    void minimumSize();
    void newGameKeepsSize_data();
    void newGameKeepsSize();
    void closingSavesAndEndsTheProgram();

private:
    // Resizes the window so that its content area gets this size.
    void resizeContent(QSize size);

    class Window1 *w_ = nullptr;
    FixedScreen screen_{kAvailable};
    ScopedSeam<ScreenMetrics> screenSeam_{&screen_};
    FakeDialogs dialogs_;
    RecordingSpeech speech_;
    ScopedSeam<Dialogs> dialogsSeam_{&dialogs_};
    ScopedSeam<Speech> speechSeam_{&speech_};
};

void TestWindowLife::resizeContent(QSize size)
{
    const int menu = w_->height() - w_->Content()->height();
    w_->resize(size.width(), size.height() + menu);
    QCOMPARE(w_->Content()->size(), size);
}

void TestWindowLife::initTestCase()
{
    StartTestApp();
    w_ = Window1();
    w_->show();
    QVERIFY(QTest::qWaitForWindowExposed(w_));
}

void TestWindowLife::openedAtDesignSize()
{
    QCOMPARE(w_->Content()->size(), QSize(800, 552));
    QCOMPARE(w_->RubberViews1()->ReferenceSize(), QSize(800, 552));
    // The menu bar, inside the window here, comes on top of the content area.
    QCOMPARE(w_->height(), 552 + w_->menuBar()->height());
    // Its frame at the top-left corner of the available area.
    QCOMPARE(w_->frameGeometry().topLeft(), kAvailable.topLeft());
    // The screen fit waits a second.
    QCOMPARE(GetTimerMode(w_->BloomTimer()), int(TimerSingle));
    QCOMPARE(w_->BloomTimer()->interval(), 1000);
}

void TestWindowLife::screenFitOnce()
{
    // The timer's own tick fits the window to the screen: frame and client fill the
    // available area.
    QTRY_COMPARE(w_->frameGeometry(), kAvailable);
    QTest::qWait(50); // let any late geometry news of the platform arrive
    QCOMPARE(w_->frameGeometry(), kAvailable);
    QCOMPARE(w_->geometry(), ScreenFitGeometry(kAvailable, frameMargins(w_)));
    QVERIFY(!w_->isMaximized());
    QVERIFY(!w_->BloomTimer()->isActive());
    // The controls were rescaled to the new size.
    const int menu = w_->menuBar()->height();
    QCOMPARE(w_->Content()->size(), QSize(w_->width(), w_->height() - menu));
    const qreal fx = w_->Content()->width() / 800.0;
    QVERIFY(near(w_->Digit(89)->geometry().right() + 1, qRound(740 * fx)));
}

void TestWindowLife::screenFitArithmetic_data()
{
    QTest::addColumn<QRect>("available");
    QTest::addColumn<QMargins>("frame");
    QTest::addColumn<QRect>("client");
    // A title bar of 22 points and no other border.
    QTest::newRow("title bar only")
        << kAvailable << QMargins(0, 22, 0, 0) << QRect(0, 44, 1440, 856);
    QTest::newRow("no frame") << kAvailable << QMargins() << kAvailable;
    QTest::newRow("borders all round")
        << QRect(0, 27, 1920, 1053) << QMargins(4, 30, 4, 4) << QRect(4, 57, 1912, 1019);
    QTest::newRow("panel on the left")
        << QRect(64, 0, 1216, 800) << QMargins(1, 24, 1, 1) << QRect(65, 24, 1214, 775);
}

void TestWindowLife::screenFitArithmetic()
{
    QFETCH(QRect, available);
    QFETCH(QMargins, frame);
    QFETCH(QRect, client);

    const QRect fit = ScreenFitGeometry(available, frame);
    QCOMPARE(fit, client);
    QCOMPARE(fit.marginsAdded(frame), available);
}

void TestWindowLife::screenFitFollowsTheScreen()
{
    // The main screen is read when the fit runs.
    const QRect other(100, 30, 1280, 770);
    FixedScreen screen(other);
    SizesTaken sizes(w_);
    {
        ScopedSeam<ScreenMetrics> seam(&screen);
        w_->BloomTimer_Action();
        QTest::qWait(50);
    }
    Seam<ScreenMetrics>::set(&screen_);
    QCOMPARE(w_->frameGeometry(), other);
    // In one change: the window takes no size on the way to the fitted one.
    QCOMPARE(sizes.taken, QList<QSize>{w_->size()});
    QCOMPARE(w_->geometry(), ScreenFitGeometry(other, frameMargins(w_)));
    QVERIFY(!w_->BloomTimer()->isActive());
}

void TestWindowLife::designButtonsAfterResize()
{
    resizeContent({1000, 700});
    resizeContent({800, 552});
    QCOMPARE(w_->StartGame()->geometry(), QRect(497, 408, 82, 21));
    QCOMPARE(w_->PauseContinue()->geometry(), QRect(584, 445, 82, 21));
    QCOMPARE(w_->ClearGame()->geometry(), QRect(666, 422, 82, 21));
    // Every other control is back at its design place.
    QCOMPARE(w_->Digit(80)->geometry(), QRect(52, 328, 50, 52));
    QCOMPARE(w_->Slider1()->geometry(), QRect(529, 480, 195, 21));
    QCOMPARE(w_->Dummy()->geometry(), QRect(-119, 510, 80, 20));
    QCOMPARE(w_->ThisCall()->font().pixelSize(), 60);
}

void TestWindowLife::repeatedResizesDoNotDrift()
{
    for (QSize size : {QSize(1200, 900), QSize(801, 553), QSize(1600, 560), QSize(850, 1100)}) {
        resizeContent(size);
        w_->Event_Resized();
        resizeContent({800, 552});
        QCOMPARE(w_->StartGame()->geometry(), QRect(497, 408, 82, 21));
        QCOMPARE(w_->PauseContinue()->geometry(), QRect(584, 445, 82, 21));
        QCOMPARE(w_->ClearGame()->geometry(), QRect(666, 422, 82, 21));
    }
    // Running the handler again at the same size adds nothing.
    w_->Event_Resized();
    w_->Event_Resized();
    QCOMPARE(w_->ClearGame()->geometry(), QRect(666, 422, 82, 21));
    // Resizing never arms the screen fit again.
    QVERIFY(!w_->BloomTimer()->isActive());
}

void TestWindowLife::scaling_data()
{
    QTest::addColumn<qreal>("fx");
    QTest::addColumn<qreal>("fy");
    QTest::newRow("double") << 2.0 << 2.0;
    QTest::newRow("wider") << 1.5 << 1.0;
    QTest::newRow("taller") << 1.0 << 1.5;
    QTest::newRow("a quarter more") << 1.25 << 1.25;
}

void TestWindowLife::scaling()
{
    QFETCH(qreal, fx);
    QFETCH(qreal, fy);

    resizeContent(QSize(qRound(800 * fx), qRound(552 * fy)));
    const struct {
        QWidget *control;
        QRect design;
    } samples[] = {
        {w_->Digit(0), {51, 32, 50, 52}},          {w_->Digit(11), {122, 69, 50, 52}},
        {w_->Digit(89), {690, 328, 50, 52}},       {w_->ThisCall(), {355, 430, 134, 77}},
        {w_->NoBalls(), {72, 430, 100, 77}},       {w_->Slider1(), {529, 480, 195, 21}},
        {w_->Row3(), {226, 487, 100, 20}},         {w_->PopupMenu1(), {226, 415, 100, 20}},
        {w_->PauseContinue(), {584, 445, 82, 21}},
    };
    for (const auto &s : samples) {
        const QRect g = s.control->geometry();
        const QString what = s.control->objectName();
        QVERIFY2(near(g.left(), qRound(s.design.left() * fx)), qPrintable(what));
        QVERIFY2(near(g.top(), qRound(s.design.top() * fy)), qPrintable(what));
        QVERIFY2(near(g.width(), qRound(s.design.width() * fx)), qPrintable(what));
        QVERIFY2(near(g.height(), qRound(s.design.height() * fy)), qPrintable(what));
    }
    // Text grows with the smaller factor, so it still fits its control.
    const qreal ft = qMin(fx, fy);
    QVERIFY(near(w_->Digit(11)->font().pixelSize(), qRound(30 * ft)));
    QVERIFY(near(w_->ThisCall()->font().pixelSize(), qRound(60 * ft)));
    QVERIFY(near(w_->Speed()->font().pixelSize(), qRound(24 * ft)));
    QVERIFY(qAbs(w_->StaticText8()->font().pointSizeF() - QFont().pointSizeF() * ft) < 0.5);

    // The buttons' staircase, as wide as Pause, the 14 points unscaled.
    QPushButton *start = w_->StartGame();
    QPushButton *pause = w_->PauseContinue();
    QPushButton *clear = w_->ClearGame();
    QCOMPARE(start->width(), pause->width());
    QCOMPARE(clear->width(), pause->width());
    QCOMPARE(clear->y(), start->y() + 14);
    QCOMPARE(clear->x(), pause->x() + pause->width());
    QVERIFY(near(start->x(), qRound(497 * fx)));
    QVERIFY(near(start->y(), qRound(408 * fy)));

    resizeContent({800, 552});
}

void TestWindowLife::calledNumbersWhollyVisible_data()
{
    // The content area's size; an empty one stands for the screen fit.
    QTest::addColumn<QSize>("size");
    QTest::newRow("design size") << QSize(800, 552);
    QTest::newRow("screen fit") << QSize();
    QTest::newRow("a pixel more") << QSize(801, 553);
    QTest::newRow("odd size") << QSize(1013, 767);
    QTest::newRow("wider") << QSize(1600, 560);
    QTest::newRow("taller") << QSize(850, 1100);
    QTest::newRow("double") << QSize(1600, 1104);
}

// The board's rows overlap and each place lies over the lower part of the place above it; at
// every size of the window, every called number must still show whole.
void TestWindowLife::calledNumbersWhollyVisible()
{
    QFETCH(QSize, size);

    // One whole game lights every place; the sizes after the first share it.
    if (Module1::Balls != 90) {
        Module1::SoundFlag = false;
        NewGame(w_, dialogs_, 11);
        for (int call = 0; call < 90; ++call)
            w_->GetNumber();
    }
    if (size.isEmpty()) {
        resizeContent({800, 552});
        w_->BloomTimer_Action();
        QTRY_COMPARE(w_->frameGeometry(), kAvailable);
    } else {
        resizeContent(size);
    }

    const QImage board = w_->Content()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    for (int i = 0; i < 90; ++i) {
        QLabel *place = w_->Digit(i);
        QVERIFY(IsLit(place, i, Module1::C));
        const QString cut = textCutOff(board, place);
        QVERIFY2(cut.isEmpty(), qPrintable(cut));
    }

    resizeContent({800, 552});
}

void TestWindowLife::minimumSize()
{
    w_->resize(100, 100);
    QCOMPARE(w_->Content()->size(), QSize(800, 552));
    QCOMPARE(w_->Content()->maximumSize(), QSize(32000, 32000));
}

void TestWindowLife::newGameKeepsSize_data()
{
    QTest::addColumn<QRect>("available");
    QTest::newRow("menu bar above") << kAvailable;
    QTest::newRow("panel on the left") << QRect(64, 0, 1216, 800);
    QTest::newRow("window on another screen") << QRect(-1280, 0, 1280, 1024);
    // The window is made smaller so that it ends inside the area.
    QTest::newRow("area smaller than the window") << QRect(0, 22, 900, 600);
}

// The frame goes to the top-left corner of the main screen's available area, wherever the
// window stood, and keeps its size as far as the area holds it.
void TestWindowLife::newGameKeepsSize()
{
    QFETCH(QRect, available);

    resizeContent({1000, 640});
    const QSize bounds = w_->frameGeometry().size();
    w_->move(300, 200);
    FixedScreen screen(available);
    {
        ScopedSeam<ScreenMetrics> seam(&screen);
        NewGame(w_, dialogs_, 3);
    }
    Seam<ScreenMetrics>::set(&screen_);
    QCOMPARE(w_->frameGeometry(), QRect(available.topLeft(), bounds.boundedTo(available.size())));
    // The fit is not repeated.
    QVERIFY(!w_->BloomTimer()->isActive());
    QCOMPARE(w_->StartGame()->width(), w_->PauseContinue()->width());
}

void TestWindowLife::closingSavesAndEndsTheProgram()
{
    // Closing writes the values current at that moment, e.g. a strip number moved by printing.
    Module1::CardNumber = 4242;
    Module1::SoundFlag = false;
    w_->Slider1()->setValue(15000);
    const QString settings = folders().Preferences() + QStringLiteral("/quorvel.txt");
    // Only the window's own Close handling may end the event loop here.
    QGuiApplication::setQuitOnLastWindowClosed(false);
    QPointer<class Window1> window = w_;
    QSignalSpy quitting(QCoreApplication::instance(), &QCoreApplication::aboutToQuit);
    QTimer::singleShot(0, window, [window] { window->close(); });
    QTimer safety;
    safety.setSingleShot(true);
    connect(&safety, &QTimer::timeout, [] { QCoreApplication::exit(3); });
    safety.start(QUORVEL_EVENT_WAIT_MS); // the save syncs the file: slow on a busy disk
    const int status = QCoreApplication::exec();
    safety.stop();
    QCOMPARE(status, 0);
    QCOMPARE(quitting.count(), 1);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(window.isNull());
    QVERIFY(!Window1IfOpen());

    QFile file(settings);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll().split('\n').mid(0, 3), (QList<QByteArray>{"False", "15000", "4242"}));
}

QTEST_MAIN(TestWindowLife)
#include "tst_windowlife.moc"
