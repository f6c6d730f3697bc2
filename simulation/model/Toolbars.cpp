#include "Toolbars.h"

#include <algorithm>

namespace velmora::formula {

namespace {

bool fail(QString *error, const QString &message)
{
    if (error)
        *error = message;
    return false;
}

// A command id as the window names them: letters and digits.
bool isCommand(const QString &id)
{
    if (id.isEmpty() || !id.at(0).isLetter())
        return false;
    return std::all_of(id.begin(), id.end(), [](QChar c) { return c.unicode() < 128 && c.isLetterOrNumber(); });
}

const std::vector<Toolbars::Added> &noneAdded()
{
    static const std::vector<Toolbars::Added> none;
    return none;
}

} // namespace

const QStringList &Toolbars::builtIn()
{
    static const QStringList names{QStringLiteral("常用"),   QStringLiteral("格式"),   QStringLiteral("边框"),
                                   QStringLiteral("图表"),   QStringLiteral("绘图"),   QStringLiteral("外部数据"),
                                   QStringLiteral("公式审核"), QStringLiteral("保护"), QStringLiteral("审阅"),
                                   QStringLiteral("艺术字")};
    return names;
}

const QStringList &Toolbars::fixedBars()
{
    static const QStringList names = QStringList(builtIn()) << QStringLiteral("编辑栏") << QStringLiteral("状态栏");
    return names;
}

bool Toolbars::shownByDefault(const QString &name)
{
    return name == u"常用" || name == u"格式" || name == u"编辑栏" || name == u"状态栏";
}

QString Toolbars::nextCustomName() const
{
    for (int n = 1;; ++n) {
        const QString name = QStringLiteral("自定义 %1").arg(n);
        if (!isBar(name))
            return name;
    }
}

Toolbars::Bar *Toolbars::find(const QString &name)
{
    for (Bar &bar : m_bars) {
        if (bar.name == name)
            return &bar;
    }
    return nullptr;
}

const Toolbars::Bar *Toolbars::find(const QString &name) const
{
    return const_cast<Toolbars *>(this)->find(name);
}

Toolbars::Bar &Toolbars::changes(const QString &name)
{
    if (Bar *bar = find(name))
        return *bar;
    m_bars.push_back(Bar{name, false, {}, {}});
    return m_bars.back();
}

bool Toolbars::isCustom(const QString &name) const
{
    const Bar *bar = find(name);
    return bar && bar->custom;
}

bool Toolbars::isBar(const QString &name) const
{
    return fixedBars().contains(name) || isCustom(name);
}

bool Toolbars::hidden(const QString &name) const
{
    if (m_hidden.count(name))
        return true;
    if (m_shown.count(name))
        return false;
    // A new bar shows until it is hidden.
    return !shownByDefault(name) && !isCustom(name);
}

QStringList Toolbars::customBars() const
{
    QStringList names;
    for (const Bar &bar : m_bars) {
        if (bar.custom)
            names << bar.name;
    }
    return names;
}

bool Toolbars::setShown(const QString &name, bool shown, QString *error)
{
    if (!isBar(name))
        return fail(error, QStringLiteral("没有“%1”栏").arg(name));
    m_shown.erase(name);
    m_hidden.erase(name);
    const bool byDefault = shownByDefault(name) || isCustom(name);
    if (shown && !byDefault)
        m_shown.insert(name);
    else if (!shown && byDefault)
        m_hidden.insert(name);
    return true;
}

bool Toolbars::create(const QString &name, QString *error)
{
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty())
        return fail(error, QStringLiteral("工具栏名称不能为空。"));
    if (isBar(trimmed))
        return fail(error, QStringLiteral("工具栏“%1”已存在。").arg(trimmed));
    m_bars.push_back(Bar{trimmed, true, {}, {}});
    return true;
}

bool Toolbars::rename(const QString &from, const QString &to, QString *error)
{
    Bar *bar = find(from);
    if (!bar || !bar->custom)
        return fail(error, fixedBars().contains(from) ? QStringLiteral("不能重命名内置工具栏。")
                                                      : QStringLiteral("没有“%1”工具栏").arg(from));
    const QString trimmed = to.trimmed();
    if (trimmed.isEmpty())
        return fail(error, QStringLiteral("工具栏名称不能为空。"));
    if (trimmed != from && isBar(trimmed))
        return fail(error, QStringLiteral("工具栏“%1”已存在。").arg(trimmed));
    bar->name = trimmed;
    if (m_hidden.erase(from))
        m_hidden.insert(trimmed);
    return true;
}

bool Toolbars::remove(const QString &name, QString *error)
{
    const auto it = std::find_if(m_bars.begin(), m_bars.end(), [&](const Bar &b) { return b.name == name && b.custom; });
    if (it == m_bars.end())
        return fail(error, fixedBars().contains(name) ? QStringLiteral("不能删除内置工具栏。")
                                                      : QStringLiteral("没有“%1”工具栏").arg(name));
    m_bars.erase(it);
    m_hidden.erase(name);
    return true;
}

bool Toolbars::reset(const QString &name, QString *error)
{
    if (!builtIn().contains(name))
        return fail(error, isCustom(name) ? QStringLiteral("只能重新设置内置工具栏。")
                                          : QStringLiteral("没有“%1”工具栏").arg(name));
    // Its own buttons come back; whether it shows stays.
    std::erase_if(m_bars, [&](const Bar &b) { return b.name == name; });
    return true;
}

bool Toolbars::addButton(const QString &bar, const QString &command, const QString &before, QString *error)
{
    if (!builtIn().contains(bar) && !isCustom(bar))
        return fail(error, QStringLiteral("没有“%1”工具栏").arg(bar));
    if (!isCommand(command) || (!before.isEmpty() && !isCommand(before)))
        return fail(error, QStringLiteral("没有“%1”命令").arg(isCommand(command) ? before : command));
    Bar &b = changes(bar);
    // One of its own it lost comes back; a bar has a button once.
    if (b.removed.erase(command))
        return true;
    if (std::any_of(b.added.begin(), b.added.end(), [&](const Added &a) { return a.command == command; }))
        return fail(error, QStringLiteral("“%1”工具栏上已有该按钮").arg(bar));
    b.added.push_back(Added{command, before == command ? QString() : before});
    return true;
}

bool Toolbars::removeButton(const QString &bar, const QString &command, QString *error)
{
    if (!builtIn().contains(bar) && !isCustom(bar))
        return fail(error, QStringLiteral("没有“%1”工具栏").arg(bar));
    if (!isCommand(command))
        return fail(error, QStringLiteral("没有“%1”命令").arg(command));
    Bar &b = changes(bar);
    const auto it = std::find_if(b.added.begin(), b.added.end(), [&](const Added &a) { return a.command == command; });
    if (it != b.added.end()) {
        // Those placed before it keep their place beside what it stood before.
        const QString before = it->before;
        b.added.erase(it);
        for (Added &a : b.added) {
            if (a.before == command)
                a.before = before;
        }
    } else if (b.custom || !b.removed.insert(command).second) {
        return fail(error, QStringLiteral("“%1”工具栏上没有该按钮").arg(bar));
    }
    if (!b.custom && b.added.empty() && b.removed.empty())
        std::erase_if(m_bars, [&](const Bar &x) { return x.name == bar; });
    return true;
}

const std::vector<Toolbars::Added> &Toolbars::added(const QString &bar) const
{
    const Bar *b = find(bar);
    return b ? b->added : noneAdded();
}

QStringList Toolbars::removed(const QString &bar) const
{
    const Bar *b = find(bar);
    return b ? QStringList(b->removed.begin(), b->removed.end()) : QStringList();
}

void Toolbars::facts(QMap<QString, QString> &facts) const
{
    for (const QString &name : m_hidden)
        facts.insert(QStringLiteral("view bar %1").arg(name), QStringLiteral("hidden"));
    for (const QString &name : m_shown)
        facts.insert(QStringLiteral("view bar %1").arg(name), QStringLiteral("shown"));
    for (const Bar &bar : m_bars) {
        if (bar.custom)
            facts.insert(QStringLiteral("view bar %1 new").arg(bar.name), QStringLiteral("1"));
        // Which buttons, not where: a question asks for a command on a bar.
        QStringList added;
        for (const Added &a : bar.added)
            added << a.command;
        added.sort();
        if (!added.isEmpty())
            facts.insert(QStringLiteral("view bar %1 added").arg(bar.name), added.join(u','));
        if (!bar.removed.empty())
            facts.insert(QStringLiteral("view bar %1 removed").arg(bar.name), removed(bar.name).join(u','));
    }
}

} // namespace velmora::formula
