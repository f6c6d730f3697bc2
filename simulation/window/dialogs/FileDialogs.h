#pragma once
// 文件's dialogs: 打开, 另存为 (with 工具→常规选项), 另存为网页 and 属性, over
// the question's own disk. Each gives back what was chosen; the window
// turns it into steps.
#include "FileStore.h"
#include "Workbook.h"

#include <QString>
#include <QStringList>

class QWidget;

namespace dialogs {

// 另存为 (`webPage`: 另存为网页) of `book` named `name` (Book1, 期末.xls …):
// a saveas step, or empty when cancelled.
QString saveAs(QWidget *parent, const velmora::formula::Workbook &book, const QString &name, bool webPage = false);
// 工具→常规选项: changes `options`; false when cancelled. The passwords are
// asked again (请再次键入…) and a mismatch keeps the dialog open.
bool generalOptions(QWidget *parent, velmora::formula::SaveOptions &options);
// 打开: the path of the file chosen, or empty when cancelled.
QString open(QWidget *parent, const velmora::formula::FileStore &disk, const QString &folder);
// The 密码 box of a protected file: the password typed, null when cancelled.
QString askPassword(QWidget *parent, const QString &fileName);
// 文件→属性 of `book` named `name`: property steps for what changed.
QStringList properties(QWidget *parent, const velmora::formula::Workbook &book, const QString &name);

} // namespace dialogs
