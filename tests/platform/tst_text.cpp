/*
 * Data-driven Qt tests pin down the text helpers. Each *_data slot declares typed columns and adds
 * named rows of input and expected output. QtTest then runs the slot of the same name once per
 * row, where QFETCH pulls that row's values and QCOMPARE checks the helper's result. The rows lean
 * on edge cases such as empty text, out-of-range positions, the int32 and int64 limits, infinity
 * and NaN, so they also record what each helper must return there. lenAndSameText runs once, with
 * no table.
 */
#include "platform/text.h"

#include <QtTest>

#include <cmath>
#include <limits>

class TestText : public QObject
{
    Q_OBJECT
private slots:
    // Slots are paired by name: QtTest calls the _data slot first to build the table, then runs
    // the plain slot once for each of its rows.
    void str_data();
    void str();
    void strDouble_data();
    void strDouble();
    void val_data();
    void val();
    void toInt32_data();
    void toInt32();
    void format_data();
    void format();
    void nthField_data();
    void nthField();
    void inStr_data();
    void inStr();
    void mid_data();
    void mid();
    void lenAndSameText();
};

void TestText::str_data()
{
    // Column names and types must match the QFETCH lines in str(), or the fetch fails at run time.
    QTest::addColumn<qint64>("value");
    QTest::addColumn<QString>("expected");
    QTest::newRow("zero") << qint64(0) << "0";
    QTest::newRow("ninety") << qint64(90) << "90";
    QTest::newRow("negative") << qint64(-7) << "-7";
    QTest::newRow("int32 max") << qint64(2147483647) << "2147483647";
    // Written as -2147483647 - 1 because 2147483648 alone does not fit an int.
    QTest::newRow("int32 min") << qint64(-2147483647 - 1) << "-2147483648";
}

void TestText::str()
{
    QFETCH(qint64, value);
    QFETCH(QString, expected);
    QCOMPARE(Str(value), expected);
    // Only values that fit an int also go through the int overload, so both overloads must give
    // the same text. Every row here fits, from -2147483648 to 2147483647.
    if (value >= INT_MIN && value <= INT_MAX)
        QCOMPARE(Str(static_cast<int>(value)), expected);
}

void TestText::strDouble_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("expected");
    // Whole values are expected with no trailing ".0". 34.9, which has no exact binary form, is
    // expected as "34.9", not as a long expansion.
    QTest::newRow("whole") << 24.0 << "24";
    QTest::newRow("half") << 22.5 << "22.5";
    QTest::newRow("tenth") << 34.9 << "34.9";
    QTest::newRow("negative whole") << -3.0 << "-3";
    QTest::newRow("zero") << 0.0 << "0";
}

void TestText::strDouble()
{
    QFETCH(double, value);
    QFETCH(QString, expected);
    QCOMPARE(Str(value), expected);
}

void TestText::val_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("expected");
    // The rows expect leading blanks to be skipped and reading to stop at the first character that
    // cannot extend a number, keeping what came before. So "57abc" gives 57, "2e" gives 2, and
    // text with no leading number gives 0.
    QTest::newRow("plain") << "21084" << 21084.0;
    QTest::newRow("trailing text") << "57abc" << 57.0;
    QTest::newRow("trailing CR") << "1\r" << 1.0;
    QTest::newRow("leading blanks") << "  \t12" << 12.0;
    QTest::newRow("negative") << "-5" << -5.0;
    QTest::newRow("plus") << "+5" << 5.0;
    QTest::newRow("fraction") << "1.25" << 1.25;
    QTest::newRow("leading point") << ".5" << 0.5;
    QTest::newRow("version field") << "01" << 1.0;
    QTest::newRow("exponent") << "2e3" << 2000.0;
    QTest::newRow("dangling exponent") << "2e" << 2.0;
    QTest::newRow("dangling point") << "3." << 3.0;
    QTest::newRow("empty") << "" << 0.0;
    QTest::newRow("no number") << "Blue" << 0.0;
    QTest::newRow("sign only") << "-" << 0.0;
    QTest::newRow("point only") << "." << 0.0;
    // A value past int32 stays exact because the result is a double.
    QTest::newRow("beyond int32") << "99999999999" << 99999999999.0;
    // Overflow is expected to give an infinity with the input's sign, and underflow to give 0, not
    // an error.
    QTest::newRow("beyond double") << "1e999" << std::numeric_limits<double>::infinity();
    QTest::newRow("below double") << "-1e999" << -std::numeric_limits<double>::infinity();
    QTest::newRow("underflow") << "1e-999" << 0.0;
}

void TestText::val()
{
    QFETCH(QString, text);
    QFETCH(double, expected);
    QCOMPARE(Val(text), expected);
}

void TestText::toInt32_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("expected");
    // The rows expect truncation toward zero, saturation at the int limits for out-of-range or
    // infinite input, and 0 for NaN. So 7.9 gives 7, -7.9 gives -7 and 99999999999 gives INT_MAX.
    QTest::newRow("plain") << 21084.0 << 21084;
    QTest::newRow("truncates") << 7.9 << 7;
    QTest::newRow("truncates negative") << -7.9 << -7;
    QTest::newRow("above range") << 99999999999.0 << INT_MAX;
    QTest::newRow("below range") << -99999999999.0 << INT_MIN;
    QTest::newRow("max") << 2147483647.0 << INT_MAX;
    QTest::newRow("min") << -2147483648.0 << INT_MIN;
    QTest::newRow("infinity") << std::numeric_limits<double>::infinity() << INT_MAX;
    QTest::newRow("nan") << std::numeric_limits<double>::quiet_NaN() << 0;
}

void TestText::toInt32()
{
    QFETCH(double, value);
    QFETCH(int, expected);
    QCOMPARE(ToInt32(value), expected);
}

void TestText::format_data()
{
    QTest::addColumn<double>("number");
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("expected");
    // Eight '#' marks, yet the ten digits of 2147483647 are expected whole, not cut to the
    // pattern's width.
    const QString strip = QStringLiteral("########");
    QTest::newRow("strip 1") << 1.0 << strip << "1";
    QTest::newRow("strip 12345") << 12345.0 << strip << "12345";
    QTest::newRow("strip 8 digits") << 12345678.0 << strip << "12345678";
    QTest::newRow("strip 10 digits") << 2147483647.0 << strip << "2147483647";
    QTest::newRow("strip zero") << 0.0 << strip << "0";
    QTest::newRow("strip negative") << -42.0 << strip << "-42";
    // With no decimal places, 2.5 is expected to round up to 3. The '0' marks force digits, so 7
    // in "000" gives "007".
    QTest::newRow("rounds") << 2.5 << "#"
                            << "3";
    QTest::newRow("leading zeros") << 7.0 << "000"
                                   << "007";
    QTest::newRow("grouping") << 1234567.0 << "#,###"
                              << "1,234,567";
    QTest::newRow("decimals") << 3.14159 << "#.##"
                              << "3.14";
    QTest::newRow("required decimals") << 3.0 << "0.00"
                                       << "3.00";
    // -0.001 rounds to zero at two places, and the row expects "0.00" with no minus sign even
    // though the pattern is "#.##".
    QTest::newRow("negative rounding to zero") << -0.001 << "#.##"
                                               << "0.00";
    // An infinite number is expected to print as INF.
    QTest::newRow("infinity") << std::numeric_limits<double>::infinity() << strip << "INF";
}

void TestText::format()
{
    QFETCH(double, number);
    QFETCH(QString, pattern);
    QFETCH(QString, expected);
    QCOMPARE(Format(number, pattern), expected);
}

void TestText::nthField_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("separator");
    QTest::addColumn<qint64>("n");
    QTest::addColumn<QString>("expected");
    // Fields count from 1. An n below 1, an n past the last field, and an empty field between two
    // separators all give empty text.
    QTest::newRow("first") << "1.2.3"
                           << "." << qint64(1) << "1";
    QTest::newRow("third") << "1.2.3"
                           << "." << qint64(3) << "3";
    QTest::newRow("past last") << "1.2"
                               << "." << qint64(3) << "";
    // Even the largest qint64 must give empty text.
    QTest::newRow("far past last") << "1.2"
                                   << "." << qint64(INT64_MAX) << "";
    QTest::newRow("zero") << "1.2"
                          << "." << qint64(0) << "";
    QTest::newRow("negative") << "1.2"
                              << "." << qint64(-1) << "";
    QTest::newRow("empty field") << "1..3"
                                 << "." << qint64(2) << "";
    QTest::newRow("empty text") << ""
                                << "." << qint64(1) << "";
    QTest::newRow("no separator in text") << "abc"
                                          << "." << qint64(1) << "abc";
    QTest::newRow("long separator") << "a::b::c"
                                    << "::" << qint64(2) << "b";
    // An empty separator leaves the whole text as the only field, so field 2 is empty.
    QTest::newRow("empty separator") << "abc"
                                     << "" << qint64(1) << "abc";
    QTest::newRow("empty separator field 2") << "abc"
                                             << "" << qint64(2) << "";
}

void TestText::nthField()
{
    QFETCH(QString, text);
    QFETCH(QString, separator);
    QFETCH(qint64, n);
    QFETCH(QString, expected);
    QCOMPARE(NthField(text, separator, n), expected);
}

void TestText::inStr_data()
{
    QTest::addColumn<qint64>("start");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("find");
    QTest::addColumn<qint64>("expected");
    // Start and result are both 1-based, with 0 meaning not found. A start below 1 searches from
    // the first character.
    QTest::newRow("found") << qint64(1) << "abcabc"
                           << "c" << qint64(3);
    QTest::newRow("start 0 searches all") << qint64(0) << "abcabc"
                                          << "a" << qint64(1);
    QTest::newRow("negative start") << qint64(-5) << "abc"
                                    << "b" << qint64(2);
    // Start 2 skips the 'a' at 1 and finds the next one at 4. Start 4 finds the match that begins
    // there.
    QTest::newRow("start after first") << qint64(2) << "abcabc"
                                       << "a" << qint64(4);
    QTest::newRow("start at match") << qint64(4) << "abcabc"
                                    << "a" << qint64(4);
    QTest::newRow("not found") << qint64(1) << "abc"
                               << "x" << qint64(0);
    QTest::newRow("start past end") << qint64(99) << "abc"
                                    << "a" << qint64(0);
    QTest::newRow("huge start") << qint64(INT64_MAX) << "abc"
                                << "a" << qint64(0);
    // An empty find is expected to give 0, not the start position.
    QTest::newRow("empty find") << qint64(1) << "abc"
                                << "" << qint64(0);
    QTest::newRow("empty text") << qint64(1) << ""
                                << "a" << qint64(0);
    // Matching ignores letter case, so "<free>" is found at 1 in "<Free>".
    QTest::newRow("letter case ignored") << qint64(1) << "<Free>"
                                         << "<free>" << qint64(1);
}

void TestText::inStr()
{
    QFETCH(qint64, start);
    QFETCH(QString, text);
    QFETCH(QString, find);
    QFETCH(qint64, expected);
    QCOMPARE(InStr(start, text, find), expected);
}

void TestText::mid_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<qint64>("start");
    QTest::addColumn<qint64>("length");
    QTest::addColumn<QString>("expected");
    // Start is 1-based: start 2 with length 3 in "abcdef" takes "bcd".
    QTest::newRow("middle") << "abcdef" << qint64(2) << qint64(3) << "bcd";
    QTest::newRow("zero length") << "abc" << qint64(1) << qint64(0) << "";
    QTest::newRow("negative length") << "abc" << qint64(1) << qint64(-3) << "";
    QTest::newRow("past end") << "abc" << qint64(4) << qint64(2) << "";
    QTest::newRow("far past end") << "abc" << qint64(INT64_MAX) << qint64(INT64_MAX) << "";
    QTest::newRow("overlapping end") << "abc" << qint64(2) << qint64(10) << "bc";
    // Starts below 1 still count the length from the given start. From 0, two characters span
    // positions 0 and 1, so only "a" remains. From -1, five characters reach position 3 and take
    // all of "abc".
    QTest::newRow("start 0") << "abc" << qint64(0) << qint64(2) << "a";
    QTest::newRow("negative start") << "abc" << qint64(-1) << qint64(5) << "abc";
    QTest::newRow("huge length") << "abc" << qint64(1) << qint64(INT64_MAX) << "abc";
    // Starting at INT64_MIN, INT64_MAX characters end at position -1, before the text, so the row
    // expects empty text.
    QTest::newRow("most negative start") << "abc" << qint64(INT64_MIN) << qint64(INT64_MAX) << "";
}

void TestText::mid()
{
    QFETCH(QString, text);
    QFETCH(qint64, start);
    QFETCH(qint64, length);
    QFETCH(QString, expected);
    QCOMPARE(Mid(text, start, length), expected);
}

void TestText::lenAndSameText()
{
    // A null QString has length 0. The two-argument Mid takes the rest of the text from a 1-based
    // start, so 3 in "abcdef" gives "cdef".
    QCOMPARE(Len(QString()), 0);
    QCOMPARE(Len(QStringLiteral("Strip")), 5);
    QCOMPARE(Mid(QStringLiteral("abcdef"), 3), QStringLiteral("cdef"));
    // SameText ignores letter case but not trailing blanks, and a null string matches an empty
    // one.
    QVERIFY(SameText(QStringLiteral("Blue"), QStringLiteral("blue")));
    QVERIFY(!SameText(QStringLiteral("Blue"), QStringLiteral("Blue ")));
    QVERIFY(SameText(QString(), QStringLiteral("")));
}

// The macro builds a main() with no QApplication, so the text helpers must work without an
// application object.
QTEST_APPLESS_MAIN(TestText)
#include "tst_text.moc"
