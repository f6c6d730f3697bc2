#pragma once
// 文件's dialogs: 打开, 另存为 (with 工具→常规选项), 另存为网页 and 属性, over
// the question's own disk. Each gives back what was chosen; the window
// turns it into steps.
#include "FileStore.h"
#include "Workbook.h"

#include <QString>
#include <QStringList>
#include <optional>

class QWidget;

namespace dialogs {

// 另存为 (`webPage`: 另存为网页) of `book` named `name` (Book1, 期末.xls …):
// a saveas step, or empty when cancelled.
QString saveAs(QWidget *parent, const velmora::formula::Workbook &book, const QString &name, bool webPage = false);
// 工具→常规选项: changes `options`; false when cancelled. The passwords are
// asked again (请再次键入…) and a mismatch keeps the dialog open.
bool generalOptions(QWidget *parent, velmora::formula::SaveOptions &options);
// 打开权限密码 and 修改权限密码 typed again where new (请再次键入…); false
// when cancelled or not the same (told with the one mismatch text).
bool confirmNewPasswords(QWidget *parent, const velmora::formula::SaveOptions &before, const QString &open, const QString &modify);
// 工具→共享工作簿: 允许多用户同时编辑 as chosen; nullopt when cancelled.
std::optional<bool> shareWorkbook(QWidget *parent, bool shared, const QString &user);
// 打开: the path of the file chosen, or empty when cancelled. 导入数据 asks
// with the same box titled 选取数据源.
QString open(QWidget *parent, const velmora::formula::FileStore &disk, const QString &folder,
             const QString &title = QStringLiteral("打开"));
// 插入图片 (插入→图片→来自文件) and 工作表背景: the picture files of the disk
// (所有图片, the 视图 button's 缩略图/列表/详细信息/预览); the path of the
// picture chosen, or empty when cancelled. Another kind of file is refused.
QString openPicture(QWidget *parent, const velmora::formula::FileStore &disk, const QString &folder, const QString &title,
                    const char *name);
// The 密码 box of a protected file: the password typed, null when cancelled.
QString askPassword(QWidget *parent, const QString &fileName);
// The 密码 box of a file with a 修改权限密码: the password typed; `readOnly`
// set (and an empty text) when 只读 was pressed; null when cancelled.
QString askWritePassword(QWidget *parent, const QString &fileName, bool *readOnly);
// 文件→属性 of `book` named `name`: property steps for what changed.
QStringList properties(QWidget *parent, const velmora::formula::Workbook &book, const QString &name);

} // namespace dialogs
