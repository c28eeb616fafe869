#pragma once
// Replacing a whole file so that a failed or interrupted write never loses the previous one:
// the new text goes to a temporary file beside it, which takes the file's place only once
// it is complete and on disk.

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

inline FileSaver &fileSaver()
{
    return Seam<FileSaver>::get();
}
