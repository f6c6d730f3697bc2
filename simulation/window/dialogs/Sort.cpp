#include "Dialogs.h"
#include "DialogKit.h"

#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>

using namespace velmora::formula;

namespace dialogs {

QString sort(QWidget *parent, const Worksheet &sheet, const QString &rangeText)
{
    const auto range = parseRange(rangeText);
    if (!range)
        return {};
    QDialog *d = makeDialog(parent, QStringLiteral("排序"), "sortDialog");
    auto *layout = new QVBoxLayout(d);
    auto *header = new QRadioButton(QStringLiteral("有标题行(&R)"), d);
    header->setObjectName(QStringLiteral("hasHeader"));
    auto *noHeader = new QRadioButton(QStringLiteral("无标题行(&W)"), d);
    noHeader->setObjectName(QStringLiteral("noHeader"));
    header->setChecked(true);
    std::vector<std::pair<QComboBox *, QRadioButton *>> keys;
    auto fillKeys = [&] {
        for (auto [box, desc] : keys) {
            const int was = box->currentIndex();
            box->clear();
            if (box->objectName() != QLatin1String("key1"))
                box->addItem(QStringLiteral("（无）"), -1);
            for (int c = range->first.column; c <= range->last.column; ++c)
                box->addItem(header->isChecked() ? columnLabel(sheet, range->first.row, c) : QStringLiteral("列 %1").arg(columnName(c)), c);
            box->setCurrentIndex(std::max(0, was));
        }
    };
    const char *titles[] = {"主要关键字", "次要关键字", "第三关键字"};
    for (int k = 0; k < 3; ++k) {
        auto *group = new QGroupBox(QString::fromUtf8(titles[k]), d);
        auto *gl = new QHBoxLayout(group);
        auto *box = new QComboBox(group);
        box->setObjectName(QStringLiteral("key%1").arg(k + 1));
        const char *const letters[][2] = {{"A", "D"}, {"C", "N"}, {"I", "G"}};
        auto *asc = new QRadioButton(QStringLiteral("升序(&%1)").arg(QLatin1String(letters[k][0])), group);
        asc->setObjectName(QStringLiteral("asc%1").arg(k + 1));
        auto *desc = new QRadioButton(QStringLiteral("降序(&%1)").arg(QLatin1String(letters[k][1])), group);
        desc->setObjectName(QStringLiteral("desc%1").arg(k + 1));
        asc->setChecked(true);
        gl->addWidget(box, 1);
        gl->addWidget(asc);
        gl->addWidget(desc);
        layout->addWidget(group);
        keys.emplace_back(box, desc);
    }
    fillKeys();
    keys.front().first->setFocus();
    auto *hl = new QHBoxLayout;
    hl->addWidget(new QLabel(QStringLiteral("我的数据区域"), d));
    hl->addWidget(header);
    hl->addWidget(noHeader);
    layout->addLayout(hl);
    QObject::connect(header, &QRadioButton::toggled, d, fillKeys);
    layout->addWidget(okCancel(d));
    QString step;
    if (d->exec() == QDialog::Accepted) {
        step = QStringLiteral("sort %1 header=%2").arg(rangeText).arg(header->isChecked() ? 1 : 0);
        for (auto [box, desc] : keys) {
            const int c = box->currentData().toInt();
            if (c >= 0)
                step += QStringLiteral(" %1:%2").arg(columnName(c), desc->isChecked() ? QStringLiteral("desc") : QStringLiteral("asc"));
        }
    }
    delete d;
    return step;
}

} // namespace dialogs
