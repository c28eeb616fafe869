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

QString returnValue(const QString &page, const QString &tagName)
{
    const QString open = startTag(tagName);
    const qint64 s = InStr(0, page, open);
    // Without these two checks the cut would begin at an arbitrary place in the page (no
    // start tag) or run backwards (no end tag); a missing value is simply empty.
    if (s == 0)
        return QString();
    const qint64 start = s + Len(open);
    const qint64 e = InStr(start, page, endTag(tagName));
    if (e == 0)
        return QString();
    return Mid(page, start, e - start);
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
