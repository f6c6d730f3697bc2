#pragma once
// 工具→选项: the program's settings a question may ask about, by name, each
// with its value as text. Only what differs from the defaults is a fact
// (`option gridlines` = `0`).
#include <QMap>
#include <QString>
#include <QStringList>
#include <map>
#include <vector>

namespace velmora::formula {

struct OptionItem {
    const char *name;
    const char *byDefault;
    // What the value may be: "bool", "int:MIN:MAX", "colour" (#rrggbb or ""),
    // "text", or the choices "a|b|c".
    const char *kind;
};
// Every option, in the 选项 dialog's order (视图, 重新计算, 编辑, 常规, 自定义序列 …).
const std::vector<OptionItem> &optionItems();

// The lists the fill handle and 排序's 自定义排序次序 know before any is added.
const QStringList &builtInLists();

class Options {
public:
    QString value(const QString &name) const;
    bool on(const QString &name) const { return value(name) == QLatin1String("1"); }
    int number(const QString &name) const { return value(name).toInt(); }
    // False (with why) for an unknown name or a value the option cannot take.
    bool set(const QString &name, const QString &value, QString *error);
    // Name -> value for those that differ from the default.
    QMap<QString, QString> changed() const;
    // The custom lists: built-in ones first, then those the candidate added
    // (the `lists` option: lists separated by `;`, items by `,`).
    std::vector<QStringList> lists() const;
    bool operator==(const Options &) const = default;

private:
    std::map<QString, QString> m_values;
};

} // namespace velmora::formula
