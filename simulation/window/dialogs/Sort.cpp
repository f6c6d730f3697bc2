#include "Dialogs.h"
#include "DialogKit.h"

#include <QCheckBox>

#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

using namespace velmora::formula;

namespace dialogs {

namespace {

// 排序选项: what the sort dialog adds to its step.
struct SortOptions {
    int list = 0; // 0 普通, else lists[list - 1]
    bool caseSensitive = false;
    bool byRows = false;
    bool strokes = false;
};

void sortOptions(QWidget *parent, SortOptions &o, const std::vector<QStringList> &lists)
{
    QDialog *d = makeDialog(parent, QStringLiteral("排序选项"), "sortOptionsDialog");
    auto *layout = new QVBoxLayout(d);
    auto *label = new QLabel(QStringLiteral("自定义排序次序(&U)"), d);
    layout->addWidget(label);
    auto *list = new QComboBox(d);
    list->setObjectName(QStringLiteral("customOrder"));
    label->setBuddy(list);
    // As wide as a short list; the long ones show in the opened list.
    list->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    list->setMinimumContentsLength(24);
    list->addItem(QStringLiteral("普通"));
    for (const QStringList &l : lists)
        list->addItem(l.join(QStringLiteral(", ")));
    list->setCurrentIndex(o.list);
    layout->addWidget(list);
    auto *caseBox = new QCheckBox(QStringLiteral("区分大小写(&C)"), d);
    caseBox->setObjectName(QStringLiteral("caseSensitive"));
    caseBox->setChecked(o.caseSensitive);
    layout->addWidget(caseBox);
    auto *direction = new QGroupBox(QStringLiteral("方向"), d);
    auto *dl = new QVBoxLayout(direction);
    auto *byColumns = new QRadioButton(QStringLiteral("按列排序(&T)"), direction);
    byColumns->setObjectName(QStringLiteral("byColumns"));
    auto *byRows = new QRadioButton(QStringLiteral("按行排序(&L)"), direction);
    byRows->setObjectName(QStringLiteral("byRows"));
    (o.byRows ? byRows : byColumns)->setChecked(true);
    dl->addWidget(byColumns);
    dl->addWidget(byRows);
    auto *method = new QGroupBox(QStringLiteral("方法"), d);
    auto *ml = new QVBoxLayout(method);
    auto *letters = new QRadioButton(QStringLiteral("字母排序(&S)"), method);
    letters->setObjectName(QStringLiteral("byLetters"));
    auto *strokes = new QRadioButton(QStringLiteral("笔划排序(&R)"), method);
    strokes->setObjectName(QStringLiteral("byStrokes"));
    (o.strokes ? strokes : letters)->setChecked(true);
    ml->addWidget(letters);
    ml->addWidget(strokes);
    auto *both = new QHBoxLayout;
    both->addWidget(direction);
    both->addWidget(method);
    layout->addLayout(both);
    layout->addWidget(okCancel(d));
    if (d->exec() == QDialog::Accepted)
        o = SortOptions{list->currentIndex(), caseBox->isChecked(), byRows->isChecked(), strokes->isChecked()};
    delete d;
}

} // namespace

QString sort(QWidget *parent, const Worksheet &sheet, const QString &rangeText, const std::vector<QStringList> &lists)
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
    SortOptions options;
    auto fillKeys = [&] {
        for (auto [box, desc] : keys) {
            const int was = box->currentIndex();
            box->clear();
            if (box->objectName() != QLatin1String("key1"))
                box->addItem(QStringLiteral("（无）"), -1);
            if (options.byRows) {
                for (int r = range->first.row; r <= range->last.row; ++r)
                    box->addItem(QStringLiteral("行 %1").arg(r + 1), r);
            } else {
                for (int c = range->first.column; c <= range->last.column; ++c)
                    box->addItem(header->isChecked() ? columnLabel(sheet, range->first.row, c) : QStringLiteral("列 %1").arg(columnName(c)), c);
            }
            box->setCurrentIndex(std::max(0, std::min(was, box->count() - 1)));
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
    auto *buttons = okCancel(d);
    auto *more = new QPushButton(QStringLiteral("选项(&O)..."), d);
    more->setObjectName(QStringLiteral("sortOptions"));
    buttons->addButton(more, QDialogButtonBox::ActionRole);
    QObject::connect(more, &QPushButton::clicked, d, [&] {
        const bool wasByRows = options.byRows;
        sortOptions(d, options, lists);
        d->activateWindow(); // the keyboard back here, with or without a window manager
        // Sorted by rows, the first row is no header (the dialog greys the choice).
        header->setEnabled(!options.byRows);
        noHeader->setEnabled(!options.byRows);
        if (options.byRows != wasByRows) {
            for (auto [box, desc] : keys)
                box->setCurrentIndex(0);
            fillKeys();
        }
    });
    layout->addWidget(buttons);
    QString step;
    if (d->exec() == QDialog::Accepted) {
        step = options.byRows ? QStringLiteral("sort %1 by=rows header=0").arg(rangeText)
                              : QStringLiteral("sort %1 header=%2").arg(rangeText).arg(header->isChecked() ? 1 : 0);
        for (auto [box, desc] : keys) {
            const int c = box->currentData().toInt();
            if (c >= 0)
                step += QStringLiteral(" %1:%2").arg(options.byRows ? QString::number(c + 1) : columnName(c),
                                                     desc->isChecked() ? QStringLiteral("desc") : QStringLiteral("asc"));
        }
        if (options.list > 0)
            step += QLatin1Char(' ') + quoteWord(QStringLiteral("order=") + lists[size_t(options.list - 1)].join(u','));
        if (options.strokes)
            step += QStringLiteral(" method=stroke");
        if (options.caseSensitive)
            step += QStringLiteral(" case=1");
    }
    delete d;
    return step;
}

} // namespace dialogs
