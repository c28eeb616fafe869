/*
 * Qt Test suite for the app's About box, its "Self Test" version window and the update window that
 * version window opens. initTestCase starts the app and installs seams that record opened URLs and
 * dialogs instead of acting on them. It also points HTTP at a local server that accepts
 * connections but never replies, so an update window stays open. Tests reach windows through the
 * accessor functions or menu commands. cleanup closes every open info window and waits until all
 * three IfOpen accessors return null, so each test starts from a fresh window.
 */
#include "app/app.h"
#include "common/appfixture.h"
#include "common/recordingdialogs.h"
#include "info/aboutbox.h"
#include "info/selftest.h"
#include "info/updatewindow.h"
#include "platform/dialogs.h"
#include "platform/http.h"
#include "platform/urls.h"
#include "quorvel_build.h"

#include <QLabel>
#include <QPushButton>
#include <QTcpServer>
#include <QtTest>

namespace
{
// Stores each URL instead of opening it, so tests can compare the exact order of opens; cleanup
// empties the list between tests.
class RecordingUrls final : public UrlOpener
{
public:
    void ShowURL(const QString &url) override { opened << url; }
    QStringList opened;
};

// Counts only visible top-level widgets of type W. Getting the same pointer back from an accessor
// would not rule out a second shown instance, so tests also check that this count is exactly 1.
template <class W> int openWindowsOf()
{
    int count = 0;
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (qobject_cast<W *>(w) && w->isVisible())
            ++count;
    }
    return count;
}

struct ControlRow {
    const char *name;
    QRect geometry;
    QString text;
};
} // namespace

class TestInfoWindows : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();

    void aboutDesign_data();
    void aboutDesign();
    void aboutShowsTheVersionAndCredits();
    void aboutLinks();
    void aboutReturnAndEscapePressNothing();
    void oneAboutBox();

    void versionWindowDesign();
    void oneVersionWindow();
    void checkForUpdatesOpensOneUpdateWindow();
    void returnPressesCheckForUpdates();

private:
    RecordingUrls urls_;
    RecordingDialogs dialogs_;
    // Takes the update check's connection and never answers, so an update window stays
    // open for as long as a test needs it.
    QTcpServer silentServer_;
    // Owned here for the whole test case because the HttpTarget seam is given only the raw pointer
    // from get().
    std::unique_ptr<FixedHttpTarget> target_;
};

void TestInfoWindows::initTestCase()
{
    StartTestApp();
    Seam<UrlOpener>::set(&urls_);
    Seam<Dialogs>::set(&dialogs_);
    // With no port given, the server listens on a port the system picks; serverPort() reads that
    // port back for the target.
    QVERIFY(silentServer_.listen(QHostAddress::LocalHost));
    target_ =
        std::make_unique<FixedHttpTarget>(QStringLiteral("127.0.0.1"), silentServer_.serverPort());
    Seam<HttpTarget>::set(target_.get());
}

void TestInfoWindows::cleanup()
{
    // Handles each window that is open; the null checks let a test leave any of the three closed.
    for (QWidget *w :
         {static_cast<QWidget *>(AboutBoxIfOpen()), static_cast<QWidget *>(selfTestIfOpen()),
          static_cast<QWidget *>(updateWindowIfOpen())}) {
        if (w)
            w->close();
    }
    // QTRY retries because a closed window goes away only later, when control returns to the event
    // loop. oneAboutBox waits the same way.
    QTRY_VERIFY(!AboutBoxIfOpen() && !selfTestIfOpen() && !updateWindowIfOpen());
    urls_.opened.clear();
}

// Each row runs aboutDesign once. An empty text means the text is not compared here: StaticText2
// holds the credits and StaticText4 the version, and both are checked in
// aboutShowsTheVersionAndCredits.
void TestInfoWindows::aboutDesign_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<QString>("text");
    QTest::newRow("PushButton1") << "PushButton1" << QRect(72, 180, 120, 21) << "Email Author";
    QTest::newRow("PushButton2") << "PushButton2" << QRect(72, 217, 120, 21) << "Visit Web Site";
    QTest::newRow("StaticText2") << "StaticText2" << QRect(80, 86, 104, 87) << QString();
    QTest::newRow("StaticText1") << "StaticText1" << QRect(20, 20, 224, 45) << "Quorvel";
    QTest::newRow("StaticText3") << "StaticText3" << QRect(87, 60, 56, 20) << "Version:";
    QTest::newRow("StaticText4") << "StaticText4" << QRect(146, 60, 31, 20) << QString();
}

void TestInfoWindows::aboutDesign()
{
    QFETCH(QString, name);
    QFETCH(QRect, geometry);
    QFETCH(QString, text);
    class AboutBox *about = AboutBox();
    QCOMPARE(about->windowTitle(), QStringLiteral("About..."));
    QCOMPARE(about->size(), QSize(264, 258));
    // Equal minimum and maximum sizes mean the user cannot resize the box.
    QCOMPARE(about->minimumSize(), about->maximumSize());
    QVERIFY(
        !(about->windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));

    QWidget *control = about->findChild<QWidget *>(name);
    QVERIFY(control);
    QCOMPARE(control->geometry(), geometry);
    // Buttons must show bold text and must not be default, which is why Return presses nothing in
    // aboutReturnAndEscapePressNothing.
    if (auto *button = qobject_cast<QPushButton *>(control)) {
        QCOMPARE(button->text(), text);
        QVERIFY(button->font().bold());
        QVERIFY(!button->isDefault());
    } else if (auto *label = qobject_cast<QLabel *>(control)) {
        // Nothing in the About box is read as markup.
        QCOMPARE(label->textFormat(), Qt::PlainText);
        if (!text.isEmpty())
            QCOMPARE(label->text(), text);
    }
    // The tab order is the order of the table.
    const QStringList order = {"PushButton1", "PushButton2", "StaticText2",
                               "StaticText1", "StaticText3", "StaticText4"};
    QStringList made;
    // children() is in creation order. Filtering on isWidgetType drops non-widget children such as
    // layouts, so only the six controls are compared. The check runs again for every data row.
    for (QObject *child : about->children()) {
        if (child->isWidgetType())
            made << child->objectName();
    }
    QCOMPARE(made, order);
}

void TestInfoWindows::aboutShowsTheVersionAndCredits()
{
    class AboutBox *about = AboutBox();
    QCOMPARE(about->StaticText4()->text(), App()->LongVersion);
    QCOMPARE(about->StaticText4()->geometry(), QRect(146, 60, 31, 20));
    QVERIFY(about->StaticText4()->alignment() & Qt::AlignRight);
    // Expects five lines: a heading, a non-empty name, a blank line, a second heading and another
    // non-empty name.
    const QStringList credits = about->StaticText2()->text().split(u'\n');
    QCOMPARE(credits.size(), 5);
    QCOMPARE(credits[0], QStringLiteral("Developed by"));
    QVERIFY(!credits[1].isEmpty());
    QVERIFY(credits[2].isEmpty());
    QCOMPARE(credits[3], QStringLiteral("Sr. Beta Tester"));
    QVERIFY(!credits[4].isEmpty());
    QCOMPARE(about->StaticText1()->font().family(), QStringLiteral("Arial"));
}

void TestInfoWindows::aboutLinks()
{
    // The mail button is expected to open the author address from the build constants with a
    // mailto: prefix.
    const QString mail = QStringLiteral("mailto:") + QLatin1String(QuorvelBuild::AuthorMail);
    const QString home = QLatin1String(QuorvelBuild::HomePage);
    // The home page is the host alone: no path, no trailing slash.
    QCOMPARE(home, QStringLiteral("http://") + QLatin1String(QuorvelBuild::WebHost));
    QVERIFY(QString(QLatin1String(QuorvelBuild::AuthorMail)).contains(u'@'));

    class AboutBox *about = AboutBox();
    about->PushButton1()->click();
    // Comparing the whole list also proves that one click records exactly one URL.
    QCOMPARE(urls_.opened, QStringList{mail});
    about->PushButton2()->click();
    QCOMPARE(urls_.opened, (QStringList{mail, home}));
    // The window stays open and both buttons keep working.
    QVERIFY(AboutBoxIfOpen() == about && about->isVisible());
    about->PushButton2()->click();
    about->PushButton1()->click();
    QCOMPARE(urls_.opened, (QStringList{mail, home, home, mail}));
}

void TestInfoWindows::aboutReturnAndEscapePressNothing()
{
    class AboutBox *about = AboutBox();
    about->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(about));
    // With each button focused in turn, Return, Enter and Escape are all sent. A default or
    // auto-default button would click, and Escape would close a dialog.
    for (QPushButton *button : {about->PushButton1(), about->PushButton2()}) {
        button->setFocus();
        QTest::keyClick(about, Qt::Key_Return);
        QTest::keyClick(about, Qt::Key_Enter);
        QTest::keyClick(about, Qt::Key_Escape);
    }
    QTest::qWait(300); // a pressed button would click after its animation
    QVERIFY(urls_.opened.isEmpty());
    QCOMPARE(AboutBoxIfOpen(), about);
    QVERIFY(about->isVisible());
}

void TestInfoWindows::oneAboutBox()
{
    // Going through the menu command checks the same path the menu uses, not just the AboutBox()
    // accessor.
    QVERIFY(App()->HandleMenuCommand(QStringLiteral("QuorvelHelpAbout")));
    class AboutBox *first = AboutBoxIfOpen();
    QVERIFY(first && first->isVisible());
    // A label changed since it opened keeps its text: the open window is only shown again.
    first->StaticText4()->setText(QStringLiteral("kept"));
    QVERIFY(App()->HandleMenuCommand(QStringLiteral("QuorvelHelpAbout")));
    QCOMPARE(AboutBoxIfOpen(), first);
    QCOMPARE(openWindowsOf<class AboutBox>(), 1);
    QCOMPARE(first->StaticText4()->text(), QStringLiteral("kept"));

    // Closed by the user, it is made again, reading the version again.
    QPointer<class AboutBox> gone = first;
    first->close();
    // The QPointer becomes null only once the window is actually deleted, which QTRY waits for.
    QTRY_VERIFY(!gone);
    QVERIFY(App()->HandleMenuCommand(QStringLiteral("QuorvelHelpAbout")));
    // A fresh box shows the version again, not the "kept" text set on the old one.
    QCOMPARE(AboutBoxIfOpen()->StaticText4()->text(), App()->LongVersion);
}

void TestInfoWindows::versionWindowDesign()
{
    // Labels and button are reached through accessors, so geometry and text are checked without
    // depending on object names.
    class selfTest *version = selfTest();
    QCOMPARE(version->windowTitle(), QStringLiteral("Self Test"));
    QCOMPARE(version->size(), QSize(212, 91));
    QCOMPARE(version->minimumSize(), version->maximumSize());
    QCOMPARE(version->Label1()->geometry(), QRect(48, 9, 61, 20));
    QCOMPARE(version->Label1()->text(), QStringLiteral("Version:"));
    QCOMPARE(version->Label2()->geometry(), QRect(121, 9, 44, 20));
    QCOMPARE(version->Label2()->text(), App()->LongVersion);
    QCOMPARE(version->Label2()->textFormat(), Qt::PlainText);
    QVERIFY(version->Label2()->alignment() & Qt::AlignRight);
    QCOMPARE(version->PushButton1()->geometry(), QRect(28, 50, 157, 21));
    QCOMPARE(version->PushButton1()->text(), QStringLiteral("Check for Updates"));
    // Being the default button is what lets Return in returnPressesCheckForUpdates start the
    // update check.
    QVERIFY(version->PushButton1()->isDefault());
    for (QWidget *control :
         {static_cast<QWidget *>(version->Label1()), static_cast<QWidget *>(version->Label2()),
          static_cast<QWidget *>(version->PushButton1())})
        QVERIFY(control->font().bold());
}

void TestInfoWindows::oneVersionWindow()
{
    bool answer = false;
    // The optional second argument receives whether the command was handled; the first call checks
    // it and the second relies on the return value alone.
    QVERIFY(App()->HandleMenuCommand(QStringLiteral("CheckforUpdateCheckNow"), &answer));
    QVERIFY(answer);
    class selfTest *first = selfTestIfOpen();
    QVERIFY(first && first->isVisible());
    QVERIFY(App()->HandleMenuCommand(QStringLiteral("CheckforUpdateCheckNow")));
    QCOMPARE(selfTestIfOpen(), first);
    QCOMPARE(openWindowsOf<class selfTest>(), 1);
    // Nothing starts by itself.
    QVERIFY(!updateWindowIfOpen());
}

void TestInfoWindows::checkForUpdatesOpensOneUpdateWindow()
{
    class selfTest *version = selfTest();
    version->PushButton1()->click();
    // The update window may appear after the click returns, so the check retries until it exists.
    QTRY_VERIFY(updateWindowIfOpen());
    class updateWindow *update = updateWindowIfOpen();
    // A second click while the update window is open must reuse that window, not open another one.
    version->PushButton1()->click();
    QCOMPARE(updateWindowIfOpen(), update);
    QCOMPARE(openWindowsOf<class updateWindow>(), 1);
    // The version window stays open beside it.
    QCOMPARE(selfTestIfOpen(), version);
}

void TestInfoWindows::returnPressesCheckForUpdates()
{
    class selfTest *version = selfTest();
    version->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(version));
    QVERIFY(!updateWindowIfOpen());
    // The key goes to the window as a whole, and the default PushButton1 takes Return.
    QTest::keyClick(version, Qt::Key_Return);
    QTRY_VERIFY(updateWindowIfOpen());
}

// QTEST_MAIN supplies main() with the QApplication. The moc include is needed because the Q_OBJECT
// test class is declared in this .cpp file.
QTEST_MAIN(TestInfoWindows)
#include "tst_infowindows.moc"
