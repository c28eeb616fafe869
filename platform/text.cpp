/*
 * Implements the program's text and number helpers on QString and the C locale: conversions
 * between numbers and text (Str, Val, ToInt32, Format) and character-position functions (NthField,
 * InStr, Mid) that count from 1 and turn out-of-range arguments into empty or clamped results. The
 * functions share no state. Format calls itself once, for a negative value that rounds to zero.
 * Mid without a length calls the three-argument form with the largest qint64 length.
 */
#include "platform/text.h"

#include <QLocale>

#include <cmath>
#include <limits>

QString Str(qint64 value)
{
    return QString::number(value);
}

QString Str(double value)
{
    // Whole values below 1e15 in magnitude print through qint64, so no point or exponent appears:
    // 24.0 gives "24". Values such as 22.5 or 1e20 fall through to seven significant digits.
    if (std::isfinite(value) && value == std::trunc(value) && std::fabs(value) < 1e15)
        return QString::number(static_cast<qint64>(value));
    return QString::number(value, 'g', 7);
}

double Val(const QString &text)
{
    // The longest numeric prefix is found by hand, and only that span goes to the C locale, so
    // trailing text is ignored: "  12.5kg" hands over "12.5" and gives 12.5.
    const qsizetype n = text.size();
    qsizetype i = 0;
    while (i < n && (text[i] == u' ' || text[i] == u'\t'))
        ++i;
    const qsizetype begin = i;
    if (i < n && (text[i] == u'+' || text[i] == u'-'))
        ++i;
    const auto isDigit = [&](qsizetype k) { return k < n && text[k] >= u'0' && text[k] <= u'9'; };
    qsizetype digits = 0;
    while (isDigit(i)) {
        ++i;
        ++digits;
    }
    // The point joins the span only when some digit stands before or after it, so "." alone leaves
    // digits at 0 and returns 0, while ".5" reads as 0.5.
    if (i < n && text[i] == u'.') {
        qsizetype j = i + 1;
        while (isDigit(j)) {
            ++j;
            ++digits;
        }
        if (digits > 0)
            i = j;
    }
    if (digits == 0)
        return 0.0;
    // An exponent counts only when at least one digit follows it.
    if (i < n && (text[i] == u'e' || text[i] == u'E')) {
        // "3e" or "3e+" leaves i before the letter, so the span stays "3" and converts rather than
        // failing.
        qsizetype j = i + 1;
        if (j < n && (text[j] == u'+' || text[j] == u'-'))
            ++j;
        if (isDigit(j)) {
            while (isDigit(j))
                ++j;
            i = j;
        }
    }
    QString number = text.mid(begin, i - begin);
    if (number.startsWith(u'+'))
        number.remove(0, 1);
    bool ok = false;
    const double value = QLocale::c().toDouble(number, &ok);
    if (ok)
        return value;
    // Out of the Double range: the sign decides which infinity, the exponent's sign
    // whether it underflowed to zero.
    const qsizetype e = number.indexOf(u'e', 0, Qt::CaseInsensitive);
    if (e >= 0 && e + 1 < number.size() && number[e + 1] == u'-')
        return 0.0;
    return number.startsWith(u'-') ? -std::numeric_limits<double>::infinity()
                                   : std::numeric_limits<double>::infinity();
}

qint32 ToInt32(double value)
{
    // The bounds are tested before the cast because casting an out-of-range double to an integer
    // is undefined: 3e9 gives 2147483647, and -2.7 truncates to -2.
    if (std::isnan(value))
        return 0;
    if (value >= 2147483647.0)
        return std::numeric_limits<qint32>::max();
    if (value <= -2147483648.0)
        return std::numeric_limits<qint32>::min();
    return static_cast<qint32>(value);
}

QString Format(double number, const QString &pattern)
{
    if (!std::isfinite(number))
        return std::isnan(number) ? QStringLiteral("NaN")
                                  : (number < 0 ? QStringLiteral("-INF") : QStringLiteral("INF"));
    // The pattern splits at its first point. Decimals counts '#' and '0' after it, minimumDigits
    // counts '0' before it (at least 1), and any ',' before it turns on grouping. For example,
    // "#,##0.00" gives 2 decimals, 1 digit and grouping.
    const qsizetype point = pattern.indexOf(u'.');
    const QString integerPart = point < 0 ? pattern : pattern.left(point);
    const QString fractionPart = point < 0 ? QString() : pattern.mid(point + 1);
    const int decimals = static_cast<int>(fractionPart.count(u'#') + fractionPart.count(u'0'));
    const int minimumDigits = static_cast<int>(qMax<qsizetype>(1, integerPart.count(u'0')));
    const bool grouping = integerPart.contains(u',');

    const bool negative = std::signbit(number) && number != 0.0;
    QString digits = QString::number(std::fabs(number), 'f', decimals);
    // The test runs on the rounded text. For example, -0.001 with "0.00" rounds to "0.00", which
    // is all zeros and a point, so it is redone as 0.0 and shows no minus.
    if (negative && digits.count(u'0') + digits.count(u'.') == digits.size())
        return Format(0.0, pattern); // rounds to zero: no "-0"
    QString whole = digits;
    QString fraction;
    if (decimals > 0) {
        const qsizetype dot = digits.indexOf(u'.');
        whole = digits.left(dot);
        fraction = digits.mid(dot + 1);
    }
    // Extra leading zeros are trimmed down to the minimum, then padding brings it back up: 5 with
    // "000" gives "005".
    while (whole.size() > minimumDigits && whole.startsWith(u'0'))
        whole.remove(0, 1);
    while (whole.size() < minimumDigits)
        whole.prepend(u'0');
    if (grouping) {
        // Commas go in from the right every three digits: "1234567" gets one at 4, then at 1,
        // giving "1,234,567".
        for (qsizetype k = whole.size() - 3; k > 0; k -= 3)
            whole.insert(k, u',');
    }
    QString result = negative ? QStringLiteral("-") + whole : whole;
    if (decimals > 0)
        result += u'.' + fraction;
    return result;
}

QString NthField(const QString &text, const QString &separator, qint64 n)
{
    if (n < 1)
        return QString();
    if (separator.isEmpty())
        return n == 1 ? text : QString();
    // Each of the first n - 1 separators is skipped, matched without regard to case. "a,b,c" with
    // "," and n = 2 gives "b". With n = 4 the third search fails and the result is "".
    qsizetype from = 0;
    for (qint64 field = 1; field < n; ++field) {
        const qsizetype at = text.indexOf(separator, from, Qt::CaseInsensitive);
        if (at < 0)
            return QString();
        from = at + separator.size();
    }
    const qsizetype end = text.indexOf(separator, from, Qt::CaseInsensitive);
    return end < 0 ? text.mid(from) : text.mid(from, end - from);
}

qint64 InStr(qint64 start, const QString &text, const QString &find)
{
    if (find.isEmpty())
        return 0;
    if (start < 1)
        start = 1;
    if (start > text.size())
        return 0;
    // start is turned into a 0-based index for indexOf and the hit back into a 1-based position:
    // InStr(3, "abcabc", "A") searches from index 2, finds 3 and returns 4.
    const qsizetype at = text.indexOf(find, static_cast<qsizetype>(start - 1), Qt::CaseInsensitive);
    return at < 0 ? 0 : at + 1;
}

QString Mid(const QString &text, qint64 start, qint64 length)
{
    if (length < 1)
        return QString();
    // Work on the span [start, start + length) clipped to [1, Len + 1) without overflow.
    const qint64 size = text.size();
    const qint64 first = qMax<qint64>(start, 1);
    // When start + length would overflow, the end is taken as Len + 1, which lets the two-argument
    // Mid pass the largest length. For example, Mid("hello", 0, 3) gives first 1 and last 3, so it
    // returns "he".
    qint64 last = start > std::numeric_limits<qint64>::max() - length ? size + 1 : start + length;
    last = qMin(last, size + 1);
    if (first >= last)
        return QString();
    return text.mid(static_cast<qsizetype>(first - 1), static_cast<qsizetype>(last - first));
}

QString Mid(const QString &text, qint64 start)
{
    return Mid(text, start, std::numeric_limits<qint64>::max());
}

qint64 Len(const QString &text)
{
    return text.size();
}

bool SameText(const QString &a, const QString &b)
{
    return QString::compare(a, b, Qt::CaseInsensitive) == 0;
}
