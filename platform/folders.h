#pragma once
// The user's folders that the program writes to.

#include "platform/seam.h"

#include <QString>

class Folders
{
public:
    virtual ~Folders() = default;
    // The folder for the user's preference files (~/.config on Linux,
    // ~/Library/Preferences on macOS). It may not exist yet.
    virtual QString Preferences() const;
};

// Folders rooted in one directory (tests).
class FixedFolders final : public Folders
{
public:
    explicit FixedFolders(QString preferences) : preferences_(std::move(preferences)) {}
    QString Preferences() const override { return preferences_; }

private:
    QString preferences_;
};

inline Folders &folders()
{
    return Seam<Folders>::get();
}
