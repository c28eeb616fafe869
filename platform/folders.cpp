/*
 * Picks the preferences folder from QStandardPaths: PreferencesLocation on macOS,
 * GenericConfigLocation elsewhere.
 */
#include "platform/folders.h"

#include <QStandardPaths>

QString Folders::Preferences() const
{
#ifdef Q_OS_MACOS
    return QStandardPaths::writableLocation(QStandardPaths::PreferencesLocation);
#else
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
#endif
}
