#pragma once
// Opening an address in the user's browser or mail program.

#include "platform/seam.h"

#include <QString>

class UrlOpener
{
public:
    virtual ~UrlOpener() = default;
    virtual void ShowURL(const QString &url);
};

inline UrlOpener &urlOpener()
{
    return Seam<UrlOpener>::get();
}
inline void ShowURL(const QString &url)
{
    urlOpener().ShowURL(url);
}
