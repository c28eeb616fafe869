// Feeds arbitrary bytes to the text functions. The first bytes choose the numbers, the rest
// is split into a text and a separator or pattern.

#include "platform/text.h"

#include <QString>

#include <cstdint>
#include <cstring>

namespace
{
// Copies up to eight bytes into a zeroed value, in host byte order, and moves data and size past
// them. With fewer than eight bytes left, the value's other bytes stay zero, and with none left it
// returns 0 without moving.
qint64 take64(const uint8_t *&data, size_t &size)
{
    qint64 value = 0;
    const size_t n = size < sizeof value ? size : sizeof value;
    std::memcpy(&value, data, n);
    data += n;
    size -= n;
    return value;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const qint64 a = take64(data, size);
    const qint64 b = take64(data, size);
    const QString all =
        QString::fromUtf8(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    // The cast to unsigned keeps the remainder non-negative for any a, so cut runs from 0 to
    // all.size() inclusive. That lets text be empty, all of the input or anything between. Empty
    // input skips the modulo and cuts at 0.
    const qsizetype cut =
        all.isEmpty() ? 0 : static_cast<qsizetype>(static_cast<quint64>(a) % (all.size() + 1));
    const QString text = all.left(cut);
    const QString other = all.mid(cut);

    const double value = Val(text);
    (void)ToInt32(value);
    (void)Str(value);
    (void)Str(a);
    (void)Format(value, other.left(64));
    (void)Format(static_cast<double>(a), QStringLiteral("########"));
    (void)NthField(text, other.left(8), b);
    // InStr starts its search at any value of a, negative or past the end. Whatever it returns
    // must still be 0 or a position inside text.
    const qint64 at = InStr(a, text, other.left(8));
    if (at < 0 || at > Len(text))
        __builtin_trap();
    // Mid is given arbitrary start and length values, b included, and must never return more than
    // text holds.
    const QString piece = Mid(text, a, b);
    if (Len(piece) > Len(text))
        __builtin_trap();
    (void)Mid(text, b);
    (void)SameText(text, other);
    return 0;
}
