#pragma once
// 数据透视表's dialogs: the wizard (new, or again at its step 3 on a report),
// 数据透视表字段, 数据透视表选项, 设置报告格式's gallery and 插入计算字段.
#include "RangePicker.h"
#include "Workbook.h"

#include <QString>
#include <QStringList>
#include <functional>

class QWidget;

namespace dialogs {

// 数据→数据透视表和数据透视图 over `range` (the selection or the current region): a pivot
// step, or empty when cancelled. Step 2's box picks on `pick`'s sheet.
QString pivotTable(QWidget *parent, const velmora::formula::Worksheet &sheet, const QString &range, const PickSheet &pick = {});
// 数据透视表向导 on `report` (named `name`, on the sheet `reportSheet`, its list on `source`),
// reached from its `cell`: the wizard at its step 3; the pivotlayout, pivotoptions and
// pivotformat steps its 布局 and 选项 make (none when cancelled).
QStringList pivotWizardAgain(QWidget *parent, const velmora::formula::Worksheet &source,
                             const velmora::formula::PivotTable &report, const QString &cell, const QString &name,
                             const QString &reportSheet);
// 数据透视表字段 of the data field headed `field`: its 汇总方式 into `func`; false when cancelled.
bool pivotDataField(QWidget *parent, const QString &field, QString *func);

// 数据透视表选项: what a question may ask of it, and the options shown beside them.
struct PivotOptions {
    QString name;
    bool rowTotals = true;
    bool columnTotals = true;
    bool autoFormat = true;
    bool operator==(const PivotOptions &) const = default;
};
// False when cancelled.
bool pivotOptions(QWidget *parent, PivotOptions *options);
// The pivotoptions/pivot step words for what differs from `was` ("name=… rowtotals=0").
QStringList pivotOptionWords(const PivotOptions &was, const PivotOptions &now);

// 设置报告格式: the gallery's look chosen (报表1 … 表10, 无); empty when cancelled.
QString pivotFormatGallery(QWidget *parent, const QString &current);

// 公式→计算字段 on the report reached from `cell`: the pivotcalc steps of its 添加 and 删除
// (修改 is 添加 over an existing name). `check` says why a formula cannot stand ("" when it can).
QStringList pivotCalcField(QWidget *parent, const QStringList &fields, const std::vector<velmora::formula::PivotCalcField> &calcs,
                           const QString &cell, const std::function<QString(const QString &)> &check);

} // namespace dialogs
