/*
 * Builds one set of menus, kept in menus_ and owned there, that any number of windows show through
 * bars of their own. Items are found by object name, menus through their menuAction, and each
 * chosen item reports its name through ItemChosen, whichever window it was chosen in.
 */
#include "platform/menubar.h"

#include <QAction>
#include <QKeySequence>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>

MenuBar::MenuBar(QObject *parent) : QObject(parent) {}

MenuBar::~MenuBar()
{
    // Menus are shown by windows' bars without being owned by them.
    qDeleteAll(menus_);
}

QKeySequence ShortcutFromText(const QString &shortcut)
{
    if (shortcut.isEmpty())
        return QKeySequence();
    QString portable = shortcut;
    // Qt's portable text names Ctrl, which it maps to Command on macOS, so the two spellings
    // become one.
    portable.replace(QStringLiteral("Cmd+"), QStringLiteral("Ctrl+"));
    return QKeySequence(portable, QKeySequence::PortableText);
}

QMenu *MenuBar::AppendMenu(const QString &name, const QString &caption, Kind kind)
{
    // No parent: the menu is owned by menus_ and deleted in the destructor.
    auto *menu = new QMenu(caption);
    menu->setObjectName(name);
    menu->menuAction()->setObjectName(name);
    menu->menuAction()->setMenuRole(
        kind == Kind::ApplicationMenuItem ? QAction::ApplicationSpecificRole : QAction::NoRole);
    menus_.append(menu);
    return menu;
}

QAction *MenuBar::AppendItem(const QString &parentName, const QString &name, const QString &caption,
                             const QString &shortcut, Kind kind)
{
    QMenu *parent = Child(parentName);
    Q_ASSERT(parent);
    // Parented to its menu, so it is deleted with it.
    auto *action = new QAction(parent);
    action->setObjectName(name);
    if (caption == QStringLiteral("-")) {
        // "-" only marks the item as a separator; styles such as Fusion draw a separator's
        // text, so the separator carries none.
        action->setSeparator(true);
    } else {
        action->setText(caption);
        action->setShortcut(ShortcutFromText(shortcut));
        switch (kind) {
        case Kind::Item:
            action->setMenuRole(QAction::NoRole);
            break;
        case Kind::ApplicationMenuItem:
            // An item whose caption starts with "About" takes the About role; any other goes into
            // the application menu as an item of its own.
            action->setMenuRole(caption.startsWith(QStringLiteral("About"))
                                    ? QAction::AboutRole
                                    : QAction::ApplicationSpecificRole);
            break;
        case Kind::QuitItem:
            action->setMenuRole(QAction::QuitRole);
            break;
        }
        connect(action, &QAction::triggered, this, [this, name] { emit ItemChosen(name); });
    }
    parent->addAction(action);
    return action;
}

QMenu *MenuBar::Child(const QString &name) const
{
    for (QMenu *menu : menus_) {
        if (menu->objectName() == name)
            return menu;
    }
    return nullptr;
}

QAction *MenuBar::Lookup(const QString &name) const
{
    // The first match in build order wins, so a duplicate name hides later ones.
    for (QAction *item : AllItems()) {
        if (item->objectName() == name)
            return item;
    }
    return nullptr;
}

QList<QAction *> MenuBar::AllItems() const
{
    QList<QAction *> items;
    for (QMenu *menu : menus_) {
        items.append(menu->menuAction());
        items.append(menu->actions());
    }
    return items;
}

void MenuBar::InstallOn(QMainWindow *window)
{
    // Each window gets a fresh bar holding the same menu objects.
    auto *bar = new QMenuBar(window);
    for (QMenu *menu : menus_)
        bar->addMenu(menu);
    window->setMenuBar(bar);
}
