// The settings file: five lines kept between runs in the user's Preferences folder. It is
// read when the caller window opens (and made with the defaults when missing) and written
// when the window closes.

#include "board/settingsfile.h"

#include "app/module1.h"
#include "board/window1.h"
#include "platform/dialogs.h"
#include "platform/folders.h"
#include "platform/savefile.h"
#include "platform/text.h"

#include <QAction>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSlider>

#include <initializer_list>

QString SettingsFileName()
{
    return QStringLiteral("quorvel.txt");
}

SettingsLines DefaultSettingsLines()
{
    return {QStringLiteral("True"), QStringLiteral("21084"), QStringLiteral("1"),
            QStringLiteral("1"), QStringLiteral("Blue")};
}

namespace
{

// Hands out the bytes of a device a chunk at a time, and no more than kSettingsReadCap of
// them, so neither a huge file nor an endless device can hold the reader.
class ChunkReader final
{
public:
    explicit ChunkReader(QIODevice &device) : device_(device) {}

    // Makes at least one unread byte available; false at the end.
    bool Fill()
    {
        if (pos_ < chunk_.size())
            return true;
        pos_ = 0;
        chunk_.clear();
        if (budget_ <= 0)
            return false;
        chunk_.resize(qMin<qint64>(kChunkSize, budget_));
        const qint64 got = device_.read(chunk_.data(), chunk_.size());
        if (got <= 0) {
            chunk_.clear();
            budget_ = 0;
            return false;
        }
        chunk_.resize(got);
        budget_ -= got;
        return true;
    }

    // The next line without its line end, of which at most kSettingsLineCap bytes are kept.
    QByteArray Line()
    {
        QByteArray line;
        while (Fill()) {
            const char *begin = chunk_.constData() + pos_;
            const char *end = chunk_.constData() + chunk_.size();
            const char *stop = begin;
            while (stop != end && *stop != '\n' && *stop != '\r')
                ++stop;
            const qint64 room = kSettingsLineCap - line.size();
            line.append(begin, qMin<qint64>(stop - begin, room));
            pos_ += stop - begin;
            if (stop != end) {
                ++pos_;
                if (*stop == '\r' && Fill() && chunk_.at(pos_) == '\n')
                    ++pos_;
                break;
            }
        }
        return line;
    }

    void SkipByteOrderMark()
    {
        if (Fill() && chunk_.mid(pos_, 3) == "\xEF\xBB\xBF")
            pos_ += 3;
    }

private:
    static constexpr qint64 kChunkSize = 64 * 1024;
    QIODevice &device_;
    QByteArray chunk_;
    qsizetype pos_ = 0;
    qint64 budget_ = kSettingsReadCap;
};

} // namespace

SettingsLines ReadSettingsLines(QIODevice &device)
{
    ChunkReader reader(device);
    reader.SkipByteOrderMark();
    SettingsLines lines;
    for (QString &line : lines)
        line = QString::fromLatin1(reader.Line());
    return lines;
}

SettingsLines ReadSettingsLines(const QByteArray &text)
{
    QBuffer buffer;
    buffer.setData(text);
    buffer.open(QIODevice::ReadOnly);
    return ReadSettingsLines(buffer);
}

QByteArray SettingsText(const SettingsLines &lines)
{
    QByteArray text;
    for (const QString &line : lines)
        text += line.toLatin1() + '\n';
    return text;
}

bool SoundFromLine(const QString &line)
{
    return SameText(line, QStringLiteral("True"));
}

qint32 NumberFromLine(const QString &line)
{
    return ToInt32(Val(line));
}

int BatchSizeIndex(qint32 size)
{
    const qint32 sizes[] = {1, 5, 10, 20, 50, 100};
    for (int k = 0; k < 6; ++k) {
        if (size == sizes[k])
            return k;
    }
    return -1;
}

int ColourIndex(const QString &name)
{
    const char *names[] = {"Blue", "Green", "Red", "Orange", "Purple", "Black"};
    for (int k = 0; k < 6; ++k) {
        if (SameText(name, QLatin1String(names[k])))
            return k;
    }
    return -1;
}

namespace
{

using ItemAccessor = QAction *(Window1::*)() const;

const std::initializer_list<ItemAccessor> kBatchItems = {
    &Window1::PrintBatchSizeBingoSheets,  &Window1::PrintBatchSizeBingoSheets1,
    &Window1::PrintBatchSizeBingoSheets2, &Window1::PrintBatchSizeBingoSheets3,
    &Window1::PrintBatchSizeBingoSheets4, &Window1::PrintBatchSizeBingoSheets5};

const std::initializer_list<ItemAccessor> kColourItems = {
    &Window1::FontColorBlue,   &Window1::FontColorGreen,  &Window1::FontColorRed,
    &Window1::FontColorOrange, &Window1::FontColorPurple, &Window1::FontColorBlack};

// Sets the marks of a group's items in the given order, checking the item at place chosen
// and clearing the others. False at the first item that is missing.
bool setMarks(const class Window1 &window, std::initializer_list<ItemAccessor> items, int chosen)
{
    int place = 0;
    for (ItemAccessor accessor : items) {
        QAction *item = (window.*accessor)();
        if (!item)
            return false;
        item->setCheckable(true);
        item->setChecked(place == chosen);
        ++place;
    }
    return true;
}

// The settings file's path, or "" when there is no Preferences folder.
QString settingsPath()
{
    const QString folder = folders().Preferences();
    if (folder.isEmpty())
        return QString();
    return QDir(folder).filePath(SettingsFileName());
}

// A new file is made whole or not at all, so a failure here can never leave an empty or
// half-written file behind, which would be read as settings from then on. The passes are
// bounded: a folder where nothing can be made must not hold up the window's opening.
void createWithDefaults(const QString &path)
{
    constexpr int kPasses = 3;
    QString error;
    for (int pass = 0; pass < kPasses && !QFileInfo::exists(path); ++pass)
        fileSaver().Replace(path, SettingsText(DefaultSettingsLines()), &error);
    if (!error.isEmpty() && !QFileInfo::exists(path))
        qWarning("Quorvel: cannot create the settings file %s: %s", qPrintable(path),
                 qPrintable(error));
}

// What the operator is told when a save fails: where, why, and the strip number lost.
QString saveFailedText(const QString &path, QString why, qint32 nextStrip)
{
    if (!why.isEmpty())
        why[0] = why.at(0).toUpper();
    QString text = QStringLiteral("The settings could not be saved.\n\n");
    if (!path.isEmpty())
        text += QStringLiteral("File: %1\n").arg(QDir::toNativeSeparators(path));
    text += QStringLiteral("Reason: %1\n\n").arg(why);
    text += QStringLiteral("The next strip number, %1, was not kept.").arg(Str(nextStrip));
    return text;
}

} // namespace

void Window1::savePlist(SaveFailures failures)
{
    const SettingsLines lines = {Module1::SoundFlag ? QStringLiteral("True")
                                                    : QStringLiteral("False"),
                                 Str(Slider1()->value()), Str(Module1::CardNumber),
                                 Str(Module1::BatchSize), Module1::FontColor};
    const QString path = settingsPath();
    QString error = QStringLiteral("there is no Preferences folder");
    if (path.isEmpty() || !fileSaver().Replace(path, SettingsText(lines), &error)) {
        qWarning("Quorvel: the settings could not be saved to %s: %s", qPrintable(path),
                 qPrintable(error));
        // Strips printed since the last save would be numbered again at the next start.
        if (failures == SaveFailures::Shown)
            dialogs().Message(this, saveFailedText(path, error, Module1::CardNumber));
    }
}

void Window1::getPlist()
{
    // Without a file that can be read the window still opens, on the defaults.
    SettingsLines lines = DefaultSettingsLines();
    const QString path = settingsPath();
    if (!path.isEmpty()) {
        createWithDefaults(path);
        QFile file(path);
        if (file.open(QIODevice::ReadOnly))
            lines = ReadSettingsLines(file);
        else
            qWarning("Quorvel: cannot read the settings file %s: %s; using the defaults",
                     qPrintable(path), qPrintable(file.errorString()));
    }

    Module1::SoundFlag = SoundFromLine(lines[0]);
    QAction *on = SoundOn();
    QAction *off = SoundOff();
    if (!on || !off)
        return;
    on->setCheckable(true);
    on->setChecked(Module1::SoundFlag);
    off->setCheckable(true);
    off->setChecked(!Module1::SoundFlag);

    // The slider's handler sets the calling period and the speed label. The slider tells
    // of a change only, so when the value is the one it already holds (or clamps to it),
    // the handler is run here.
    const int before = Slider1()->value();
    Slider1()->setValue(NumberFromLine(lines[1]));
    if (Slider1()->value() == before)
        Slider1_ValueChanged();

    Module1::CardNumber = NumberFromLine(lines[2]);

    Module1::BatchSize = NumberFromLine(lines[3]);
    if (const int place = BatchSizeIndex(Module1::BatchSize); place >= 0) {
        if (!setMarks(*this, kBatchItems, place))
            return;
    }

    Module1::FontColor = lines[4];
    if (const int place = ColourIndex(Module1::FontColor); place >= 0)
        setMarks(*this, kColourItems, place);
}
