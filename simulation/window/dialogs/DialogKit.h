#pragma once
// What the dialogs share: the Excel 2003 dialog look, the 确定/取消 row,
// the colour choices and a list's column captions.
#include "Workbook.h"

#include <QString>

class QComboBox;
class QDialog;
class QDialogButtonBox;
class QTabWidget;
class QWidget;

namespace dialogs {

QDialog *makeDialog(QWidget *parent, const QString &title, const char *name);
// 确定 (the default) and 取消, wired to accept and reject.
QDialogButtonBox *okCancel(QDialog *d);

// Ctrl+Tab and Ctrl+PgDn (with Shift, Ctrl+PgUp: back) turn `tabs`' pages
// wherever the keyboard is in the dialog, a drop-down list among it, and
// the keyboard goes to the page's first control.
void pageKeys(QTabWidget *tabs);

struct Colour {
    const char *name;
    const char *hex;
};
// The colours offered, 无 first.
extern const Colour kColours[10];
QComboBox *colourBox(QWidget *parent, const QString &current, const char *name);

// The heading of a list's column, or 列 X where it has none.
QString columnLabel(const velmora::formula::Worksheet &sheet, int row, int column);

} // namespace dialogs
