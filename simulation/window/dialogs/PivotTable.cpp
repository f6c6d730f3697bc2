// 数据→数据透视表和数据透视图: the wizard's three steps, its 布局 dialog and
// the 数据透视表字段 dialog of a data field.
#include "Dialogs.h"
#include "DialogKit.h"
#include "PivotDialogs.h"
#include "PivotLayout.h"

#include <QButtonGroup>
#include <QDialog>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QVBoxLayout>

using namespace velmora::formula;

namespace dialogs {

namespace {

const QString kTitle = QStringLiteral("数据透视表和数据透视图向导");

// The range typed in step 2, without the active sheet's name before it.
std::optional<Range> listRange(const Worksheet &sheet, QString text)
{
    text = text.trimmed();
    const qsizetype bang = text.lastIndexOf(u'!');
    if (bang >= 0) {
        QString name = text.left(bang);
        if (name.size() >= 2 && name.startsWith(u'\'') && name.endsWith(u'\''))
            name = name.mid(1, name.size() - 2);
        if (name.compare(sheet.name, Qt::CaseInsensitive) != 0)
            return std::nullopt;
        text = text.mid(bang + 1);
    }
    auto r = parseRange(text);
    if (!r || r->rows() < 2 || !sheet.cells.contains(r->last))
        return std::nullopt;
    return r;
}

// 数据透视表字段 of a data field: its 汇总方式; false when cancelled.
bool dataFieldDialog(QWidget *parent, const QString &field, QString *func)
{
    QDialog *d = makeDialog(parent, QStringLiteral("数据透视表字段"), "pivotFieldDialog");
    auto *grid = new QGridLayout(d);
    grid->addWidget(new QLabel(QStringLiteral("源字段: ") + field, d), 0, 0);
    auto *name = new QLineEdit(pivotCaption(*func, field), d);
    name->setObjectName(QStringLiteral("pivotFieldName"));
    name->setReadOnly(true); // the caption follows the 汇总方式
    auto *nameLabel = new QLabel(QStringLiteral("名称(&M):"), d);
    nameLabel->setBuddy(name);
    grid->addWidget(nameLabel, 1, 0);
    grid->addWidget(name, 2, 0);
    auto *list = new QListWidget(d);
    list->setObjectName(QStringLiteral("pivotSummary"));
    for (const QString &f : pivotFunctions()) {
        auto *item = new QListWidgetItem(pivotFunctionName(f), list);
        item->setData(Qt::UserRole, f);
    }
    list->setCurrentRow(int(pivotFunctions().indexOf(*func)));
    QObject::connect(list, &QListWidget::currentRowChanged, d, [=](int row) {
        if (row >= 0)
            name->setText(pivotCaption(pivotFunctions()[row], field));
    });
    QObject::connect(list, &QListWidget::itemDoubleClicked, d, &QDialog::accept);
    auto *listLabel = new QLabel(QStringLiteral("汇总方式(&S):"), d);
    listLabel->setBuddy(list);
    grid->addWidget(listLabel, 3, 0);
    grid->addWidget(list, 4, 0);
    auto *buttons = okCancel(d);
    buttons->setOrientation(Qt::Vertical);
    grid->addWidget(buttons, 0, 1, 5, 1, Qt::AlignTop);
    list->setFocus();
    const bool ok = d->exec() == QDialog::Accepted && list->currentRow() >= 0;
    if (ok)
        *func = pivotFunctions()[list->currentRow()];
    delete d;
    return ok;
}

// The board takes the keyboard too: the arrows choose a field on the right,
// Alt+P, Alt+R, Alt+C, Alt+D put it on 页, 行, 列, 数据.
class KeyboardBoard : public PivotLayoutBoard {
public:
    using PivotLayoutBoard::PivotLayoutBoard;
    int count = 0;
    int current = 0;
    int first = 0;

protected:
    void keyPressEvent(QKeyEvent *e) override
    {
        const int steps[] = {Qt::Key_Left, -1, Qt::Key_Right, 1, Qt::Key_Up, -2, Qt::Key_Down, 2};
        for (int i = 0; i < 8; i += 2) {
            if (e->key() == steps[i] && e->modifiers() == Qt::NoModifier) {
                current = std::clamp(current + steps[i + 1], 0, std::max(0, count - 1));
                update();
                return;
            }
        }
        if (e->modifiers() == Qt::AltModifier) {
            const std::pair<int, Area> keys[] = {{Qt::Key_P, Page}, {Qt::Key_R, Row}, {Qt::Key_C, Column}, {Qt::Key_D, Data}};
            for (const auto &[key, area] : keys) {
                if (e->key() == key) {
                    put(first + current, area);
                    return;
                }
            }
        }
        PivotLayoutBoard::keyPressEvent(e);
    }
    void paintEvent(QPaintEvent *e) override
    {
        PivotLayoutBoard::paintEvent(e);
        if (hasFocus() && count > 0) {
            QPainter p(this);
            p.setPen(QPen(palette().color(QPalette::WindowText), 1, Qt::DotLine));
            p.drawRect(fieldButton(first + current).adjusted(3, 3, -4, -4));
        }
    }
    void focusInEvent(QFocusEvent *e) override
    {
        PivotLayoutBoard::focusInEvent(e);
        update();
    }
    void put(int column, Area area)
    {
        PivotTable p = pivot();
        if (area == Data) {
            p.data.push_back({column, countedFields().contains(column) ? QStringLiteral("count") : QStringLiteral("sum")});
        } else {
            for (auto *v : {&p.pages, &p.rows, &p.columns})
                v->erase(std::remove(v->begin(), v->end(), column), v->end());
            (area == Page ? p.pages : area == Row ? p.rows : p.columns).push_back(column);
        }
        setPivot(p);
        emit changed();
    }
};

} // namespace

// 布局: the areas filled by dragging; false when cancelled.
static bool pivotLayoutDialog(QWidget *parent, const Worksheet &sheet, const Range &list, PivotTable *pivot)
{
    QDialog *d = makeDialog(parent, kTitle + QStringLiteral(" -- 布局"), "pivotLayoutDialog");
    auto *box = new QVBoxLayout(d);
    box->addWidget(new QLabel(QStringLiteral("将右边的字段按钮拖动到左边的图上以构造数据透视表"), d));
    QStringList fields;
    QList<int> counted;
    for (int c = list.first.column; c <= list.last.column; ++c) {
        fields << columnLabel(sheet, list.first.row, c);
        // A field whose first value is not a number is counted, as the report does.
        if (!sheet.cells.value(CellRef{list.first.row + 1, c}).isNumber())
            counted << c;
    }
    // A report's calculated fields follow its list's.
    for (const PivotCalcField &c : pivot->calcs)
        fields << c.name;
    auto *board = new KeyboardBoard(fields, list.first.column, d);
    board->count = int(fields.size());
    board->first = list.first.column;
    board->setCountedFields(counted);
    board->setFocusPolicy(Qt::StrongFocus);
    board->setPivot(*pivot);
    board->setMinimumSize(board->sizeHint());
    box->addWidget(board);
    box->addWidget(new QLabel(QStringLiteral("双击字段按钮可以定制字段。"), d));
    QObject::connect(board, &PivotLayoutBoard::dataFieldActivated, d, [=](int index) {
        PivotTable p = board->pivot();
        QString func = p.data[size_t(index)].func;
        if (dataFieldDialog(d, columnLabel(sheet, list.first.row, p.data[size_t(index)].column), &func)) {
            p.data[size_t(index)].func = func;
            board->setPivot(p);
        }
    });
    box->addWidget(okCancel(d));
    board->setFocus();
    const bool ok = d->exec() == QDialog::Accepted;
    if (ok)
        *pivot = board->pivot();
    delete d;
    return ok;
}

namespace {

// What the wizard gives back: the list, the layout and the options chosen, and how it ended.
struct WizardResult {
    bool accepted = false;
    std::optional<Range> list;
    PivotTable pivot;
    PivotOptions options;
    bool existing = false;
    QString location;
    bool chart = false;
};

// The wizard over `sheet`: a new report from `range`, or `report` again (opened at step 3,
// its place fixed, named `name`).
WizardResult runWizard(QWidget *parent, const Worksheet &sheet, const QString &range, const PickSheet &pick,
                       const PivotTable *report, const QString &name, const QString &reportSheet)
{
    QDialog *d = makeDialog(parent, kTitle + QStringLiteral(" - 3 步骤之 1"), "pivotDialog");
    auto *outer = new QVBoxLayout(d);
    auto *pages = new QStackedWidget(d);
    outer->addWidget(pages);

    // Step 1: where the data is, and what to make.
    auto *page1 = new QWidget(pages);
    auto *v1 = new QVBoxLayout(page1);
    v1->addWidget(new QLabel(QStringLiteral("请指定待分析数据的数据源类型:"), page1));
    auto *fromList = new QRadioButton(QStringLiteral("数据列表或数据库(&M)"), page1);
    fromList->setChecked(true);
    auto *external = new QRadioButton(QStringLiteral("外部数据源(&E)"), page1);
    auto *consolidation = new QRadioButton(QStringLiteral("多重合并计算数据区域(&C)"), page1);
    external->setEnabled(false); // only lists of the workbook are analysed here
    consolidation->setEnabled(false);
    for (QRadioButton *b : {fromList, external, consolidation})
        v1->addWidget(b);
    auto *sourceGroup = new QButtonGroup(page1);
    sourceGroup->addButton(fromList);
    sourceGroup->addButton(external);
    sourceGroup->addButton(consolidation);
    v1->addSpacing(8);
    v1->addWidget(new QLabel(QStringLiteral("所需创建的报表类型:"), page1));
    auto *table = new QRadioButton(QStringLiteral("数据透视表(&T)"), page1);
    table->setObjectName(QStringLiteral("pivotKindTable"));
    table->setChecked(true);
    auto *chart = new QRadioButton(QStringLiteral("数据透视图（及数据透视表）(&R)"), page1);
    chart->setObjectName(QStringLiteral("pivotKindChart"));
    v1->addWidget(table);
    v1->addWidget(chart);
    v1->addStretch();
    pages->addWidget(page1);

    // Step 2: the list, written as the sheet's absolute reference and picked on the sheet.
    auto *page2 = new QWidget(pages);
    auto *v2 = new QVBoxLayout(page2);
    v2->addWidget(new QLabel(QStringLiteral("键入或选定要建立数据透视表的数据源区域:"), page2));
    auto *row2 = new QHBoxLayout;
    QString listText;
    if (report)
        listText = referenceText(report->source, Range{report->first, report->last}).mid(1);
    else if (const auto r = parseRange(range); r && !range.isEmpty())
        listText = referenceText(sheet.name, *r).mid(1);
    auto *picker = new RangePicker(listText, RangePicker::Kind::Reference, page2);
    picker->setObjectName(QStringLiteral("pivotRangePicker"));
    picker->setSheet(pick);
    QLineEdit *rangeEdit = picker->edit();
    rangeEdit->setObjectName(QStringLiteral("pivotRange"));
    // The wizard writes the reference without the formula's "=".
    QObject::connect(picker, &RangePicker::edited, rangeEdit, [rangeEdit] {
        if (rangeEdit->text().startsWith(u'='))
            rangeEdit->setText(rangeEdit->text().mid(1));
    });
    auto *rangeLabel = new QLabel(QStringLiteral("选定区域(&R):"), page2);
    rangeLabel->setBuddy(rangeEdit);
    auto *browse = new QPushButton(QStringLiteral("浏览(&W)..."), page2);
    browse->setEnabled(false); // lists of other files are not offered
    row2->addWidget(rangeLabel);
    row2->addWidget(picker, 1);
    row2->addWidget(browse);
    v2->addLayout(row2);
    auto *rangeNote = new QLabel(page2);
    rangeNote->setObjectName(QStringLiteral("pivotRangeNote"));
    rangeNote->setStyleSheet(QStringLiteral("color: #c00000"));
    v2->addWidget(rangeNote);
    v2->addStretch();
    pages->addWidget(page2);

    // Step 3: where the report goes, its layout.
    auto *page3 = new QWidget(pages);
    auto *grid3 = new QGridLayout(page3);
    grid3->addWidget(new QLabel(QStringLiteral("数据透视表显示位置:"), page3), 0, 0, 1, 2);
    auto *newSheet = new QRadioButton(QStringLiteral("新建工作表(&N)"), page3);
    newSheet->setObjectName(QStringLiteral("pivotNewSheet"));
    newSheet->setChecked(true);
    auto *existing = new QRadioButton(QStringLiteral("现有工作表(&E)"), page3);
    existing->setObjectName(QStringLiteral("pivotExisting"));
    auto *location = new QLineEdit(page3);
    location->setObjectName(QStringLiteral("pivotLocation"));
    location->setEnabled(false);
    grid3->addWidget(newSheet, 1, 0, 1, 2);
    grid3->addWidget(existing, 2, 0);
    grid3->addWidget(location, 3, 0, 1, 2);
    auto *layoutButton = new QPushButton(QStringLiteral("布局(&L)..."), page3);
    layoutButton->setObjectName(QStringLiteral("pivotLayout"));
    auto *optionsButton = new QPushButton(QStringLiteral("选项(&O)..."), page3);
    optionsButton->setObjectName(QStringLiteral("pivotOptions"));
    layoutButton->setAutoDefault(false);
    optionsButton->setAutoDefault(false);
    auto *buttons3 = new QHBoxLayout;
    buttons3->addWidget(layoutButton);
    buttons3->addWidget(optionsButton);
    buttons3->addStretch();
    grid3->addLayout(buttons3, 4, 0, 1, 2);
    auto *finishNote = new QLabel(page3);
    finishNote->setObjectName(QStringLiteral("pivotFinishNote"));
    grid3->addWidget(finishNote, 5, 0, 1, 2);
    grid3->setRowStretch(6, 1);
    pages->addWidget(page3);
    QObject::connect(existing, &QRadioButton::toggled, location, [=](bool on) {
        location->setEnabled(on);
        if (on)
            location->setFocus();
    });

    // 取消, < 上一步, 下一步 >, 完成.
    auto *row = new QHBoxLayout;
    auto *cancel = new QPushButton(QStringLiteral("取消"), d);
    auto *back = new QPushButton(QStringLiteral("< 上一步(&B)"), d);
    back->setObjectName(QStringLiteral("pivotBack"));
    auto *next = new QPushButton(QStringLiteral("下一步(&N) >"), d);
    next->setObjectName(QStringLiteral("pivotNext"));
    auto *finish = new QPushButton(QStringLiteral("完成(&F)"), d);
    finish->setObjectName(QStringLiteral("pivotFinish"));
    row->addStretch();
    for (QPushButton *b : {cancel, back, next, finish}) {
        b->setAutoDefault(false);
        row->addWidget(b);
    }
    outer->addLayout(row);

    WizardResult result;
    PivotTable &pivot = result.pivot;
    std::optional<Range> &list = result.list;
    if (report) {
        // Again on a report: its list and layout, its place kept, at step 3.
        pivot = *report;
        list = Range{report->first, report->last};
        result.options = {name, report->rowTotals, report->columnTotals, report->style != QLatin1String("无")};
        existing->setChecked(true);
        location->setText(QStringLiteral("%1!%2").arg(reportSheet, referenceText(QStringLiteral("x"), Range{report->at, report->at}).section(u'!', 1)));
        for (QWidget *w : {static_cast<QWidget *>(newSheet), static_cast<QWidget *>(existing), static_cast<QWidget *>(location)})
            w->setEnabled(false);
        pages->setCurrentIndex(2);
    }
    const PivotOptions optionsAtStart = result.options;
    auto refresh = [=, &pivot]() {
        const int i = pages->currentIndex();
        d->setWindowTitle(kTitle + QStringLiteral(" - 3 步骤之 %1").arg(i + 1));
        back->setEnabled(i > 0 && !report);
        next->setEnabled(i < 2);
        next->setDefault(i < 2);
        finish->setDefault(i == 2 && !pivot.data.empty());
        layoutButton->setDefault(i == 2 && pivot.data.empty());
        finishNote->setText(pivot.data.empty() ? QStringLiteral("请单击“布局”，将字段按钮拖到“数据”等区域。")
                                               : QStringLiteral("单击“完成”按钮创建数据透视表。"));
    };
    // The list typed in step 2; false (said under the box, step 2 shown) when it is none.
    auto takeList = [=, &list, &pivot]() -> bool {
        const auto r = listRange(sheet, rangeEdit->text());
        if (!r) {
            pages->setCurrentIndex(1);
            refresh();
            rangeNote->setText(QStringLiteral("数据源引用无效。"));
            rangeEdit->setFocus();
            rangeEdit->selectAll();
            return false;
        }
        rangeNote->clear();
        if (!list || *list != *r)
            pivot = PivotTable{}; // another list: its fields start unplaced
        list = r;
        return true;
    };
    QObject::connect(cancel, &QPushButton::clicked, d, &QDialog::reject);
    QObject::connect(back, &QPushButton::clicked, d, [=] {
        pages->setCurrentIndex(pages->currentIndex() - 1);
        refresh();
    });
    QObject::connect(next, &QPushButton::clicked, d, [=] {
        if (pages->currentIndex() == 1 && !takeList())
            return;
        pages->setCurrentIndex(pages->currentIndex() + 1);
        refresh();
        if (pages->currentIndex() == 1)
            rangeEdit->setFocus();
    });
    QObject::connect(layoutButton, &QPushButton::clicked, d, [=, &list, &pivot] {
        if (list && pivotLayoutDialog(d, sheet, *list, &pivot))
            refresh();
        // The keyboard comes back to the wizard (the window system may leave it nowhere), on 完成 once it can finish.
        d->activateWindow();
        (pivot.data.empty() ? layoutButton : finish)->setFocus();
    });
    QObject::connect(optionsButton, &QPushButton::clicked, d, [=, &result] {
        PivotOptions options = result.options;
        if (options.name.isEmpty())
            options.name = QStringLiteral("数据透视表1");
        if (pivotOptions(d, &options))
            result.options = options;
        d->activateWindow();
        optionsButton->setFocus();
    });
    // 完成 at any step: before step 3 the list as it stands, as an empty report on a new sheet.
    QObject::connect(finish, &QPushButton::clicked, d, [=] {
        if (pages->currentIndex() < 2 && !takeList())
            return;
        if (pages->currentIndex() == 2 && existing->isChecked() && location->text().trimmed().isEmpty()) {
            finishNote->setText(QStringLiteral("数据透视表的位置无效。"));
            location->setFocus();
            return;
        }
        d->accept();
    });
    refresh();
    (report ? static_cast<QWidget *>(layoutButton) : fromList)->setFocus();

    result.accepted = runWithPickers(d, pick) == QDialog::Accepted && list;
    result.existing = existing->isChecked();
    result.location = location->text().trimmed();
    result.chart = chart->isChecked();
    delete d;
    return result;
}

QString fieldNames(const std::vector<int> &columns)
{
    QStringList names;
    for (int c : columns)
        names << columnName(c);
    return names.join(u',');
}

// page=… row=… col=… data=… for `p`'s areas (calculated fields on 数据 by their names).
QStringList areaWords(const PivotTable &p)
{
    QStringList words;
    if (!p.pages.empty())
        words << QStringLiteral("page=") + fieldNames(p.pages);
    if (!p.rows.empty())
        words << QStringLiteral("row=") + fieldNames(p.rows);
    if (!p.columns.empty())
        words << QStringLiteral("col=") + fieldNames(p.columns);
    QStringList data;
    for (const PivotDataField &f : p.data)
        data << (p.calc(f.column) ? p.calc(f.column)->name : columnName(f.column)) + u':' + f.func;
    if (!data.isEmpty())
        words << QStringLiteral("data=") + data.join(u',');
    return words;
}

} // namespace

QString pivotTable(QWidget *parent, const Worksheet &sheet, const QString &range, const PickSheet &pick)
{
    const WizardResult r = runWizard(parent, sheet, range, pick, nullptr, QString(), QString());
    if (!r.accepted)
        return {};
    QStringList words{QStringLiteral("pivot"), rangeName(*r.list)};
    words << areaWords(r.pivot);
    if (r.existing) {
        const QString at = QStringLiteral("at=") + r.location;
        words << (at.contains(u' ') ? u'"' + at + u'"' : at);
    }
    if (r.chart)
        words << QStringLiteral("chart=1");
    // 选项: a name of its own, totals off, no 自动套用格式.
    PivotOptions plain;
    plain.name = QStringLiteral("数据透视表1");
    PivotOptions chosen = r.options;
    if (chosen.name.isEmpty())
        chosen.name = plain.name;
    words << pivotOptionWords(plain, chosen);
    if (!chosen.autoFormat)
        words << QStringLiteral("format=无");
    return words.join(u' ');
}

QStringList pivotWizardAgain(QWidget *parent, const Worksheet &source, const PivotTable &report, const QString &cell, const QString &name,
                             const QString &reportSheet)
{
    const WizardResult r = runWizard(parent, source, QString(), {}, &report, name, reportSheet);
    QStringList steps;
    if (!r.accepted)
        return steps;
    if (areaWords(r.pivot) != areaWords(report))
        steps << (QStringList{QStringLiteral("pivotlayout"), cell} + areaWords(r.pivot)).join(u' ');
    const PivotOptions before{name, report.rowTotals, report.columnTotals, report.style != QLatin1String("无")};
    const QStringList words = pivotOptionWords(before, r.options);
    if (!words.isEmpty())
        steps << (QStringList{QStringLiteral("pivotoptions"), cell} + words).join(u' ');
    if (r.options.autoFormat != before.autoFormat && !r.options.autoFormat)
        steps << QStringLiteral("pivotformat %1 无").arg(cell);
    return steps;
}

bool pivotDataField(QWidget *parent, const QString &field, QString *func)
{
    return dataFieldDialog(parent, field, func);
}

} // namespace dialogs
