#include "strips/strippage.h"

#include "app/module1.h"
#include "platform/background.h"
#include "platform/graphics.h"
#include "platform/text.h"
#include "quorvel_build.h"

#include <QFont>
#include <QFontMetricsF>

#include <limits>

namespace Strips
{

namespace
{
constexpr qint32 kFirstTicketTop = 15;
constexpr qint32 kFirstBaseline = 40;
constexpr int kTickets = 6;
constexpr int kRowsPerTicket = 3;
constexpr int kStripRows = kTickets * kRowsPerTicket;
constexpr int kColumns = 9;
constexpr double kNumberSize = 24;
constexpr double kFooterSize = 10;
// Where the footer's product name and web address start.
constexpr qint32 kProductNameX = 20;
constexpr qint32 kHomePageX = 185;

const QString &helvetica()
{
    static const QString family = QStringLiteral("Helvetica");
    return family;
}

const QString &productName()
{
    static const QString name = QStringLiteral("Quorvel");
    return name;
}

const QString &stripNumberLabel()
{
    static const QString label = QStringLiteral("Strip Number: ");
    return label;
}

QString homePage()
{
    return QString::fromLatin1(QuorvelBuild::HomePage);
}

// The box a text drawn in Helvetica at (x, baseline) may ink: its advance across, and the
// font's ascent and descent around the baseline. Measured on a large font and scaled down, so
// that neither a screen's resolution nor hinting rounds the measures.
QRectF textExtent(const QString &text, double x, double baseline, double points, bool bold)
{
    constexpr int kMeasureSize = 1000; // pixels
    QFont font(helvetica());
    font.setPixelSize(kMeasureSize);
    font.setBold(bold);
    const QFontMetricsF metrics(font);
    const double scale = points / kMeasureSize;
    return QRectF(x, baseline - scale * metrics.ascent(), scale * metrics.horizontalAdvance(text),
                  scale * (metrics.ascent() + metrics.descent()));
}

// What a page covers whatever its strip number: the boxes, whose outlines, one point wide,
// stand half a point out of them; every number that any cell can hold, on the first and on
// the last row; and the footer's product name and web address.
QRectF fixedExtent()
{
    constexpr qint32 lastTicketTop =
        kFirstTicketTop + (kTickets - 1) * (kRowsPerTicket * Pitch + TicketGap);
    constexpr qint32 lastBaseline =
        lastTicketTop + (kRowsPerTicket - 1) * Pitch + (kFirstBaseline - kFirstTicketTop);
    QRectF extent(QPointF(LeftMargin, kFirstTicketTop),
                  QPointF(LeftMargin + (kColumns - 1) * Pitch + BoxSize,
                          lastTicketTop + (kRowsPerTicket - 1) * Pitch + BoxSize));
    extent.adjust(-0.5, -0.5, 0.5, 0.5);
    for (qint32 value = 1; value <= 90; ++value) {
        for (const qint32 baseline : {kFirstBaseline, lastBaseline})
            extent |= textExtent(Str(value), NumberX(value), baseline, kNumberSize, false);
    }
    return extent | textExtent(productName(), kProductNameX, FooterBaseline, kFooterSize, true) |
           textExtent(homePage(), kHomePageX, FooterBaseline, kFooterSize, false);
}
} // namespace

void DrawTicketGrids(Graphics &page)
{
    using Module1::Phoffset;
    using Module1::Pvoffset;
    Phoffset = LeftMargin;
    Pvoffset = kFirstTicketTop;
    for (int ticket = 1; ticket <= kTickets; ++ticket) {
        for (qint32 y = Pvoffset; y <= Pvoffset + (kRowsPerTicket - 1) * Pitch; y += Pitch) {
            for (qint32 x = Phoffset; x <= Phoffset + (kColumns - 1) * Pitch; x += Pitch) {
                page.DrawRect(x, y, BoxSize, BoxSize);
                BackgroundTasks();
            }
            BackgroundTasks();
        }
        if (ticket < kTickets) {
            Phoffset = LeftMargin;
            Pvoffset = Pvoffset + kRowsPerTicket * Pitch + TicketGap;
        }
    }
}

qint32 NumberX(qint32 value, qint32 origin)
{
    // Single digits stand 10 points into their box, 10..29 three points, the rest four.
    if (value < 10)
        return origin + 10;
    if (value < 20)
        return origin + 1 * Pitch + 3;
    if (value < 30)
        return origin + 2 * Pitch + 3;
    if (value < 40)
        return origin + 3 * Pitch + 4;
    if (value < 50)
        return origin + 4 * Pitch + 4;
    if (value < 60)
        return origin + 5 * Pitch + 4;
    if (value < 70)
        return origin + 6 * Pitch + 4;
    if (value < 80)
        return origin + 7 * Pitch + 4;
    return origin + 8 * Pitch + 4;
}

void DrawStripNumbers(Graphics &page)
{
    using Module1::N;
    using Module1::Phoffset;
    using Module1::Pvoffset;
    // The numbers are set in the footer's family, regular, so that every page of a job
    // looks like the first whatever the page graphics kept from the page before.
    page.SetTextFont(helvetica());
    page.SetBold(false);
    page.SetTextSize(kNumberSize);
    Phoffset = LeftMargin;
    Pvoffset = kFirstBaseline;
    for (int k = 1; k <= kStripRows; ++k) {
        const Module1::Int32Array &row = Module1::Row(k);
        for (N = 0; N <= kColumns - 1; ++N) {
            const qint32 value = row[static_cast<std::size_t>(N)];
            if (value != 0)
                page.DrawString(Str(value), NumberX(value, Phoffset), Pvoffset, 100, false);
            BackgroundTasks();
        }
        if (k < kStripRows) {
            Phoffset = LeftMargin;
            Pvoffset += k % kRowsPerTicket == 0 ? Pitch + TicketGap : Pitch;
        }
    }
}

QString FormatStripNumber(qint32 card)
{
    return Format(card, QStringLiteral("########"));
}

QRectF PageExtent(const QString &s)
{
    static const QRectF fixed = fixedExtent();
    return fixed |
           textExtent(stripNumberLabel() + s, StripNumberX(s), FooterBaseline, kFooterSize, false);
}

qint32 NextCardNumber(qint32 current)
{
    return current == std::numeric_limits<qint32>::max() ? 1 : current + 1;
}

QString JobName(qint32 first, qint32 count)
{
    QString name = QStringLiteral("Quorvel strips");
    if (count < 1)
        return name;
    name += u' ' + FormatStripNumber(first);
    if (count == 1)
        return name;
    // As NextCardNumber counts: after the largest number comes 1, so the count goes past it
    // at most once.
    constexpr qint64 largest = std::numeric_limits<qint32>::max();
    qint64 last = qint64(first) + count - 1;
    if (last > largest)
        last -= largest;
    return name + u'-' + FormatStripNumber(qint32(last));
}

qint32 StripNumberX(const QString &s)
{
    return static_cast<qint32>(491 - 6 * Len(s));
}

void DrawStripFooter(Graphics &page)
{
    using Module1::CardNumber;
    const QString s = FormatStripNumber(CardNumber);
    CardNumber = NextCardNumber(CardNumber);

    page.SetTextFont(helvetica());
    page.SetTextSize(kFooterSize);
    page.SetBold(true);
    page.DrawString(productName(), kProductNameX, FooterBaseline, 500, false);

    page.SetTextSize(kFooterSize);
    page.SetBold(false);
    page.DrawString(homePage(), kHomePageX, FooterBaseline, 300, false);
    page.DrawString(stripNumberLabel() + s, StripNumberX(s), FooterBaseline, 300, false);
}

} // namespace Strips
