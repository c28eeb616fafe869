#pragma once
// The queues of a test's own print server (tests/run-with-cups), where every job waits as the
// program handed it over.

#include "info/pdftext.h"

#include <QDir>
#include <QList>
#include <QRegularExpression>
#include <QString>

struct QueuedJob {
    int id = 0;
    QString name;
};

// The jobs waiting in a queue, oldest first, as `lpq -l` lists them.
inline QList<QueuedJob> WaitingJobs(const QString &queue)
{
    const QStringList lines =
        PdfText::run(QStringLiteral("lpq"), {QStringLiteral("-l"), QStringLiteral("-P"), queue})
            .split(u'\n');
    // Each job: "root: 1st   [job 6 localhost]", then its name and size on the next line.
    static const QRegularExpression jobLine(QStringLiteral("\\[job (\\d+) "));
    static const QRegularExpression nameLine(QStringLiteral("^\\s+(.*\\S)\\s+\\d+ bytes$"));
    QList<QueuedJob> jobs;
    for (qsizetype i = 0; i + 1 < lines.size(); ++i) {
        const QRegularExpressionMatch job = jobLine.match(lines[i]);
        const QRegularExpressionMatch name = nameLine.match(lines[i + 1]);
        if (job.hasMatch() && name.hasMatch())
            jobs.append({job.captured(1).toInt(), name.captured(1)});
    }
    return jobs;
}

// The document of a waiting job: the PDF the program handed over.
inline QString JobDocument(const QueuedJob &job)
{
    return QDir(qEnvironmentVariable("QUORVEL_TEST_SPOOL"))
        .filePath(QStringLiteral("d%1-001").arg(job.id, 5, 10, QChar(u'0')));
}
