#pragma once
// What the dialogs share: the Excel 2003 dialog look, the 确定/取消 row,
// the colour choices and a list's column captions.
#include "ColourGrid.h"
#include "Workbook.h"

#include <QPushButton>
#include <QString>

#include <initializer_list>
#include <utility>
#include <vector>

class QComboBox;
class QDialog;
class QDialogButtonBox;
class QTabWidget;
class QVBoxLayout;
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
// The colours offered, 无 first (条件格式, the sheet tab's colour).
extern const Colour kColours[10];
QComboBox *colourBox(QWidget *parent, const QString &current, const char *name);

// A colour drop-down of 单元格格式: the chosen colour's swatch and an arrow;
// pressed (mouse, Space or Alt+Down) it opens the palette's 40 colours
// under 自动 (or 无颜色) and takes the one chosen.
class ColourDropDown : public QPushButton {
    Q_OBJECT
public:
    ColourDropDown(ColourGrid::Top top, const QString &current, const char *name, QWidget *parent);
    // "#rrggbb", or empty for 自动 / 无颜色.
    QString colour() const { return m_colour; }
    void setColour(const QString &hex);
    ColourPopup *popup() const { return m_popup; }

signals:
    void picked(const QString &hex);

protected:
    void paintEvent(QPaintEvent *) override;
    void keyPressEvent(QKeyEvent *) override;

private:
    void open();
    ColourGrid::Top m_top;
    QString m_colour;
    ColourPopup *m_popup = nullptr;
};

// The column of buttons at a dialog's side (宏, 记录单): one per {text, object
// name}, added to `column` in order with a stretch below, none taking Return
// unless made the default afterwards.
std::vector<QPushButton *> buttonColumn(QDialog *d, QVBoxLayout *column,
                                        std::initializer_list<std::pair<QString, const char *>> buttons);

// The heading of a list's column, or 列 X where it has none.
QString columnLabel(const velmora::formula::Worksheet &sheet, int row, int column);

} // namespace dialogs
