#pragma once
// 视图→工具栏 and 工具→自定义: which bars show, the bars the candidate made,
// and the buttons added to or dragged off a bar. Commands are named by the
// window's command ids (actionSort, toolBold …); the built-in bars' own
// buttons are the window's, so a built-in bar keeps only what changed.
// The program's state, not the workbook's history: undo leaves it alone.
#include <QMap>
#include <QString>
#include <QStringList>

#include <set>
#include <vector>

namespace velmora::formula {

class Toolbars {
public:
    // The built-in toolbars, in 视图→工具栏's order.
    static const QStringList &builtIn();
    // The bars a candidate can hide: the toolbars, then 编辑栏 and 状态栏.
    static const QStringList &fixedBars();
    static bool shownByDefault(const QString &name);
    // "自定义 1", "自定义 2" …: the first name no bar has.
    QString nextCustomName() const;

    // Built-in and custom bars, 编辑栏, 状态栏.
    bool isBar(const QString &name) const;
    bool isCustom(const QString &name) const;
    bool hidden(const QString &name) const;
    QStringList customBars() const;

    bool setShown(const QString &name, bool shown, QString *error);
    // 工具栏 tab: 新建, 重命名 and 删除 (custom bars only), 重新设置 (built-in only).
    bool create(const QString &name, QString *error);
    bool rename(const QString &from, const QString &to, QString *error);
    bool remove(const QString &name, QString *error);
    bool reset(const QString &name, QString *error);
    // 命令 tab: a command dropped on a bar (before `before`, empty: at its
    // end), and a button dragged off one.
    bool addButton(const QString &bar, const QString &command, const QString &before, QString *error);
    bool removeButton(const QString &bar, const QString &command, QString *error);

    struct Added {
        QString command;
        QString before; // the button it stands before; empty: at the bar's end
        bool operator==(const Added &) const = default;
    };
    // What a bar has beyond its own buttons (a custom bar: all it has), and
    // which of its own it lost.
    const std::vector<Added> &added(const QString &bar) const;
    QStringList removed(const QString &bar) const;

    // `view bar NAME` (hidden, shown), `view bar NAME new`, `view bar NAME added`, `view bar NAME removed`.
    void facts(QMap<QString, QString> &facts) const;

    bool operator==(const Toolbars &) const = default;

private:
    struct Bar {
        QString name;
        bool custom = false;
        std::vector<Added> added;
        std::set<QString> removed;
        bool operator==(const Bar &) const = default;
    };
    Bar *find(const QString &name);
    const Bar *find(const QString &name) const;
    Bar &changes(const QString &name);
    // The bars shown against their default, and hidden against it.
    std::set<QString> m_shown;
    std::set<QString> m_hidden;
    // Built-in bars with changes and the custom bars, in the order made.
    std::vector<Bar> m_bars;
};

} // namespace velmora::formula
