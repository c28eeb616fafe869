/*
 * Tests the application object and its two menu bars with Qt Test: the settings' starting values,
 * each bar's item tree against a table of expected rows, which item names carry a handler, what
 * the group commands do to the marks and the Module1 globals, and the edit and quit items.
 * initTestCase starts the application once and sets printing_ into the Printing seam, so every
 * later slot shares one application and one set of globals. Qt Test runs the slots in declaration
 * order, so startingValues reads the globals before any command has changed them.
 * releaseEmptiesReferences runs last and rebuilds the arrays it empties.
 */
#include "app/app.h"
#include "app/menubars.h"
#include "app/module1.h"
#include "app/startup.h"
#include "board/window1.h"
#include "common/appfixture.h"
#include "common/fakeprinting.h"
#include "common/menugroups.h"
#include "platform/printing.h"

#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QVBoxLayout>
#include <QtTest>

namespace
{
// Records the close events that reach a window and keeps it open.
class CloseRecorder final : public QObject
{
public:
    // The number of Close events that have reached the filtered window.
    int closes = 0;

protected:
    // Ignoring the event marks the close as refused, and returning true stops it there, so the
    // window's own close handling never runs and the window stays open for later slots.
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() != QEvent::Close)
            return false;
        ++closes;
        event->ignore();
        return true;
    }
};

// One expected item of a bar, in the order that AllItems returns them.
struct Row {
    QString name;
    QString caption;
    QString shortcut; // portable text, "" for none
    bool separator;
    QString menu; // "" for a top-level menu
};

// The 20 names expected to carry a handler; bindingByName sorts both lists before comparing, so
// the order here is free, and commandAnswers_data makes one row per name.
const QStringList kBoundNames = {"SoundOn",
                                 "SoundOff",
                                 "Helpshow",
                                 "FilePrint",
                                 "PrintBatchSizeBingoSheets1",
                                 "PrintBatchSizeBingoSheets2",
                                 "PrintBatchSizeBingoSheets3",
                                 "PrintBatchSizeBingoSheets",
                                 "PrintBatchSizeBingoSheets4",
                                 "PrintBatchSizeBingoSheets5",
                                 "QuorvelHelpAbout",
                                 "FontColorBlue",
                                 "FontColorGreen",
                                 "FontColorRed",
                                 "FontColorOrange",
                                 "FontColorPurple",
                                 "FilePrintHelpUSLetter",
                                 "CheckforUpdateCheckNow",
                                 "FontColorBlack",
                                 "FilePrintHelpA4"};

// The Edit menu that both bars hold after their File menu.
const QList<Row> kEditRows = {
    {"EditMenu", "&Edit", "", false, ""},
    {"EditUndo", "&Undo", "Ctrl+Z", false, "EditMenu"},
    {"UntitledMenu1", "-", "", true, "EditMenu"},
    {"EditCut", "Cu&t", "Ctrl+X", false, "EditMenu"},
    {"EditCopy", "&Copy", "Ctrl+C", false, "EditMenu"},
    {"EditPaste", "&Paste", "Ctrl+V", false, "EditMenu"},
    {"EditClear", "Clear", "", false, "EditMenu"},
    {"UntitledMenu0", "-", "", true, "EditMenu"},
    {"EditSelectAll", "Select &All", "Ctrl+A", false, "EditMenu"},
};

// File with all four of its items, then Edit, then the five further top-level menus with their
// items.
QList<Row> menuBar1Rows()
{
    QList<Row> rows = {
        {"FileMenu", "&File", "", false, ""},
        {"FilePrintHelpUSLetter", "Print Help (US Letter)", "", false, "FileMenu"},
        {"FilePrintHelpA4", "Print Help (A4)", "", false, "FileMenu"},
        {"FilePrint", "Print Bingo Strip Batch", "", false, "FileMenu"},
        {"FileQuit", "Quit", "Ctrl+Q", false, "FileMenu"},
    };
    rows += kEditRows;
    rows += QList<Row>{
        {"PrintBatchSizeMenu", "Print Batch Size", "", false, ""},
        {"PrintBatchSizeBingoSheets", "1 Bingo Strip", "", false, "PrintBatchSizeMenu"},
        {"PrintBatchSizeBingoSheets1", "5 Bingo Strips", "", false, "PrintBatchSizeMenu"},
        {"PrintBatchSizeBingoSheets2", "10 Bingo Strips", "", false, "PrintBatchSizeMenu"},
        {"PrintBatchSizeBingoSheets3", "20 Bingo Strips", "", false, "PrintBatchSizeMenu"},
        {"PrintBatchSizeBingoSheets4", "50 Bingo Strips", "", false, "PrintBatchSizeMenu"},
        {"PrintBatchSizeBingoSheets5", "100 Bingo Strips", "", false, "PrintBatchSizeMenu"},
        {"FontColorMenu", "Font Color", "", false, ""},
        {"FontColorBlue", "Blue", "", false, "FontColorMenu"},
        {"FontColorGreen", "Green", "", false, "FontColorMenu"},
        {"FontColorRed", "Red", "", false, "FontColorMenu"},
        {"FontColorOrange", "Orange", "", false, "FontColorMenu"},
        {"FontColorPurple", "Purple", "", false, "FontColorMenu"},
        {"FontColorBlack", "Black", "", false, "FontColorMenu"},
        {"SoundMenu", "Sound", "", false, ""},
        {"SoundOn", "On", "", false, "SoundMenu"},
        {"SoundOff", "Off", "", false, "SoundMenu"},
        {"CheckforUpdateMenu", "Check for Update", "", false, ""},
        {"CheckforUpdateCheckNow", "Check Now", "", false, "CheckforUpdateMenu"},
        {"HelpMenu", "QV Help ", "", false, ""},
        {"Helpshow", "Show Help", "", false, "HelpMenu"},
        {"QuorvelHelpAbout", "About...", "", false, "HelpMenu"},
    };
    return rows;
}

// The second bar's File menu holds only the two help-printing items, with no FilePrint or
// FileQuit.
QList<Row> menuBar2Rows()
{
    QList<Row> rows = {
        {"FileMenu", "&File", "", false, ""},
        {"FilePrintHelpUSLetter", "Print Help (US Letter)", "", false, "FileMenu"},
        {"FilePrintHelpA4", "Print Help (A4)", "", false, "FileMenu"},
    };
    rows += kEditRows;
    return rows;
}

// Compares the sizes first, so expected[i] stays in range in the loop; each failure message is the
// row's name, which shows the item that differs.
void compareTree(const MenuBar &bar, const QList<Row> &expected)
{
    const QList<QAction *> items = bar.AllItems();
    QCOMPARE(items.size(), expected.size());
    for (qsizetype i = 0; i < items.size(); ++i) {
        const Row &row = expected[i];
        QAction *item = items[i];
        const QByteArray where = row.name.toUtf8();
        QVERIFY2(item->objectName() == row.name, where);
        QVERIFY2(item->isSeparator() == row.separator, where);
        // The caption "-" only marks a separator: a style that draws a separator's text
        // (Fusion does) would put a "-" beside its line.
        QVERIFY2(item->text() == (row.separator ? QString() : row.caption), where);
        // Parsed as portable text, so "Ctrl+Z" means the same sequence on every platform; "" gives
        // the empty sequence of an item with no shortcut.
        QVERIFY2(item->shortcut() == QKeySequence(row.shortcut, QKeySequence::PortableText), where);
        // No item is checked yet because menuBar1Tree and menuBar2Tree are declared, and so run,
        // before groupCommands checks any item.
        QVERIFY2(!item->isChecked(), where);
        QVERIFY2(item->isEnabled(), where);
        // A top-level row must own a menu, and looking that menu up by the row's name must return
        // the same object.
        if (row.menu.isEmpty()) {
            QVERIFY2(item->menu() != nullptr, where);
            QVERIFY2(bar.Child(row.name) == item->menu(), where);
        } else {
            // A child row's item must sit in the menu named by its row.
            QMenu *menu = bar.Child(row.menu);
            QVERIFY2(menu && menu->actions().contains(item), where);
        }
    }
}

} // namespace

class TestApp : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void startingValues();
    void menuBar1Tree();
    void menuBar2Tree();
    void barsAreBuiltOnce();
    void appIdentity();
    void bindingByName();
    void helpPrintingFromEitherBar();
    void groupCommands_data();
    void groupCommands();
    void groupsKeepOneMark();
    void commandAnswers_data();
    void commandAnswers();
    void editItemsActOnFocusedText();
    void quitClosesCallerWindow();
    void releaseEmptiesReferences();

private:
    // The elaborated name is needed because a function named App, used in appIdentity, hides the
    // class name.
    class App *app_ = nullptr;
    CancelledPrinting printing_;
};

void TestApp::initTestCase()
{
    // Every later slot uses this one application object.
    app_ = StartTestApp();
    // Commands that print reach printing_ instead of a real printer; it lives as long as the test
    // object.
    Seam<Printing>::set(&printing_);
}

// Runs first, so no command has set a global yet.
void TestApp::startingValues()
{
    // Before the caller window opens, the settings hold their zero values...
    QCOMPARE(Module1::SoundFlag, false);
    QCOMPARE(Module1::BatchSize, 0);
    QCOMPARE(Module1::CardNumber, 0);
    QVERIFY(Module1::FontColor.isEmpty());
    QCOMPARE(Module1::C, QColor(0, 0, 0));
    // ...and the arrays already exist at their sizes.
    QCOMPARE(Module1::NumberSet.size(), 90u);
    QCOMPARE(Module1::MainArray.size(), 90u);
    for (int k = 1; k <= 18; ++k)
        QCOMPARE(Module1::Row(k).size(), 9u);
    // Row(k) returns the array R1..R18 itself, not a copy, so the addresses match.
    QCOMPARE(&Module1::Row(1), &Module1::R1);
    QCOMPARE(&Module1::Row(18), &Module1::R18);
}

void TestApp::menuBar1Tree()
{
    compareTree(*MenuBar1(), menuBar1Rows());
}

void TestApp::menuBar2Tree()
{
    compareTree(*MenuBar2(), menuBar2Rows());
    // The bars share names but no objects.
    const QList<QAction *> first = MenuBar1()->AllItems();
    for (QAction *item : MenuBar2()->AllItems())
        QVERIFY(!first.contains(item));
}

void TestApp::barsAreBuiltOnce()
{
    // Repeated calls return the same pointer, so each bar is built once.
    QCOMPARE(MenuBar1(), MenuBar1());
    QCOMPARE(MenuBar2(), MenuBar2());
    QCOMPARE(app_->ApplicationMenuBar(), static_cast<MenuBar *>(MenuBar1()));
}

void TestApp::appIdentity()
{
    QCOMPARE(App(), app_);
    QCOMPARE(App(), App());
    QCOMPARE(app_->MajorVersion, 1);
    // For example, versions 1, 2 and 3 give "1.2.3".
    QCOMPARE(app_->ShortVersion, QStringLiteral("%1.%2.%3")
                                     .arg(app_->MajorVersion)
                                     .arg(app_->MinorVersion)
                                     .arg(app_->BugVersion));
    QVERIFY(app_->LongVersion.contains(app_->ShortVersion));
}

void TestApp::bindingByName()
{
    // Exactly the 20 command items of either bar carry a handler.
    QStringList bound;
    // A name in both bars, such as FilePrintHelpA4, is counted once.
    for (const MenuBar *bar :
         {static_cast<MenuBar *>(MenuBar1()), static_cast<MenuBar *>(MenuBar2())}) {
        for (QAction *item : bar->AllItems()) {
            if (app_->HasMenuHandler(item->objectName()) && !bound.contains(item->objectName()))
                bound << item->objectName();
        }
    }
    QStringList expected = kBoundNames;
    expected.sort();
    bound.sort();
    QCOMPARE(bound, expected);
    // For a name with no handler HandleMenuCommand returns false, and this holds for plain items,
    // menus and separators alike.
    for (const char *unbound : {"EditUndo", "FileQuit", "FileMenu", "HelpMenu", "UntitledMenu0"})
        QVERIFY(!app_->HandleMenuCommand(QLatin1String(unbound)));

    // Choosing "On" in the bar runs the sound command on the one application object.
    MenuBar1()->Lookup("SoundOn")->trigger();
    QCOMPARE(Module1::SoundFlag, true);
    MenuBar1()->Lookup("SoundOff")->trigger();
    QCOMPARE(Module1::SoundFlag, false);
}

void TestApp::helpPrintingFromEitherBar()
{
    const int before = printing_.opened;
    for (const char *name : {"FilePrintHelpUSLetter", "FilePrintHelpA4"}) {
        int runs = 0;
        // Replaces the handler for this name with a counter, so each bar's item of that name must
        // reach this one handler: two triggers give two runs.
        app_->AddMenuHandler(QLatin1String(name), [&runs] {
            ++runs;
            return true;
        });
        MenuBar1()->Lookup(QLatin1String(name))->trigger();
        MenuBar2()->Lookup(QLatin1String(name))->trigger();
        QCOMPARE(runs, 2);
    }
    // The real help-printing handlers never ran, so printing_ recorded no new print dialog.
    QCOMPARE(printing_.opened, before);
    // Later slots trigger these items and need the real handlers back.
    app_->ApplicationAddMenuHandlers(); // the real handlers again
}

void TestApp::groupCommands_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<QStringList>("group");
    QTest::addColumn<QVariant>("value");
    QTest::newRow("On") << "SoundOn" << kSoundGroup << QVariant(true);
    QTest::newRow("Off") << "SoundOff" << kSoundGroup << QVariant(false);
    // The batch sizes, in the same order as the names in kBatchGroup, so sizes[i] belongs to
    // kBatchGroup[i].
    const int sizes[] = {1, 5, 10, 20, 50, 100};
    for (int i = 0; i < 6; ++i)
        QTest::newRow(qPrintable(kBatchGroup[i]))
            << kBatchGroup[i] << kBatchGroup << QVariant(sizes[i]);
    for (const QString &item : kColourGroup)
        QTest::newRow(qPrintable(item)) << item << kColourGroup << QVariant(item.mid(9));
}

void TestApp::groupCommands()
{
    QFETCH(QString, item);
    QFETCH(QStringList, group);
    QFETCH(QVariant, value);
    // Twice: choosing the checked item again changes nothing.
    for (int round = 0; round < 2; ++round) {
        MenuBar1()->Lookup(item)->trigger();
        // The chosen item must now be the only checked item of its group.
        QCOMPARE(CheckedIn(group), QStringList{item});
        if (group == kSoundGroup)
            QCOMPARE(Module1::SoundFlag, value.toBool());
        else if (group == kBatchGroup)
            QCOMPARE(Module1::BatchSize, value.toInt());
        else
            QCOMPARE(Module1::FontColor, value.toString());
    }
}

void TestApp::groupsKeepOneMark()
{
    // A long mixed sequence of choices leaves one mark per group, matching its global.
    const QStringList all = kSoundGroup + kBatchGroup + kColourGroup;
    for (int i = 0; i < 200; ++i)
        MenuBar1()->Lookup(all[(i * 7) % all.size()])->trigger();
    QCOMPARE(CheckedIn(kSoundGroup).size(), 1);
    QCOMPARE(CheckedIn(kBatchGroup).size(), 1);
    QCOMPARE(CheckedIn(kColourGroup).size(), 1);
    QCOMPARE(Module1::SoundFlag, CheckedIn(kSoundGroup).first() == "SoundOn");
    QCOMPARE(Module1::FontColor, CheckedIn(kColourGroup).first().mid(9));
    const int sizes[] = {1, 5, 10, 20, 50, 100};
    // The index of the checked batch item selects its size, as in groupCommands_data.
    QCOMPARE(Module1::BatchSize, sizes[kBatchGroup.indexOf(CheckedIn(kBatchGroup).first())]);
}

void TestApp::commandAnswers_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<bool>("answer");
    for (const QString &name : kBoundNames) {
        // Only the colour, update-check and help-printing commands are expected to answer true;
        // the rest answer false.
        const bool answer = name.startsWith("FontColor") || name == "CheckforUpdateCheckNow" ||
                            name.startsWith("FilePrintHelp");
        QTest::newRow(qPrintable(name)) << name << answer;
    }
}

void TestApp::commandAnswers()
{
    QFETCH(QString, item);
    QFETCH(bool, answer);
    // Starts at the opposite value, so the comparison shows that the handler wrote the result.
    bool result = !answer;
    QVERIFY(app_->HandleMenuCommand(item, &result));
    QCOMPARE(result, answer);
    // Opening a window twice shows the one window.
    if (item == "Helpshow" || item == "QuorvelHelpAbout" || item == "CheckforUpdateCheckNow") {
        QWidget *first = QApplication::activeWindow();
        Q_UNUSED(first);
        // The number of top-level widgets after the first opening; the second opening must not add
        // one.
        const auto before = QApplication::topLevelWidgets().size();
        app_->HandleMenuCommand(item);
        QCOMPARE(QApplication::topLevelWidgets().size(), before);
    }
}

void TestApp::editItemsActOnFocusedText()
{
    // A window of the test's own, so the edit items act on a known text field.
    QWidget window;
    auto *edit = new QLineEdit(QStringLiteral("bingo"), &window);
    (new QVBoxLayout(&window))->addWidget(edit);
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    edit->setFocus();
    // Retries, because focus arrives through events after setFocus.
    QTRY_COMPARE(QApplication::focusWidget(), edit);

    MenuBar1()->Lookup("EditSelectAll")->trigger();
    QCOMPARE(edit->selectedText(), QStringLiteral("bingo"));
    // Cut through the second bar: both bars' edit items act on whichever widget has focus.
    MenuBar2()->Lookup("EditCut")->trigger();
    QCOMPARE(edit->text(), QString());
    // The cut put "bingo" on the clipboard, so two pastes give "bingobingo".
    MenuBar1()->Lookup("EditPaste")->trigger();
    MenuBar1()->Lookup("EditPaste")->trigger();
    QCOMPARE(edit->text(), QStringLiteral("bingobingo"));
    // One undo takes back only the second paste.
    MenuBar1()->Lookup("EditUndo")->trigger();
    QCOMPARE(edit->text(), QStringLiteral("bingo"));
    MenuBar1()->Lookup("EditSelectAll")->trigger();
    MenuBar1()->Lookup("EditClear")->trigger();
    QCOMPARE(edit->text(), QString());
}

void TestApp::quitClosesCallerWindow()
{
    auto *window = Window1();
    CloseRecorder recorder;
    window->installEventFilter(&recorder);
    // Quit must send Window1 exactly one Close; the recorder refuses it, so the window outlives
    // this slot.
    MenuBar1()->Lookup("FileQuit")->trigger();
    QCOMPARE(recorder.closes, 1);
    window->removeEventFilter(&recorder);
}

void TestApp::releaseEmptiesReferences()
{
    Module1::FontColor = QStringLiteral("Blue");
    Module1::String1 = QStringLiteral("57. 5,7");
    Module1::CardNumber = 12;
    // Release empties the object globals, as the checks below show, while value globals such as
    // CardNumber keep their values.
    Module1::Release();
    QVERIFY(Module1::FontColor.isEmpty());
    QVERIFY(Module1::String1.isEmpty());
    QVERIFY(Module1::NumberSet.empty());
    QVERIFY(Module1::R18.empty());
    QCOMPARE(Module1::CardNumber, 12); // value globals keep their last values
    // Rebuilds the arrays that Release emptied, so they exist at their sizes again.
    Module1::CreateArrays();
}

// Creates the application object that the GUI tests need and runs the slots in order.
QTEST_MAIN(TestApp)
#include "tst_app.moc"
