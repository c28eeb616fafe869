#pragma once
// The upgrade offer: the alert that names the version on offer and the one in use. Its
// actions live in updateWindow::askUpgrade, since they close the update window.

#include <QString>

// The alert's message for the version on offer, the running version's short text and the
// free or paid wording.
QString UpgradeMessage(const QString &version, const QString &runningVersion, bool isFree);
