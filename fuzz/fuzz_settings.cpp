// Feeds arbitrary files to the settings reader and its conversions, and checks that what
// the program would write back reads back to the same values and is then stable.

#include "board/settingsfile.h"
#include "platform/text.h"

#include <QByteArray>
#include <QString>

#include <cstdint>

namespace
{

void check(bool condition)
{
    if (!condition)
        __builtin_trap();
}

// The values of five lines as the program keeps them.
struct Values {
    bool sound;
    qint32 slider, card, batch;
    QString colour;
    bool operator==(const Values &) const = default;
};

Values valuesOf(const SettingsLines &lines)
{
    return {SoundFromLine(lines[0]), NumberFromLine(lines[1]), NumberFromLine(lines[2]),
            NumberFromLine(lines[3]), lines[4]};
}

QByteArray textOf(const Values &values)
{
    return SettingsText({values.sound ? QStringLiteral("True") : QStringLiteral("False"),
                         Str(values.slider), Str(values.card), Str(values.batch), values.colour});
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray file =
        QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    const SettingsLines lines = ReadSettingsLines(file);
    for (const QString &line : lines) {
        check(line.size() <= kSettingsLineCap);
        check(line.size() <= file.size());
        check(!line.contains(QLatin1Char('\n')) && !line.contains(QLatin1Char('\r')));
    }

    const Values values = valuesOf(lines);
    check(BatchSizeIndex(values.batch) >= -1 && BatchSizeIndex(values.batch) <= 5);
    check(ColourIndex(values.colour) >= -1 && ColourIndex(values.colour) <= 5);

    // What a save writes reads back to the same values, and saving again changes nothing.
    const QByteArray written = textOf(values);
    check(written.count('\n') == 5);
    const Values reread = valuesOf(ReadSettingsLines(written));
    check(reread == values);
    check(textOf(reread) == written);
    return 0;
}
