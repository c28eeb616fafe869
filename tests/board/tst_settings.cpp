// The settings file: what each line does to the values and the menu marks, what is written
// back, and that no failure (a save cut short, a folder that cannot be written, a huge or
// binary file) loses the previous file or keeps the caller window from opening.

#include "app/menubars.h"
#include "app/module1.h"
#include "board/settingsfile.h"
#include "board/window1.h"
#include "boardfixture.h"
#include "common/appfixture.h"
#include "common/fakeprinting.h"
#include "common/files.h"
#include "common/filesizelimit.h"
#include "common/menugroups.h"
#include "common/smalldisk.h"
#include "platform/dialogs.h"
#include "platform/folders.h"
#include "platform/savefile.h"

#include <QAction>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPointer>
#include <QProcess>
#include <QRandomGenerator>
#include <QSlider>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <cstring>
#include <functional>
#include <optional>
#include <unistd.h>

namespace
{

const QByteArray kDefaults = "True\n21084\n1\n1\nBlue\n";
// Settings the user chose, in a file that is there before the test opens the window.
const QByteArray kUsersSettings = "False\n5000\n321\n20\nPurple\n";
const QRegularExpression kNotSaved("the settings could not be saved");
const QRegularExpression kNotCreated("cannot create the settings file");
const QRegularExpression kNotRead("cannot read the settings file");
void setMark(const QString &name, bool checked)
{
    QAction *item = MenuBar1()->Lookup(name);
    item->setCheckable(true);
    item->setChecked(checked);
}

// A Preferences folder of one test's own: prefs/ inside a temporary folder, not made yet.
struct Prefs {
    QTemporaryDir dir;
    FixedFolders folders{dir.filePath(QStringLiteral("prefs"))};
    ScopedSeam<Folders> seam{&folders};

    QString folder() const { return folders.Preferences(); }
    QString file() const { return QDir(folder()).filePath(QStringLiteral("quorvel.txt")); }
    QStringList entries() const
    {
        return QDir(folder()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    }
};

// Keeps the messages the program shows instead of showing them. A message can stand open
// for a while, as a real one does until the operator answers: whileShown then runs in an
// event loop of the message's own, which ends when the program quits.
class MessageDialogs final : public Dialogs
{
public:
    QStringList messages;
    QList<QWidget *> parents;
    std::function<void()> whileShown;
    void Message(QWidget *parent, const QString &text) override
    {
        messages << text;
        parents << parent;
        if (whileShown) {
            QEventLoop shown;
            shown_ = &shown;
            QTimer::singleShot(0, &shown, whileShown);
            shown.exec();
            shown_ = nullptr;
        }
    }
    // The operator answers the message that stands open.
    void Answer()
    {
        if (shown_)
            shown_->exit();
    }

private:
    QEventLoop *shown_ = nullptr;
};

// The message of a failed save: where, why and the strip number not kept.
bool tellsSaveFailed(const QString &message, const QString &path, const QString &why,
                     qint32 nextStrip)
{
    return message.startsWith(QStringLiteral("The settings could not be saved.")) &&
           message.contains(QStringLiteral("File: ") + path + QLatin1Char('\n')) &&
           message.contains(QStringLiteral("Reason: ") + why) &&
           message.contains(
               QStringLiteral("The next strip number, %1, was not kept.").arg(nextStrip));
}

// Writes the first limit bytes of a file and then fails, as a full disk or a crash would.
class StoppingSaver final : public FileSaver
{
public:
    explicit StoppingSaver(qsizetype limit) : limit_(limit) {}

protected:
    bool Write(QIODevice &file, const QByteArray &data) override
    {
        const qsizetype n = qMin(limit_, data.size());
        if (file.write(data.constData(), n) != n)
            return false;
        return n == data.size();
    }

private:
    qsizetype limit_;
};

// The two ways a save is cut short after some bytes: the writing itself stops, or every
// write is accepted and the kernel refuses the text when it is flushed.
enum class Stop { Writing, AtFlush };

void addStopRows()
{
    QTest::addColumn<Stop>("stop");
    QTest::newRow("writing stops") << Stop::Writing;
    QTest::newRow("refused at the flush") << Stop::AtFlush;
}

// Runs action with every save cut short after limit bytes; false when that cannot be set up.
template <class Action> bool stoppingAt(Stop stop, qsizetype limit, Action action)
{
    if (stop == Stop::Writing) {
        StoppingSaver stopping(limit);
        ScopedSeam<FileSaver> seam(&stopping);
        action();
        return true;
    }
    // The settings text is buffered until the save flushes it, so that is where the kernel
    // refuses it.
    FileSizeLimit sizeLimit(limit);
    if (!sizeLimit.set())
        return false;
    action();
    return true;
}

// A device that never ends.
class EndlessDevice final : public QIODevice
{
public:
    explicit EndlessDevice(char fill) : fill_(fill) { open(QIODevice::ReadOnly); }
    bool isSequential() const override { return true; }
    qint64 handed = 0;

protected:
    qint64 readData(char *data, qint64 size) override
    {
        memset(data, fill_, size_t(size));
        handed += size;
        return size;
    }
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    char fill_;
};

} // namespace

Q_DECLARE_METATYPE(Stop)

class TestSettings final : public QObject
{
    Q_OBJECT

private:
    // A new caller window, not shown, with every mark of the three groups cleared and the
    // settings globals at values that no file row gives.
    class Window1 *freshWindow()
    {
        delete Window1IfOpen();
        for (const QStringList *group : {&kSoundGroup, &kBatchGroup, &kColourGroup}) {
            for (const QString &name : *group)
                setMark(name, false);
        }
        Module1::SoundFlag = false;
        Module1::CardNumber = -77;
        Module1::BatchSize = -77;
        Module1::FontColor = QStringLiteral("unset");
        return Window1();
    }

    void verifyDefaultsApplied(class Window1 *window)
    {
        QCOMPARE(Module1::SoundFlag, true);
        QCOMPARE(window->Slider1()->value(), 21084);
        QCOMPARE(Module1::CardNumber, 1);
        QCOMPARE(Module1::BatchSize, 1);
        QCOMPARE(Module1::FontColor, QStringLiteral("Blue"));
        QCOMPARE(CheckedIn(kSoundGroup), QStringList{"SoundOn"});
        QCOMPARE(CheckedIn(kBatchGroup), QStringList{"PrintBatchSizeBingoSheets"});
        QCOMPARE(CheckedIn(kColourGroup), QStringList{"FontColorBlue"});
        QCOMPARE(window->Timer1()->interval(), 9916);
    }

    // Runs the event loop as main() does until the program quits, and gives its status.
    // Only the window's own close may end it, not the last window's going. A loop still
    // running after the wait for events (a close stuck on its message) is ended here and
    // gives none; the close then goes on and quits all the same.
    std::optional<int> runUntilQuit()
    {
        QGuiApplication::setQuitOnLastWindowClosed(false);
        bool stuck = false;
        QTimer safety;
        safety.setSingleShot(true);
        connect(&safety, &QTimer::timeout, [&stuck] {
            stuck = true;
            QCoreApplication::exit(3);
        });
        safety.start(QUORVEL_EVENT_WAIT_MS);
        const int status = QCoreApplication::exec();
        safety.stop();
        QGuiApplication::setQuitOnLastWindowClosed(true);
        if (stuck)
            return std::nullopt;
        return status;
    }

    MessageDialogs dialogs_;
    ScopedSeam<Dialogs> dialogsSeam_{&dialogs_};

private slots:
    void initTestCase() { StartTestApp(); }
    void init() { dialogs_ = MessageDialogs(); }
    void cleanup() { delete Window1IfOpen(); }

    void readerSplitsLines_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QStringList>("lines");

        const QStringList abcde = {"a", "b", "c", "d", "e"};
        QTest::newRow("LF") << QByteArray("a\nb\nc\nd\ne\n") << abcde;
        QTest::newRow("CRLF") << QByteArray("a\r\nb\r\nc\r\nd\r\ne\r\n") << abcde;
        QTest::newRow("CR") << QByteArray("a\rb\rc\rd\re\r") << abcde;
        QTest::newRow("mixed, no end on the last") << QByteArray("a\r\nb\rc\nd\r\ne") << abcde;
        QTest::newRow("LF CR is two ends")
            << QByteArray("a\n\rb\nc\n") << QStringList{"a", "", "b", "c", ""};
        QTest::newRow("CR CR is two ends")
            << QByteArray("a\r\rb") << QStringList{"a", "", "b", "", ""};
        QTest::newRow("blank lines kept")
            << QByteArray("\n\n\nd\n") << QStringList{"", "", "", "d", ""};
        QTest::newRow("nothing") << QByteArray() << QStringList{"", "", "", "", ""};
        QTest::newRow("lines after the fifth unused")
            << QByteArray("a\nb\nc\nd\ne\nf\ng\n") << abcde;
        QTest::newRow("byte-order mark passed over") << QByteArray("\xEF\xBB\xBF"
                                                                   "a\nb\nc\nd\ne\n")
                                                     << abcde;
        QTest::newRow("blanks and tabs kept")
            << QByteArray(" a\tb \n\n\n\n Blue ") << QStringList{" a\tb ", "", "", "", " Blue "};
        QTest::newRow("NUL bytes kept")
            << QByteArray("a\0b\n", 4)
            << QStringList{QString::fromLatin1("a\0b", 3), "", "", "", ""};
        // Read a chunk at a time: the CR ends the first chunk, its LF starts the next.
        const QByteArray longLine(64 * 1024 - 1, 'x');
        QTest::newRow("CRLF split between reads")
            << longLine + "\r\nb\nc\nd\ne\n"
            << QStringList{QString::fromLatin1(longLine), "b", "c", "d", "e"};
        QTest::newRow("every byte kept as one character")
            << QByteArray("\xFF\xC3\xA4\x80\n")
            << QStringList{QString::fromLatin1("\xFF\xC3\xA4\x80"), "", "", "", ""};
    }

    void readerSplitsLines()
    {
        QFETCH(QByteArray, text);
        QFETCH(QStringList, lines);
        const SettingsLines read = ReadSettingsLines(text);
        QCOMPARE(QStringList(read.begin(), read.end()), lines);
    }

    // A line longer than the cap keeps its first kSettingsLineCap bytes; the lines after it
    // are still found.
    void readerCapsLongLines_data()
    {
        QTest::addColumn<int>("longLine");
        for (int k = 0; k < 5; ++k)
            QTest::addRow("line %d of 100000 characters", k + 1) << k;
    }

    void readerCapsLongLines()
    {
        QFETCH(int, longLine);
        QStringList lines = {"True", "2000", "3", "5", "Red"};
        lines[longLine] = QString(100000, QLatin1Char('7'));
        const SettingsLines read = ReadSettingsLines(lines.join(QLatin1Char('\n')).toLatin1());
        for (int k = 0; k < 5; ++k) {
            const QString expected =
                k == longLine ? lines[k].left(int(kSettingsLineCap)) : lines[k];
            QCOMPARE(read[size_t(k)], expected);
        }
    }

    void readerStopsOnEndlessInput_data()
    {
        QTest::addColumn<char>("fill");
        QTest::newRow("no line end ever") << 'x';
        QTest::newRow("only line ends") << '\n';
    }

    void readerStopsOnEndlessInput()
    {
        QFETCH(char, fill);
        EndlessDevice device(fill);
        const SettingsLines read = ReadSettingsLines(device);
        QVERIFY(device.handed <= kSettingsReadCap);
        if (fill == 'x') {
            QCOMPARE(read[0], QString(int(kSettingsLineCap), QLatin1Char('x')));
            QCOMPARE(read[1], QString());
        } else {
            QVERIFY(device.handed < 64 * 1024 + 1);
            for (const QString &line : read)
                QCOMPARE(line, QString());
        }
    }

    void numbers_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<qint32>("number");
        QTest::newRow("plain") << "21084" << 21084;
        QTest::newRow("negative") << "-5" << -5;
        QTest::newRow("leading blanks") << "  42" << 42;
        QTest::newRow("trailing text") << "12345abc" << 12345;
        QTest::newRow("no number") << "fast" << 0;
        QTest::newRow("empty") << "" << 0;
        QTest::newRow("fraction dropped") << "20.9" << 20;
        QTest::newRow("negative fraction dropped") << "-3.7" << -3;
        QTest::newRow("largest Int32") << "2147483647" << 2147483647;
        QTest::newRow("one past the largest") << "2147483648" << 2147483647;
        QTest::newRow("far beyond") << "99999999999999999999999" << 2147483647;
        QTest::newRow("smallest Int32") << "-2147483648" << qint32(-2147483647 - 1);
        QTest::newRow("far below") << "-99999999999" << qint32(-2147483647 - 1);
        QTest::newRow("huge exponent") << "1e400" << 2147483647;
        QTest::newRow("tiny exponent") << "1e-400" << 0;
    }

    void numbers()
    {
        QFETCH(QString, line);
        QFETCH(qint32, number);
        QCOMPARE(NumberFromLine(line), number);
    }

    // Opening with no file: it is made with the five defaults, which then apply.
    void missingFileIsCreated()
    {
        Prefs prefs;
        class Window1 *window = freshWindow();
        window->getPlist();
        QCOMPARE(contents(prefs.file()), kDefaults);
        QCOMPARE(prefs.entries(), QStringList{"quorvel.txt"});
        verifyDefaultsApplied(window);
        QCOMPARE(window->Speed()->text(), QStringLiteral("9.9 Sec"));
    }

    void load_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<bool>("sound");
        QTest::addColumn<int>("slider");
        QTest::addColumn<qint32>("card");
        QTest::addColumn<qint32>("batch");
        QTest::addColumn<QString>("colour");
        QTest::addColumn<QString>("batchMark");  // "" for none
        QTest::addColumn<QString>("colourMark"); // "" for none
        QTest::addColumn<QByteArray>("saved");   // the file after the next save

        const QString none;
        QTest::newRow("defaults") << kDefaults << true << 21084 << 1 << 1 << "Blue"
                                  << kBatchGroup[0] << kColourGroup[0] << kDefaults;
        // The slider cannot go below 1000, so the 0 it is handed becomes 1000.
        QTest::newRow("empty file") << QByteArray() << false << 1000 << 0 << 0 << "" << none << none
                                    << QByteArray("False\n1000\n0\n0\n\n");
        QTest::newRow("three lines") << QByteArray("True\n5000\n42\n") << true << 5000 << 42 << 0
                                     << "" << none << none << QByteArray("True\n5000\n42\n0\n\n");
        // 7000 is the slider's design value: the period must still follow the file.
        QTest::newRow("True and a blank")
            << QByteArray("True \n7000\n1\n1\nBlue\n") << false << 7000 << 1 << 1 << "Blue"
            << kBatchGroup[0] << kColourGroup[0] << QByteArray("False\n7000\n1\n1\nBlue\n");
        QTest::newRow("False") << QByteArray("False\n21084\n1\n1\nBlue\n") << false << 21084 << 1
                               << 1 << "Blue" << kBatchGroup[0] << kColourGroup[0]
                               << QByteArray("False\n21084\n1\n1\nBlue\n");
        QTest::newRow("other word")
            << QByteArray("Yes\n21084\n1\n1\nBlue\n") << false << 21084 << 1 << 1 << "Blue"
            << kBatchGroup[0] << kColourGroup[0] << QByteArray("False\n21084\n1\n1\nBlue\n");
        QTest::newRow("digit") << QByteArray("1\n21084\n1\n1\nBlue\n") << false << 21084 << 1 << 1
                               << "Blue" << kBatchGroup[0] << kColourGroup[0]
                               << QByteArray("False\n21084\n1\n1\nBlue\n");
        // Every text comparison of the program ignores letter case.
        QTest::newRow("true in lower case")
            << QByteArray("true\n21084\n1\n1\nBlue\n") << true << 21084 << 1 << 1 << "Blue"
            << kBatchGroup[0] << kColourGroup[0] << kDefaults;
        QTest::newRow("5 and Green")
            << QByteArray("True\n1000\n9\n5\nGreen\n") << true << 1000 << 9 << 5 << "Green"
            << kBatchGroup[1] << kColourGroup[1] << QByteArray("True\n1000\n9\n5\nGreen\n");
        QTest::newRow("10 and Red")
            << QByteArray("True\n26000\n9\n10\nRed\n") << true << 26000 << 9 << 10 << "Red"
            << kBatchGroup[2] << kColourGroup[2] << QByteArray("True\n26000\n9\n10\nRed\n");
        QTest::newRow("20 and Orange")
            << QByteArray("True\n8000\n9\n20\nOrange\n") << true << 8000 << 9 << 20 << "Orange"
            << kBatchGroup[3] << kColourGroup[3] << QByteArray("True\n8000\n9\n20\nOrange\n");
        QTest::newRow("50 and Purple")
            << QByteArray("True\n8000\n9\n50\nPurple\n") << true << 8000 << 9 << 50 << "Purple"
            << kBatchGroup[4] << kColourGroup[4] << QByteArray("True\n8000\n9\n50\nPurple\n");
        QTest::newRow("100 and Black")
            << QByteArray("True\n8000\n9\n100\nBlack\n") << true << 8000 << 9 << 100 << "Black"
            << kBatchGroup[5] << kColourGroup[5] << QByteArray("True\n8000\n9\n100\nBlack\n");
        QTest::newRow("batch 7 kept without a mark")
            << QByteArray("True\n21084\n1\n7\nBlue\n") << true << 21084 << 1 << 7 << "Blue" << none
            << kColourGroup[0] << QByteArray("True\n21084\n1\n7\nBlue\n");
        QTest::newRow("Blue and a blank kept without a mark")
            << QByteArray("True\n21084\n1\n1\nBlue \n") << true << 21084 << 1 << 1 << "Blue "
            << kBatchGroup[0] << none << QByteArray("True\n21084\n1\n1\nBlue \n");
        QTest::newRow("other colour kept without a mark")
            << QByteArray("True\n21084\n1\n1\nTeal\n") << true << 21084 << 1 << 1 << "Teal"
            << kBatchGroup[0] << none << QByteArray("True\n21084\n1\n1\nTeal\n");
        QTest::newRow("colour in lower case marks and is kept as written")
            << QByteArray("True\n21084\n1\n1\nred\n") << true << 21084 << 1 << 1 << "red"
            << kBatchGroup[0] << kColourGroup[2] << QByteArray("True\n21084\n1\n1\nred\n");
        QTest::newRow("non-ASCII colour kept byte for byte")
            << QByteArray("True\n21084\n1\n1\nBl\xC3\xA4u\xFF\n") << true << 21084 << 1 << 1
            << QString::fromLatin1("Bl\xC3\xA4u\xFF") << kBatchGroup[0] << none
            << QByteArray("True\n21084\n1\n1\nBl\xC3\xA4u\xFF\n");
        QTest::newRow("slider line not a number")
            << QByteArray("True\nfast\n1\n1\nBlue\n") << true << 1000 << 1 << 1 << "Blue"
            << kBatchGroup[0] << kColourGroup[0] << QByteArray("True\n1000\n1\n1\nBlue\n");
        QTest::newRow("slider above its range")
            << QByteArray("True\n99999\n1\n1\nBlue\n") << true << 26000 << 1 << 1 << "Blue"
            << kBatchGroup[0] << kColourGroup[0] << QByteArray("True\n26000\n1\n1\nBlue\n");
        QTest::newRow("seven lines leave five")
            << QByteArray("True\n21084\n1\n1\nBlue\nextra\nmore\n") << true << 21084 << 1 << 1
            << "Blue" << kBatchGroup[0] << kColourGroup[0] << kDefaults;
        QTest::newRow("CRLF") << QByteArray("False\r\n2000\r\n9\r\n10\r\nRed\r\n") << false << 2000
                              << 9 << 10 << "Red" << kBatchGroup[2] << kColourGroup[2]
                              << QByteArray("False\n2000\n9\n10\nRed\n");
        QTest::newRow("CR") << QByteArray("False\r2000\r9\r10\rRed\r") << false << 2000 << 9 << 10
                            << "Red" << kBatchGroup[2] << kColourGroup[2]
                            << QByteArray("False\n2000\n9\n10\nRed\n");
        QTest::newRow("mixed line ends, none at the end")
            << QByteArray("True\r\n3000\r4\n50\r\nPurple") << true << 3000 << 4 << 50 << "Purple"
            << kBatchGroup[4] << kColourGroup[4] << QByteArray("True\n3000\n4\n50\nPurple\n");
        QTest::newRow("beyond 32 bits")
            << QByteArray("True\n99999999999\n99999999999\n-99999999999\nBlue\n") << true << 26000
            << 2147483647 << qint32(-2147483647 - 1) << "Blue" << none << kColourGroup[0]
            << QByteArray("True\n26000\n2147483647\n-2147483648\nBlue\n");
        QTest::newRow("fractions and exponents")
            << QByteArray("True\n  12345.9abc\n1e300\n20.9\nBlue\n") << true << 12345 << 2147483647
            << 20 << "Blue" << kBatchGroup[3] << kColourGroup[0]
            << QByteArray("True\n12345\n2147483647\n20\nBlue\n");
        QTest::newRow("byte-order mark")
            << QByteArray("\xEF\xBB\xBF"
                          "True\n21084\n1\n1\nBlue\n")
            << true << 21084 << 1 << 1 << "Blue" << kBatchGroup[0] << kColourGroup[0] << kDefaults;
    }

    // Each file: the values and marks it gives, the file left as it was at opening, and
    // what the next save writes.
    void load()
    {
        QFETCH(QByteArray, text);
        QFETCH(bool, sound);
        QFETCH(int, slider);
        QFETCH(qint32, card);
        QFETCH(qint32, batch);
        QFETCH(QString, colour);
        QFETCH(QString, batchMark);
        QFETCH(QString, colourMark);
        QFETCH(QByteArray, saved);

        Prefs prefs;
        QVERIFY(writeFile(prefs.file(), text));
        class Window1 *window = freshWindow();
        Module1::SoundFlag = !sound;
        window->getPlist();

        QCOMPARE(contents(prefs.file()), text);
        QCOMPARE(Module1::SoundFlag, sound);
        QCOMPARE(CheckedIn(kSoundGroup), QStringList{sound ? "SoundOn" : "SoundOff"});
        QCOMPARE(window->Slider1()->value(), slider);
        // The slider's handler ran, whether or not the value changed.
        QCOMPARE(window->Timer1()->interval(), 31000 - slider);
        QCOMPARE(Module1::CardNumber, card);
        QCOMPARE(Module1::BatchSize, batch);
        QCOMPARE(CheckedIn(kBatchGroup),
                 batchMark.isEmpty() ? QStringList() : QStringList{batchMark});
        QCOMPARE(Module1::FontColor, colour);
        QCOMPARE(CheckedIn(kColourGroup),
                 colourMark.isEmpty() ? QStringList() : QStringList{colourMark});

        window->savePlist();
        QCOMPARE(contents(prefs.file()), saved);
    }

    // The design period is 5000 ms; a file holding the slider's own value 7000 must still
    // give 24000 ms and its label, though the slider reports no change.
    void sliderAtItsCurrentValueStillSetsTheSpeed()
    {
        Prefs prefs;
        QVERIFY(writeFile(prefs.file(), "True\n7000\n1\n1\nBlue\n"));
        class Window1 *window = freshWindow();
        QCOMPARE(window->Slider1()->value(), 7000);
        QCOMPARE(window->Timer1()->interval(), 5000);
        window->getPlist();
        QCOMPARE(window->Timer1()->interval(), 24000);
        QCOMPARE(window->Speed()->text(), QStringLiteral("24 Sec"));
    }

    // A value outside the tables leaves its group's marks as they were; one inside moves
    // the group's single mark.
    void unknownValuesLeaveMarks()
    {
        Prefs prefs;
        class Window1 *window = freshWindow();
        setMark(kBatchGroup[3], true);
        setMark(kColourGroup[1], true);
        QVERIFY(writeFile(prefs.file(), "False\n2000\n5\n7\nTeal\n"));
        window->getPlist();
        QCOMPARE(CheckedIn(kBatchGroup), QStringList{kBatchGroup[3]});
        QCOMPARE(CheckedIn(kColourGroup), QStringList{kColourGroup[1]});

        QVERIFY(writeFile(prefs.file(), "False\n2000\n5\n100\nblack\n"));
        window->getPlist();
        QCOMPARE(CheckedIn(kBatchGroup), QStringList{kBatchGroup[5]});
        QCOMPARE(CheckedIn(kColourGroup), QStringList{kColourGroup[5]});
    }

    void saveWritesCurrentValues_data()
    {
        QTest::addColumn<bool>("sound");
        QTest::addColumn<int>("slider");
        QTest::addColumn<qint32>("card");
        QTest::addColumn<qint32>("batch");
        QTest::addColumn<QString>("colour");
        QTest::addColumn<QByteArray>("saved");
        QTest::newRow("sound off")
            << false << 21084 << 1 << 1 << "Blue" << QByteArray("False\n21084\n1\n1\nBlue\n");
        QTest::newRow("strip number advanced by printing")
            << true << 21084 << 101 << 100 << "Blue" << QByteArray("True\n21084\n101\n100\nBlue\n");
        QTest::newRow("slider moved, other colour")
            << true << 13000 << 1 << 50 << "Orange" << QByteArray("True\n13000\n1\n50\nOrange\n");
        QTest::newRow("extreme numbers")
            << true << 1000 << qint32(-2147483647 - 1) << 2147483647 << ""
            << QByteArray("True\n1000\n-2147483648\n2147483647\n\n");
    }

    void saveWritesCurrentValues()
    {
        QFETCH(bool, sound);
        QFETCH(int, slider);
        QFETCH(qint32, card);
        QFETCH(qint32, batch);
        QFETCH(QString, colour);
        QFETCH(QByteArray, saved);

        Prefs prefs;
        class Window1 *window = freshWindow();
        window->getPlist();
        Module1::SoundFlag = sound;
        window->Slider1()->setValue(slider);
        Module1::CardNumber = card;
        Module1::BatchSize = batch;
        Module1::FontColor = colour;
        window->savePlist();
        QCOMPARE(contents(prefs.file()), saved);
        QCOMPARE(prefs.entries(), QStringList{"quorvel.txt"});

        // And the next opening reads the same values back.
        window = freshWindow();
        window->getPlist();
        QCOMPARE(Module1::SoundFlag, sound);
        QCOMPARE(window->Slider1()->value(), slider);
        QCOMPARE(Module1::CardNumber, card);
        QCOMPARE(Module1::BatchSize, batch);
        QCOMPARE(Module1::FontColor, colour);
    }

    // A save that stops after any number of bytes, whether the writing stops or the kernel
    // refuses the text when it is flushed (as on a full disk), leaves the previous file whole
    // and no stray file beside it, and says so; the next opening reads the previous values.
    void interruptedSaveKeepsPreviousFile_data() { addStopRows(); }

    void interruptedSaveKeepsPreviousFile()
    {
        QFETCH(Stop, stop);
        Prefs prefs;
        const QByteArray good = "False\n5000\n321\n20\nPurple\n";
        QVERIFY(writeFile(prefs.file(), good));
        class Window1 *window = freshWindow();
        window->getPlist();
        Module1::SoundFlag = true;
        window->Slider1()->setValue(26000);
        Module1::CardNumber = 123456;
        Module1::BatchSize = 100;
        Module1::FontColor = QStringLiteral("Green");
        const QByteArray next = "True\n26000\n123456\n100\nGreen\n";

        // Qt keeps no reason when the disk took part of the text, so only the step is certain.
        const QString why = stop == Stop::Writing ? QStringLiteral("Writing stopped part-way")
                                                  : QStringLiteral("The text could not be written");
        for (qsizetype k = 0; k <= next.size(); ++k) {
            if (k < next.size())
                QTest::ignoreMessage(QtWarningMsg, kNotSaved);
            QVERIFY(stoppingAt(stop, k, [window] { window->savePlist(); }));
            QCOMPARE(prefs.entries(), QStringList{"quorvel.txt"});
            QCOMPARE(contents(prefs.file()), k < next.size() ? good : next);
            // Each failed save is shown; the one that succeeds is not.
            QCOMPARE(dialogs_.messages.size(), qMin(k + 1, next.size()));
            QVERIFY2(tellsSaveFailed(dialogs_.messages.last(), prefs.file(), why, 123456),
                     qPrintable(dialogs_.messages.last()));
        }
    }

    // Making the file with the defaults stops part-way: no empty or half file is left (it
    // would be read as settings from then on), the defaults apply, the failure is reported,
    // and the next opening makes the file.
    void interruptedCreationLeavesNoFile_data() { addStopRows(); }

    void interruptedCreationLeavesNoFile()
    {
        QFETCH(Stop, stop);
        Prefs prefs;
        for (qsizetype k = 0; k < kDefaults.size(); ++k) {
            QTest::ignoreMessage(QtWarningMsg, kNotCreated);
            QTest::ignoreMessage(QtWarningMsg, kNotRead);
            class Window1 *window = freshWindow();
            QVERIFY(stoppingAt(stop, k, [window] { window->getPlist(); }));
            QVERIFY(!QFileInfo::exists(prefs.file()));
            QCOMPARE(prefs.entries(), QStringList());
            verifyDefaultsApplied(window);
        }
        freshWindow()->getPlist();
        QCOMPARE(contents(prefs.file()), kDefaults);
    }

    // Where the Preferences folder cannot be made, or the settings file cannot be read or
    // written, the window still opens on the defaults and nothing that was there is lost.
    void unusablePlaces_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("folder path is a file") << "folder is a file";
        QTest::newRow("folder under a file") << "folder under a file";
        QTest::newRow("settings file is a folder") << "file is a folder";
        QTest::newRow("no Preferences folder") << "no folder";
        QTest::newRow("read-only folder") << "read-only folder";
        QTest::newRow("unreadable file") << "unreadable file";
    }

    void unusablePlaces()
    {
        QFETCH(QString, kind);
        const bool root = ::geteuid() == 0;
        if (root && (kind == "read-only folder" || kind == "unreadable file"))
            QSKIP("permissions do not stop root");

        QTemporaryDir dir;
        QString folder = dir.filePath(QStringLiteral("prefs"));
        const QString blocker = dir.filePath(QStringLiteral("blocker"));
        const QByteArray good = "False\n5000\n321\n20\nPurple\n";
        QString kept; // a file that must stay as it is
        QByteArray keptBytes;
        bool readable = false;
        if (kind == "folder is a file") {
            QVERIFY(writeFile(folder, "not a folder"));
            kept = folder;
            keptBytes = "not a folder";
        } else if (kind == "folder under a file") {
            QVERIFY(writeFile(blocker, "a file"));
            folder = blocker + QStringLiteral("/prefs");
            kept = blocker;
            keptBytes = "a file";
        } else if (kind == "file is a folder") {
            QVERIFY(QDir().mkpath(folder + QStringLiteral("/quorvel.txt")));
        } else if (kind == "no folder") {
            folder.clear();
        } else if (kind == "read-only folder") {
            kept = folder + QStringLiteral("/quorvel.txt");
            keptBytes = good;
            QVERIFY(writeFile(kept, good));
            QVERIFY(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner));
            readable = true;
        } else if (kind == "unreadable file") {
            kept = folder + QStringLiteral("/quorvel.txt");
            QVERIFY(writeFile(kept, good));
            QVERIFY(QFile::setPermissions(kept, QFile::WriteOwner));
        }
        FixedFolders folders(folder);
        ScopedSeam<Folders> seam(&folders);

        class Window1 *window = freshWindow();
        window->getPlist();
        if (readable) {
            QCOMPARE(Module1::CardNumber, 321);
            QCOMPARE(Module1::FontColor, QStringLiteral("Purple"));
        } else {
            verifyDefaultsApplied(window);
        }
        window->Initialize();

        Module1::CardNumber = 999;
        if (kind != "unreadable file")
            QTest::ignoreMessage(QtWarningMsg, kNotSaved);
        window->savePlist();
        // Every save here fails but the one that replaces the unreadable file.
        QCOMPARE(dialogs_.messages.size(), kind == "unreadable file" ? 0 : 1);
        if (!dialogs_.messages.isEmpty()) {
            QVERIFY2(dialogs_.messages.at(0).contains(
                         QStringLiteral("The next strip number, 999, was not kept.")),
                     qPrintable(dialogs_.messages.at(0)));
        }
        if (!kept.isEmpty() && !keptBytes.isEmpty())
            QCOMPARE(contents(kept), keptBytes);
        if (kind == "file is a folder")
            QVERIFY(QFileInfo(folder + QStringLiteral("/quorvel.txt")).isDir());
        if (kind == "read-only folder") {
            QCOMPARE(QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                     QStringList{"quorvel.txt"});
            QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        }
        QVERIFY(!QFileInfo::exists(QDir::current().filePath(QStringLiteral("quorvel.txt"))));
    }

    // A save that fails while the caller window is on the screen, at its close (the close
    // button, Alt+F4 or Quit all close it) or at the end of a print job, is shown to the
    // operator with the file, the reason and the strip number not kept, and a close still
    // ends the program. A quit by a signal waits on no message: stderr alone tells, and a
    // signal that comes while the message of a close stands open ends the program at once.
    void failedSaveShown_data()
    {
        QTest::addColumn<QString>("way");
        QTest::addColumn<bool>("shown");
        QTest::newRow("window closed") << "close" << true;
        QTest::newRow("end of a print job") << "print" << true;
        QTest::newRow("quit by a signal") << "signal" << false;
        QTest::newRow("quit by a signal while the message stands") << "signal while shown" << true;
    }

    void failedSaveShown()
    {
        QFETCH(QString, way);
        QFETCH(bool, shown);
        // A folder where the settings file belongs: every save fails, as root too.
        Prefs prefs;
        QVERIFY(QDir().mkpath(prefs.file()));
        QTemporaryDir printed;
        PdfPrinting printing(printed.filePath(QStringLiteral("strips.pdf")));
        ScopedSeam<Printing> printingSeam(&printing);

        QTest::ignoreMessage(QtWarningMsg, kNotRead);
        class Window1 *window = freshWindow();
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        Module1::CardNumber = 4321;
        Module1::BatchSize = 2;
        QTest::ignoreMessage(QtWarningMsg, kNotSaved);
        if (way == "signal while shown")
            dialogs_.whileShown = [window] { window->CloseUnattended(); };

        // The print job has no close: it ends the event loop itself.
        QPointer<class Window1> open = window;
        QTimer::singleShot(0, window, [window, way] {
            if (way == "print") {
                App()->BingoPrint();
                QCoreApplication::exit(0);
            } else if (way == "signal") {
                window->CloseUnattended();
            } else {
                window->close();
            }
        });
        const std::optional<int> status = runUntilQuit();
        QVERIFY2(status, "the close got stuck");
        QCOMPARE(*status, 0);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(open.isNull(), way != "print");

        QCOMPARE(dialogs_.messages.size(), shown ? 1 : 0);
        if (shown) {
            QCOMPARE(dialogs_.parents.at(0), window);
            const qint32 next = way == "print" ? 4323 : 4321;
            QVERIFY2(tellsSaveFailed(dialogs_.messages.at(0), prefs.file(),
                                     QStringLiteral("Filename refers to a directory"), next),
                     qPrintable(dialogs_.messages.at(0)));
        }
    }

    // Once closing has begun no number is called or spoken, also while a failed save's message
    // holds the close open: the calling timer would tick on in the message's event loop. The
    // game calls every millisecond here, and a timer of the same period shows that the event
    // loop ran long enough for many of its ticks.
    void closingEndsTheGame_data()
    {
        QTest::addColumn<QString>("way");
        QTest::newRow("saved") << "saved";
        QTest::newRow("failed save, message answered") << "answered";
        QTest::newRow("failed save, quit by a signal while the message stands") << "signal";
    }

    void closingEndsTheGame()
    {
        QFETCH(QString, way);
        Prefs prefs;
        if (way != "saved") {
            QVERIFY(QDir().mkpath(prefs.file())); // every save fails
            QTest::ignoreMessage(QtWarningMsg, kNotRead);
            QTest::ignoreMessage(QtWarningMsg, kNotSaved);
        }
        RecordingSpeech speech;
        ScopedSeam<Speech> speechSeam(&speech);
        class Window1 *window = freshWindow();
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        Module1::SoundFlag = true;
        window->StartGame_Action();
        window->Timer1()->setInterval(1);
        // The game calls on its own before the close.
        QTRY_VERIFY(Module1::Balls >= 3);

        constexpr int kTicks = 50;
        int ticks = 0;
        QTimer reference;
        reference.setInterval(1);
        connect(&reference, &QTimer::timeout, [&, window] {
            if (++ticks < kTicks)
                return;
            reference.stop();
            if (way == "answered")
                dialogs_.Answer();
            else
                window->CloseUnattended();
        });
        dialogs_.whileShown = [&reference] { reference.start(); };

        qint32 calledBeforeClose = -1;
        qsizetype spokenBeforeClose = -1;
        QTimer::singleShot(0, window, [&, window] {
            calledBeforeClose = Module1::Balls;
            spokenBeforeClose = speech.spoken.size();
            window->close();
        });
        const std::optional<int> status = runUntilQuit();
        QVERIFY2(status, "the close got stuck");
        QCOMPARE(*status, 0);
        QCOMPARE(dialogs_.messages.size(), way == "saved" ? 0 : 1);
        if (way != "saved")
            QCOMPARE(ticks, kTicks);
        QVERIFY(calledBeforeClose >= 3);
        QCOMPARE(Module1::Balls, calledBeforeClose);
        QCOMPARE(speech.spoken.size(), spokenBeforeClose);
    }

    // Files no one should have: the window opens on what their first five lines give, the
    // file is not touched by opening, and the next save writes five plain lines.
    void hugeAndJunkFiles_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<qint32>("card");
        QTest::addColumn<int>("colourLength");

        QRandomGenerator random(20240611);
        QByteArray junk(10 * 1024 * 1024, Qt::Uninitialized);
        random.fillRange(reinterpret_cast<quint32 *>(junk.data()), junk.size() / 4);

        QTest::newRow("10 MB without a line end")
            << QByteArray(10 * 1024 * 1024, '5') << qint32(0) << 0;
        QTest::newRow("10 MB of binary junk") << junk << qint32(-1) << -1;
        QTest::newRow("good lines, then 10 MB of junk")
            << QByteArray("True\n21084\n77\n1\nBlue\n") + junk << qint32(77) << 4;
        QTest::newRow("10 MB of line ends") << QByteArray(10 * 1024 * 1024, '\n') << qint32(0) << 0;
        QTest::newRow("100000-character first line")
            << QByteArray(100000, 'T') + "\n21084\n77\n1\nBlue\n"
            << qint32(77) << 4;
        QTest::newRow("100000-character colour line")
            << QByteArray("True\n21084\n77\n1\n") + QByteArray(100000, 'c') << qint32(77)
            << int(kSettingsLineCap);
    }

    void hugeAndJunkFiles()
    {
        QFETCH(QByteArray, text);
        QFETCH(qint32, card);
        QFETCH(int, colourLength);

        Prefs prefs;
        QVERIFY(writeFile(prefs.file(), text));
        class Window1 *window = freshWindow();
        window->show();
        QVERIFY(window->isVisible());
        QVERIFY(contents(prefs.file()) == text);
        const SettingsLines expected = ReadSettingsLines(text);
        QCOMPARE(Module1::FontColor, expected[4]);
        if (card >= 0)
            QCOMPARE(Module1::CardNumber, card);
        if (colourLength >= 0)
            QCOMPARE(Module1::FontColor.size(), colourLength);
        QCOMPARE(CheckedIn(kSoundGroup).size(), 1);
        QVERIFY(CheckedIn(kBatchGroup).size() <= 1);
        QVERIFY(CheckedIn(kColourGroup).size() <= 1);

        window->savePlist();
        const QByteArray saved = contents(prefs.file());
        QCOMPARE(saved.count('\n'), 5);
        QVERIFY(saved.endsWith('\n'));
        QCOMPARE(ReadSettingsLines(saved)[4], Module1::FontColor);
    }

    // Files of the user's own beside the settings file, or beside the real file when the
    // settings file is a symbolic link, are never touched by opening or saving, whatever
    // their name, contents or permissions: backups, copies, older settings, empty files.
    void userFilesKept_data()
    {
        QTest::addColumn<QString>("name"); // under the test's folder
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<bool>("readOnly");
        QTest::addColumn<bool>("linked");     // prefs/quorvel.txt links to dotfiles/settings.txt
        QTest::addColumn<bool>("otherOwner"); // dotfiles/ belongs to another user

        const struct {
            const char *row;
            QByteArray text;
            bool readOnly;
        } kinds[] = {
            {"a copy", kUsersSettings, false},
            {"older settings", "False\n1000\n517\n100\nPurple\n", false},
            {"empty", "", false},
            {"a read-only copy", kUsersSettings, true},
        };
        const struct {
            const char *name;
            bool linked;
        } places[] = {
            {"prefs/quorvel.txt.backup", false},    {"prefs/quorvel.txt.BACKUP", false},
            {"prefs/quorvel.txt.before", false},    {"dotfiles/settings.txt.backup", true},
            {"dotfiles/settings.txt.BEFORE", true}, {"prefs/quorvel.txt.backup", true},
        };
        for (const auto &place : places) {
            for (const auto &kind : kinds) {
                QTest::addRow("%s%s, %s", place.name, place.linked ? " (linked)" : "", kind.row)
                    << QString::fromLatin1(place.name) << kind.text << kind.readOnly << place.linked
                    << false;
            }
        }
        // Root's own copies in a folder of another user, reached through the link.
        for (const char *name : {"dotfiles/settings.txt.backup", "dotfiles/settings.txt.BEFORE"}) {
            QTest::addRow("%s in another user's folder, a copy", name)
                << QString::fromLatin1(name) << kUsersSettings << false << true << true;
        }
    }

    void userFilesKept()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, text);
        QFETCH(bool, readOnly);
        QFETCH(bool, linked);
        QFETCH(bool, otherOwner);
        if (otherOwner && ::geteuid() != 0)
            QSKIP("only root can give a folder to another user");

        Prefs prefs;
        const QString real =
            linked ? prefs.dir.filePath(QStringLiteral("dotfiles/settings.txt")) : prefs.file();
        QVERIFY(writeFile(real, kUsersSettings));
        QVERIFY(QDir().mkpath(prefs.folder()));
        if (linked)
            QVERIFY(QFile::link(real, prefs.file()));
        const QString path = prefs.dir.filePath(name);
        QVERIFY(writeFile(path, text));
        if (readOnly)
            QVERIFY(QFile::setPermissions(path, QFile::ReadOwner));
        if (otherOwner) {
            const QByteArray folder = QFile::encodeName(QFileInfo(real).absolutePath());
            QVERIFY(::chown(folder.constData(), 65534, 65534) == 0);
        }
        const QFile::Permissions permissions = QFileInfo(path).permissions();
        const QStringList folders = {prefs.folder(), QFileInfo(real).absolutePath()};
        QList<QStringList> before;
        for (const QString &folder : folders)
            before << QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                             QDir::NoDotAndDotDot);

        const auto verifyKept = [&] {
            QCOMPARE(contents(path), text);
            QCOMPARE(QFileInfo(path).permissions(), permissions);
            for (qsizetype k = 0; k < folders.size(); ++k) {
                QCOMPARE(QDir(folders[k])
                             .entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                        QDir::NoDotAndDotDot),
                         before[k]);
            }
            if (linked)
                QCOMPARE(QFileInfo(prefs.file()).symLinkTarget(), real);
        };

        class Window1 *window = freshWindow();
        window->getPlist();
        QCOMPARE(Module1::CardNumber, 321);
        verifyKept();
        if (QTest::currentTestFailed())
            return;

        Module1::CardNumber = 322;
        window->savePlist();
        verifyKept();
        QCOMPARE(contents(real), "False\n5000\n322\n20\nPurple\n");
    }

    // On a disk that is really full, a save keeps the previous file byte for byte (through a
    // symbolic link too, which stays a link) and says so, and an opening without a file
    // makes no empty one. With room on the disk the same saves succeed.
    void fullDisk_data()
    {
        QTest::addColumn<int>("kib");
        QTest::addColumn<bool>("linked");   // prefs/quorvel.txt links to the file on the disk
        QTest::addColumn<bool>("previous"); // a settings file is there before
        QTest::newRow("full disk") << 4 << false << true;
        QTest::newRow("full disk, through a symbolic link") << 4 << true << true;
        QTest::newRow("full disk, no file yet") << 4 << false << false;
        QTest::newRow("room for the new file") << 8 << false << true;
        QTest::newRow("room for the new file, through a symbolic link") << 8 << true << true;
    }

    void fullDisk()
    {
        QFETCH(int, kib);
        QFETCH(bool, linked);
        QFETCH(bool, previous);
        const bool full = kib == 4;

        SmallDisk disk(kib);
        if (!disk.mounted())
            QSKIP(qPrintable(disk.why()));
        QTemporaryDir dir;
        const QString folder = linked ? dir.filePath(QStringLiteral("prefs")) : disk.path();
        FixedFolders folders(folder);
        ScopedSeam<Folders> seam(&folders);
        const QString real = disk.filePath(QStringLiteral("quorvel.txt"));
        const QString link = QDir(folder).filePath(QStringLiteral("quorvel.txt"));
        if (linked) {
            QVERIFY(QDir().mkpath(folder));
            QVERIFY(QFile::link(real, link));
        }

        const QByteArray good = "False\n26000\n77\n5\nRed\n";
        const QByteArray filler(kib * 1024, 'x');
        QStringList onDisk;
        if (previous) {
            QVERIFY(writeFile(real, good));
            onDisk = QStringList{"quorvel.txt"};
        } else {
            QVERIFY(writeFile(disk.filePath(QStringLiteral("filler")), filler));
            onDisk = QStringList{"filler"};
        }
        if (full)
            QCOMPARE(disk.freeBytes(), 0);

        class Window1 *window = freshWindow();
        if (!previous) {
            QTest::ignoreMessage(QtWarningMsg, kNotCreated);
            QTest::ignoreMessage(QtWarningMsg, kNotRead);
        }
        window->getPlist();
        if (previous) {
            QCOMPARE(Module1::CardNumber, 77);
            QCOMPARE(Module1::FontColor, QStringLiteral("Red"));
        } else {
            verifyDefaultsApplied(window);
        }
        QCOMPARE(
            QDir(disk.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
            onDisk);

        Module1::CardNumber = 78;
        Module1::BatchSize = 10;
        if (full)
            QTest::ignoreMessage(QtWarningMsg, kNotSaved);
        window->savePlist();
        QCOMPARE(dialogs_.messages.size(), full ? 1 : 0);
        if (full) {
            QVERIFY2(tellsSaveFailed(dialogs_.messages.at(0), link,
                                     QStringLiteral("The text could not be written: No space "
                                                    "left on device"),
                                     78),
                     qPrintable(dialogs_.messages.at(0)));
        }
        QCOMPARE(
            QDir(disk.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
            onDisk);
        if (previous)
            QCOMPARE(contents(real), full ? good : QByteArray("False\n26000\n78\n10\nRed\n"));
        else
            QCOMPARE(contents(disk.filePath(QStringLiteral("filler"))), filler);
        if (linked)
            QCOMPARE(QFileInfo(link).symLinkTarget(), real);
    }

    // Some file systems (network ones over a quota) take every write and report the failure
    // only when asked to store the file: the save then keeps the previous file too, and
    // says why. The save runs in a helper process whose syncs fail.
    void refusedSyncKeepsPreviousFile_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<bool>("saved");
        QTest::newRow("the disk stores the file") << "save" << true;
        QTest::newRow("the disk refuses to store it") << "failsync" << false;
    }

    void refusedSyncKeepsPreviousFile()
    {
        QFETCH(QString, mode);
        QFETCH(bool, saved);
        Prefs prefs;
        const QByteArray good = "False\n26000\n77\n5\nRed\n";
        const QByteArray next = "True\n21084\n78\n1\nBlue\n";
        QVERIFY(writeFile(prefs.file(), good));

        QProcess helper;
        helper.start(QStringLiteral(QUORVEL_SAVE_HELPER),
                     {mode, prefs.file(), QString::fromLatin1(next)});
        QVERIFY(helper.waitForFinished(60000));
        QCOMPARE(helper.exitStatus(), QProcess::NormalExit);
        if (helper.exitCode() == 3)
            QSKIP(helper.readAllStandardError().trimmed().constData());
        const QByteArray told = helper.readAllStandardOutput();
        QCOMPARE(helper.exitCode(), saved ? 0 : 1);
        QCOMPARE(prefs.entries(), QStringList{"quorvel.txt"});
        QCOMPARE(contents(prefs.file()), saved ? next : good);
        if (!saved)
            QVERIFY2(told.contains("could not be stored"), told.constData());
    }
};

QTEST_MAIN(TestSettings)
#include "tst_settings.moc"
