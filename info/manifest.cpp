#include "info/manifest.h"

#include "platform/text.h"

QString startTag(const QString &tagName)
{
    return QStringLiteral("<") + tagName + QStringLiteral(">");
}

QString endTag(const QString &tagName)
{
    return QStringLiteral("</") + tagName + QStringLiteral(">");
}

namespace
{
// Where the value of tagName stands in page: its first position (from 1) and its length;
// a position of 0 when the page holds no start tag, or no end tag after it.
struct ValueSpan {
    qint64 start = 0;
    qint64 length = 0;
};

ValueSpan findValue(const QString &page, const QString &tagName)
{
    const QString open = startTag(tagName);
    const qint64 s = InStr(0, page, open);
    // Without these two checks the cut would begin at an arbitrary place in the page (no
    // start tag) or run backwards (no end tag); a missing value is simply empty.
    if (s == 0)
        return {};
    const qint64 start = s + Len(open);
    const qint64 e = InStr(start, page, endTag(tagName));
    if (e == 0)
        return {};
    return {start, e - start};
}
} // namespace

QString returnValue(const QString &page, const QString &tagName)
{
    const ValueSpan value = findValue(page, tagName);
    return value.start == 0 ? QString() : Mid(page, value.start, value.length);
}

bool HasTag(const QString &page, const QString &tagName)
{
    return findValue(page, tagName).start != 0;
}

bool VersionIsCurrent(const QString &version, qint32 major, qint32 minor, qint32 bug)
{
    const qint32 expected[] = {major, minor, bug};
    for (int field = 1; field <= 3; ++field) {
        if (Val(NthField(version, QStringLiteral("."), field)) !=
            static_cast<double>(expected[field - 1]))
            return false;
    }
    return true;
}
