#pragma once
// 工具→选项: the steps that change what was changed (`option …`, and `bar`
// for 编辑栏 and 状态栏); empty when cancelled or nothing changed.
#include "Workbook.h"

#include <QStringList>

class QWidget;

namespace dialogs {

// `page`: the tab shown first (错误检查 from the smart tag's 错误检查选项); empty: the first.
QStringList options(QWidget *parent, const velmora::formula::Workbook &book, const QString &page = QString());

} // namespace dialogs
