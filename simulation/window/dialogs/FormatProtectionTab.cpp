#include "FormatCellsTabs.h"

#include "CellPainter.h"
#include "ColourGrid.h"
#include "CommandTable.h"
#include "DialogKit.h"
#include "FormatChoice.h"
#include "FormatWidgets.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QRegularExpressionValidator>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <array>
#include <memory>

using namespace velmora::formula;

namespace dialogs {

// 保护: 锁定 and 隐藏, which count once the sheet is protected.
FormatTab protectionTab(QDialog *d, const Touched &touched, const CellFormat &current)
{
    auto *protection = new QWidget;
    auto *prot = new QVBoxLayout(protection);
    auto *locked = new QCheckBox(QStringLiteral("锁定(&L)"), protection);
    locked->setObjectName(QStringLiteral("locked"));
    locked->setChecked(current.locked);
    auto *hidden = new QCheckBox(QStringLiteral("隐藏(&I)"), protection);
    hidden->setObjectName(QStringLiteral("hidden"));
    hidden->setChecked(current.hidden);
    auto *why = new QLabel(QStringLiteral("只有在工作表被保护时，锁定单元格或隐藏公式才有效。若要保护工作表，请在“工具”菜单中"
                                          "选择“保护”命令，然后选择“保护工作表”命令。可以设置密码。"),
                           protection);
    why->setWordWrap(true);
    prot->addWidget(locked);
    prot->addWidget(hidden);
    prot->addSpacing(12);
    prot->addWidget(why);
    prot->addStretch();
    QObject::connect(locked, &QCheckBox::toggled, d, touchOf(touched, "locked"));
    QObject::connect(hidden, &QCheckBox::toggled, d, touchOf(touched, "hidden"));

    FormatTab tab{protection, locked, {}};
    tab.collect = [=](FormatChoice &choice) {
        if (touched->contains(QStringLiteral("locked")))
            choice.locked = locked->isChecked();
        if (touched->contains(QStringLiteral("hidden")))
            choice.hidden = hidden->isChecked();
    };
    return tab;
}

} // namespace dialogs
