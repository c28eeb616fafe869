#include "info/upgrade.h"

#include "app/app.h"
#include "info/updatewindow.h"
#include "platform/dialogs.h"
#include "platform/urls.h"
#include "quorvel_build.h"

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
    alert.message = UpgradeMessage(version, App()->ShortVersion, isFree);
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
