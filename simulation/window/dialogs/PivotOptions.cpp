// A report's own dialogs: 数据透视表选项, 设置报告格式's gallery and 插入计算字段.
#include "PivotDialogs.h"

#include "DialogKit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

using namespace velmora::formula;

namespace dialogs {

namespace {

QCheckBox *check(QWidget *parent, const QString &text, bool on, const char *name = nullptr, bool enabled = true)
{
    auto *box = new QCheckBox(text, parent);
    box->setChecked(on);
    box->setEnabled(enabled);
    if (name)
        box->setObjectName(QString::fromLatin1(name));
    return box;
}

// A small picture of a report in `style`: a head, item lines, a subtotal line and 总计.
QPixmap stylePreview(const QString &style)
{
    const int columns = 4, lines = 7, w = 18, h = 9;
    QPixmap pix(columns * w + 1, lines * h + 1);
    pix.fill(Qt::white);
    QPainter p(&pix);
    using Part = PivotLayout::Part;
    const Part lineParts[lines] = {Part::Head, Part::Item, Part::Item, Part::Subtotal, Part::Item, Part::Subtotal, Part::Grand};
    const Part columnParts[columns] = {Part::Head, Part::Item, Part::Item, Part::Grand};
    for (int i = 0; i < lines; ++i) {
        for (int j = 0; j < columns; ++j) {
            const QRect cell(j * w, i * h, w, h);
            const PivotLook look = pivotLook(style, lineParts[i], columnParts[j], j == 0);
            if (!look.fill.isEmpty())
                p.fillRect(cell, QColor(look.fill));
            // The text as a short bar, thicker when bold.
            const QColor ink = look.color.isEmpty() ? Qt::black : QColor(look.color);
            const bool label = j == 0 || i == 0;
            if (label ? (lineParts[i] != Part::Item || i % 2 == 1 || j == 0) : true)
                p.fillRect(QRect(cell.left() + (label ? 2 : 8), cell.top() + 3, label ? 10 : 8, look.bold ? 3 : 2), ink);
            if (look.lineAbove)
                p.fillRect(QRect(cell.left(), cell.top(), w, 1), Qt::black);
        }
    }
    p.setPen(QColor(192, 192, 192));
    for (int i = 0; i <= lines; ++i)
        p.drawLine(0, i * h, columns * w, i * h);
    for (int j = 0; j <= columns; ++j)
        p.drawLine(j * w, 0, j * w, lines * h);
    return pix;
}

} // namespace

bool pivotOptions(QWidget *parent, PivotOptions *options)
{
    QDialog *d = makeDialog(parent, QStringLiteral("数据透视表选项"), "pivotOptionsDialog");
    auto *box = new QVBoxLayout(d);
    auto *nameRow = new QHBoxLayout;
    auto *name = new QLineEdit(options->name, d);
    name->setObjectName(QStringLiteral("pivotOptionName"));
    auto *nameLabel = new QLabel(QStringLiteral("名称(&N):"), d);
    nameLabel->setBuddy(name);
    nameRow->addWidget(nameLabel);
    nameRow->addWidget(name, 1);
    box->addLayout(nameRow);

    auto *format = new QGroupBox(QStringLiteral("格式选项"), d);
    auto *grid = new QGridLayout(format);
    auto *columnTotals = check(format, QStringLiteral("列总计(&G)"), options->columnTotals, "pivotColumnTotals");
    auto *rowTotals = check(format, QStringLiteral("行总计(&T)"), options->rowTotals, "pivotRowTotals");
    auto *autoFormat = check(format, QStringLiteral("自动套用格式(&A)"), options->autoFormat, "pivotAutoFormat");
    const std::pair<const char *, bool> rest[] = {{"分类汇总隐藏页面项(&B)", false}, {"合并标志(&M)", false}, {"保留格式(&P)", true},
                                                  {"每一打印页上重复项目标签(&R)", false}};
    int row = 0;
    for (QCheckBox *b : {columnTotals, rowTotals, autoFormat})
        grid->addWidget(b, row++, 0);
    for (const auto &[text, on] : rest)
        grid->addWidget(check(format, QString::fromUtf8(text), on), row++, 0);
    grid->addWidget(check(format, QStringLiteral("对带 * 的合计值进行标记(&K)"), true, nullptr, false), row++, 0);
    // The right column: page layout, error and empty cell texts, print titles.
    auto *pageLayout = new QComboBox(format);
    pageLayout->addItems({QStringLiteral("垂直并排"), QStringLiteral("水平并排")});
    auto *pageLabel = new QLabel(QStringLiteral("页面布局(&L):"), format);
    pageLabel->setBuddy(pageLayout);
    grid->addWidget(pageLabel, 0, 1);
    grid->addWidget(pageLayout, 0, 2);
    auto *perColumn = new QSpinBox(format);
    perColumn->setRange(0, 255);
    auto *perLabel = new QLabel(QStringLiteral("每列字段数(&F):"), format);
    perLabel->setBuddy(perColumn);
    grid->addWidget(perLabel, 1, 1);
    grid->addWidget(perColumn, 1, 2);
    grid->addWidget(check(format, QStringLiteral("对于错误值，显示(&E):"), false), 2, 1);
    grid->addWidget(new QLineEdit(format), 2, 2);
    grid->addWidget(check(format, QStringLiteral("对于空单元格，显示(&S):"), true), 3, 1);
    grid->addWidget(new QLineEdit(format), 3, 2);
    grid->addWidget(check(format, QStringLiteral("设置打印标题(&I)"), false), 4, 1);
    grid->setColumnStretch(0, 1);
    box->addWidget(format);

    auto *data = new QGroupBox(QStringLiteral("数据选项"), d);
    auto *dataGrid = new QGridLayout(data);
    dataGrid->addWidget(new QLabel(QStringLiteral("数据源选项:"), data), 0, 0);
    dataGrid->addWidget(check(data, QStringLiteral("保存数据及表格布局(&V)"), true), 1, 0);
    dataGrid->addWidget(check(data, QStringLiteral("启用显示明细数据(&D)"), true), 2, 0);
    dataGrid->addWidget(check(data, QStringLiteral("打开时刷新(&R)"), false), 3, 0);
    auto *every = new QHBoxLayout;
    every->addWidget(check(data, QStringLiteral("刷新频率(&C):"), false, nullptr, false));
    auto *minutes = new QSpinBox(data);
    minutes->setRange(1, 32767);
    minutes->setValue(60);
    minutes->setEnabled(false);
    every->addWidget(minutes);
    every->addWidget(new QLabel(QStringLiteral("分钟"), data));
    every->addStretch();
    dataGrid->addLayout(every, 4, 0);
    // The list is the workbook's own: the external data options stay grey.
    dataGrid->addWidget(new QLabel(QStringLiteral("外部数据选项:"), data), 0, 1);
    dataGrid->addWidget(check(data, QStringLiteral("保存密码(&W)"), true, nullptr, false), 1, 1);
    dataGrid->addWidget(check(data, QStringLiteral("后台查询(&Q)"), false, nullptr, false), 2, 1);
    dataGrid->addWidget(check(data, QStringLiteral("优化内存(&Z)"), false, nullptr, false), 3, 1);
    box->addWidget(data);
    box->addWidget(okCancel(d));
    name->setFocus();
    name->selectAll();

    const bool ok = d->exec() == QDialog::Accepted;
    if (ok) {
        options->name = name->text().trimmed();
        options->rowTotals = rowTotals->isChecked();
        options->columnTotals = columnTotals->isChecked();
        options->autoFormat = autoFormat->isChecked();
    }
    delete d;
    return ok;
}

QStringList pivotOptionWords(const PivotOptions &was, const PivotOptions &now)
{
    QStringList words;
    auto quoted = [](const QString &word) { return word.contains(u' ') ? u'"' + word + u'"' : word; };
    if (now.name != was.name && !now.name.isEmpty())
        words << quoted(QStringLiteral("name=") + now.name);
    if (now.rowTotals != was.rowTotals)
        words << QStringLiteral("rowtotals=%1").arg(now.rowTotals ? 1 : 0);
    if (now.columnTotals != was.columnTotals)
        words << QStringLiteral("coltotals=%1").arg(now.columnTotals ? 1 : 0);
    return words;
}

QString pivotFormatGallery(QWidget *parent, const QString &current)
{
    QDialog *d = makeDialog(parent, QStringLiteral("自动套用格式"), "pivotFormatDialog");
    auto *box = new QHBoxLayout(d);
    auto *list = new QListWidget(d);
    list->setObjectName(QStringLiteral("pivotFormatGallery"));
    list->setViewMode(QListView::IconMode);
    list->setFlow(QListView::LeftToRight);
    list->setWrapping(true);
    list->setResizeMode(QListView::Adjust);
    list->setMovement(QListView::Static);
    const QPixmap sample = stylePreview(pivotStyles().front());
    list->setIconSize(sample.size());
    list->setGridSize(sample.size() + QSize(22, 28));
    list->setSpacing(4);
    for (const QString &style : pivotStyles()) {
        auto *item = new QListWidgetItem(QIcon(stylePreview(style)), style, list);
        item->setData(Qt::UserRole, style);
        if (style == current)
            list->setCurrentItem(item);
    }
    if (!list->currentItem())
        list->setCurrentRow(0);
    list->setMinimumSize(list->gridSize().width() * 4 + 30, list->gridSize().height() * 2 + 10);
    QObject::connect(list, &QListWidget::itemDoubleClicked, d, &QDialog::accept);
    box->addWidget(list, 1);
    auto *buttons = okCancel(d);
    buttons->setOrientation(Qt::Vertical);
    box->addWidget(buttons, 0, Qt::AlignTop);
    d->resize(list->gridSize().width() * 4 + 140, list->gridSize().height() * 2 + 40);
    list->setFocus();
    QString chosen;
    if (d->exec() == QDialog::Accepted && list->currentItem())
        chosen = list->currentItem()->data(Qt::UserRole).toString();
    delete d;
    return chosen;
}

QStringList pivotCalcField(QWidget *parent, const QStringList &fields, const std::vector<PivotCalcField> &calcs, const QString &cell,
                           const std::function<QString(const QString &)> &check)
{
    QDialog *d = makeDialog(parent, QStringLiteral("插入计算字段"), "pivotCalcDialog");
    auto *grid = new QGridLayout(d);
    auto *name = new QComboBox(d);
    name->setObjectName(QStringLiteral("pivotCalcName"));
    name->setEditable(true);
    name->setInsertPolicy(QComboBox::NoInsert);
    auto *formula = new QLineEdit(QStringLiteral("= 0"), d);
    formula->setObjectName(QStringLiteral("pivotCalcFormula"));
    auto *nameLabel = new QLabel(QStringLiteral("名称(&N):"), d);
    nameLabel->setBuddy(name);
    auto *formulaLabel = new QLabel(QStringLiteral("公式(&M):"), d);
    formulaLabel->setBuddy(formula);
    auto *add = new QPushButton(QStringLiteral("添加(&A)"), d);
    add->setObjectName(QStringLiteral("pivotCalcAdd"));
    auto *remove = new QPushButton(QStringLiteral("删除(&D)"), d);
    remove->setObjectName(QStringLiteral("pivotCalcDelete"));
    grid->addWidget(nameLabel, 0, 0);
    grid->addWidget(name, 0, 1);
    grid->addWidget(add, 0, 2);
    grid->addWidget(formulaLabel, 1, 0);
    grid->addWidget(formula, 1, 1);
    grid->addWidget(remove, 1, 2);
    auto *fieldList = new QListWidget(d);
    fieldList->setObjectName(QStringLiteral("pivotCalcFields"));
    fieldList->addItems(fields);
    fieldList->setMinimumHeight(fieldList->sizeHintForRow(0) * 8 + 4);
    auto *fieldLabel = new QLabel(QStringLiteral("字段(&F):"), d);
    fieldLabel->setBuddy(fieldList);
    grid->addWidget(fieldLabel, 2, 0, 1, 2);
    grid->addWidget(fieldList, 3, 0, 1, 2);
    auto *insert = new QPushButton(QStringLiteral("插入字段(&E)"), d);
    insert->setObjectName(QStringLiteral("pivotCalcInsert"));
    grid->addWidget(insert, 4, 1, Qt::AlignLeft);
    auto *note = new QLabel(d);
    note->setObjectName(QStringLiteral("pivotCalcNote"));
    note->setStyleSheet(QStringLiteral("color: #c00000"));
    note->setWordWrap(true);
    grid->addWidget(note, 5, 0, 1, 3);
    auto *buttons = new QDialogButtonBox(d);
    auto *ok = buttons->addButton(QStringLiteral("确定"), QDialogButtonBox::AcceptRole);
    buttons->addButton(QStringLiteral("关闭"), QDialogButtonBox::RejectRole);
    ok->setDefault(true);
    grid->addWidget(buttons, 6, 0, 1, 3);
    for (QPushButton *b : {add, remove, insert})
        b->setAutoDefault(false);

    std::vector<PivotCalcField> now = calcs;
    QStringList steps;
    auto refill = [=, &now] {
        const QString typed = name->currentText();
        name->clear();
        for (const PivotCalcField &c : now)
            name->addItem(c.name);
        name->setEditText(typed);
    };
    auto known = [&now](const QString &n) {
        return std::find_if(now.begin(), now.end(), [&](const PivotCalcField &c) { return c.name.compare(n, Qt::CaseInsensitive) == 0; });
    };
    // 添加 becomes 修改 over a name the report has; 删除 only then.
    auto follow = [=, &now] {
        const bool exists = known(name->currentText().trimmed()) != now.end();
        add->setText(exists ? QStringLiteral("修改(&M)") : QStringLiteral("添加(&A)"));
        remove->setEnabled(exists);
    };
    for (int n = 1;; ++n) {
        const QString proposed = QStringLiteral("字段%1").arg(n);
        if (known(proposed) == now.end() && !fields.contains(proposed)) {
            refill();
            name->setEditText(proposed);
            break;
        }
    }
    // Adds (or changes) the field as typed; false, said in the note, when it cannot be.
    auto take = [=, &now, &steps]() -> bool {
        const QString n = name->currentText().trimmed();
        QString f = formula->text().trimmed();
        if (!f.startsWith(u'='))
            f.prepend(u'=');
        f = u'=' + f.mid(1).trimmed();
        if (n.isEmpty()) {
            note->setText(QStringLiteral("请输入计算字段的名称。"));
            return false;
        }
        if (fields.contains(n, Qt::CaseInsensitive) && known(n) == now.end()) {
            note->setText(QStringLiteral("“%1”已是源数据中的字段名。").arg(n));
            return false;
        }
        if (const QString why = check(f); !why.isEmpty()) {
            note->setText(QStringLiteral("计算字段的公式有误：%1").arg(why));
            return false;
        }
        note->clear();
        const auto at = known(n);
        if (at != now.end() && at->formula == f)
            return true;
        if (at != now.end())
            at->formula = f;
        else
            now.push_back({n, f});
        steps << QStringLiteral("pivotcalc %1 %2 %3").arg(cell, n.contains(u' ') ? u'"' + n + u'"' : n, u'"' + f + u'"');
        refill();
        return true;
    };
    QObject::connect(name, &QComboBox::currentTextChanged, d, [=, &now](const QString &text) {
        const auto at = known(text.trimmed());
        if (at != now.end())
            formula->setText(at->formula);
        follow();
    });
    QObject::connect(add, &QPushButton::clicked, d, [=] {
        take();
        follow();
    });
    QObject::connect(remove, &QPushButton::clicked, d, [=, &now, &steps] {
        const QString n = name->currentText().trimmed();
        const auto at = known(n);
        if (at == now.end())
            return;
        now.erase(at);
        steps << QStringLiteral("pivotcalc %1 %2 off").arg(cell, n.contains(u' ') ? u'"' + n + u'"' : n);
        refill();
        name->setEditText(QString());
        formula->setText(QStringLiteral("= 0"));
        follow();
    });
    auto insertField = [=] {
        if (!fieldList->currentItem())
            return;
        const QString field = fieldList->currentItem()->text();
        formula->insert(field.contains(u' ') ? u'\'' + field + u'\'' : field);
        formula->setFocus();
    };
    QObject::connect(insert, &QPushButton::clicked, d, insertField);
    QObject::connect(fieldList, &QListWidget::itemDoubleClicked, d, insertField);
    // 确定 takes what is typed unless it stands already; 关闭 keeps what 添加 and 删除 did.
    QObject::connect(ok, &QPushButton::clicked, d, [=, &now] {
        const QString n = name->currentText().trimmed();
        const QString f = formula->text().trimmed();
        const bool untouched = f == QLatin1String("= 0") || f == QLatin1String("=0") || (known(n) != now.end() && known(n)->formula == f);
        if (untouched || take())
            d->accept();
    });
    QObject::connect(buttons, &QDialogButtonBox::rejected, d, &QDialog::reject);
    follow();
    formula->setFocus();
    formula->selectAll();
    d->exec();
    delete d;
    return steps;
}

} // namespace dialogs
