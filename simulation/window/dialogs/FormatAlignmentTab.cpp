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

// 对齐: alignment, text control (自动换行, 缩小字体填充, 合并单元格) and the text's turn.
FormatTab alignmentTab(QDialog *d, const Touched &touched, const CellFormat &current, bool merged)
{
    auto *alignment = new QWidget;
    auto *al = new QGridLayout(alignment);
    auto *textAlign = new QGroupBox(QStringLiteral("文本对齐方式"), alignment);
    auto *tal = new QGridLayout(textAlign);
    auto *horizontal = new QComboBox(textAlign);
    horizontal->setObjectName(QStringLiteral("horizontal"));
    const std::pair<const char *, const char *> horizontals[] = {
        {"常规", ""}, {"靠左（缩进）", "left"}, {"居中", "center"}, {"靠右（缩进）", "right"}, {"填充", "fill"},
        {"两端对齐", "justify"}, {"跨列居中", "center-across"}, {"分散对齐（缩进）", "distributed"}};
    for (const auto &[label, key] : horizontals)
        horizontal->addItem(QString::fromUtf8(label), QString::fromLatin1(key));
    horizontal->setCurrentIndex(std::max(0, horizontal->findData(current.align)));
    auto *indent = new QSpinBox(textAlign);
    indent->setObjectName(QStringLiteral("indent"));
    indent->setRange(0, 15);
    indent->setValue(current.indent);
    auto *vertical = new QComboBox(textAlign);
    vertical->setObjectName(QStringLiteral("vertical"));
    const std::pair<const char *, const char *> verticals[] = {
        {"靠上", "top"}, {"居中", "center"}, {"靠下", ""}, {"两端对齐", "justify"}, {"分散对齐", "distributed"}};
    for (const auto &[label, key] : verticals)
        vertical->addItem(QString::fromUtf8(label), QString::fromLatin1(key));
    vertical->setCurrentIndex(std::max(0, vertical->findData(current.valign)));
    tal->addWidget(buddy(QStringLiteral("水平对齐(&H):"), horizontal), 0, 0, 1, 2);
    tal->addWidget(buddy(QStringLiteral("缩进(&I):"), indent), 0, 2);
    tal->addWidget(horizontal, 1, 0, 1, 2);
    tal->addWidget(indent, 1, 2);
    tal->addWidget(buddy(QStringLiteral("垂直对齐(&V):"), vertical), 2, 0, 1, 2);
    tal->addWidget(vertical, 3, 0, 1, 2);
    auto *control = new QGroupBox(QStringLiteral("文本控制"), alignment);
    auto *cl = new QVBoxLayout(control);
    auto *wrap = new QCheckBox(QStringLiteral("自动换行(&W)"), control);
    wrap->setObjectName(QStringLiteral("wrap"));
    wrap->setChecked(current.wrap);
    auto *shrink = new QCheckBox(QStringLiteral("缩小字体填充(&K)"), control);
    shrink->setObjectName(QStringLiteral("shrink"));
    shrink->setChecked(current.shrink);
    shrink->setEnabled(!current.wrap);
    auto *merge = new QCheckBox(QStringLiteral("合并单元格(&M)"), control);
    merge->setObjectName(QStringLiteral("merge"));
    merge->setChecked(merged);
    cl->addWidget(wrap);
    cl->addWidget(shrink);
    cl->addWidget(merge);
    auto *rtl = new QGroupBox(QStringLiteral("从右到左"), alignment);
    auto *rl = new QHBoxLayout(rtl);
    auto *direction = new QComboBox(rtl);
    direction->setObjectName(QStringLiteral("textDirection"));
    direction->addItems({QStringLiteral("根据内容"), QStringLiteral("总是从左到右"), QStringLiteral("总是从右到左")});
    rl->addWidget(buddy(QStringLiteral("文字方向(&T):"), direction));
    rl->addWidget(direction, 1);
    auto *orientation = new QGroupBox(QStringLiteral("方向"), alignment);
    auto *ol = new QGridLayout(orientation);
    auto *stacked = new QToolButton(orientation);
    stacked->setObjectName(QStringLiteral("verticalText"));
    stacked->setCheckable(true);
    stacked->setChecked(current.vertical);
    stacked->setText(QStringLiteral("文\n本"));
    stacked->setAccessibleName(QStringLiteral("竖排文本"));
    stacked->setFixedSize(28, 120);
    auto *dial = new OrientationDial(orientation);
    dial->setAngle(current.rotation);
    dial->setStacked(current.vertical);
    auto *degrees = new QSpinBox(orientation);
    degrees->setObjectName(QStringLiteral("degrees"));
    degrees->setRange(-90, 90);
    degrees->setValue(current.rotation);
    degrees->setEnabled(!current.vertical);
    ol->addWidget(stacked, 0, 0);
    ol->addWidget(dial, 0, 1, 1, 2);
    ol->addWidget(degrees, 1, 0, 1, 2);
    ol->addWidget(buddy(QStringLiteral("度(&D)"), degrees), 1, 2);
    al->addWidget(textAlign, 0, 0);
    al->addWidget(control, 1, 0);
    al->addWidget(rtl, 2, 0);
    al->addWidget(orientation, 0, 1, 3, 1);
    QObject::connect(horizontal, &QComboBox::activated, d, touchOf(touched, "align"));
    QObject::connect(indent, &QSpinBox::valueChanged, d, [touched, horizontal] {
        touched->insert(QStringLiteral("indent"));
        // An indent goes with 靠左 when the alignment was 常规 or one without indent.
        const QString h = horizontal->currentData().toString();
        if (h != QLatin1String("left") && h != QLatin1String("right") && h != QLatin1String("distributed")) {
            horizontal->setCurrentIndex(1);
            touched->insert(QStringLiteral("align"));
        }
    });
    QObject::connect(vertical, &QComboBox::activated, d, touchOf(touched, "valign"));
    QObject::connect(wrap, &QCheckBox::toggled, d, [touched, shrink](bool on) {
        touched->insert(QStringLiteral("wrap"));
        shrink->setEnabled(!on);
    });
    QObject::connect(shrink, &QCheckBox::toggled, d, touchOf(touched, "shrink"));
    QObject::connect(merge, &QCheckBox::toggled, d, touchOf(touched, "merge"));
    auto turn = [touched, dial, degrees](int to) {
        touched->insert(QStringLiteral("rotation"));
        dial->setAngle(to);
        if (degrees->value() != to)
            degrees->setValue(to);
    };
    dial->onChanged = turn;
    QObject::connect(degrees, &QSpinBox::valueChanged, d, turn);
    QObject::connect(stacked, &QToolButton::toggled, d, [touched, dial, degrees](bool on) {
        touched->insert(QStringLiteral("rotation"));
        dial->setStacked(on);
        degrees->setEnabled(!on);
    });

    FormatTab tab{alignment, horizontal, {}};
    tab.collect = [=](FormatChoice &choice) {
        auto has = [touched](const char *key) { return touched->contains(QLatin1String(key)); };
        if (has("align"))
            choice.align = horizontal->currentData().toString();
        if (has("indent"))
            choice.indent = indent->value();
        if (has("valign"))
            choice.valign = vertical->currentData().toString();
        if (has("rotation"))
            choice.rotation = stacked->isChecked() ? QStringLiteral("vertical") : QString::number(degrees->value());
        if (has("wrap"))
            choice.wrap = wrap->isChecked();
        if (has("shrink"))
            choice.shrink = shrink->isChecked() && !wrap->isChecked();
        if (has("merge"))
            choice.merge = merge->isChecked();
    };
    return tab;
}

} // namespace dialogs
