#pragma once
// Text and number functions of the program. All are pure and defined for every input:
// positions count characters from 1, out-of-range positions and negative lengths give
// empty or clamped results, and numbers beyond the 32-bit range are clamped, never UB.

#include <QString>
#include <QtGlobal>

// Decimal text of an integer: digits with a leading "-" for negative values.
QString Str(qint64 value);
// Text of a Double: whole values without a decimal point ("24"), others with up to seven
// significant digits ("22.5").
QString Str(double value);
inline QString Str(int value)
{
    return Str(static_cast<qint64>(value));
}

// The number that a text begins with (after leading blanks and tabs): an optional sign,
// digits, an optional fraction and exponent. 0 when the text begins with no number.
double Val(const QString &text);

// A Double turned into an Int32: truncated toward zero, clamped to the Int32 range,
// NaN gives 0.
qint32 ToInt32(double value);

// The number laid out by a pattern of '#' (optional digit), '0' (required digit),
// ',' (digit grouping) and '.' (decimal point). At least one integer digit is always shown;
// negative numbers get a leading "-". "########" gives the plain decimal digits.
QString Format(double number, const QString &pattern);

// Field n (from 1) of text cut at separator; "" for n < 1 or past the last field.
// An empty separator makes the whole text field 1.
QString NthField(const QString &text, const QString &separator, qint64 n);

// Position (from 1) of the first occurrence of find in text at or after start; a start
// below 1 searches from the first character. 0 when not found or find is empty.
// Letter case is ignored, as in every text comparison of the program.
qint64 InStr(qint64 start, const QString &text, const QString &find);
inline qint64 InStr(const QString &text, const QString &find)
{
    return InStr(1, text, find);
}

// The characters of text at positions start .. start + length - 1 that exist; "" for a
// length below 1. Without a length: from start to the end.
QString Mid(const QString &text, qint64 start, qint64 length);
QString Mid(const QString &text, qint64 start);

// Length of a text in characters.
qint64 Len(const QString &text);

// The one text equality rule of the program: letter case is ignored.
bool SameText(const QString &a, const QString &b);
