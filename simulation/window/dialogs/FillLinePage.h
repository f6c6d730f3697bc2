#pragma once
// 颜色与线条 as the 设置批注格式 and 设置对象格式 dialogs both show it: 填充 and
// 线条 colours, each with its 无…颜色 box. Picking a colour clears the box.
#include "DialogKit.h"

#include <QString>

class QCheckBox;
class QTabWidget;

namespace dialogs {

struct FillLinePage {
    ColourDropDown *fill;
    QCheckBox *noFill;
    ColourDropDown *line;
    QCheckBox *noLine;
    // "#rrggbb", "none" for 无填充颜色 / 无线条颜色, "" 自动.
    QString fillValue() const;
    QString lineValue() const;
};

// Adds the page to `tabs`, showing `fill` and `line` ("none", "#rrggbb" or "").
FillLinePage addFillLinePage(QTabWidget *tabs, const QString &fill, const QString &line);

} // namespace dialogs
