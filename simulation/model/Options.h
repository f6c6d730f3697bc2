#pragma once
// 工具→选项: the program's settings a question may ask about, by name, each
// with its value as text. Only what differs from the defaults is a fact
// (`option gridlines` = `0`).
#include "SortLists.h"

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


class Options;
// How 选项's 对象 shows an object on a worksheet: 全部显示 draws everything,
// 只显示占位符 charts and pictures as grey boxes (shapes, text boxes and 艺术字
// drawn), 全部不显示 none of them. `kind` is "chart" or a drawing object's kind.
enum class ObjectLook { Drawn, Placeholder, Hidden };
ObjectLook objectLook(const Options &options, const QString &kind);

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
