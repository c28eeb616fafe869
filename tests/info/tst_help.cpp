/*
 * Tests the help window: its text as HelpText gives it, with lines split by carriage returns, the
 * bold coloured runs laid over that text, the selection report of its button, one window at a
 * time, edits and undo history that do not outlive the window, its fixed design, and the File and
 * Edit menus it shares with MenuBar2. Each test gets its window through Help(), and cleanup closes
 * it and clears recorded messages, so the next test starts on a freshly built window. Message
 * boxes go to the RecordingDialogs set as the Dialogs seam in initTestCase, so reports are read
 * from its messages list.
 */
#include "app/app.h"
#include "app/menubars.h"
#include "common/appfixture.h"
#include "common/recordingdialogs.h"
#include "info/help.h"
#include "platform/dialogs.h"
#include "platform/menubar.h"

#include <QAction>
#include <QMenuBar>
#include <QPushButton>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QtTest>

namespace
{
const QColor kBlue(0, 0, 255);
const QColor kRed(255, 0, 0);
const QColor kBlack(0, 0, 0);

// Text offsets serve as document positions because each carriage return of the text becomes one
// block separator, which also takes one position.
QTextCharFormat formatAt(QTextDocument *doc, int position)
{
    // The format of the character at position is the one the cursor reports just after it.
    QTextCursor cursor(doc);
    // For position 406 the cursor sits at 407 and reports the format of character 406, the "D" of
    // "Display Size:".
    cursor.setPosition(position + 1);
    return cursor.charFormat();
}

bool isBold(const QTextCharFormat &format)
{
    // A weight heavier than Bold counts as bold too.
    return format.fontWeight() >= QFont::Bold;
}

QColor colourOf(const QTextCharFormat &format)
{
    // A character with no foreground of its own counts as black, so plain text compares equal to
    // kBlack.
    return format.hasProperty(QTextFormat::ForegroundBrush) ? format.foreground().color()
                                                            : QColor(0, 0, 0);
}

int countHelpWindows()
{
    int count = 0;
    // Only visible top-level Help windows count, so one that is closed but not yet deleted is left
    // out.
    for (QWidget *w : QApplication::topLevelWidgets()) {
        // The elaborated "class Help" is needed because Help also names the function that opens
        // the window.
        if (qobject_cast<class Help *>(w) && w->isVisible())
            ++count;
    }
    return count;
}

void closeHelp()
{
    if (class Help *open = HelpIfOpen())
        open->close();
    // Waits, running events, until no window is open, since the window goes only once its close
    // has been processed.
    QTRY_VERIFY(!HelpIfOpen());
}
} // namespace

class TestHelp : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();

    void textHasItsLines();
    void styleRuns_data();
    void styleRuns();
    void plainPassages_data();
    void plainPassages();
    void everyCharacterStyledAsTheRunsSay();
    void selectionReport_data();
    void selectionReport();
    void oneWindowAtATime();
    void editsGoneOnReopen();
    void undoCannotRemoveTheHelpText();
    void windowDesign();
    void sharedMenuBar();

private:
    // Stands in for every dialog of the run, from initTestCase on; tests read what it recorded.
    RecordingDialogs dialogs_;
};

void TestHelp::initTestCase()
{
    StartTestApp();
    Seam<Dialogs>::set(&dialogs_);
}

void TestHelp::cleanup()
{
    // Closing here makes the next test's Help() build a fresh window with the design text.
    closeHelp();
    dialogs_.messages.clear();
}

void TestHelp::textHasItsLines()
{
    const QString text = HelpText();
    QVERIFY(!text.contains(u'\n'));
    QVERIFY(!text.endsWith(u'\r'));
    // 36 returns and none at the end give 37 lines, the last being the closing line.
    QCOMPARE(text.count(u'\r'), 36);
    const QStringList lines = text.split(u'\r');
    QCOMPARE(lines.size(), 37);
    QCOMPARE(lines.first(),
             QStringLiteral("Introduction to Bingo (also known as Housie) Quorvel:"));
    // From the end: 33 is the heading, 34 the credit, 35 an empty line and 36 the closing line.
    QCOMPARE(lines[33], QStringLiteral("Icon Credit:"));
    QVERIFY(!lines[34].isEmpty()); // the icon credit
    QVERIFY(lines[35].isEmpty());
    QCOMPARE(lines[36].size(), 91); // the closing line
    // The two step lines: "a." after a tab, "b." after a blank and a tab.
    QVERIFY(lines[24].startsWith(QStringLiteral("\ta.  Select the Batch Size")));
    QVERIFY(lines[25].startsWith(QStringLiteral(" \tb.  Use File > Print Bingo Batch")));
    QCOMPARE(text.count(u'\t'), 2);

    // The window's text area holds the same text, a block per line.
    class Help *help = Help();
    QTextDocument *doc = help->TextArea1()->document();
    QCOMPARE(doc->blockCount(), 37);
    // With 36 separators, each one position, offsets of text and document agree; the extra one is
    // the document's final separator.
    QCOMPARE(doc->characterCount(), int(text.size()) + 1); // the document's closing separator
    QCOMPARE(doc->toPlainText(), QString(text).replace(u'\r', u'\n'));
}

void TestHelp::styleRuns_data()
{
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("length");
    QTest::addColumn<QColor>("colour");
    QTest::addColumn<QString>("passage");
    const QString text = HelpText();
    // The position just after the last return, where the closing line starts; its run of 91 covers
    // that whole line.
    const int last = int(text.lastIndexOf(u'\r')) + 1;
    // The title run spans 0 to 52; inside it "also known as Housie" spans 23 to 42 in red, with
    // "(" at 22 and ")" at 43. The passage only checks the run's start.
    QTest::newRow("title") << 0 << 53 << kBlue << "Introduction to Bingo (";
    QTest::newRow("Housie") << 23 << 20 << kRed << "also known as Housie";
    QTest::newRow("Display Size") << 406 << 13 << kBlue << "Display Size:";
    QTest::newRow("Winning Patterns") << 540 << 17 << kBlue << "Winning Patterns:";
    QTest::newRow("Font Color Schemes") << 712 << 19 << kBlue << "Font Color Schemes:";
    QTest::newRow("Game Play") << 882 << 10 << kBlue << "Game Play:";
    QTest::newRow("Sound") << 1349 << 6 << kBlue << "Sound:";
    QTest::newRow("Voice") << 1435 << 6 << kBlue << "Voice:";
    QTest::newRow("QV Strips") << 1540 << 10 << kBlue << "QV Strips:";
    QTest::newRow("Caution")
        << 2202 << 139 << kRed
        << "Caution: Be sure the Copies quantity in the print dialog box is set for \"1\" because "
           "any other number will print that many identical Strips.";
    QTest::newRow("Help") << 2360 << 5 << kBlue << "Help:";
    QTest::newRow("Game Preferences") << 2459 << 17 << kBlue << "Game Preferences:";
    QTest::newRow("Icon Credit") << 2632 << 12 << kBlue << "Icon Credit:";
    QTest::newRow("closing line") << last << 91 << kRed << text.mid(last);
}

void TestHelp::styleRuns()
{
    QFETCH(int, start);
    QFETCH(int, length);
    QFETCH(QColor, colour);
    QFETCH(QString, passage);
    const QString text = HelpText();
    // Ties each row's offsets to the help text, so a changed text fails here rather than on a
    // style check.
    QVERIFY(text.mid(start).startsWith(passage));
    // No run covers a line break.
    QVERIFY(!text.mid(start, length).contains(u'\r'));
    QCOMPARE(start + length <= text.size(), true);

    QTextDocument *doc = Help()->TextArea1()->document();
    // Both ends of the run carry its style; the title's inner red run is checked apart.
    for (int position : {start, start + length - 1}) {
        // For the title the ends are 0 and 52, both outside the inner red run, so blue is expected
        // at each.
        const QTextCharFormat format = formatAt(doc, position);
        QVERIFY2(isBold(format), qPrintable(QString::number(position)));
        QCOMPARE(colourOf(format), colour);
    }
}

void TestHelp::plainPassages_data()
{
    QTest::addColumn<QString>("passage");
    QTest::newRow("body of the introduction") << "Quorvel (QV) helps you run a 90 number Bingo";
    QTest::newRow("line after QV Strips") << "Each QV Strip provides six unique Bingo Tickets.";
    QTest::newRow("To print Bingo Strips") << "To print Bingo Strips:";
    QTest::newRow("step a") << "\ta.  Select the Batch Size";
    QTest::newRow("step b before the caution") << " \tb.  Use File > Print Bingo Batch";
    // The trailing return lies inside the passage; plainPassages skips return positions.
    QTest::newRow("after the caution") << "  Click on Print.\r";
    QTest::newRow("Sound body") << "Sound is supported.";
    QTest::newRow("Help body") << "Use File > Print Help (US Letter)";
    // The credit line is taken from the text itself, so its wording is not fixed by this test.
    QTest::newRow("icon credit") << HelpText().split(u'\r')[34];
}

void TestHelp::plainPassages()
{
    QFETCH(QString, passage);
    const QString text = HelpText();
    const int start = int(text.indexOf(passage));
    QVERIFY(start >= 0);
    QTextDocument *doc = Help()->TextArea1()->document();
    for (int i = start; i < start + passage.size(); ++i) {
        // Returns are block separators in the document, not styled characters, so they carry no
        // style to check.
        if (text[i] == u'\r')
            continue;
        const QTextCharFormat format = formatAt(doc, i);
        QVERIFY2(!isBold(format), qPrintable(QString::number(i)));
        QCOMPARE(colourOf(format), kBlack);
    }
}

void TestHelp::everyCharacterStyledAsTheRunsSay()
{
    // Apply the runs in order to a plain model of the text and compare every character.
    const QString text = HelpText();
    // Every character starts plain black; runs are applied in the order HelpStyleRuns lists them,
    // so a later run overrides an earlier one where they overlap.
    QList<QColor> colours(text.size(), kBlack);
    QList<bool> bold(text.size(), false);
    for (const HelpStyleRun &run : HelpStyleRuns()) {
        for (int i = run.start; i < run.start + run.length; ++i) {
            colours[i] = QColor(run.colour);
            bold[i] = true;
        }
    }
    // The parentheses around the inner red run stay blue.
    QCOMPARE(colours[22], kBlue);
    QCOMPARE(colours[43], kBlue);
    // These three checks hold only if the red inner run comes after the blue title run in that
    // order.
    QCOMPARE(colours[23], kRed);

    QTextDocument *doc = Help()->TextArea1()->document();
    for (int i = 0; i < text.size(); ++i) {
        if (text[i] == u'\r')
            continue;
        const QTextCharFormat format = formatAt(doc, i);
        if (isBold(format) != bold[i] || colourOf(format) != colours[i])
            QFAIL(qPrintable(QStringLiteral("position %1 (%2)").arg(i).arg(text.mid(i, 10))));
    }
}

void TestHelp::selectionReport_data()
{
    QTest::addColumn<int>("anchor");
    QTest::addColumn<int>("position");
    QTest::addColumn<QString>("report");
    // -1 leaves the cursor where the freshly built window put it.
    QTest::newRow("fresh window") << -1 << -1 << "Start: 0 Length: 0";
    QTest::newRow("Display Size") << 406 << 419 << "Start: 406 Length: 13";
    // A selection made backwards still reports its lower end as the start.
    QTest::newRow("Display Size, selected backwards") << 419 << 406 << "Start: 406 Length: 13";
    QTest::newRow("insertion point in the text") << 2202 << 2202 << "Start: 2202 Length: 0";
    QTest::newRow("the whole text") << 0 << int(HelpText().size())
                                    << QStringLiteral("Start: 0 Length: %1").arg(HelpText().size());
}

void TestHelp::selectionReport()
{
    QFETCH(int, anchor);
    QFETCH(int, position);
    QFETCH(QString, report);
    class Help *help = Help();
    QTextEdit *area = help->TextArea1();
    if (anchor >= 0) {
        QTextCursor cursor = area->textCursor();
        cursor.setPosition(anchor);
        cursor.setPosition(position, QTextCursor::KeepAnchor);
        area->setTextCursor(cursor);
    }
    // For the Display Size rows, checks that offsets 406 to 419 really select that heading.
    if (anchor == 406)
        QCOMPARE(area->textCursor().selectedText(), QStringLiteral("Display Size:"));
    // Calling the action directly and clicking the button must each produce exactly one message
    // with the same report.
    help->PushButton1_Action(help->PushButton1());
    QCOMPARE(dialogs_.messages, QStringList{report});
    // The button itself reports the same.
    dialogs_.messages.clear();
    help->PushButton1()->click();
    QCOMPARE(dialogs_.messages, QStringList{report});
}

void TestHelp::oneWindowAtATime()
{
    class App *app = App();
    QVERIFY(!HelpIfOpen());
    QVERIFY(app->HandleMenuCommand(QStringLiteral("Helpshow")));
    class Help *first = HelpIfOpen();
    QVERIFY(first);
    // A second request reuses the open window instead of making another.
    QVERIFY(app->HandleMenuCommand(QStringLiteral("Helpshow")));
    QCOMPARE(HelpIfOpen(), first);
    QCOMPARE(Help(), first);
    QCOMPARE(countHelpWindows(), 1);
    QVERIFY(first->isVisible());

    // Closed by the user: the next request makes a fresh window.
    QPointer<class Help> gone = first;
    first->close();
    // close deletes the window; the guarded pointer becomes null once that deletion has run.
    QTRY_VERIFY(!gone);
    QVERIFY(!HelpIfOpen());
    class Help *second = Help();
    QVERIFY(second->isVisible());
    QCOMPARE(countHelpWindows(), 1);
}

void TestHelp::editsGoneOnReopen()
{
    class Help *help = Help();
    QTextEdit *area = help->TextArea1();
    QTextCursor cursor = area->textCursor();
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(QStringLiteral(" typed by the user"));
    cursor.setPosition(0);
    cursor.setPosition(10, QTextCursor::KeepAnchor);
    // The window now differs from the design text at both ends: text appended and the first 10
    // characters removed.
    cursor.removeSelectedText();
    QVERIFY(area->document()->toPlainText() != QString(HelpText()).replace(u'\r', u'\n'));

    closeHelp();
    class Help *fresh = Help();
    QCOMPARE(fresh->TextArea1()->document()->toPlainText(),
             QString(HelpText()).replace(u'\r', u'\n'));
    // And styled again.
    QVERIFY(isBold(formatAt(fresh->TextArea1()->document(), 406)));
    const QTextCursor start = fresh->TextArea1()->textCursor();
    QCOMPARE(start.position(), 0);
    QVERIFY(!start.hasSelection());
}

void TestHelp::undoCannotRemoveTheHelpText()
{
    class Help *help = Help();
    QTextEdit *area = help->TextArea1();
    // Loading the help text leaves no undo step, so undo cannot empty the window.
    QVERIFY(!area->document()->isUndoAvailable());
    area->undo();
    QCOMPARE(area->document()->toPlainText(), QString(HelpText()).replace(u'\r', u'\n'));
    // The user's own edits can still be undone.
    area->textCursor().insertText(QStringLiteral("x"));
    QVERIFY(area->document()->isUndoAvailable());
    area->undo();
    QCOMPARE(area->document()->toPlainText(), QString(HelpText()).replace(u'\r', u'\n'));
}

void TestHelp::windowDesign()
{
    class Help *help = Help();
    QCOMPARE(help->windowTitle(), QStringLiteral("Quorvel Help"));
    // The text area's 20 px margin on each side gives 20 + 506 + 20 = 546 and 20 + 451 + 20 = 491.
    QCOMPARE(help->centralWidget()->size(), QSize(546, 491));
    QCOMPARE(help->minimumSize(), help->maximumSize()); // not resizable
    QVERIFY(!(help->windowFlags() & Qt::WindowMaximizeButtonHint));
    QVERIFY(!(help->windowFlags() & Qt::WindowMinimizeButtonHint));
    QVERIFY(help->windowFlags() & Qt::WindowCloseButtonHint);

    QTextEdit *area = help->TextArea1();
    QCOMPARE(area->geometry(), QRect(20, 20, 506, 451));
    QVERIFY(!area->isReadOnly());
    QVERIFY(!area->acceptRichText());

    // The report button lies beyond the window's right edge, neither default nor cancel.
    QPushButton *button = help->PushButton1();
    // x 561 lies past the central widget's width of 546, so the button cannot be seen or clicked
    // by a user.
    QCOMPARE(button->geometry(), QRect(561, 470, 13, 11));
    QVERIFY(!help->centralWidget()->rect().intersects(button->geometry()));
    QVERIFY(!button->isDefault());
    QVERIFY(!button->autoDefault());
}

void TestHelp::sharedMenuBar()
{
    class Help *first = Help();
    QMenuBar *bar = first->menuBar();
    QStringList titles;
    for (QAction *menu : bar->actions())
        titles << menu->objectName();
    // Menus are told apart by object name, not by their titles.
    QCOMPARE(titles, (QStringList{"FileMenu", "EditMenu"}));
    // The window's items are the very QAction objects of MenuBar2, not copies.
    QCOMPARE(first->FilePrintHelpUSLetter(), MenuBar2()->Lookup("FilePrintHelpUSLetter"));
    QCOMPARE(first->FilePrintHelpA4(), MenuBar2()->Lookup("FilePrintHelpA4"));
    QCOMPARE(first->EditSelectAll(), MenuBar2()->Lookup("EditSelectAll"));
    QCOMPARE(first->EditMenu(), MenuBar2()->Lookup("EditMenu"));
    QCOMPARE(first->FileMenu()->menu()->actions().first(), first->FilePrintHelpUSLetter());

    // The next window shows the very same menus.
    closeHelp();
    class Help *second = Help();
    QCOMPARE(second->menuBar()->actions().size(), 2);
    QCOMPARE(second->FilePrintHelpA4(), MenuBar2()->Lookup("FilePrintHelpA4"));
    // The File menu of the second window is the same QMenu object that MenuBar2 holds.
    QCOMPARE(second->menuBar()->actions().first()->menu(), MenuBar2()->Child("FileMenu"));
}

QTEST_MAIN(TestHelp)
#include "tst_help.moc"
