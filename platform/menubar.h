#pragma once
// A menu bar as a tree of named menus and items that one or more windows can show. The
// items are QActions (objectName = the item's name), so an item shown in two windows is one
// object with one check mark.

#include <QList>
#include <QObject>
#include <QString>

class QAction;
class QMainWindow;
class QMenu;

class MenuBar : public QObject
{
    Q_OBJECT
public:
    // How an item behaves beyond its caption and shortcut.
    enum class Kind {
        Item,
        // Shown in the application menu where the platform has one (macOS); elsewhere
        // where it was appended.
        ApplicationMenuItem,
        // The Quit item: on macOS it moves to the application menu.
        QuitItem,
    };

    explicit MenuBar(QObject *parent = nullptr);
    ~MenuBar() override;

    // Appends a top-level menu. A caption may carry '&' before its access key.
    QMenu *AppendMenu(const QString &name, const QString &caption, Kind kind = Kind::Item);
    // Appends an item to the top-level menu named parentName. The caption "-" makes a
    // separator. shortcut is "Cmd+" and a letter, or empty for none.
    QAction *AppendItem(const QString &parentName, const QString &name, const QString &caption,
                        const QString &shortcut, Kind kind = Kind::Item);

    // The top-level menus in append order.
    const QList<QMenu *> &Menus() const { return menus_; }
    // The top-level menu of that name, or nullptr.
    QMenu *Child(const QString &name) const;
    // The menu or item of that name anywhere in the tree (a menu as its menuAction()), or
    // nullptr.
    QAction *Lookup(const QString &name) const;
    // Every menu and item in build order, menus as their menuAction().
    QList<QAction *> AllItems() const;

    // Shows the bar in a window. Every window that shows it shows the same menus.
    void InstallOn(QMainWindow *window);

signals:
    // An item (not a separator or menu) was chosen, in whichever window.
    void ItemChosen(const QString &name);

private:
    QList<QMenu *> menus_;
};

// "Cmd+X" as the platform's standard shortcut (Ctrl+X; Command+X on macOS).
QKeySequence ShortcutFromText(const QString &shortcut);
