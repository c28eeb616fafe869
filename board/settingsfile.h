#pragma once
// The settings file's text: five lines (sound, slider position, next strip number, strips
// per print job, colour-scheme name), read and written apart from the window so that they
// can be checked on any input.
//
// The file is read and written byte for byte, each byte one character, so a colour name
// comes back exactly as it was read whatever its encoding; everything the program writes
// itself is plain ASCII.

#include <QString>
#include <QtGlobal>

#include <array>

class QByteArray;
class QIODevice;

using SettingsLines = std::array<QString, 5>;

// The most of one line that is kept; the rest of a longer line is passed over.
inline constexpr qint64 kSettingsLineCap = 64 * 1024;
// The most of the file that is looked at to find the five lines.
inline constexpr qint64 kSettingsReadCap = 16 * 1024 * 1024;

// The settings file's name in the Preferences folder.
QString SettingsFileName();

// The lines a new settings file holds: "True", "21084", "1", "1", "Blue".
SettingsLines DefaultSettingsLines();

// The first five lines of the text from device's current position, each without its line
// end (LF, CRLF or CR); a line that is not there is empty. A UTF-8 byte-order mark at the
// start is passed over. Reads no more than the five lines need, within the caps above.
SettingsLines ReadSettingsLines(QIODevice &device);
SettingsLines ReadSettingsLines(const QByteArray &text);

// The file's text: each line followed by a line feed.
QByteArray SettingsText(const SettingsLines &lines);

// Line 1: sound is on only when the whole line equals "True".
bool SoundFromLine(const QString &line);
// Lines 2 to 4: the number the line begins with as an Int32 (fraction dropped, clamped to
// the Int32 range), 0 when it begins with none.
qint32 NumberFromLine(const QString &line);
// The place (0..5) of a batch size among 1, 5, 10, 20, 50 and 100, or -1.
int BatchSizeIndex(qint32 size);
// The place (0..5) of a colour name among "Blue", "Green", "Red", "Orange", "Purple" and
// "Black", or -1.
int ColourIndex(const QString &name);
