#pragma once
// Where a printed PDF puts ink: the bounding box of everything each page marks, as
// ghostscript's bbox device renders it, so text is measured by its glyphs' outlines and
// a line by its stroke width.

#include "info/pdftext.h"

#include <QList>
#include <QProcess>
#include <QRectF>
#include <QRegularExpression>
#include <QString>

// The ink of every page of pdf, in points from the page's top left (an empty rectangle for a
// blank page); empty when ghostscript could not read it, with the reason in error.
inline QList<QRectF> InkBounds(const QString &pdf, QString *error)
{
    QProcess gs;
    gs.setProcessChannelMode(QProcess::MergedChannels);
    gs.start(QStringLiteral("gs"),
             {QStringLiteral("-q"), QStringLiteral("-dNOPAUSE"), QStringLiteral("-dBATCH"),
              QStringLiteral("-dSAFER"), QStringLiteral("-sDEVICE=bbox"), pdf});
    if (!gs.waitForFinished(120000) || gs.exitStatus() != QProcess::NormalExit ||
        gs.exitCode() != 0) {
        *error = QStringLiteral("gs failed on %1: %2")
                     .arg(pdf, QString::fromLocal8Bit(gs.readAll()) + gs.errorString());
        return {};
    }
    const QString report = QString::fromLocal8Bit(gs.readAll());
    const QList<QSizeF> pages = PdfText::pageSizes(pdf);
    // One line a page; the bottom left is the origin of a PDF page.
    static const QRegularExpression box(
        QStringLiteral("^%%HiResBoundingBox: ([-\\d.]+) ([-\\d.]+) ([-\\d.]+) ([-\\d.]+)"),
        QRegularExpression::MultilineOption);
    QList<QRectF> ink;
    for (const QRegularExpressionMatch &m : box.globalMatch(report)) {
        if (ink.size() >= pages.size())
            break;
        const double height = pages[ink.size()].height();
        ink << QRectF(QPointF(m.captured(1).toDouble(), height - m.captured(4).toDouble()),
                      QPointF(m.captured(3).toDouble(), height - m.captured(2).toDouble()));
    }
    if (ink.size() != pages.size()) {
        *error = QStringLiteral("gs measured %1 of the %2 pages of %3: %4")
                     .arg(ink.size())
                     .arg(pages.size())
                     .arg(pdf, report);
        return {};
    }
    return ink;
}

// Where ink and printable area lie, for a failed check's message.
inline QString InkAgainstArea(const QRectF &ink, const QRectF &area)
{
    return QStringLiteral("ink from %1,%2 to %3,%4; printable area from %5,%6 to %7,%8")
        .arg(ink.left())
        .arg(ink.top())
        .arg(ink.right())
        .arg(ink.bottom())
        .arg(area.left())
        .arg(area.top())
        .arg(area.right())
        .arg(area.bottom());
}
