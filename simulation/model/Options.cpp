#include "Options.h"

#include <QRegularExpression>

namespace velmora::formula {

const std::vector<OptionItem> &optionItems()
{
    static const std::vector<OptionItem> items{
        // 视图
        {"taskpane", "1", "bool"},
        {"taskbar", "1", "bool"},
        {"comments", "indicator", "none|indicator|all"},
        // 对象: charts and pictures as grey boxes, or no drawing objects at all
        {"objects", "all", "all|placeholders|none"},
        {"pagebreaks", "0", "bool"},
        {"formulas", "0", "bool"},
        {"gridlines", "1", "bool"},
        {"gridcolor", "", "colour"},
        {"headings", "1", "bool"},
        {"outline", "1", "bool"},
        {"hscroll", "1", "bool"},
        {"vscroll", "1", "bool"},
        {"tabs", "1", "bool"},
        {"zeros", "1", "bool"},
        // 重新计算
        {"calc", "auto", "auto|manual|semiauto"},
        {"recalcbeforesave", "1", "bool"},
        // 编辑
        {"editincell", "1", "bool"},
        {"moveafter", "1", "bool"},
        {"direction", "down", "down|right|up|left"},
        {"fixeddecimal", "0", "bool"},
        {"decimalplaces", "2", "int:-300:300"},
        {"autocomplete", "1", "bool"},
        // 常规
        {"recent", "1", "bool"},
        {"recentcount", "4", "int:0:9"},
        {"sheets", "3", "int:1:255"},
        {"font", "宋体", "text"},
        {"fontsize", "12", "int:1:409"},
        {"filelocation", "", "text"},
        {"username", "", "text"},
        // 自定义序列
        {"lists", "", "text"},
        // 保存
        {"autorecover", "1", "bool"},
        {"autorecoverminutes", "10", "int:1:120"},
        // 错误检查: background checking, the triangles' colour, and the rules
        {"errorcheck", "1", "bool"},
        {"errorcolor", "", "colour"},
        {"ruleerrors", "1", "bool"},
        {"ruletextdate", "1", "bool"},
        {"ruletext", "1", "bool"},
        {"ruleinconsistent", "1", "bool"},
        {"ruleomitted", "1", "bool"},
        {"ruleunlocked", "1", "bool"},
        {"ruleempty", "0", "bool"},
        {"rulevalidation", "1", "bool"},
        // 工具→自定义's 选项 tab
        {"tworows", "1", "bool"},
        {"fullmenus", "1", "bool"},
        {"largeicons", "0", "bool"},
        {"screentips", "1", "bool"},
        {"tipshortcuts", "0", "bool"},
    };
    return items;
}

namespace {

const OptionItem *findItem(const QString &name)
{
    for (const OptionItem &item : optionItems()) {
        if (name == QLatin1String(item.name))
            return &item;
    }
    return nullptr;
}

} // namespace

QString Options::value(const QString &name) const
{
    const auto it = m_values.find(name);
    if (it != m_values.end())
        return it->second;
    const OptionItem *item = findItem(name);
    return item ? QString::fromUtf8(item->byDefault) : QString();
}

bool Options::set(const QString &name, const QString &value, QString *error)
{
    auto fail = [error](const QString &why) {
        if (error)
            *error = why;
        return false;
    };
    const OptionItem *item = findItem(name);
    if (!item)
        return fail(QStringLiteral("未知的选项“%1”").arg(name));
    const QString kind = QString::fromUtf8(item->kind);
    QString v = value;
    if (kind == QLatin1String("bool")) {
        if (v != QLatin1String("0") && v != QLatin1String("1"))
            return fail(QStringLiteral("选项“%1”应为0或1").arg(name));
    } else if (kind.startsWith(QLatin1String("int:"))) {
        bool ok = false;
        const int n = v.toInt(&ok);
        const QStringList bounds = kind.split(u':');
        if (!ok || n < bounds[1].toInt() || n > bounds[2].toInt())
            return fail(QStringLiteral("选项“%1”的值应在%2到%3之间").arg(name, bounds[1], bounds[2]));
        v = QString::number(n);
    } else if (kind == QLatin1String("colour")) {
        static const QRegularExpression colour(QStringLiteral("^#[0-9a-f]{6}$"));
        v = v.toLower();
        if (!v.isEmpty() && v != QLatin1String("auto") && !colour.match(v).hasMatch())
            return fail(QStringLiteral("颜色“%1”应写成#rrggbb").arg(value));
        if (v == QLatin1String("auto"))
            v.clear();
    } else if (kind != QLatin1String("text")) {
        if (!kind.split(u'|').contains(v))
            return fail(QStringLiteral("选项“%1”的值应为%2之一").arg(name, kind.split(u'|').join(QStringLiteral("、"))));
    }
    if (v == QString::fromUtf8(item->byDefault))
        m_values.erase(name);
    else
        m_values[name] = v;
    return true;
}

ObjectLook objectLook(const Options &options, const QString &kind)
{
    const QString objects = options.value(QStringLiteral("objects"));
    if (objects == QLatin1String("none"))
        return ObjectLook::Hidden;
    if (objects == QLatin1String("placeholders")
        && (kind == QLatin1String("chart") || kind == QLatin1String("picture") || kind == QLatin1String("clipart")))
        return ObjectLook::Placeholder;
    return ObjectLook::Drawn;
}

QMap<QString, QString> Options::changed() const
{
    QMap<QString, QString> out;
    for (const auto &[name, value] : m_values)
        out.insert(name, value);
    return out;
}

std::vector<QStringList> Options::lists() const
{
    std::vector<QStringList> out = builtInLists();
    for (const QString &list : value(QStringLiteral("lists")).split(u';', Qt::SkipEmptyParts))
        out.push_back(list.split(u',', Qt::SkipEmptyParts));
    return out;
}

} // namespace velmora::formula
