#include "FormatCellsTabs.h"

#include "CellPainter.h"
#include "ColourGrid.h"
#include "CommandTable.h"
#include "DialogKit.h"
#include "FormatChoice.h"
#include "FormatWidgets.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QKeyEvent>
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

namespace {

// Enter on the 单元格底纹 grid takes the marked colour and closes the
// dialog with 确定, as Enter does on every other control of it.
class EnterTakes : public QObject {
public:
    EnterTakes(QWidget *grid, QDialog *dialog) : QObject(grid), m_dialog(dialog) { grid->installEventFilter(this); }
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key != Qt::Key_Return && key != Qt::Key_Enter)
            return false;
        QKeyEvent space(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
        QCoreApplication::sendEvent(watched, &space);
        m_dialog->accept();
        return true;
    }

private:
    QDialog *m_dialog;
};

} // namespace

// 图案: the cells' shading colour, and a pattern over it in a colour of its own.
FormatTab patternTab(QDialog *d, const Touched &touched, const CellFormat &current)
{
    auto *pattern = new QWidget;
    auto *pl = new QGridLayout(pattern);
    auto *shading = new QGroupBox(QStringLiteral("单元格底纹"), pattern);
    auto *sl = new QVBoxLayout(shading);
    auto *fill = new ColourGrid(ColourGrid::Top::NoFill, true, shading);
    fill->setObjectName(QStringLiteral("fillColour"));
    fill->setCurrent(current.fill);
    new EnterTakes(fill, d);
    sl->addWidget(buddy(QStringLiteral("颜色(&C):"), fill));
    sl->addWidget(fill);
    sl->addStretch();
    auto *patternBox = new QComboBox(pattern);
    patternBox->setObjectName(QStringLiteral("pattern"));
    patternBox->setIconSize(QSize(40, 14));
    patternBox->addItem(QStringLiteral("无"), QString());
    // The patterns' names as their tooltips give them, in patternNames()' order.
    const char *const patternLabels[] = {"实心", "75% 灰色", "50% 灰色", "25% 灰色", "12.5% 灰色", "6.25% 灰色",
                                         "水平 条纹", "垂直 条纹", "逆对角线 条纹", "对角线 条纹", "对角线 剖面线", "粗 对角线 剖面线",
                                         "细 水平 条纹", "细 垂直 条纹", "细 逆对角线 条纹", "细 对角线 条纹", "细 水平 剖面线",
                                         "细 对角线 剖面线"};
    int patternIndex = 0;
    for (const QString &name : patternNames()) {
        QPixmap tile(40, 14);
        tile.fill(Qt::white);
        QPainter tp(&tile);
        cellpaint::drawPattern(tp, tile.rect(), name, Qt::black);
        tp.setPen(QColor(0x80, 0x80, 0x80));
        tp.drawRect(tile.rect().adjusted(0, 0, -1, -1));
        tp.end();
        patternBox->addItem(QIcon(tile), QString(), name);
        if (patternIndex < int(std::size(patternLabels)))
            patternBox->setItemData(patternBox->count() - 1, QString::fromUtf8(patternLabels[patternIndex]), Qt::ToolTipRole);
        ++patternIndex;
    }
    patternBox->setCurrentIndex(std::max(0, patternBox->findData(current.pattern)));
    auto *patternColour = new ColourDropDown(ColourGrid::Top::Automatic, current.patternColor, "patternColour", pattern);
    auto *example = new PreviewBox("patternSample", pattern);
    example->setMinimumSize(120, 60);
    example->paint = [=](QPainter &p, const QRect &r) {
        if (!fill->current().isEmpty())
            p.fillRect(r, QColor(fill->current()));
        cellpaint::drawPattern(p, r, patternBox->currentData().toString(),
                               patternColour->colour().isEmpty() ? QColor(Qt::black) : QColor(patternColour->colour()));
    };
    auto *exampleGroup = new QGroupBox(QStringLiteral("示例"), pattern);
    (new QVBoxLayout(exampleGroup))->addWidget(example);
    auto *patternRow = new QHBoxLayout;
    patternRow->addWidget(buddy(QStringLiteral("图案(&P):"), patternBox));
    patternRow->addWidget(patternBox, 1);
    patternRow->addWidget(patternColour);
    pl->addWidget(shading, 0, 0, 2, 1);
    pl->addWidget(exampleGroup, 0, 1);
    pl->addLayout(patternRow, 2, 0, 1, 2);
    QObject::connect(fill, &ColourGrid::chosen, d, [=] {
        touched->insert(QStringLiteral("fill"));
        example->update();
    });
    QObject::connect(patternBox, &QComboBox::activated, d, [=] {
        touched->insert(QStringLiteral("pattern"));
        example->update();
    });
    QObject::connect(patternColour, &ColourDropDown::picked, d, [=] {
        touched->insert(QStringLiteral("pattern-color"));
        example->update();
    });

    FormatTab tab{pattern, fill, {}};
    tab.collect = [=](FormatChoice &choice) {
        auto has = [touched](const char *key) { return touched->contains(QLatin1String(key)); };
        if (has("fill"))
            choice.fill = fill->current();
        if (has("pattern"))
            choice.pattern = patternBox->currentData().toString();
        if (has("pattern-color"))
            choice.patternColor = patternColour->colour();
    };
    return tab;
}

} // namespace dialogs
