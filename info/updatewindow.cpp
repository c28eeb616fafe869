/*
 * Checks for a newer version. UpdateSocket fetches the update manifest over HTTP, and updateWindow
 * shows progress and acts on the answer. The window's constructor lays it out, builds its
 * controls, shows itself and starts the GET through Event_Open. CreateControls wires the socket's
 * PageReceived and Error signals to the window's handlers, so the reply comes back through them. A
 * page either reports the version as current, goes on to askUpgrade, or falls through to hp_Error.
 * Closing the window by any route aborts the socket, so no signal for that request reaches a
 * handler afterwards.
 */
#include "info/updatewindow.h"

#include "app/app.h"
#include "board/window1.h"
#include "info/manifest.h"
#include "info/selftest.h"
#include "platform/defaultbutton.h"
#include "platform/dialogs.h"
#include "platform/http.h"
#include "platform/implicitinstance.h"
#include "platform/text.h"
#include "quorvel_build.h"

#include <QCloseEvent>
#include <QLabel>
#include <QNetworkAccessManager>
#include <QNetworkRequest>
#include <QProgressBar>
#include <QPushButton>
#include <QShortcut>

#include <utility>

namespace
{
ImplicitInstance<class updateWindow> gInstance;

QUrl manifestUrl()
{
    return QUrl(QStringLiteral("http://") + QString::fromUtf8(QuorvelBuild::WebHost) +
                QStringLiteral("/Updates/quorvel.xml"));
}

// Errors that end a request before a whole reply has come: below the HTTP level (refused,
// host not found, connection lost part-way) or a reply that could not be read.
bool failedWithoutPage(QNetworkReply::NetworkError error)
{
    // Qt numbers the errors below the HTTP level from ConnectionRefusedError up to
    // UnknownNetworkError, and HTTP-level errors such as ContentNotFoundError come after them. So
    // a 404 reply is still a page, and it is passed on with its status.
    return (error > QNetworkReply::NoError && error <= QNetworkReply::UnknownNetworkError) ||
           error == QNetworkReply::ProtocolFailure;
}
} // namespace

// The manager is a child of the socket and is deleted with it.
UpdateSocket::UpdateSocket(QObject *parent)
    : QObject(parent), manager_(new QNetworkAccessManager(this))
{
}

void UpdateSocket::Get(const QUrl &url)
{
    // Only one reply is ever live. The old reply is disconnected before the new request starts, so
    // it cannot add to the new body_.
    Abort();
    QNetworkReply *reply = manager_->get(QNetworkRequest(httpTarget().Resolve(url)));
    // reply_ is a QPointer, so it turns null if the reply object is destroyed elsewhere.
    reply_ = reply;
    // The body is taken in small pieces as it comes, so that the client never holds more
    // than this beyond what has been read, however fast the server sends.
    reply->setReadBufferSize(64 * 1024);
    // readyRead feeds read() as data arrives; finished() drains whatever is left and then emits
    // the result.
    connect(reply, &QNetworkReply::readyRead, this, &UpdateSocket::read);
    connect(reply, &QNetworkReply::finished, this, &UpdateSocket::finished);
}

void UpdateSocket::Abort()
{
    QNetworkReply *reply = reply_;
    // reply_ is cleared first, so a read() or finished() that runs later finds no reply and does
    // nothing.
    reply_ = nullptr;
    body_.clear();
    if (!reply)
        return;
    // abort() makes the reply emit finished. Without this disconnect, finished() would run and
    // report a request the caller has dropped.
    reply->disconnect(this);
    reply->abort();
    // deleteLater, not delete, because Abort can run from read() inside this same reply's
    // readyRead.
    reply->deleteLater();
}

void UpdateSocket::read()
{
    QNetworkReply *reply = reply_;
    if (!reply)
        return;
    // At most one byte past the limit is ever read, and that extra byte is the proof of overflow.
    // With 1048576 bytes already held, the call asks for 1 more; if it arrives, the size is
    // 1048577 and the request fails. A body of exactly MaxPageBytes is accepted.
    body_ += reply->read(MaxPageBytes + 1 - body_.size());
    if (body_.size() <= MaxPageBytes)
        return;
    // The status is taken before Abort drops the reply. When no headers have come, the code is
    // UnknownContentError's number instead.
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    Abort();
    emit Error(this, status.isValid() ? status.toInt() : int(QNetworkReply::UnknownContentError));
}

void UpdateSocket::finished()
{
    // Drains what is still buffered. If that overflows, read() has already aborted and emitted
    // Error, so reply_ is null and nothing more happens.
    read();
    QNetworkReply *reply = reply_;
    if (!reply)
        return;
    reply_ = nullptr;
    reply->deleteLater();
    // Takes the body and leaves body_ empty for the next Get.
    const QByteArray body = std::exchange(body_, QByteArray());
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    const QNetworkReply::NetworkError error = reply->error();
    if (status.isValid() && !failedWithoutPage(error)) {
        emit PageReceived(this, reply->url().toString(), status.toInt(), reply->rawHeaderPairs(),
                          QString::fromUtf8(body));
        return;
    }
    // A reply with no status and no error is still reported with a nonzero code.
    emit Error(this, error == QNetworkReply::NoError ? QNetworkReply::UnknownNetworkError : error);
}

updateWindow::updateWindow()
{
    // Closing deletes the window, and the controls and socket go with it.
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("updateWindow"));
    Layout();
    // Event_Open uses the bar and the socket, so it must come after CreateControls.
    CreateControls();
    show();
    Event_Open();
}

void updateWindow::Layout()
{
    setWindowTitle(QStringLiteral("Update"));
    // A movable modal window: a title bar with close and minimise buttons, no resizing. As a
    // dialog it stays above the program's other windows, so giving the caller window the
    // focus cannot hide it.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint);
    // Input to the program's other windows is blocked while the check runs.
    setWindowModality(Qt::ApplicationModal);
    setFixedSize(300, 120);
}

void updateWindow::CreateControls()
{
    label1_ = new QLabel(this);
    label1_->setObjectName(QStringLiteral("Label1"));
    label1_->setGeometry(20, 19, 266, 20);
    QFont labelFont(QStringLiteral("Arial"));
    labelFont.setPointSizeF(12);
    label1_->setFont(labelFont);
    QPalette labelPalette = label1_->palette();
    labelPalette.setColor(QPalette::WindowText, Qt::black);
    label1_->setPalette(labelPalette);
    label1_->setTextFormat(Qt::PlainText);
    label1_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    label1_->setText(QStringLiteral("Checking for update..."));

    progressBar1_ = new QProgressBar(this);
    progressBar1_->setObjectName(QStringLiteral("ProgressBar1"));
    progressBar1_->setGeometry(20, 46, 260, 12);
    progressBar1_->setMaximum(100);
    progressBar1_->setValue(0);
    progressBar1_->setTextVisible(false);

    hp_ = new UpdateSocket(this);
    hp_->setObjectName(QStringLiteral("hp"));
    connect(hp_, &UpdateSocket::PageReceived, this, &updateWindow::hp_PageReceived);
    connect(hp_, &UpdateSocket::Error, this, &updateWindow::hp_Error);

    pushButton1_ = new QPushButton(QStringLiteral("Cancel"), this);
    pushButton1_->setObjectName(QStringLiteral("PushButton1"));
    pushButton1_->setGeometry(208, 80, 72, 20);
    // Cancel is the default button, so Return and Enter press it as well.
    SetDefaultButton(pushButton1_, true);
    // The cancel button: Escape presses it too.
    auto *escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    escape->setContext(Qt::WindowShortcut);
    // animateClick shows the button going down and emits clicked, which reaches
    // PushButton1_Action.
    connect(escape, &QShortcut::activated, pushButton1_, [this] { pushButton1_->animateClick(); });
    connect(pushButton1_, &QPushButton::clicked, this,
            [this] { PushButton1_Action(pushButton1_); });
}

void updateWindow::Event_Open()
{
    // A maximum of 0 turns the bar into a busy indicator.
    ProgressBar1()->setMaximum(0);
    // Returns at once; the answer comes later through hp_PageReceived or hp_Error.
    hp()->Get(manifestUrl());
    auto *caller = Window1();
    caller->activateWindow();
    caller->setFocus();
}

void updateWindow::hp_PageReceived(UpdateSocket *socket, const QString &, int status,
                                   const UpdateSocket::Headers &, const QString &content)
{
    // This is tested before the status, so an empty 404 also closes the window without a message.
    if (content.isEmpty()) {
        close();
        return;
    }
    // An error page or a page without a version is a check that failed, not an upgrade on
    // offer.
    if (status < 200 || status > 299 || !HasTag(content, QStringLiteral("CurrentVersion"))) {
        // A 500 shows "Code: 500", and a 200 page without CurrentVersion shows "Code: 200".
        hp_Error(socket, status);
        return;
    }
    const QString version = returnValue(content, QStringLiteral("CurrentVersion"));
    const QString description = returnValue(content, QStringLiteral("Description"));
    const QString freeText = returnValue(content, QStringLiteral("Free"));
    const bool isFree = SameText(freeText, QStringLiteral("Yes"));

    ProgressBar1()->setVisible(false);

    const class App *app = App();
    // Only a version that VersionIsCurrent accepts ends here; any other goes on to askUpgrade.
    if (VersionIsCurrent(version, app->MajorVersion, app->MinorVersion, app->BugVersion)) {
        Label1()->setText(QStringLiteral("This version is current."));
        // Draws the new text at once, so it is on screen while the message is up.
        Label1()->repaint();
        dialogs().Message(this, QStringLiteral("You are using the current version. "
                                               "No update is available."));
        close();
        // selfTestIfOpen never makes a window, so none appears here if none was open.
        if (auto *versionWindow = selfTestIfOpen())
            versionWindow->close();
        return;
    }
    // With an empty address, askUpgrade sends the download to the build's download page.
    askUpgrade(version, description, QString(), isFree);
}

void updateWindow::hp_Error(UpdateSocket *, int code)
{
    dialogs().Beep();
    // The code is either an HTTP status or a QNetworkReply error number, depending on where the
    // request ended.
    dialogs().Message(this, QStringLiteral("There was a communication error ") +
                                QStringLiteral("with the website. Please try ") +
                                QStringLiteral("again later. (Code: ") + Str(code) +
                                QStringLiteral(")"));
    close();
    if (auto *versionWindow = selfTestIfOpen())
        versionWindow->close();
    auto *caller = Window1();
    caller->activateWindow();
    caller->setFocus();
}

void updateWindow::PushButton1_Action(QPushButton *)
{
    close();
}

void updateWindow::closeEvent(QCloseEvent *event)
{
    // The socket is aborted before the base close. With WA_DeleteOnClose set, the window and its
    // socket are then deleted.
    hp()->Abort();
    QWidget::closeEvent(event);
}

class updateWindow *updateWindow()
{
    return gInstance.Get();
}

class updateWindow *updateWindowIfOpen()
{
    return gInstance.IfOpen();
}
