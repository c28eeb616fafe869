#pragma once
// The three radio groups of MenuBar1 (sound, batch size, colour scheme), item names in the
// order the menus list their values, and the check marks of a group.

#include "app/menubars.h"
#include "platform/menubar.h"

#include <QAction>
#include <QStringList>

inline const QStringList kSoundGroup = {"SoundOn", "SoundOff"};
inline const QStringList kBatchGroup = {"PrintBatchSizeBingoSheets",  "PrintBatchSizeBingoSheets1",
                                        "PrintBatchSizeBingoSheets2", "PrintBatchSizeBingoSheets3",
                                        "PrintBatchSizeBingoSheets4", "PrintBatchSizeBingoSheets5"};
inline const QStringList kColourGroup = {"FontColorBlue",   "FontColorGreen",  "FontColorRed",
                                         "FontColorOrange", "FontColorPurple", "FontColorBlack"};

// The checked items of a group, in the group's order.
inline QStringList CheckedIn(const QStringList &group)
{
    QStringList checked;
    for (const QString &name : group) {
        QAction *item = MenuBar1()->Lookup(name);
        if (item && item->isChecked())
            checked << name;
    }
    return checked;
}
