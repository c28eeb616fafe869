#include "platform/savefile.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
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

// Removes the file at path if it is a left-over temporary file (see RemoveLeftovers).
bool removeIfLeftover(const QString &path, qint64 maxSize, bool (*ours)(const QByteArray &))
{
    const QByteArray name = QFile::encodeName(path);
    struct stat before = {};
    // Looked at before it is opened, so that no device or pipe is ever opened.
    if (::lstat(name.constData(), &before) != 0 || !S_ISREG(before.st_mode))
        return false;
    const int fd = ::open(name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    const struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};

    struct stat info = {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_ino != before.st_ino ||
        info.st_dev != before.st_dev || info.st_uid != ::geteuid() || info.st_size > maxSize)
        return false;
    // A save that is running holds its temporary file locked.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0)
        return false;
    // One byte more than the size, to see a file that is still growing.
    QByteArray text(qsizetype(info.st_size) + 1, Qt::Uninitialized);
    qsizetype got = 0;
    while (got < text.size()) {
        const ssize_t n = ::read(fd, text.data() + got, size_t(text.size() - got));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return false;
        if (n == 0)
            break;
        got += n;
    }
    text.truncate(got);
    if (got != info.st_size || !ours(text))
        return false;
    // Only the file that was looked at goes, should the name have passed to another since.
    struct stat now = {};
    if (::lstat(name.constData(), &now) != 0 || now.st_ino != info.st_ino ||
        now.st_dev != info.st_dev)
        return false;
    return ::unlink(name.constData()) == 0;
}

// The file that a save of path writes: the end of path's chain of symbolic links, as the
// saver follows it.
QFileInfo realFile(const QString &path)
{
    QFileInfo info(path);
    for (int depth = 0; depth < 128 && info.isSymLink(); ++depth)
        info.setFile(info.symLinkTarget());
    return info.isSymLink() ? QFileInfo(path) : info;
}

bool isLeftoverName(const QString &name, const QString &base)
{
    if (name.size() != base.size() + 7 || !name.startsWith(base + QLatin1Char('.')))
        return false;
    for (qsizetype k = base.size() + 1; k < name.size(); ++k) {
        const char16_t c = name.at(k).unicode();
        if (!((c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z')))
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
#ifdef Q_OS_UNIX
    // Tells RemoveLeftovers that this temporary file is in use; the lock goes with the
    // process, so one left by a killed save is free.
    ::flock(file.handle(), LOCK_EX | LOCK_NB);
#endif
    if (!Write(file, contents)) {
        const QString why = QStringLiteral("writing stopped part-way: %1").arg(file.errorString());
        file.cancelWriting();
        return fail(why);
    }
    // The text is buffered until it is flushed, and a full disk shows only then. commit()
    // flushes too, but puts the file in place whether or not that worked, so the flush is
    // made and checked here first.
    if (!file.flush()) {
        const QString why =
            QStringLiteral("the text could not be written: %1").arg(file.errorString());
        file.cancelWriting();
        return fail(why);
    }
#ifdef Q_OS_UNIX
    if (QString why; !syncToDisk(file.handle(), &why)) {
        file.cancelWriting();
        return fail(QStringLiteral("the text could not be stored: %1").arg(why));
    }
#endif
    if (!file.commit())
        return fail(file.errorString());
    return true;
}

int RemoveLeftovers(const QString &path, qint64 maxSize, bool (*ours)(const QByteArray &))
{
    int removed = 0;
#ifdef Q_OS_UNIX
    // Beside the file itself too: a save made before the link was there wrote beside it.
    QList<QFileInfo> files = {QFileInfo(path)};
    if (const QFileInfo real = realFile(path);
        real.absoluteFilePath() != files[0].absoluteFilePath())
        files.append(real);
    for (const QFileInfo &file : files) {
        const QDir folder = file.absoluteDir();
        const QStringList names =
            folder.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
        for (const QString &name : names) {
            if (isLeftoverName(name, file.fileName()) &&
                removeIfLeftover(folder.filePath(name), maxSize, ours))
                ++removed;
        }
    }
#else
    Q_UNUSED(path);
    Q_UNUSED(maxSize);
    Q_UNUSED(ours);
#endif
    return removed;
}

bool FileSaver::Write(QIODevice &file, const QByteArray &data)
{
    return file.write(data) == data.size();
}
