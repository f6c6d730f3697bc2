#pragma once
// The window's commands as actions: one QAction per command of the table,
// its shortcut on the window, and what it does bound by the window. Menus,
// toolbars and context menus are filled with these same actions.
#include "CommandTable.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>

#include <functional>

class QAction;
class QMenu;
class QMenuBar;
class QPoint;
class QToolBar;
class QWidget;

class Commands : public QObject {
    Q_OBJECT
public:
    // The actions of every command of the table, their shortcuts working
    // anywhere in `window`.
    explicit Commands(QWidget *window);

    // The command's action; a command missing from the table is a fault of
    // the program and ends it at once.
    QAction *action(const QString &id) const;
    void bind(const QString &id, std::function<void()> run);
    void bindToggle(const QString &id, std::function<void(bool)> toggled);
    // Asked before a bound command runs; false keeps it from running (it said why).
    void setGuard(std::function<bool(const QString &id)> allow) { m_guard = std::move(allow); }
    // The widget a toolbar shows for a box command (字体, 字号, 显示比例).
    void setBox(const QString &id, QWidget *box);
    // While `held`, every command `usable` refuses is greyed; afterwards the
    // ones greyed here come back.
    void hold(bool held, const std::function<bool(const QString &id)> &usable);
    // Every command whose feature exists has something behind it.
    void checkBound() const;

    void fill(QMenuBar *bar, const commands::Menu &menus) const;
    void fill(QMenu *menu, const commands::Menu &entries) const;
    void fill(QToolBar *bar, const QStringList &ids) const;
    // A context menu of `entries`, opened with its corner at `globalPos`.
    QMenu *popup(const commands::Menu &entries, const QPoint &globalPos, const QString &name) const;

private:
    QWidget *m_window;
    QHash<QString, QAction *> m_actions;
    QHash<QString, bool> m_bound;
    QHash<QString, QWidget *> m_boxes;
    std::function<bool(const QString &)> m_guard;
    QList<QPointer<QAction>> m_held;
    mutable QList<QPointer<QMenu>> m_submenus; // made by fill, inner ones first
    bool m_holding = false;
    mutable QPointer<QMenu> m_popup;
};
