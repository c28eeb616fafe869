// Feeds arbitrary pages to the manifest reader and each value it finds to the version test.

#include "info/manifest.h"

#include <QString>

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString page =
        QString::fromUtf8(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    for (const char *tag : {"CurrentVersion", "Description", "Free"}) {
        const QString value = returnValue(page, QLatin1String(tag));
        // A value is always a piece of the page.
        if (value.size() > page.size() || (!value.isEmpty() && !page.contains(value)))
            __builtin_trap();
        // A value is found only where its tags are.
        if (!value.isEmpty() && !HasTag(page, QLatin1String(tag)))
            __builtin_trap();
        (void)VersionIsCurrent(value, 1, 0, 0);
        (void)VersionIsCurrent(value, INT32_MAX, INT32_MIN, 0);
    }
    // The page itself as a version text and as a tag name.
    (void)VersionIsCurrent(page, 1, 2, 3);
    (void)returnValue(page, page.left(16));
    return 0;
}
