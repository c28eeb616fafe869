/*
 * Hands the address to QDesktopServices, which opens it in the user's associated program.
 */
#include "platform/urls.h"

#include <QDesktopServices>
#include <QUrl>

void UrlOpener::ShowURL(const QString &url)
{
    QDesktopServices::openUrl(QUrl(url));
}
