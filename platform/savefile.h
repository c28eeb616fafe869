#pragma once
// Replacing a whole file so that a failed or interrupted write never loses the previous one:
// the new text goes to a temporary file beside it, which takes the file's place only once
// it is complete and on disk. A save killed part-way can leave that temporary file behind;
// RemoveLeftovers clears such files away.

#include "platform/seam.h"

#include <QByteArray>
#include <QString>

class QIODevice;

class FileSaver
{
public:
    virtual ~FileSaver() = default;
    // Makes path hold exactly contents, creating its folder when missing. On failure the
    // file at path is left as it was (or absent), and error, when given, says why.
    bool Replace(const QString &path, const QByteArray &contents, QString *error = nullptr);

protected:
    // Writes data to the open temporary file; true when all of it was written. Tests
    // replace it to fail part-way.
    virtual bool Write(QIODevice &file, const QByteArray &data);
};

// Removes the temporary files that saves of path killed part-way left behind: beside the
// file (and beside the real file when path is a symbolic link), named like it with a dot
// and six letters, as the saver's temporary files are named. Only a regular file of this
// user that no running save holds, of at most maxSize bytes and whose contents ours
// accepts, is removed; anything else of such a name is left alone. Returns how many went.
int RemoveLeftovers(const QString &path, qint64 maxSize, bool (*ours)(const QByteArray &));

inline FileSaver &fileSaver()
{
    return Seam<FileSaver>::get();
}
