#include "platform/savefile.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <cstring>
#include <unistd.h>
#endif

namespace
{

#ifdef Q_OS_UNIX
// Asks the file system to store what has been written. Some file systems (network ones,
// with a quota) report a full disk only here. A file system that cannot sync at all is no
// failure.
bool syncToDisk(int fd, QString *why)
{
    while (::fsync(fd) != 0) {
        if (errno == EINTR)
            continue;
        if (errno == EINVAL || errno == ENOTSUP || errno == EOPNOTSUPP || errno == ENOSYS ||
            errno == EROFS)
            return true;
        *why = QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
    return true;
}
#endif

} // namespace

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
    if (const std::optional<SaveFailure> failure = CommitWhole(file)) {
        switch (failure->step) {
        case SaveFailure::Step::Write:
            return fail(QStringLiteral("the text could not be written: %1").arg(failure->reason));
        case SaveFailure::Step::Store:
            return fail(QStringLiteral("the text could not be stored: %1").arg(failure->reason));
        case SaveFailure::Step::Replace:
            return fail(failure->reason);
        }
    }
    return true;
}

std::optional<SaveFailure> CommitWhole(QSaveFile &file)
{
    const auto fail = [&file](SaveFailure::Step step, const QString &reason) {
        // Committing a cancelled file removes its temporary file at once.
        file.cancelWriting();
        file.commit();
        return SaveFailure{step, reason};
    };
    // A write that failed keeps its error, and later writes are refused. What is written is
    // buffered until it is flushed, and a full disk shows only then. commit() flushes too, but
    // puts the file in place whether or not that worked, so the flush is made and checked here
    // first. When the file system took only part of a write, Qt keeps no reason; writing the
    // rest once more gets the system's reason.
    const bool failedBefore = file.error() != QFileDevice::NoError;
    if (!file.flush()) {
        file.flush(); // for the reason only: the writing has failed either way
        return fail(SaveFailure::Step::Write, file.errorString());
    }
    if (failedBefore)
        return fail(SaveFailure::Step::Write, file.errorString());
#ifdef Q_OS_UNIX
    if (QString why; !syncToDisk(file.handle(), &why))
        return fail(SaveFailure::Step::Store, why);
#endif
    if (!file.commit())
        return SaveFailure{SaveFailure::Step::Replace, file.errorString()};
    return std::nullopt;
}

bool FileSaver::Write(QIODevice &file, const QByteArray &data)
{
    return file.write(data) == data.size();
}
