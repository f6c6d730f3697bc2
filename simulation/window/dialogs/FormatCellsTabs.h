#pragma once
// The pages of 单元格格式 (formatCells), one function each: a page builds its
// controls from the cells' format, notes every key the candidate touches,
// and on 确定 puts only those into the choice.
#include "Workbook.h"

#include <QSet>
#include <QString>

#include <functional>
#include <memory>

class QDialog;
class QLabel;
class QWidget;

namespace dialogs {

struct FormatChoice;

// The format keys the candidate touched, shared by the pages and their handlers.
using Touched = std::shared_ptr<QSet<QString>>;

struct FormatTab {
    QWidget *page = nullptr;
    QWidget *first = nullptr; // where the keyboard starts when the page opens the dialog
    std::function<void(FormatChoice &)> collect; // what was touched, on 确定
};

// A handler that notes `key` as touched.
inline std::function<void()> touchOf(const Touched &touched, const char *key)
{
    return [touched, key] { touched->insert(QLatin1String(key)); };
}

// A label whose (&X) key takes the keyboard to `control`.
QLabel *buddy(const QString &text, QWidget *control);

FormatTab alignmentTab(QDialog *d, const Touched &touched, const velmora::formula::CellFormat &current, bool merged);
FormatTab fontTab(QDialog *d, const Touched &touched, const velmora::formula::CellFormat &current);
FormatTab borderTab(QDialog *d, const Touched &touched, const velmora::formula::CellFormat &current, bool manyRows,
                    bool manyColumns);
FormatTab patternTab(QDialog *d, const Touched &touched, const velmora::formula::CellFormat &current);
FormatTab protectionTab(QDialog *d, const Touched &touched, const velmora::formula::CellFormat &current);

} // namespace dialogs
