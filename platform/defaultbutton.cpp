/*
 * Gives plain widgets a default button. SetDefaultButton marks one QPushButton as the default. The
 * first time it is used for a window, it adds Return and Enter shortcuts to that window. When
 * pressed, those keys click whichever button is then the default, found by searching the window's
 * buttons.
 */
#include "platform/defaultbutton.h"

#include <QPushButton>
#include <QShortcut>

namespace
{
const char *const kShortcutsInstalled = "quorvelDefaultButtonKeys";

void pressDefault(QWidget *window)
{
    const auto buttons = window->findChildren<QPushButton *>();
    for (QPushButton *b : buttons) {
        // A default button that is disabled or hidden is passed over, so Return then clicks
        // nothing.
        if (b->isDefault() && b->isEnabled() && b->isVisible()) {
            b->animateClick();
            return;
        }
    }
}

void installKeys(QWidget *window)
{
    // The property marks the window, so a second call adds no second pair of shortcuts. Two
    // identical shortcuts would be ambiguous and fire neither.
    if (window->property(kShortcutsInstalled).toBool())
        return;
    window->setProperty(kShortcutsInstalled, true);
    for (int key : {int(Qt::Key_Return), int(Qt::Key_Enter)}) {
        auto *shortcut = new QShortcut(QKeySequence(key), window);
        shortcut->setContext(Qt::WindowShortcut);
        QObject::connect(shortcut, &QShortcut::activated, window,
                         [window] { pressDefault(window); });
    }
}
} // namespace

void SetDefaultButton(QPushButton *button, bool isDefault)
{
    QWidget *window = button->window();
    if (isDefault) {
        // findChildren searches nested widgets too, so buttons inside containers are cleared as
        // well.
        const auto buttons = window->findChildren<QPushButton *>();
        for (QPushButton *other : buttons) {
            if (other != button)
                other->setDefault(false);
        }
        installKeys(window);
    }
    button->setDefault(isDefault);
}
