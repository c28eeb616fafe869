#pragma once

#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <cerrno>
#include <cstring>
#include <sys/mount.h>
#include <sys/statvfs.h>
#include <unistd.h>

// A tmpfs of a few KiB mounted on a folder of its own while the object lives, so that a
// save meets a disk that is really full. Mounting needs root (and, in a container, the
// right to mount); the destructor unmounts it however the test ends.
class SmallDisk final
{
public:
    explicit SmallDisk(int kib) : path_(dir_.filePath(QStringLiteral("disk")))
    {
        if (::geteuid() != 0) {
            why_ = QStringLiteral("mounting a small file system needs root");
            return;
        }
        const QByteArray options = "size=" + QByteArray::number(kib) + "k,mode=0755";
        if (!QDir().mkpath(path_) ||
            ::mount("tmpfs", QFile::encodeName(path_).constData(), "tmpfs",
                    MS_NOSUID | MS_NODEV | MS_NOEXEC, options.constData()) != 0) {
            why_ = QStringLiteral("cannot mount a small tmpfs: %1")
                       .arg(QString::fromLocal8Bit(strerror(errno)));
            return;
        }
        mounted_ = true;
    }
    ~SmallDisk()
    {
        if (mounted_)
            ::umount2(QFile::encodeName(path_).constData(), MNT_DETACH);
    }
    SmallDisk(const SmallDisk &) = delete;
    SmallDisk &operator=(const SmallDisk &) = delete;

    bool mounted() const { return mounted_; }
    QString why() const { return why_; }
    QString path() const { return path_; }
    QString filePath(const QString &name) const { return QDir(path_).filePath(name); }
    qint64 freeBytes() const
    {
        struct statvfs info = {};
        if (::statvfs(QFile::encodeName(path_).constData(), &info) != 0)
            return -1;
        return qint64(info.f_bavail) * qint64(info.f_frsize);
    }

private:
    QTemporaryDir dir_; // made first, removed last
    QString path_;
    QString why_;
    bool mounted_ = false;
};
