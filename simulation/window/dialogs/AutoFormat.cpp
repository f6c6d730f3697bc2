#include "Dialogs.h"
#include "DialogKit.h"

#include <QDialog>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

using namespace velmora::formula;

namespace dialogs {

QString autoFormat(QWidget *parent, const QString &range)
{
    QDialog *d = makeDialog(parent, QStringLiteral("自动套用格式"), "autoFormatDialog");
    auto *layout = new QHBoxLayout(d);
    auto *styles = new QListWidget(d);
    styles->setObjectName(QStringLiteral("styles"));
    styles->setViewMode(QListView::IconMode);
    styles->setFlow(QListView::LeftToRight);
    styles->setWrapping(true);
    styles->setMovement(QListView::Static);
    styles->setIconSize(QSize(132, 72));
    styles->setGridSize(QSize(146, 96));
    styles->setMinimumSize(3 * 146 + 24, 2 * 96 + 12); // all five at once, three to a row
    const std::pair<const char *, const char *> names[] = {{"simple", "简单"}, {"classic1", "古典 1"}, {"accounting1", "会计 1"},
                                                           {"colorful1", "彩色 1"}, {"list1", "列表 1"}};
    // Each style drawn on a small sales table, as the dialog shows them.
    const char *const sample[4][4] = {{"", "一月", "二月", "三月"}, {"东部", "7", "7", "5"}, {"西部", "6", "4", "7"}, {"总计", "13", "11", "12"}};
    for (const auto &[key, label] : names) {
        QPixmap picture(132, 72);
        picture.fill(Qt::white);
        QPainter p(&picture);
        QFont font = p.font();
        font.setPixelSize(10);
        for (int r = 0; r < 4; ++r) {
            for (int c = 0; c < 4; ++c) {
                const CellFormat f = *autoFormatCell(QLatin1String(key), r, c, 4, 4, r > 0 && c > 0);
                const QRect cell(1 + c * 32, 1 + r * 17, 32, 17);
                if (!f.fill.isEmpty())
                    p.fillRect(cell, QColor(f.fill));
                font.setBold(f.bold);
                font.setItalic(f.italic);
                p.setFont(font);
                p.setPen(f.color.isEmpty() ? QColor(Qt::black) : QColor(f.color));
                QString text = QString::fromUtf8(sample[r][c]);
                if (f.numberFormat == QLatin1String("#,##0.00"))
                    text += QStringLiteral(".00");
                p.drawText(cell.adjusted(2, 0, -2, 0), Qt::AlignVCenter | (r > 0 && c > 0 ? Qt::AlignRight : Qt::AlignLeft), text);
                p.setPen(QColor(0x80, 0x80, 0x80));
                if (f.border == QLatin1String("all") || f.border == QLatin1String("outline"))
                    p.drawRect(cell.adjusted(0, 0, -1, -1));
            }
        }
        p.end();
        auto *item = new QListWidgetItem(QIcon(picture), QString::fromUtf8(label), styles);
        item->setData(Qt::UserRole, QLatin1String(key));
    }
    styles->setCurrentRow(0);
    styles->setFocus();
    layout->addWidget(styles, 1);
    auto *buttons = new QVBoxLayout;
    auto *ok = new QPushButton(QStringLiteral("确定"), d);
    ok->setObjectName(QStringLiteral("ok"));
    ok->setDefault(true);
    auto *cancel = new QPushButton(QStringLiteral("取消"), d);
    cancel->setObjectName(QStringLiteral("cancel"));
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    buttons->addStretch(1);
    layout->addLayout(buttons);
    QObject::connect(ok, &QPushButton::clicked, d, &QDialog::accept);
    QObject::connect(cancel, &QPushButton::clicked, d, &QDialog::reject);
    QObject::connect(styles, &QListWidget::itemActivated, d, &QDialog::accept);
    QString step;
    if (d->exec() == QDialog::Accepted && styles->currentItem())
        step = QStringLiteral("autoformat %1 %2").arg(range, styles->currentItem()->data(Qt::UserRole).toString());
    delete d;
    return step;
}

} // namespace dialogs
