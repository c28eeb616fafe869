#pragma once
// The update window: sends one request for the update manifest the moment it is made, and
// shows "Checking for update...", a busy bar and Cancel until the answer comes. Then it
// reports the version as current, hands over to the upgrade offer, or reports a
// communication error.

#include <QList>
#include <QNetworkReply>
#include <QObject>
#include <QPointer>
#include <QUrl>
#include <QWidget>

class QCloseEvent;
class QLabel;
class QNetworkAccessManager;
class QProgressBar;
class QPushButton;

// The update window's HTTP client: one asynchronous GET at a time, answered on the main
// thread. A reply that completes is a page, whatever its HTTP status; a request that ends
// without one is an error with the client's error number. A body longer than MaxPageBytes
// is not a page either: reading stops there, and the error's code is the reply's HTTP
// status.
class UpdateSocket final : public QObject
{
    Q_OBJECT
public:
    using Headers = QList<QNetworkReply::RawHeaderPair>;

    // A manifest is a few hundred bytes; a body beyond this is not one, and reading it all
    // would only cost memory.
    static constexpr qint64 MaxPageBytes = 1024 * 1024;

    explicit UpdateSocket(QObject *parent = nullptr);

    // Starts a GET of url (through the HTTP target) and returns at once.
    void Get(const QUrl &url);
    // Stops the request that is running, if any; no signal comes for it afterwards.
    void Abort();

signals:
    // content is the reply's body, "" when it has none.
    void PageReceived(UpdateSocket *socket, const QString &url, int status, const Headers &headers,
                      const QString &content);
    void Error(UpdateSocket *socket, int code);

private:
    void read();
    void finished();

    QNetworkAccessManager *manager_;
    QPointer<QNetworkReply> reply_;
    QByteArray body_;
};

class updateWindow final : public QWidget
{
    Q_OBJECT
public:
    updateWindow();

    QLabel *Label1() const { return label1_; }
    QProgressBar *ProgressBar1() const { return progressBar1_; }
    UpdateSocket *hp() const { return hp_; }
    QPushButton *PushButton1() const { return pushButton1_; }

    // Starts the request; run once, when the window is made.
    void Event_Open();
    // A page whose status is not 2xx or that holds no version takes the error's way, with
    // its HTTP status as the code; an empty page only closes the window.
    void hp_PageReceived(UpdateSocket *socket, const QString &url, int status,
                         const UpdateSocket::Headers &headers, const QString &content);
    void hp_Error(UpdateSocket *socket, int code);
    // Cancel: closes the window.
    void PushButton1_Action(QPushButton *button);

    // The upgrade alert for a manifest version that differs from the running one; acts on
    // the button pressed (see info/upgrade.cpp).
    void askUpgrade(const QString &version, const QString &description, const QString &url,
                    bool isFree);

protected:
    // However the window closes, its request stops with it, so a late answer can neither
    // show anything nor reach a window that is gone.
    void closeEvent(QCloseEvent *event) override;

private:
    void Layout();
    void CreateControls();

    QLabel *label1_ = nullptr;
    QProgressBar *progressBar1_ = nullptr;
    UpdateSocket *hp_ = nullptr;
    QPushButton *pushButton1_ = nullptr;
};

// The open window, or a new one when none is open.
class updateWindow *updateWindow();
// The open update window, or nullptr; never makes one.
class updateWindow *updateWindowIfOpen();
