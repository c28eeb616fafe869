#pragma once
// Replacing a whole file so that a failed or interrupted write never loses the previous one:
// the new text goes to a temporary file beside it, which takes the file's place only once
// it is complete and on disk.

#include "platform/seam.h"

#include <QByteArray>
#include <QString>

#include <optional>

class QIODevice;
class QSaveFile;

// Why a file written through a QSaveFile did not take its place: the step that failed and the
// system's reason.
struct SaveFailure {
    enum class Step { Write, Store, Replace };
    Step step;
    QString reason;
};

// Ends the writing of file, opened without the direct-write fallback. Once everything written
// to it is on disk, it takes the place of the file at its name; otherwise its temporary file
// goes, the file at the name is left as it was (or absent), and the failure is returned. A
// write that failed earlier counts too, though the writer did not look at its result.
std::optional<SaveFailure> CommitWhole(QSaveFile &file);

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
