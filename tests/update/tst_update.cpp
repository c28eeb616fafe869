// The update check end to end: the update window against a real HTTP server on 127.0.0.1,
// with the message boxes, the alert and the browser replaced by recorders.

#include "board/window1.h"
#include "common/appfixture.h"
#include "info/selftest.h"
#include "info/updatewindow.h"
#include "info/upgrade.h"
#include "manifestserver.h"
#include "platform/dialogs.h"
#include "platform/http.h"
#include "platform/urls.h"
#include "quorvel_build.h"

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QtTest>

#include <functional>
#include <memory>

namespace
{

const QString kCurrentMessage =
    QStringLiteral("You are using the current version. No update is available.");

QString errorMessage(int code)
{
    return QStringLiteral("There was a communication error with the website. Please try again "
                          "later. (Code: ") +
           QString::number(code) + QStringLiteral(")");
}

QByteArray manifest(const QByteArray &version, const QByteArray &description,
                    const QByteArray &free)
{
    return "<?xml version=\"1.0\"?>\n<Update>\n<CurrentVersion>" + version +
           "</CurrentVersion>\n<Description>" + description + "</Description>\n<Free>" + free +
           "</Free>\n</Update>\n";
}

// Records every box, alert and beep, and answers the alert with a button set beforehand.
class RecordingDialogs final : public Dialogs
{
public:
    bool OkCancel(QWidget *, const QString &text) override
    {
        events << QStringLiteral("okcancel:") + text;
        return false;
    }
    void Message(QWidget *, const QString &text) override
    {
        events << QStringLiteral("message:") + text;
        if (onMessage)
            onMessage();
    }
    AlertButton Alert(QWidget *parent, const AlertContent &alert) override
    {
        events << QStringLiteral("alert:") + alert.message;
        alerts << alert;
        alertParents << parent;
        return answer;
    }
    void Beep() override { events << QStringLiteral("beep"); }

    QStringList events;
    QList<AlertContent> alerts;
    QList<QWidget *> alertParents;
    AlertButton answer = AlertButton::Cancel;
    std::function<void()> onMessage;
};

class RecordingUrls final : public UrlOpener
{
public:
    void ShowURL(const QString &url) override { opened << url; }
    QStringList opened;
};

// Sends every request to the test's server and remembers the address the program asked for.
class RecordingTarget final : public HttpTarget
{
public:
    explicit RecordingTarget(quint16 port) : port_(port) {}
    QUrl Resolve(const QUrl &url) const override
    {
        asked << url;
        return FixedHttpTarget(QStringLiteral("127.0.0.1"), port_).Resolve(url);
    }
    void SetPort(quint16 port) { port_ = port; }
    mutable QList<QUrl> asked;

private:
    quint16 port_;
};

// A port that was just free: nothing listens there.
quint16 closedPort()
{
    QTcpServer probe;
    if (!probe.listen(QHostAddress::LocalHost, 0))
        qFatal("cannot listen on 127.0.0.1");
    return probe.serverPort();
}

bool isOpen(QWidget *window)
{
    return window && window->isVisible();
}

} // namespace

class TestUpdate : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void requestAndWaiting();
    void replies_data();
    void replies();
    void currentVersionShownBeforeMessage();
    void upgradeAlert();
    void refusedConnection();
    void checkNowThenCheckForUpdates();
    void truncatedReplyIsAnError();
    void closedWhileWaiting_data();
    void closedWhileWaiting();
    void realAlertShowsDescriptionAsPlainText();

private:
    class updateWindow *startCheck();

    std::unique_ptr<ManifestServer> server_;
    std::unique_ptr<RecordingDialogs> dialogs_;
    std::unique_ptr<RecordingUrls> urls_;
    std::unique_ptr<RecordingTarget> target_;
};

void TestUpdate::initTestCase()
{
    StartTestApp();
    Window1()->show();
}

void TestUpdate::init()
{
    server_ = std::make_unique<ManifestServer>();
    QVERIFY(server_->port() != 0);
    dialogs_ = std::make_unique<RecordingDialogs>();
    urls_ = std::make_unique<RecordingUrls>();
    target_ = std::make_unique<RecordingTarget>(server_->port());
    Seam<Dialogs>::set(dialogs_.get());
    Seam<UrlOpener>::set(urls_.get());
    Seam<HttpTarget>::set(target_.get());
}

void TestUpdate::cleanup()
{
    if (auto *w = updateWindowIfOpen())
        w->close();
    if (auto *w = selfTestIfOpen())
        w->close();
    QTRY_VERIFY(!updateWindowIfOpen());
    QTRY_VERIFY(!selfTestIfOpen());
    Seam<Dialogs>::set(nullptr);
    Seam<UrlOpener>::set(nullptr);
    Seam<HttpTarget>::set(nullptr);
    server_.reset();
}

// As the version window's "Check for Updates" does.
class updateWindow *TestUpdate::startCheck()
{
    selfTest()->show();
    auto *window = updateWindow();
    window->show();
    return window;
}

void TestUpdate::requestAndWaiting()
{
    server_->Hold(true);
    auto *window = startCheck();

    // One GET of the manifest's address on the maker's server, sent at once.
    QCOMPARE(target_->asked,
             QList<QUrl>{QUrl(QStringLiteral("http://www.quorvel.example/Updates/quorvel.xml"))});
    QTRY_COMPARE(server_->requests,
                 QList<QByteArray>{QByteArrayLiteral("GET /Updates/quorvel.xml HTTP/1.1")});

    // Waiting: the text, a busy bar, Cancel.
    QCOMPARE(window->windowTitle(), QStringLiteral("Update"));
    QCOMPARE(window->Label1()->text(), QStringLiteral("Checking for update..."));
    QCOMPARE(window->Label1()->textFormat(), Qt::PlainText);
    QVERIFY(window->ProgressBar1()->isVisible());
    QCOMPARE(window->ProgressBar1()->maximum(), 0);
    QCOMPARE(window->PushButton1()->text(), QStringLiteral("Cancel"));
    QVERIFY(window->PushButton1()->isDefault());
    QVERIFY(window->isModal());

    // Asking again while it waits gives the same window and no second request.
    QCOMPARE(updateWindow(), window);
    QTest::qWait(100);
    QCOMPARE(server_->requests.size(), 1);
    QVERIFY(dialogs_->events.isEmpty());

    // Once it has closed, a new check is a new window with a request of its own.
    window->close();
    QTRY_VERIFY(!updateWindowIfOpen());
    server_->Hold(false);
    server_->Respond(200, QByteArray());
    startCheck();
    QTRY_COMPARE(server_->requests.size(), 2);
    QTRY_VERIFY(!updateWindowIfOpen());
}

void TestUpdate::replies_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<int>("answer");
    QTest::addColumn<QStringList>("events");
    QTest::addColumn<QString>("explanation");
    QTest::addColumn<bool>("updateOpen");
    QTest::addColumn<bool>("versionOpen");
    QTest::addColumn<QStringList>("urls");

    const QString running = QString::fromUtf8(QuorvelBuild::ShortVersion);
    QCOMPARE(running, QStringLiteral("1.0.0"));
    const auto offer = [&](const QString &version, bool isFree) {
        return QStringList{QStringLiteral("alert:") + UpgradeMessage(version, running, isFree)};
    };
    const QStringList current{QStringLiteral("message:") + kCurrentMessage};
    const int cancel = int(AlertButton::Cancel);
    const int action = int(AlertButton::Action);
    const int alternate = int(AlertButton::Alternate);
    const QString download = QString::fromUtf8(QuorvelBuild::DownloadPage);
    const QString home = QString::fromUtf8(QuorvelBuild::HomePage);

    // Current: the message, then both windows close.
    QTest::newRow("current") << 200 << manifest("1.0.0", "d", "Yes") << cancel << current << ""
                             << false << false << QStringList();
    QTest::newRow("1.0 is 1.0.0") << 200 << manifest("1.0", "d", "No") << cancel << current << ""
                                  << false << false << QStringList();
    QTest::newRow("fourth field ignored") << 200 << manifest("1.0.0.9", "d", "No") << cancel
                                          << current << "" << false << false << QStringList();
    QTest::newRow("leading zero") << 200 << manifest("01.0.0", "d", "No") << cancel << current << ""
                                  << false << false << QStringList();
    QTest::newRow("status is not looked at") << 404 << manifest("1.0.0", "", "") << cancel
                                             << current << "" << false << false << QStringList();

    // Not current: the offer decides; the version window stays.
    QTest::newRow("newer, free, Cancel")
        << 200 << manifest("2.1.0", "Faster strip printing", "Yes") << cancel
        << offer("2.1.0", true) << "Faster strip printing" << false << true << QStringList();
    QTest::newRow("older, paid, download")
        << 200 << manifest("0.9.0", "", "No") << action << offer("0.9.0", false) << "" << false
        << true << QStringList{download};
    QTest::newRow("10 is not 0, Free empty, website")
        << 200 << manifest("1.10.0", "Two\nlines", "") << alternate << offer("1.10.0", false)
        << "Two\nlines" << true << true << QStringList{home};
    QTest::newRow("Free in lower case")
        << 200 << manifest("1.0.1", "x", "yes") << cancel << offer("1.0.1", true) << "x" << false
        << true << QStringList();
    QTest::newRow("Free with a blank")
        << 200 << manifest("1.0.1", "x", "Yes ") << cancel << offer("1.0.1", false) << "x" << false
        << true << QStringList();
    QTest::newRow("page without tags")
        << 404 << QByteArray("<html><body>Not Found</body></html>") << cancel << offer("", false)
        << "" << false << true << QStringList();
    QTest::newRow("description holding markup")
        << 200
        << manifest("2.0.0", "<b>Bold</b> &amp; <a href=\"http://evil.example/\">link</a>", "No")
        << cancel << offer("2.0.0", false)
        << "<b>Bold</b> &amp; <a href=\"http://evil.example/\">link</a>" << false << true
        << QStringList();

    // An empty reply closes the update window without a word.
    QTest::newRow("empty reply") << 200 << QByteArray() << cancel << QStringList() << "" << false
                                 << true << QStringList();
    QTest::newRow("empty error page")
        << 500 << QByteArray() << cancel << QStringList() << "" << false << true << QStringList();
}

void TestUpdate::replies()
{
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(int, answer);
    QFETCH(QStringList, events);
    QFETCH(QString, explanation);
    QFETCH(bool, updateOpen);
    QFETCH(bool, versionOpen);
    QFETCH(QStringList, urls);

    server_->Respond(status, body);
    dialogs_->answer = AlertButton(answer);
    QPointer<class updateWindow> window = startCheck();

    if (events.isEmpty())
        QTRY_VERIFY(!window);
    QTRY_COMPARE(dialogs_->events, events);
    QTRY_COMPARE(isOpen(window), updateOpen);
    QTRY_COMPARE(isOpen(selfTestIfOpen()), versionOpen);
    QCOMPARE(urls_->opened, urls);
    if (!dialogs_->alerts.isEmpty())
        QCOMPARE(dialogs_->alerts.first().explanation, explanation);
    if (updateOpen) {
        // Answered, not current: no bar, the label as it was, and no second request.
        QVERIFY(!window->ProgressBar1()->isVisible());
        QCOMPARE(window->Label1()->text(), QStringLiteral("Checking for update..."));
        QCOMPARE(server_->requests.size(), 1);
        QTest::mouseClick(window->PushButton1(), Qt::LeftButton);
        QTRY_VERIFY(!window);
        QVERIFY(isOpen(selfTestIfOpen()));
    }
    QCOMPARE(dialogs_->events, events);
}

void TestUpdate::currentVersionShownBeforeMessage()
{
    server_->Respond(200, manifest("1.0.0", "", ""));
    QPointer<class updateWindow> window = startCheck();
    QString label;
    bool barVisible = true;
    bool bothOpen = false;
    dialogs_->onMessage = [&] {
        label = window->Label1()->text();
        barVisible = window->ProgressBar1()->isVisible();
        bothOpen = isOpen(window) && isOpen(selfTestIfOpen());
    };
    QTRY_COMPARE(dialogs_->events.size(), 1);
    QCOMPARE(label, QStringLiteral("This version is current."));
    QVERIFY(!barVisible);
    QVERIFY(bothOpen);
    QTRY_VERIFY(!window);
    QTRY_VERIFY(!selfTestIfOpen());
}

void TestUpdate::upgradeAlert()
{
    server_->Respond(200, manifest("2.1.0", "Line one\nLine two", "Yes"));
    startCheck();
    QTRY_COMPARE(dialogs_->alerts.size(), 1);
    const AlertContent &alert = dialogs_->alerts.first();
    QCOMPARE(alert.title, QStringLiteral("New version available!"));
    QCOMPARE(alert.message,
             QStringLiteral("Version 2.1.0 is now available. (You are using version 1.0.0.) This "
                            "is a free upgrade. Would you like to automatically download this "
                            "update (using your web browser)?"));
    QCOMPARE(alert.explanation, QStringLiteral("Line one\nLine two"));
    QCOMPARE(alert.alternateCaption, QStringLiteral("Go to Website"));
    QVERIFY(!alert.cancelCaption.isEmpty());
    QVERIFY(!alert.actionCaption.isEmpty());
    QCOMPARE(dialogs_->alertParents, QList<QWidget *>{nullptr});
}

void TestUpdate::refusedConnection()
{
    target_->SetPort(closedPort());
    QPointer<class updateWindow> window = startCheck();

    QTRY_COMPARE(dialogs_->events,
                 (QStringList{QStringLiteral("beep"),
                              QStringLiteral("message:") +
                                  errorMessage(QNetworkReply::ConnectionRefusedError)}));
    QTRY_VERIFY(!window);
    QTRY_VERIFY(!selfTestIfOpen());
    QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget *>(Window1()));
}

// The user's road: "Check Now" in the menus, then the version window's button, on a
// machine where nothing answers.
void TestUpdate::checkNowThenCheckForUpdates()
{
    target_->SetPort(closedPort());

    ChooseMenuItem(QStringLiteral("CheckforUpdateCheckNow"));
    QPointer<class selfTest> version = selfTestIfOpen();
    QVERIFY(isOpen(version));
    QCOMPARE(version->PushButton1()->text(), QStringLiteral("Check for Updates"));
    QTest::mouseClick(version->PushButton1(), Qt::LeftButton);

    QVERIFY(updateWindowIfOpen());
    QTRY_COMPARE(dialogs_->events,
                 (QStringList{QStringLiteral("beep"),
                              QStringLiteral("message:") +
                                  errorMessage(QNetworkReply::ConnectionRefusedError)}));
    QTRY_VERIFY(!updateWindowIfOpen());
    QTRY_VERIFY(!version);
}

void TestUpdate::truncatedReplyIsAnError()
{
    // The connection closes before the body promised is complete: not a page.
    server_->RespondRaw("HTTP/1.1 200 OK\r\nContent-Length: 500\r\n\r\n<CurrentVersion>1.0");
    QPointer<class updateWindow> window = startCheck();
    QTRY_COMPARE(dialogs_->events.size(), 2);
    QCOMPARE(dialogs_->events.first(), QStringLiteral("beep"));
    QCOMPARE(dialogs_->events.last(),
             QStringLiteral("message:") + errorMessage(QNetworkReply::RemoteHostClosedError));
    QTRY_VERIFY(!window);
}

void TestUpdate::closedWhileWaiting_data()
{
    QTest::addColumn<int>("how");
    QTest::newRow("Cancel button") << 0;
    QTest::newRow("Return key") << 1;
    QTest::newRow("Escape key") << 2;
    QTest::newRow("close button") << 3;
}

void TestUpdate::closedWhileWaiting()
{
    QFETCH(int, how);
    server_->Hold(true);
    server_->Respond(200, manifest("2.0.0", "late", "Yes"));
    QPointer<class updateWindow> window = startCheck();
    QTRY_COMPARE(server_->requests.size(), 1);

    switch (how) {
    case 0:
        QTest::mouseClick(window->PushButton1(), Qt::LeftButton);
        break;
    case 1:
    case 2:
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window));
        QTest::keyClick(window, how == 1 ? Qt::Key_Return : Qt::Key_Escape);
        break;
    case 3:
        window->close();
        break;
    }
    QTRY_VERIFY(!window);
    // Closing stops the request...
    QTRY_COMPARE(server_->droppedWhileHeld, 1);
    // ...so a reply sent afterwards shows nothing and opens nothing.
    server_->Release();
    QTest::qWait(200);
    QVERIFY(dialogs_->events.isEmpty());
    QVERIFY(urls_->opened.isEmpty());
    QVERIFY(!updateWindowIfOpen());
    QVERIFY(isOpen(selfTestIfOpen()));
    QCOMPARE(server_->requests.size(), 1);
}

void TestUpdate::realAlertShowsDescriptionAsPlainText()
{
    // The program's own alert, not the recorder: the explanation from the network must be
    // shown as the text it is, with no markup and no live links.
    Seam<Dialogs>::set(nullptr);
    AlertContent alert;
    alert.title = QStringLiteral("New version available!");
    alert.message = QStringLiteral("<i>message</i>");
    alert.explanation = QStringLiteral("<b>Bold</b> <a href=\"http://evil.example/\">link</a>");
    alert.cancelCaption = QStringLiteral("Cancel");
    alert.alternateCaption = QStringLiteral("Go to Website");

    QList<QPair<QString, Qt::TextFormat>> labels;
    bool linksOpen = false;
    QTimer poll;
    poll.setInterval(20);
    connect(&poll, &QTimer::timeout, this, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box)
            return;
        poll.stop();
        for (QLabel *label : box->findChildren<QLabel *>()) {
            if (!label->text().isEmpty())
                labels << qMakePair(label->text(), label->textFormat());
            linksOpen = linksOpen || label->openExternalLinks();
        }
        box->reject();
    });
    poll.start();
    // Never left waiting: whatever happens, the box goes after a few seconds.
    QTimer::singleShot(5000, this, [] {
        if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget()))
            box->reject();
    });
    const AlertButton pressed = dialogs().Alert(nullptr, alert);
    QCOMPARE(pressed, AlertButton::Cancel);

    QCOMPARE(labels.size(), 2);
    for (const auto &[text, format] : labels) {
        QVERIFY(text == alert.message || text == alert.explanation);
        QCOMPARE(format, Qt::PlainText);
    }
    QVERIFY(!linksOpen);
}

QTEST_MAIN(TestUpdate)
#include "tst_update.moc"
