// Reading the manifest's values, the version test and the upgrade message: pure functions,
// each checked over a table.

#include "info/manifest.h"
#include "info/upgrade.h"

#include <QtTest>

// Checks the manifest helpers against tables: QtTest runs each *_data slot first, and the matching
// test slot reads one row at a time through QFETCH, so the rows share no state. The tag tests pin
// down how start and end tags are built. The value tests cover how a value is cut from the page
// and cross-check HasTag against a case-insensitive search for the enclosed value. The version
// tests compare dotted version text with three integers. The message tests fix the exact wording
// of the upgrade offer.
class TestManifest : public QObject
{
    Q_OBJECT
private slots:
    void tags();
    void returnValue_data();
    void returnValue();
    void versionIsCurrent_data();
    void versionIsCurrent();
    void upgradeMessage_data();
    void upgradeMessage();
};

void TestManifest::tags()
{
    // Tags only wrap the name as given, so even an empty name keeps its brackets.
    QCOMPARE(startTag(QStringLiteral("Free")), QStringLiteral("<Free>"));
    QCOMPARE(endTag(QStringLiteral("Free")), QStringLiteral("</Free>"));
    QCOMPARE(startTag(QString()), QStringLiteral("<>"));
}

void TestManifest::returnValue_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("tag");
    QTest::addColumn<QString>("value");

    // Each tag is read from the same page; the leading "Update: " text and the blanks between
    // pairs do not matter.
    const QString example =
        QStringLiteral("Update: <CurrentVersion>2.1.0</CurrentVersion> <Description>Faster strip "
                       "printing</Description> <Free>Yes</Free>");
    QTest::newRow("example version") << example << "CurrentVersion"
                                     << "2.1.0";
    QTest::newRow("example description") << example << "Description"
                                         << "Faster strip printing";
    QTest::newRow("example free") << example << "Free"
                                  << "Yes";

    // Pairs come in another order, separated by both "\n" and "\r\n", and the line break inside
    // the description must survive.
    const QString shuffled = QStringLiteral("<Free>No</Free>\n<Description>Two\nlines</Description>"
                                            "\r\n<CurrentVersion>3.0.1</CurrentVersion>");
    QTest::newRow("any order: version last") << shuffled << "CurrentVersion"
                                             << "3.0.1";
    QTest::newRow("any order: line break kept") << shuffled << "Description"
                                                << "Two\nlines";
    QTest::newRow("any order: free first") << shuffled << "Free"
                                           << "No";

    // The first start tag wins, and the end tag is looked for only after it, so an earlier stray
    // end tag is passed over.
    QTest::newRow("pair twice: first counts") << "<Free>Yes</Free><Free>No</Free>"
                                              << "Free"
                                              << "Yes";
    QTest::newRow("end tag before start tag skipped") << "</Free>x<Free>Yes</Free>"
                                                      << "Free"
                                                      << "Yes";
    // Tags are not balanced: the value ends at the first end tag after the first start tag, so
    // "a<Free>b" comes back.
    QTest::newRow("nested start tag is part of the value") << "<Free>a<Free>b</Free>c</Free>"
                                                           << "Free"
                                                           << "a<Free>b";
    // Search is by position in the text, not by structure: the Free pair inside the description
    // comes first, giving "Yes" rather than "No".
    QTest::newRow("value holding another start tag")
        << "<Description>see <Free>Yes</Free></Description><Free>No</Free>"
        << "Free"
        << "Yes";
    QTest::newRow("empty pair") << "<Free></Free>"
                                << "Free"
                                << "";
    QTest::newRow("blanks around the value kept") << "<Free> Yes\n</Free>"
                                                  << "Free"
                                                  << " Yes\n";
    // The start tag must match "<Free>" exactly, so a blank or an attribute inside it means no
    // value at all.
    QTest::newRow("blank inside the tag: not found") << "<Free >Yes</Free>"
                                                     << "Free"
                                                     << "";
    QTest::newRow("attribute inside the tag: not found") << "<Free a=\"1\">Yes</Free>"
                                                         << "Free"
                                                         << "";
    QTest::newRow("markup in the value kept as it stands")
        << "<Description><b>New</b> &amp; more</Description>"
        << "Description"
        << "<b>New</b> &amp; more";
    // The page starts with "é" before the tag; the value must come out as the whole characters
    // "ü€".
    QTest::newRow("characters, not bytes")
        << QStringLiteral("é<Free>ü€</Free>") << "Free" << QStringLiteral("ü€");
    // A tag that is missing gives an empty value, never a cut from an arbitrary place.
    QTest::newRow("no start tag, end tag present") << "abcdefghijklmnop</Free>"
                                                   << "Free"
                                                   << "";
    QTest::newRow("start tag, no end tag") << "<Free>Yes"
                                           << "Free"
                                           << "";
    QTest::newRow("start tag at the very end") << "text <Free>"
                                               << "Free"
                                               << "";
    // An end tag that exists only before the start tag still counts as missing, so the value is
    // empty.
    QTest::newRow("end tag only at the start") << "</Free><Free>Yes"
                                               << "Free"
                                               << "";
    QTest::newRow("empty page") << ""
                                << "CurrentVersion"
                                << "";
    QTest::newRow("no tags at all") << "<html>Not Found</html>"
                                    << "Description"
                                    << "";
    // Text comparisons of the program ignore letter case, tag searches included.
    QTest::newRow("letter case of the tag") << "<currentversion>1.0</CURRENTVERSION>"
                                            << "CurrentVersion"
                                            << "1.0";
}

void TestManifest::returnValue()
{
    QFETCH(QString, page);
    QFETCH(QString, tag);
    QFETCH(QString, value);
    // The test calls the global function by its qualified name, since the slot of the same name
    // would otherwise hide it.
    QCOMPARE(::returnValue(page, tag), value);
    // A value is there exactly when its tags enclose it, an empty pair included.
    QCOMPARE(HasTag(page, tag),
             page.contains(startTag(tag) + value + endTag(tag), Qt::CaseInsensitive));
}

void TestManifest::versionIsCurrent_data()
{
    QTest::addColumn<QString>("version");
    QTest::addColumn<int>("major");
    QTest::addColumn<int>("minor");
    QTest::addColumn<int>("bug");
    QTest::addColumn<bool>("current");

    // "Current" means equal field by field: a manifest that is older or newer both give false.
    QTest::newRow("same") << "1.2.3" << 1 << 2 << 3 << true;
    // A missing or non-numeric field reads as 0, and a fourth field is ignored; "1.10.0" against
    // 1.1.0 fails because 10 is compared as a number.
    QTest::newRow("missing third field reads 0") << "1.2" << 1 << 2 << 0 << true;
    QTest::newRow("missing third field against 1") << "1.2" << 1 << 2 << 1 << false;
    QTest::newRow("fourth field ignored") << "1.2.3.9" << 1 << 2 << 3 << true;
    QTest::newRow("leading zero") << "01.2.3" << 1 << 2 << 3 << true;
    QTest::newRow("10 is not 1") << "1.10.0" << 1 << 1 << 0 << false;
    QTest::newRow("older manifest") << "1.0.0" << 1 << 2 << 0 << false;
    QTest::newRow("newer major") << "2.0.0" << 1 << 0 << 0 << false;
    QTest::newRow("newer bug") << "1.2.4" << 1 << 2 << 3 << false;
    QTest::newRow("trailing text in a field") << "1.2.3-beta" << 1 << 2 << 3 << true;
    QTest::newRow("leading blank") << " 1.2.3" << 1 << 2 << 3 << true;
    QTest::newRow("field without a number reads 0") << "x.2.3" << 0 << 2 << 3 << true;
    QTest::newRow("empty middle field") << "1..3" << 1 << 0 << 3 << true;
    QTest::newRow("empty version against 1.0.0") << "" << 1 << 0 << 0 << false;
    QTest::newRow("empty version against 0.0.0") << "" << 0 << 0 << 0 << true;
    // The first field is beyond the int range, and the row requires that it does not compare equal
    // to 2147483647.
    QTest::newRow("huge field") << "99999999999.0.0" << 2147483647 << 0 << 0 << false;
    // A leading minus sign is read, so "-1" matches a major of -1.
    QTest::newRow("negative numbers") << "-1.0.0" << -1 << 0 << 0 << true;
}

void TestManifest::versionIsCurrent()
{
    QFETCH(QString, version);
    QFETCH(int, major);
    QFETCH(int, minor);
    QFETCH(int, bug);
    QFETCH(bool, current);
    QCOMPARE(VersionIsCurrent(version, major, minor, bug), current);
}

void TestManifest::upgradeMessage_data()
{
    QTest::addColumn<QString>("version");
    QTest::addColumn<QString>("running");
    QTest::addColumn<bool>("isFree");
    QTest::addColumn<QString>("message");

    QTest::newRow("free") << "2.1.0"
                          << "2.0.3" << true
                          << "Version 2.1.0 is now available. (You are using version 2.0.3.) "
                             "This is a free upgrade. Would you like to automatically download "
                             "this update (using your web browser)?";
    QTest::newRow("paid") << "2.1.0"
                          << "2.0.3" << false
                          << "Version 2.1.0 is now available. (You are using version 2.0.3.) "
                             "This is a paid upgrade. Would you like to automatically download "
                             "the trial version (using your web browser)?";
    // The version is put into the text as it stands, with no trimming: an empty one leaves two
    // blanks after "Version".
    QTest::newRow("empty version: two blanks")
        << ""
        << "1.0.0" << false
        << "Version  is now available. (You are using version 1.0.0.) This is a paid upgrade. "
           "Would you like to automatically download the trial version (using your web "
           "browser)?";
}

void TestManifest::upgradeMessage()
{
    QFETCH(QString, version);
    QFETCH(QString, running);
    QFETCH(bool, isFree);
    QFETCH(QString, message);
    const QString built = UpgradeMessage(version, running, isFree);
    QCOMPARE(built, message);
    // These checks hold for every row: the message never ends in a blank and never has two blanks
    // after a period; the empty-version row's double blank follows "Version", not a period, so it
    // passes.
    QVERIFY(!built.endsWith(u' '));
    QVERIFY(!built.contains(QStringLiteral(".  ")));
}

QTEST_MAIN(TestManifest)
#include "tst_manifest.moc"
