#include "info/upgrade.h"

#include "app/app.h"
#include "info/updatewindow.h"
#include "platform/dialogs.h"
#include "platform/urls.h"
#include "quorvel_build.h"

namespace
{
// Pixels; a real version takes a small part of this.
constexpr int kVersionWidth = 200;
} // namespace

QString UpgradeMessage(const QString &version, const QString &runningVersion, bool isFree)
{
    QString message = QStringLiteral("Version ") + version + QStringLiteral(" is now available. ") +
                      QStringLiteral("(You are using version ") + runningVersion +
                      QStringLiteral(".) ");
    if (isFree) {
        message += QStringLiteral("This is a free upgrade. ") +
                   QStringLiteral("Would you like to automatically download ") +
                   QStringLiteral("this update (using your web browser)?");
    } else {
        message += QStringLiteral("This is a paid upgrade. ") +
                   QStringLiteral("Would you like to automatically download ") +
                   QStringLiteral("the trial version (using your web browser)?");
    }
    return message;
}

void updateWindow::askUpgrade(const QString &version, const QString &description,
                              const QString &url, bool isFree)
{
    AlertContent alert;
    alert.title = QStringLiteral("New version available!");
    // The version comes from the network too: however long it is, it takes no more than a
    // short line, so that the question after it is always seen (the alert shortens the
    // explanation itself).
    alert.message =
        UpgradeMessage(ShortenedToWidth(version, kVersionWidth), App()->ShortVersion, isFree);
    // The description comes from the network; the alert shows it as plain text.
    alert.explanation = description;
    alert.cancelCaption = QStringLiteral("Cancel");
    alert.alternateCaption = QStringLiteral("Go to Website");
    alert.icon = AlertContent::Icon::Note;

    switch (dialogs().Alert(nullptr, alert)) {
    case AlertButton::Cancel:
        close();
        break;
    case AlertButton::Action:
        // The check names no download address of its own; the message promises a download
        // through the browser, so an empty address leads to the maker's download page.
        ShowURL(url.isEmpty() ? QString::fromUtf8(QuorvelBuild::DownloadPage) : url);
        close();
        break;
    case AlertButton::Alternate:
        ShowURL(QString::fromUtf8(QuorvelBuild::HomePage));
        break;
    }
}
