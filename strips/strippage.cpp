#include "strips/strippage.h"

#include "app/module1.h"
#include "platform/background.h"
#include "platform/graphics.h"
#include "platform/text.h"
#include "quorvel_build.h"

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

const QString &helvetica()
{
    static const QString family = QStringLiteral("Helvetica");
    return family;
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
    page.SetTextSize(24);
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

qint32 NextCardNumber(qint32 current)
{
    return current == std::numeric_limits<qint32>::max() ? 1 : current + 1;
}

QString JobName(qint32 first, qint32 count)
{
    const QString pattern = QStringLiteral("########");
    QString name = QStringLiteral("Quorvel strips");
    if (count < 1)
        return name;
    name += u' ' + Format(first, pattern);
    if (count == 1)
        return name;
    // As NextCardNumber counts: after the largest number comes 1, so the count goes past it
    // at most once.
    constexpr qint64 largest = std::numeric_limits<qint32>::max();
    qint64 last = qint64(first) + count - 1;
    if (last > largest)
        last -= largest;
    return name + u'-' + Format(double(last), pattern);
}

qint32 StripNumberX(const QString &s)
{
    return static_cast<qint32>(491 - 6 * Len(s));
}

void DrawStripFooter(Graphics &page)
{
    using Module1::CardNumber;
    const QString s = Format(CardNumber, QStringLiteral("########"));
    CardNumber = NextCardNumber(CardNumber);

    page.SetTextFont(helvetica());
    page.SetTextSize(10);
    page.SetBold(true);
    page.DrawString(QStringLiteral("Quorvel"), 20, FooterBaseline, 500, false);

    page.SetTextSize(10);
    page.SetBold(false);
    page.DrawString(QString::fromLatin1(QuorvelBuild::HomePage), 185, FooterBaseline, 300, false);
    page.DrawString(QStringLiteral("Strip Number: ") + s, StripNumberX(s), FooterBaseline, 300,
                    false);
}

} // namespace Strips
