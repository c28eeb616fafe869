#include "platform/savefile.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

bool FileSaver::Replace(const QString &path, const QByteArray &contents, QString *error)
{
    const auto fail = [error](const QString &why) {
        if (error)
            *error = why;
        return false;
    };
    const QString folder = QFileInfo(path).absolutePath();
    if (!QDir().mkpath(folder))
        return fail(QStringLiteral("cannot create the folder %1").arg(folder));

    QSaveFile file(path);
    // Never write into the file itself: a write that stops half-way would leave it cut short.
    file.setDirectWriteFallback(false);
    if (!file.open(QIODevice::WriteOnly))
        return fail(file.errorString());
    if (!Write(file, contents)) {
        const QString why = QStringLiteral("writing stopped part-way: %1").arg(file.errorString());
        file.cancelWriting();
        return fail(why);
    }
    if (!file.commit())
        return fail(file.errorString());
    return true;
}

bool FileSaver::Write(QIODevice &file, const QByteArray &data)
{
    return file.write(data) == data.size();
}
