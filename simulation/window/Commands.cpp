#include "Commands.h"

#include "ToolIcons.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <QToolButton>
#include <QWidget>

#include <algorithm>

using commands::Entry;
using commands::Menu;

Commands::Commands(QWidget *window)
    : QObject(window), m_window(window)
{
    for (const commands::Command &c : commands::table()) {
        const QString id = QString::fromLatin1(c.id);
        auto *a = new QAction(QString::fromUtf8(c.text), window);
        a->setObjectName(id);
        if (*c.tip)
            a->setToolTip(QString::fromUtf8(c.tip));
        if (*c.icon)
            a->setIcon(toolIcon(QString::fromLatin1(c.icon)));
        if (*c.shortcut) {
            a->setShortcut(QKeySequence(QString::fromLatin1(c.shortcut)));
            a->setShortcutContext(Qt::WindowShortcut);
            // Shown in the menu bar's menus; Excel's right-click menus show none.
            a->setShortcutVisibleInContextMenu(false);
        }
        a->setCheckable(c.checkable);
        a->setEnabled(!c.later);
        window->addAction(a);
        m_actions.insert(id, a);
    }
}

QAction *Commands::action(const QString &id) const
{
    QAction *a = m_actions.value(id);
    if (!a)
        qFatal("no command %s", qPrintable(id));
    return a;
}

void Commands::bind(const QString &id, std::function<void()> run)
{
    connect(action(id), &QAction::triggered, this, [this, id, run = std::move(run)] {
        if (!m_guard || m_guard(id))
            run();
    });
    m_bound.insert(id, true);
}

void Commands::bindToggle(const QString &id, std::function<void(bool)> toggled)
{
    connect(action(id), &QAction::toggled, this, [toggled = std::move(toggled)](bool on) { toggled(on); });
    m_bound.insert(id, true);
}

void Commands::setBox(const QString &id, QWidget *box)
{
    action(id);
    box->setObjectName(id);
    box->setToolTip(action(id)->toolTip());
    box->setAccessibleName(action(id)->text());
    m_boxes.insert(id, box);
    m_bound.insert(id, true);
}

void Commands::hold(bool held, const std::function<bool(const QString &id)> &usable)
{
    if (held == m_holding)
        return;
    m_holding = held;
    if (held) {
        for (auto it = m_actions.cbegin(); it != m_actions.cend(); ++it) {
            if (it.value()->isEnabled() && !usable(it.key())) {
                it.value()->setEnabled(false);
                m_held << it.value();
            }
        }
        // A submenu with nothing left to choose is greyed too.
        for (const QPointer<QMenu> &sub : std::as_const(m_submenus)) {
            if (!sub || !sub->menuAction()->isEnabled())
                continue;
            const QList<QAction *> entries = sub->actions();
            if (!entries.isEmpty()
                && std::none_of(entries.begin(), entries.end(), [](QAction *a) { return !a->isSeparator() && a->isEnabled(); })) {
                sub->menuAction()->setEnabled(false);
                m_held << sub->menuAction();
            }
        }
    } else {
        for (const QPointer<QAction> &a : std::as_const(m_held)) {
            if (a)
                a->setEnabled(true);
        }
        m_held.clear();
    }
}

void Commands::checkBound() const
{
    QStringList missing;
    for (const commands::Command &c : commands::table()) {
        if (!c.later && !m_bound.contains(QString::fromLatin1(c.id)))
            missing << QString::fromLatin1(c.id);
    }
    if (!missing.isEmpty())
        qFatal("commands without an action: %s", qPrintable(missing.join(u' ')));
}

void Commands::fill(QMenuBar *bar, const Menu &menus) const
{
    for (const Entry &e : menus) {
        QMenu *menu = bar->addMenu(e.text);
        menu->setObjectName(e.name);
        fill(menu, e.items);
    }
}

void Commands::fill(QMenu *menu, const Menu &entries) const
{
    for (const Entry &e : entries) {
        if (e.id == QLatin1String("-")) {
            menu->addSeparator();
        } else if (e.id.isEmpty()) {
            QMenu *sub = menu->addMenu(e.text);
            if (!e.name.isEmpty())
                sub->setObjectName(e.name);
            fill(sub, e.items);
            // After its own submenus: holding greys the inner ones first.
            m_submenus.removeIf([](const QPointer<QMenu> &m) { return m.isNull(); });
            m_submenus << sub;
        } else if (e.text.isEmpty()) {
            menu->addAction(action(e.id));
        } else {
            // The command under this menu's own wording (插入批注 for 批注).
            QAction *command = action(e.id);
            QAction *here = menu->addAction(command->icon(), e.text);
            here->setObjectName(e.id);
            here->setEnabled(command->isEnabled());
            connect(command, &QAction::changed, here, [here, command] { here->setEnabled(command->isEnabled()); });
            connect(here, &QAction::triggered, command, &QAction::trigger);
        }
    }
}

void Commands::fill(QToolBar *bar, const QStringList &ids) const
{
    for (const QString &id : ids) {
        if (id == QLatin1String("-")) {
            bar->addSeparator();
            continue;
        }
        if (QWidget *box = m_boxes.value(id)) {
            bar->addWidget(box);
            continue;
        }
        QAction *a = action(id);
        bar->addAction(a);
        if (auto *button = qobject_cast<QToolButton *>(bar->widgetForAction(a))) {
            button->setObjectName(id + QStringLiteral("Button"));
            button->setAccessibleName(a->toolTip());
        }
    }
}

QMenu *Commands::popup(const Menu &entries, const QPoint &globalPos, const QString &name) const
{
    // The last menu lives until the next one opens: an entry's work (a
    // dialog's own event loop among it) runs while its menu is on the stack,
    // and a menu deleted under it would take its entry along.
    delete m_popup;
    auto *menu = new QMenu(m_window);
    m_popup = menu;
    menu->setObjectName(name);
    fill(menu, entries);
    menu->popup(globalPos);
    return menu;
}
