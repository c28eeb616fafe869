/*
 * Exercises four platform helpers through Qt Test: shuffling with a seeded or shared random
 * source, one menu bar installed on two windows, the default push button answering Return and
 * Enter, and an HTTP target that swaps a URL's host and port. Each slot builds its own objects, so
 * the slots run in any order. Only the default-button slot needs a shown, active window, and it
 * waits for activation before sending keys.
 */
#include "platform/defaultbutton.h"
#include "platform/http.h"
#include "platform/menubar.h"
#include "platform/random.h"

#include <QAction>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QVBoxLayout>
#include <QtTest>

#include <algorithm>
#include <numeric>

class TestPlatform : public QObject
{
    Q_OBJECT
private slots:
    void shuffleIsAPermutationAndSeedable();
    void shuffleReachesEveryPosition();
    void menuBarSharedBetweenWindows();
    void defaultButtonPressedByReturn();
    void httpTargetKeepsPath();
};

void TestPlatform::shuffleIsAPermutationAndSeedable()
{
    std::vector<qint32> a(90), b(90);
    std::iota(a.begin(), a.end(), 1);
    b = a;
    // Two sources built from the same seed must give the same order, and sorting the result back
    // to 1..90 shows that nothing was lost or repeated.
    RandomSource r1(42), r2(42);
    Shuffle(a, r1);
    Shuffle(b, r2);
    QCOMPARE(a, b);
    std::vector<qint32> sorted = a;
    std::sort(sorted.begin(), sorted.end());
    for (int i = 0; i < 90; ++i)
        QCOMPARE(sorted[i], i + 1);
    // The shared source moves on between calls: two decks in a row differ.
    std::vector<qint32> c(90), d(90);
    std::iota(c.begin(), c.end(), 1);
    d = c;
    // Shuffle without a source draws from a shared one; with 90 cards two equal orders in a row
    // are practically impossible, so a difference shows that the source moved on.
    Shuffle(c);
    Shuffle(d);
    QVERIFY(c != d);
}

void TestPlatform::shuffleReachesEveryPosition()
{
    // Over many shuffles of 0..9 every value lands in every place, roughly evenly.
    RandomSource random(7);
    int counts[10][10] = {};
    for (int round = 0; round < 20000; ++round) {
        int deck[10];
        std::iota(deck, deck + 10, 0);
        Shuffle(deck, 10, random);
        for (int place = 0; place < 10; ++place)
            ++counts[deck[place]][place];
    }
    // With 20000 rounds each value is expected 2000 times in each of the 10 places; the 1700 to
    // 2300 band allows for sampling spread but fails a clearly biased shuffle.
    for (auto &row : counts)
        for (int count : row)
            QVERIFY2(count > 1700 && count < 2300, qPrintable(QString::number(count)));
    // Only zero lies below 1, so any other result would be out of range.
    QCOMPARE(random.Below(1), 0u);
}

void TestPlatform::menuBarSharedBetweenWindows()
{
    MenuBar bar;
    bar.AppendMenu(QStringLiteral("SoundMenu"), QStringLiteral("Sound"));
    QAction *on = bar.AppendItem(QStringLiteral("SoundMenu"), QStringLiteral("SoundOn"),
                                 QStringLiteral("On"), QString());
    QMainWindow first, second;
    bar.InstallOn(&first);
    bar.InstallOn(&second);
    // Both windows show the very same menu action, so the menus are shared between windows, not
    // built once for each.
    QCOMPARE(first.menuBar()->actions().first(),
             bar.Child(QStringLiteral("SoundMenu"))->menuAction());
    QCOMPARE(second.menuBar()->actions().first(), first.menuBar()->actions().first());
    QCOMPARE(bar.Lookup(QStringLiteral("SoundOn")), on);
    QCOMPARE(bar.Lookup(QStringLiteral("SoundMenu")),
             bar.Child(QStringLiteral("SoundMenu"))->menuAction());
    QCOMPARE(bar.Lookup(QStringLiteral("Nothing")), nullptr);

    QSignalSpy chosen(&bar, &MenuBar::ItemChosen);
    on->trigger();
    QCOMPARE(chosen.count(), 1);
    QCOMPARE(chosen.first().first().toString(), QStringLiteral("SoundOn"));
}

void TestPlatform::defaultButtonPressedByReturn()
{
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    auto *first = new QPushButton(QStringLiteral("Start"), &window);
    auto *second = new QPushButton(QStringLiteral("Clear"), &window);
    layout->addWidget(first);
    layout->addWidget(second);
    QSignalSpy firstClicks(first, &QPushButton::clicked);
    QSignalSpy secondClicks(second, &QPushButton::clicked);
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));

    SetDefaultButton(first, true);
    QTest::keyClick(&window, Qt::Key_Return);
    QTRY_COMPARE(firstClicks.count(), 1);

    // Moving the default to the second button clears the first one's flag; keypad Enter is checked
    // here as well as Return.
    SetDefaultButton(second, true);
    QVERIFY(!first->isDefault());
    QTest::keyClick(&window, Qt::Key_Enter);
    QTRY_COMPARE(secondClicks.count(), 1);

    // A disabled default button is not pressed.
    second->setEnabled(false);
    QTest::keyClick(&window, Qt::Key_Return);
    // There is no click to wait for here, so a fixed wait gives a stray press time to show;
    // neither count may grow.
    QTest::qWait(200);
    QCOMPARE(secondClicks.count(), 1);
    QCOMPARE(firstClicks.count(), 1);
}

void TestPlatform::httpTargetKeepsPath()
{
    const FixedHttpTarget target(QStringLiteral("127.0.0.1"), 8123);
    const QUrl moved =
        target.Resolve(QUrl(QStringLiteral("http://www.quorvel.example/Updates/quorvel.xml")));
    QCOMPARE(moved.toString(), QStringLiteral("http://127.0.0.1:8123/Updates/quorvel.xml"));
    // The target from httpTarget() leaves a URL as it was.
    QCOMPARE(httpTarget().Resolve(QUrl(QStringLiteral("http://a.example/x"))),
             QUrl(QStringLiteral("http://a.example/x")));
}

QTEST_MAIN(TestPlatform)
#include "tst_platform.moc"
