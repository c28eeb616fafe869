#pragma once
// The drawing of one strip page, in points from the printable area's top left (the y of a
// text is its baseline): six tickets of three rows by nine boxes, the numbers of the current
// strip R1..R18 in their boxes, and the footer with the running strip number.

#include <QRectF>
#include <QString>
#include <QtGlobal>

class Graphics;

namespace Strips
{

// The page layout: the side of a box, the distance from one box to the next across and
// down, the extra space between tickets, and the x of every ticket's first box column.
inline constexpr qint32 BoxSize = 35;
inline constexpr qint32 Pitch = BoxSize + 1;
inline constexpr qint32 TicketGap = 10;
inline constexpr qint32 LeftMargin = 126;
inline constexpr qint32 FooterBaseline = 730;

// The six empty ticket grids: 162 boxes, ticket by ticket from the top, row by row, left to
// right. Leaves Phoffset at the left margin and Pvoffset at the sixth ticket's top.
void DrawTicketGrids(Graphics &page);

// The numbers of R1..R18, each in the box of its band, at 24 points. Counts the columns with
// Module1::N and the rows' baselines with Pvoffset.
void DrawStripNumbers(Graphics &page);

// The x at which a number is drawn, given the x of the first box column: set by the number's
// band, not by the cell it was read from.
qint32 NumberX(qint32 value, qint32 origin = LeftMargin);

// The footer: the product name in bold, the maker's web address and "Strip Number: " with
// CardNumber, which then advances by one (see NextCardNumber).
void DrawStripFooter(Graphics &page);

// The strip number as the footer prints it: the decimal digits of `card`.
QString FormatStripNumber(qint32 card);

// The part of the page that a strip page's ink may cover, in points from the printable
// area's top left, for the formatted strip number s: the boxes with their outline, the
// numbers, and the footer, whose strip-number text reaches further right the wider s is set.
// A page whose printable area is smaller is fitted to it as a whole.
QRectF PageExtent(const QString &s);

// The strip number after `current`: one more, except that after the largest 32-bit number
// the count starts again at 1, the number of the first strip.
qint32 NextCardNumber(qint32 current);

// The name of a job of `count` strips whose first strip is numbered `first`, for the print
// queue and a PDF's title: "Quorvel strips 500-511", "Quorvel strips 500" for one strip and
// "Quorvel strips" when the job has none. The numbers are those the footers print.
QString JobName(qint32 first, qint32 count);

// The x of the strip-number text for the formatted number s: six points to the left for
// every character of s.
qint32 StripNumberX(const QString &s);

} // namespace Strips
