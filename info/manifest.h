#pragma once
// The update manifest: the short tagged text on the maker's web server that names the newest
// version. It is not parsed as markup: each value is cut out of the page by a plain search
// for its start tag and the first end tag after it.

#include <QString>
#include <QtGlobal>

// "<" + tagName + ">".
QString startTag(const QString &tagName);
// "</" + tagName + ">".
QString endTag(const QString &tagName);

// The text between the first start tag of tagName in page and the first end tag of tagName
// that follows it, exactly as it stands. "" when the page holds no start tag, or no end tag
// after it.
QString returnValue(const QString &page, const QString &tagName);

// True when page holds a value for tagName: its start tag and an end tag after it.
bool HasTag(const QString &page, const QString &tagName);

// True when the manifest's version text names the running version: its first three
// "."-separated fields, each read as the number it begins with (0 for none, a missing field
// included), equal major, minor and bug. Later fields are ignored. Equality, not order: an
// older manifest version is not current either.
bool VersionIsCurrent(const QString &version, qint32 major, qint32 minor, qint32 bug);
