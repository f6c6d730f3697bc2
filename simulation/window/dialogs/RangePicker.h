#pragma once
// A reference box with the small collapse button at its right, as the
// dialogs that take a range have it. Pressing the button shrinks the dialog
// to its title bar and this box, so the cells can be selected on the sheet
// itself (dragged with the mouse, the marching outline round them, the
// reference written into the box); pressing it again, or Enter, restores
// the dialog as it was.
#include "Workbook.h"

#include <QPointer>
#include <QRect>
#include <QSize>
#include <QWidget>

#include <functional>

class QDialog;
class QLineEdit;
class QToolButton;
class SheetView;

namespace dialogs {

// The sheet a picker selects on: the view the candidate drags in and the
// name of the sheet it shows (read when a reference is written).
struct PickSheet {
    SheetView *view = nullptr;
    std::function<QString()> sheetName;
};

class RangePicker : public QWidget {
    Q_OBJECT
public:
    // How a picked block is written: `=Sheet1!$A$1:$B$5` (Reference), `$A$1:$B$5`
    // (Cells, a sheet's own setting), `$1:$3` (Rows), `$A:$B` (Columns) or
    // `Sheet1!$A$1:$B$5` (SheetCells, as 合并计算 lists its sources).
    enum class Kind { Reference, Cells, Rows, Columns, SheetCells };

    RangePicker(const QString &text, Kind kind, QWidget *parent = nullptr);
    QLineEdit *edit() const { return m_edit; }
    QToolButton *button() const { return m_button; }
    QString text() const;
    void setText(const QString &text);
    void setSheet(const PickSheet &sheet) { m_sheet = sheet; }
    const PickSheet &sheet() const { return m_sheet; }
    Kind kind() const { return m_kind; }
    bool isCollapsed() const { return m_collapsed; }

    void collapse();
    void expand();
    // The block (columns x rows) selected on the sheet: written into the box
    // in the picker's form, the marching outline drawn round it.
    void pick(const QRect &block);
    // The collapsed picker of `dialog`, if one is.
    static RangePicker *collapsedIn(QWidget *dialog);

signals:
    void edited();

private:
    Kind m_kind;
    QLineEdit *m_edit;
    QToolButton *m_button;
    PickSheet m_sheet;
    bool m_collapsed = false;
    // Where the picker stood before it was lifted out to fill the shrunk dialog.
    QPointer<QWidget> m_home;
    QList<QPointer<QWidget>> m_hidden;
    QRect m_dialogGeometry;
    QSize m_minimum, m_maximum;
    int m_homeIndex = -1;
    int m_homeStretch = 0;
    int m_gridRow = -1, m_gridColumn = -1, m_gridRowSpan = 1, m_gridColumnSpan = 1;
    void *m_homeLayout = nullptr;
};

// Runs `dialog` as a dialog with pickers needs it: input anywhere else is
// refused as a modal dialog's would be, except that while one of its pickers
// is collapsed a drag on the sheet picks a range (the sheet tabs stay free),
// and Enter restores the dialog. Without a sheet it is an ordinary modal
// dialog. Returns the dialog's result.
int runWithPickers(QDialog *dialog, const PickSheet &sheet);

} // namespace dialogs
