// The update check end to end: the update window against a real HTTP server on 127.0.0.1,
// with the message boxes, the alert and the browser replaced by recorders.

#include "board/window1.h"
#include "common/appfixture.h"
#include "common/recordingdialogs.h"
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
#include <QScreen>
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

// What a message box looked like on the screen.
struct ShownBox {
    QRect frame;
    QRect available;
    // Each button's place on the screen, an empty one for a hidden button.
    QList<QRect> buttons;
    QString message;
    QString explanation;
    // Every label that shows text: its format and whether it opens links.
    QList<QPair<Qt::TextFormat, bool>> labels;

    static ShownBox Of(QMessageBox *box)
    {
        ShownBox shown;
        shown.frame = box->frameGeometry();
        shown.available = box->screen()->availableGeometry();
        for (QAbstractButton *button : box->buttons()) {
            shown.buttons << (button->isVisible()
                                  ? QRect(button->mapToGlobal(QPoint(0, 0)), button->size())
                                  : QRect());
        }
        for (QLabel *label : box->findChildren<QLabel *>()) {
            if (label->objectName() == QStringLiteral("qt_msgbox_label"))
                shown.message = label->text();
            if (label->objectName() == QStringLiteral("qt_msgbox_informativelabel"))
                shown.explanation = label->text();
            if (!label->text().isEmpty())
                shown.labels << qMakePair(label->textFormat(), label->openExternalLinks());
        }
        return shown;
    }
};

// Shows the program's own alert for each alert asked of dialogs; once it is up, notes in shown
// how it looks, then dismisses it as Escape would.
void showRealAlerts(RecordingDialogs &dialogs, QList<ShownBox> &shown)
{
    dialogs.onAlert = [&dialogs, &shown](QWidget *parent, const AlertContent &alert) {
        QTimer look;
        look.setInterval(10);
        QObject::connect(&look, &QTimer::timeout, [&] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box || !box->isVisible())
                return;
            look.stop();
            shown << ShownBox::Of(box);
            box->reject();
        });
        look.start();
        return dialogs.Dialogs::Alert(parent, alert);
    };
}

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

// A figure of this process from /proc/self/status ("VmRSS", "VmHWM"), in KiB; -1 when
// there is none.
qint64 memoryKiB(const QByteArray &field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith(field + ':'))
            return line.mid(field.size() + 1).trimmed().split(' ').first().toLongLong();
    }
    return -1;
}

// Under AddressSanitizer freed memory waits in a quarantine of up to 256 MiB, with its
// shadow an eighth more, before it is used again, and counts in the process's peak all the
// while.
#if defined(__SANITIZE_ADDRESS__)
constexpr qint64 kQuarantineKiB = 288 * 1024;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr qint64 kQuarantineKiB = 288 * 1024;
#else
constexpr qint64 kQuarantineKiB = 0;
#endif
#else
constexpr qint64 kQuarantineKiB = 0;
#endif

// Starts a new peak: VmHWM falls back to VmRSS. Where the system does not allow it, the
// peak counts from the start of the process, which only makes a bound stricter.
void restartPeak()
{
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        clear.write("5");
}

// An HTTP head for a body of length bytes, or for one that ends when the connection closes
// (length below 0).
QByteArray httpHead(int status, qint64 length)
{
    QByteArray head =
        "HTTP/1.1 " + QByteArray::number(status) + " Reply\r\nContent-Type: text/xml\r\n";
    if (length >= 0)
        head += "Content-Length: " + QByteArray::number(length) + "\r\n";
    return head + "Connection: close\r\n\r\n";
}

// True when shown is full, or a shorter start of it closed by "…".
bool wholeOrShortened(const QString &shown, const QString &full)
{
    return shown == full || (shown.endsWith(QChar(0x2026)) && shown.size() <= full.size() &&
                             full.startsWith(shown.chopped(1)));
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
    void failedAndHugeReplies_data();
    void failedAndHugeReplies();

private:
    class updateWindow *startCheck();

    std::unique_ptr<ManifestServer> server_;
    std::unique_ptr<RecordingDialogs> dialogs_;
    QList<ShownBox> shown_;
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
    shown_.clear();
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
    AlertContent alert;
    alert.title = QStringLiteral("New version available!");
    alert.message = QStringLiteral("<i>message</i>");
    alert.explanation = QStringLiteral("<b>Bold</b> <a href=\"http://evil.example/\">link</a>");
    alert.cancelCaption = QStringLiteral("Cancel");
    alert.alternateCaption = QStringLiteral("Go to Website");

    showRealAlerts(*dialogs_, shown_);
    QCOMPARE(dialogs_->Alert(nullptr, alert), AlertButton::Cancel);
    QCOMPARE(shown_.size(), 1);
    const ShownBox &shown = shown_.first();
    QCOMPARE(shown.message, alert.message);
    QCOMPARE(shown.explanation, alert.explanation);
    QCOMPARE(shown.labels.size(), 2);
    for (const auto &[format, opensLinks] : shown.labels) {
        QCOMPARE(format, Qt::PlainText);
        QVERIFY(!opensLinks);
    }
}

// Replies that are no manifest, or far larger than one: each ends at once, as a
// communication error or as an offer that fits on the screen, and none costs much memory.
void TestUpdate::failedAndHugeReplies_data()
{
    // The reply is head, then fill count times (without end when count is negative), then
    // tail.
    QTest::addColumn<QByteArray>("head");
    QTest::addColumn<QByteArray>("fill");
    QTest::addColumn<qint64>("count");
    QTest::addColumn<QByteArray>("tail");
    // The error's code; 0 for the upgrade offer, whose texts follow, with the one of them
    // ("version" or "description") that must be shown shortened.
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("version");
    QTest::addColumn<QString>("description");
    QTest::addColumn<QString>("shortened");

    const auto failed = [](const char *name, const QByteArray &head, const QByteArray &fill,
                           qint64 count, const QByteArray &tail, int code) {
        QTest::newRow(name) << head << fill << count << tail << code << QString() << QString()
                            << QString();
    };
    const auto offered = [](const char *name, const QByteArray &head, const QByteArray &fill,
                            qint64 count, const QByteArray &tail, const QString &version,
                            const QString &description, const QString &shortened) {
        QTest::newRow(name) << head << fill << count << tail << 0 << version << description
                            << shortened;
    };
    const auto page = [](int status, const QByteArray &body) {
        return httpHead(status, body.size()) + body;
    };

    const QByteArray notFound =
        "<!DOCTYPE html>\n<html><head><title>404 Not Found</title></head>\n<body><h1>Not "
        "Found</h1><p>The requested URL was not found on this server.</p></body></html>\n";
    const QByteArray serverError = "<html><head><title>500 Internal Server Error</title></head>"
                                   "<body><h1>Internal Server Error</h1></body></html>";
    failed("404 page", page(404, notFound), {}, 0, {}, 404);
    failed("500 page", page(500, serverError), {}, 0, {}, 500);
    failed("404 holding a manifest", page(404, manifest("1.0.0", "", "")), {}, 0, {}, 404);
    failed("200 page without tags", page(200, "<html><body><h1>Welcome</h1></body></html>"), {}, 0,
           {}, 200);
    failed("version without its end tag", page(200, "<CurrentVersion>2.0.0"), {}, 0, {}, 200);

    const qint64 cap = UpdateSocket::MaxPageBytes;
    const QByteArray words = QByteArray("New strips, faster printing and more. ").repeated(27);
    const QByteArray open = "<CurrentVersion>2.0.0</CurrentVersion><Free>No</Free><Description>";
    const QByteArray close = "</Description>";
    const qint64 fiveMB = 5 * 1000 * 1000 / words.size();
    failed("5 MB description",
           httpHead(200, open.size() + fiveMB * words.size() + close.size()) + open, words, fiveMB,
           close, 200);
    // Exactly as long as the cap, then one byte longer.
    const qint64 blocks = (cap - open.size() - close.size()) / words.size();
    const QByteArray rest((cap - open.size() - close.size()) % words.size(), 'x');
    offered("description filling the cap", httpHead(200, cap) + open, words, blocks, rest + close,
            "2.0.0", QString::fromLatin1(words.repeated(blocks) + rest), "description");
    failed("one byte over the cap", httpHead(200, cap + 1) + open, words, blocks,
           rest + "x" + close, 200);

    const QByteArray lines = QByteArray("line\n").repeated(100000);
    offered("100,000 lines of description", page(200, manifest("2.0.0", lines, "No")), {}, 0, {},
            "2.0.0", QString::fromLatin1(lines), "description");
    offered("one word of 500,000 letters",
            page(200, manifest("2.0.0", QByteArray(500000, 'x'), "No")), {}, 0, {}, "2.0.0",
            QString(500000, u'x'), "description");
    offered("5,000-digit version", page(200, manifest(QByteArray(5000, '9'), "Faster", "No")), {},
            0, {}, QString(5000, u'9'), "Faster", "version");
    const QByteArray tallVersion = "2.0.0" + QByteArray("\n9").repeated(50000);
    offered("version over 50,000 lines", page(200, manifest(tallVersion, "Faster", "No")), {}, 0,
            {}, QString::fromLatin1(tallVersion), "Faster", "version");

    const QByteArray block(64 * 1024, 'x');
    failed("endless body", httpHead(200, -1) + open, block, -1, {}, 200);
    failed("endless chunked body", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n",
           "10000\r\n" + block + "\r\n", -1, {}, 200);
}

void TestUpdate::failedAndHugeReplies()
{
    QFETCH(QByteArray, head);
    QFETCH(QByteArray, fill);
    QFETCH(qint64, count);
    QFETCH(QByteArray, tail);
    QFETCH(int, code);
    QFETCH(QString, version);
    QFETCH(QString, description);
    QFETCH(QString, shortened);

    // Generous: a manifest's worth of reading, with the alert, needs a few MiB. The faults
    // this guards against took gigabytes.
    const qint64 boundKiB = 64 * 1024 + kQuarantineKiB;
    // Every wait ends on an event; the limit is only there so that a fault fails the row
    // instead of the whole run.
    const int waitMs = 60000;

    server_->RespondStream(head, fill, count, tail);
    showRealAlerts(*dialogs_, shown_);
    restartPeak();
    const qint64 before = memoryKiB("VmRSS");
    QPointer<class updateWindow> window = startCheck();

    if (code != 0) {
        QTRY_COMPARE_WITH_TIMEOUT(
            dialogs_->events,
            (QStringList{QStringLiteral("beep"), QStringLiteral("message:") + errorMessage(code)}),
            waitMs);
        QTRY_VERIFY_WITH_TIMEOUT(!window, waitMs);
        QTRY_VERIFY_WITH_TIMEOUT(!selfTestIfOpen(), waitMs);
        QTRY_COMPARE_WITH_TIMEOUT(QApplication::activeWindow(), static_cast<QWidget *>(Window1()),
                                  waitMs);
    } else {
        QTRY_COMPARE_WITH_TIMEOUT(shown_.size(), 1, waitMs);
        const ShownBox &shown = shown_.first();
        // The whole offer is on the screen, so every button can be reached.
        QVERIFY2(shown.available.contains(shown.frame),
                 qPrintable(QStringLiteral("offer %1 x %2 on a screen of %3 x %4")
                                .arg(shown.frame.width())
                                .arg(shown.frame.height())
                                .arg(shown.available.width())
                                .arg(shown.available.height())));
        QCOMPARE(shown.buttons.size(), 3);
        for (const QRect &button : shown.buttons)
            QVERIFY(!button.isEmpty() && shown.available.contains(button));
        // The manifest's texts, whole or shortened, and the rest of the message as it is.
        const QString prefix = QStringLiteral("Version ");
        const QString rest =
            UpgradeMessage(QString(), QString::fromUtf8(QuorvelBuild::ShortVersion), false)
                .mid(prefix.size());
        QVERIFY(shown.message.startsWith(prefix) && shown.message.endsWith(rest));
        const QString shownVersion = shown.message.mid(prefix.size()).chopped(rest.size());
        QVERIFY(wholeOrShortened(shownVersion, version));
        QCOMPARE(shownVersion != version, shortened == QStringLiteral("version"));
        QVERIFY(wholeOrShortened(shown.explanation, description));
        QCOMPARE(shown.explanation != description, shortened == QStringLiteral("description"));
        for (const auto &[format, opensLinks] : shown.labels)
            QCOMPARE(format, Qt::PlainText);
        QTRY_VERIFY_WITH_TIMEOUT(!window, waitMs);
        QVERIFY(isOpen(selfTestIfOpen()));
    }
    // A reply without end is no longer read: the client has closed the connection.
    if (count < 0)
        QTRY_COMPARE_WITH_TIMEOUT(server_->streamsCutShort, 1, waitMs);

    const qint64 growth = memoryKiB("VmHWM") - before;
    QVERIFY2(growth <= boundKiB,
             qPrintable(QStringLiteral("peak memory grew by %1 KiB").arg(growth)));
}

QTEST_MAIN(TestUpdate)
#include "tst_update.moc"
