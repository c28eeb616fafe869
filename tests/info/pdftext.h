#pragma once
// Reading printed PDFs back with poppler's command-line tools.

#include <QList>
#include <QProcess>
#include <QRectF>
#include <QRegularExpression>
#include <QSizeF>
#include <QString>
#include <QStringList>

namespace PdfText
{

inline QString run(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        return QString();
    return QString::fromUtf8(process.readAllStandardOutput());
}

inline int pageCount(const QString &pdf)
{
    const QString info = run(QStringLiteral("pdfinfo"), {pdf});
    const QRegularExpressionMatch m =
        QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(info);
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

// A field of pdfinfo's report ("Title", "Pages"); empty when it has none.
inline QString info(const QString &pdf, const QString &field)
{
    const QRegularExpressionMatch m =
        QRegularExpression(QStringLiteral("^%1:[ \\t]*(.*)$").arg(field),
                           QRegularExpression::MultilineOption)
            .match(run(QStringLiteral("pdfinfo"), {pdf}));
    return m.hasMatch() ? m.captured(1).trimmed() : QString();
}

// The size of every page, in points.
inline QList<QSizeF> pageSizes(const QString &pdf)
{
    static const QRegularExpression sizeLine(
        QStringLiteral("^Page\\s+\\d+ size:\\s+([\\d.]+) x ([\\d.]+) pts"),
        QRegularExpression::MultilineOption);
    QList<QSizeF> sizes;
    const QString report = run(QStringLiteral("pdfinfo"), {"-f", "1", "-l", "1000000", pdf});
    for (const QRegularExpressionMatch &m : sizeLine.globalMatch(report))
        sizes << QSizeF(m.captured(1).toDouble(), m.captured(2).toDouble());
    return sizes;
}

inline QString pageText(const QString &pdf, int page)
{
    return run(QStringLiteral("pdftotext"),
               {"-f", QString::number(page), "-l", QString::number(page), pdf, "-"});
}

// Whitespace runs made one blank, and typographic ligatures (the "fi" glyph) spelled out.
inline QString simplified(QString text)
{
    return text.replace(u'\r', u' ').normalized(QString::NormalizationForm_KC).simplified();
}

// The text of a PDF as pdftotext lays it out, each line's words where they stand on the
// page, blanks for the room between them.
inline QString layoutText(const QString &pdf)
{
    return run(QStringLiteral("pdftotext"), {"-layout", pdf, "-"});
}

struct Word {
    QString text; // as it stands in pdftotext's XHTML: & < > escaped
    QRectF box;   // in points from its page's top left
    int page;     // from 1
};

// Every word of a PDF in reading order, with its box and its page.
inline QList<Word> words(const QString &pdf)
{
    const QString html = run(QStringLiteral("pdftotext"), {"-bbox", pdf, "-"});
    static const QRegularExpression word(
        QStringLiteral("<page |<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" "
                       "xMax=\"([\\d.]+)\" yMax=\"([\\d.]+)\">([^<]*)</word>"));
    QList<Word> found;
    int page = 0;
    for (const QRegularExpressionMatch &m : word.globalMatch(html)) {
        if (m.captured(0).startsWith(QStringLiteral("<page"))) {
            ++page;
            continue;
        }
        found.append({m.captured(5),
                      QRectF(QPointF(m.captured(1).toDouble(), m.captured(2).toDouble()),
                             QPointF(m.captured(3).toDouble(), m.captured(4).toDouble())),
                      page});
    }
    return found;
}

// Every word's box on the pages of a PDF, in points from each page's top left.
inline QList<QRectF> wordBoxes(const QString &pdf)
{
    QList<QRectF> boxes;
    for (const Word &w : words(pdf))
        boxes << w.box;
    return boxes;
}

// Where two texts part, with a little of each from there; empty when they are equal.
inline QString firstDifference(const QString &actual, const QString &expected)
{
    if (actual == expected)
        return QString();
    qsizetype i = 0;
    while (i < actual.size() && i < expected.size() && actual[i] == expected[i])
        ++i;
    return QStringLiteral("at %1: actual \"%2\", expected \"%3\"")
        .arg(i)
        .arg(actual.mid(i, 40), expected.mid(i, 40));
}

} // namespace PdfText
