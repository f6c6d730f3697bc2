// 图示库: the six kinds of 图示 with a picture each and what it shows. Only
// 组织结构图 is drawn here; the others are listed greyed.
#include "Dialogs.h"
#include "DialogKit.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QVBoxLayout>

#include <cmath>
#include <functional>
#include <numbers>

namespace dialogs {

namespace {

QIcon diagramIcon(int kind)
{
    QPixmap pm(48, 48);
    pm.fill(Qt::white);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0x33, 0x33, 0x99), 1.5));
    p.setBrush(QColor(0x99, 0xcc, 0xff));
    switch (kind) {
    case 0: // 组织结构图
        p.drawRect(17, 5, 14, 9);
        p.drawLine(24, 14, 24, 20);
        p.drawLine(8, 20, 40, 20);
        for (const int x : {8, 24, 40}) {
            p.drawLine(x, 20, x, 26);
            p.drawRect(x - 6, 26, 12, 9);
        }
        break;
    case 1: // 循环图
        p.setBrush(Qt::NoBrush);
        p.drawArc(8, 8, 32, 32, 30 * 16, 100 * 16);
        p.drawArc(8, 8, 32, 32, 150 * 16, 100 * 16);
        p.drawArc(8, 8, 32, 32, 270 * 16, 100 * 16);
        break;
    case 2: // 射线图
        p.drawEllipse(18, 18, 12, 12);
        for (int k = 0; k < 4; ++k) {
            const double a = k * std::numbers::pi / 2 + std::numbers::pi / 4;
            const QPointF c(24 + 16 * std::cos(a), 24 + 16 * std::sin(a));
            p.drawLine(QPointF(24, 24) + (c - QPointF(24, 24)) * 0.4, c);
            p.drawEllipse(c, 5, 5);
        }
        break;
    case 3: // 棱锥图
        for (int k = 0; k < 3; ++k)
            p.drawPolygon(QPolygonF{{24.0 - 6 - 6 * k, 12.0 + 10 * k}, {24.0 + 6 + 6 * k, 12.0 + 10 * k},
                                    {24.0 + 12 + 6 * k, 22.0 + 10 * k}, {24.0 - 12 - 6 * k, 22.0 + 10 * k}});
        break;
    case 4: // 维恩图
        p.setBrush(QColor(0x99, 0xcc, 0xff, 140));
        p.drawEllipse(8, 8, 20, 20);
        p.drawEllipse(20, 8, 20, 20);
        p.drawEllipse(14, 19, 20, 20);
        break;
    default: // 目标图
        p.setBrush(Qt::NoBrush);
        for (int r : {18, 12, 6})
            p.drawEllipse(QPointF(24, 24), r, r);
        break;
    }
    return QIcon(pm);
}

} // namespace

bool diagramGallery(QWidget *parent)
{
    QDialog *d = makeDialog(parent, QStringLiteral("图示库"), "diagramGallery");
    auto *layout = new QVBoxLayout(d);
    auto *label = new QLabel(QStringLiteral("选择图示类型(&D):"), d);
    layout->addWidget(label);
    auto *list = new QListWidget(d);
    list->setObjectName(QStringLiteral("diagramTypes"));
    label->setBuddy(list);
    list->setViewMode(QListView::IconMode);
    list->setIconSize(QSize(48, 48));
    list->setGridSize(QSize(64, 60));
    list->setMovement(QListView::Static);
    list->setWrapping(true);
    list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list->setFixedSize(3 * 64 + 2 * list->frameWidth() + 6, 2 * 60 + 2 * list->frameWidth() + 6);
    const std::pair<const char *, const char *> kinds[] = {
        {"组织结构图", "用于显示层次关系"},       {"循环图", "用于显示持续循环的过程"},
        {"射线图", "用于显示核心元素的关系"},     {"棱锥图", "用于显示基于基础的关系"},
        {"维恩图", "用于显示元素间的重叠区域"},   {"目标图", "用于显示实现目标的步骤"}};
    for (int k = 0; k < 6; ++k) {
        auto *item = new QListWidgetItem(diagramIcon(k), QString(), list);
        item->setToolTip(QString::fromUtf8(kinds[k].first));
        item->setData(Qt::UserRole, k);
        if (k != 0)
            item->setFlags(item->flags() & ~Qt::ItemIsEnabled);
    }
    layout->addWidget(list, 0, Qt::AlignHCenter);
    auto *name = new QLabel(d);
    name->setObjectName(QStringLiteral("diagramName"));
    QFont bold = name->font();
    bold.setBold(true);
    name->setFont(bold);
    auto *what = new QLabel(d);
    what->setObjectName(QStringLiteral("diagramText"));
    layout->addWidget(name);
    layout->addWidget(what);
    auto *buttons = okCancel(d);
    layout->addWidget(buttons);
    auto describe = [list, name, what, kinds, buttons] {
        const int k = list->currentItem() ? list->currentItem()->data(Qt::UserRole).toInt() : -1;
        name->setText(k >= 0 ? QString::fromUtf8(kinds[k].first) : QString());
        what->setText(k >= 0 ? QString::fromUtf8(kinds[k].second) : QString());
        if (QWidget *ok = buttons->findChild<QWidget *>(QStringLiteral("ok")))
            ok->setEnabled(k == 0);
    };
    QObject::connect(list, &QListWidget::currentItemChanged, d, describe);
    QObject::connect(list, &QListWidget::itemDoubleClicked, d, [d](QListWidgetItem *item) {
        if (item->data(Qt::UserRole).toInt() == 0)
            d->accept();
    });
    list->setCurrentRow(0);
    describe();
    const bool chosen = d->exec() == QDialog::Accepted;
    delete d;
    return chosen;
}

} // namespace dialogs
