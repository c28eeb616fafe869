#pragma once
// The queues of a test's own print server (tests/run-with-cups), where every job waits as the
// program handed it over.

#include "info/pdftext.h"

#include <QDir>
#include <QList>
#include <QPageSize>
#include <QRectF>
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

// The printable area of paper on a queue whose printer keeps margins, as tests/run-with-cups
// gives it in the variable named (left, bottom, right and top from the paper's bottom left):
// points from the paper's top left.
inline QRectF QueuePrintableArea(const char *variable, const QPageSize &paper)
{
    const QStringList edges = qEnvironmentVariable(variable).split(u' ', Qt::SkipEmptyParts);
    if (edges.size() != 4)
        return QRectF();
    const double height = paper.sizePoints().height();
    return QRectF(QPointF(edges[0].toDouble(), height - edges[3].toDouble()),
                  QPointF(edges[2].toDouble(), height - edges[1].toDouble()));
}
