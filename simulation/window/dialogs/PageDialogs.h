#pragma once
// 页面设置 with its four tabs, 自定义页眉/页脚 and 打印.
#include "PageLayout.h"
#include "RangePicker.h"
#include "Workbook.h"

#include <QString>

class QWidget;

namespace dialogs {

// What 页面设置 asks for after it closes: its 打印…, 打印预览 and 选项… buttons
// close it (keeping what was set) and open those.
enum class PageSetupThen { Nothing, Print, Preview, Options };
struct PageSetupAnswer {
    QString step; // empty when cancelled
    PageSetupThen then = PageSetupThen::Nothing;
};
// `book` names the workbook in the 页眉/页脚 presets. From 打印预览's 设置…
// the 打印… and 打印预览 buttons are not offered, as there. With `pick`'s sheet the
// 工作表 tab's range boxes collapse the dialog to pick on the sheet.
PageSetupAnswer pageSetupDialog(QWidget *parent, const velmora::formula::Worksheet &sheet, const QString &book,
                                int tab = 0, bool fromPreview = false, const PickSheet &pick = {});

// 自定义页眉 or 自定义页脚: the three sections' codes, changed in place; false when cancelled.
bool customHeaderFooter(QWidget *parent, bool footer, QString sections[3]);

struct PrintAnswer {
    QString step; // empty when cancelled or when 预览 was pressed
    bool preview = false;
};
// 打印 for a sheet printing `pages` pages; `selection` is what 选定区域 prints.
PrintAnswer printDialog(QWidget *parent, int pages, const QString &selection);

} // namespace dialogs
