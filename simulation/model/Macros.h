#pragma once
// 宏: what 录制新宏 keeps of a recording (its name, its Ctrl+ shortcut, its
// 说明 and the steps taken while it recorded) and runs again from 宏 or by
// the shortcut. Kept with the workbook (当前工作簿).
#include <QString>
#include <QStringList>

namespace velmora::formula {

struct Macro {
    QString name;
    QString key; // the letter after Ctrl+ (Shift+ for a capital), empty for none
    QString description;
    QString from; // the active cell when the recording started
    QStringList steps;
    bool operator==(const Macro &) const = default;

    // The fact: key=q, or 1 without a shortcut. The steps are not: the same
    // recording made through the menu or a toolbar words them differently;
    // what they did shows in the cells.
    QString toText() const;
};

// Whether `name` can name a macro: a letter first, then letters, digits or
// '_', and not read as a cell ("A1", "R1C1").
bool isValidMacroName(const QString &name);
// A shortcut letter as typed after Ctrl+: one letter a-z or A-Z.
bool isValidMacroKey(const QString &key);
// 宏1, 宏2 …: the first name no macro of `taken` has.
QString nextMacroName(const QStringList &taken);

} // namespace velmora::formula
