#pragma once
// 工具→保护's dialogs: each gives back the step (or steps) that do what was
// chosen, empty when cancelled.
#include "Workbook.h"

#include <QString>
#include <QStringList>

class QWidget;

namespace dialogs {

// 保护工作表: a protect step (a password asked twice).
QString protectSheet(QWidget *parent);
// 撤销工作表保护 / 撤销工作簿保护 and the password of an edit range: the
// password typed; null when cancelled.
QString askPassword(QWidget *parent, const QString &title, const QString &label, const char *name);
// 保护工作簿: a protectbook step.
QString protectWorkbook(QWidget *parent);
// 允许用户编辑区域 of `sheet`, new ranges starting at `selection`: the
// editrange steps (新建, 修改, 删除), kept when closed with 确定 or 应用;
// `protectAfter` set when its 保护工作表 button closed it.
QStringList allowEditRanges(QWidget *parent, const velmora::formula::Worksheet &sheet, const QString &selection, bool *protectAfter);

} // namespace dialogs
