// 数据→记录单: the list one record at a time, worked on the sheet as it goes.
#include "Dialogs.h"
#include "DialogKit.h"

#include "DataForm.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace velmora::formula;

namespace dialogs {

namespace {

bool confirmDelete(QWidget *parent)
{
    QDialog *d = makeDialog(parent, QString(), "confirmDelete");
    auto *layout = new QVBoxLayout(d);
    auto *text = new QLabel(QStringLiteral("显示的记录将被删除。"), d);
    text->setObjectName(QStringLiteral("message"));
    layout->addWidget(text);
    layout->addWidget(okCancel(d));
    const bool yes = d->exec() == QDialog::Accepted;
    delete d;
    return yes;
}

} // namespace

void dataForm(QWidget *parent, const std::function<const Worksheet &()> &sheet, const QString &listText,
              const std::function<bool(const QString &)> &run)
{
    auto parsed = parseRange(listText);
    if (!parsed || parsed->rows() < 1)
        return;
    Range list = *parsed;
    QDialog *d = makeDialog(parent, sheet().name, "dataFormDialog");
    auto *layout = new QHBoxLayout(d);
    auto *fieldsGrid = new QGridLayout;
    std::vector<QLineEdit *> fields;
    for (int c = list.first.column; c <= list.last.column; ++c) {
        auto *label = new QLabel(columnLabel(sheet(), list.first.row, c) + QStringLiteral(":"), d);
        auto *edit = new QLineEdit(d);
        edit->setObjectName(QStringLiteral("field%1").arg(c - list.first.column));
        edit->setMinimumWidth(180);
        label->setBuddy(edit);
        fieldsGrid->addWidget(label, c - list.first.column, 0);
        fieldsGrid->addWidget(edit, c - list.first.column, 1);
        fields.push_back(edit);
    }
    fieldsGrid->setRowStretch(int(fields.size()), 1);
    layout->addLayout(fieldsGrid, 1);
    auto *side = new QVBoxLayout;
    auto *where = new QLabel(d);
    where->setObjectName(QStringLiteral("recordNumber"));
    where->setAlignment(Qt::AlignRight);
    side->addWidget(where);
    const auto buttons = buttonColumn(d, side,
                                      {{QStringLiteral("新建(&W)"), "formNew"},
                                       {QStringLiteral("删除(&D)"), "formDelete"},
                                       {QStringLiteral("还原(&R)"), "formRestore"},
                                       {QStringLiteral("上一条(&P)"), "formPrevious"},
                                       {QStringLiteral("下一条(&N)"), "formNext"},
                                       {QStringLiteral("条件(&C)"), "formCriteria"},
                                       {QStringLiteral("关闭(&L)"), "formClose"}});
    QPushButton *const newButton = buttons[0], *const deleteButton = buttons[1], *const restoreButton = buttons[2],
                       *const previousButton = buttons[3], *const nextButton = buttons[4], *const criteriaButton = buttons[5],
                       *const closeButton = buttons[6];
    layout->addLayout(side);

    enum class Mode { Record, New, Criteria };
    Mode mode = Mode::Record;
    int current = list.rows() > 1 ? list.first.row + 1 : list.last.row + 1;
    FormCriteria criteria;
    auto column = [&](size_t i) { return list.first.column + int(i); };

    auto show = [&] {
        const Worksheet &ws = sheet();
        const int total = list.rows() - 1;
        newButton->setText(mode == Mode::Criteria ? QStringLiteral("清除(&C)") : QStringLiteral("新建(&W)"));
        criteriaButton->setText(mode == Mode::Criteria ? QStringLiteral("表单(&F)") : QStringLiteral("条件(&C)"));
        deleteButton->setEnabled(mode == Mode::Record && total > 0);
        for (size_t i = 0; i < fields.size(); ++i) {
            const CellRef at{current, column(i)};
            QString text;
            bool formula = false;
            if (mode == Mode::Criteria) {
                text = criteria.count(column(i)) ? criteria.at(column(i)) : QString();
            } else if (mode == Mode::Record) {
                formula = ws.cells.isFormula(at);
                const Value v = ws.cells.value(at);
                text = formula ? (v.isNumber() ? formatNumber(v.toDouble()) : v.display()) : ws.cells.input(at);
            }
            fields[i]->setText(text);
            fields[i]->setReadOnly(formula);
            fields[i]->setModified(false);
        }
        where->setText(mode == Mode::Criteria ? QStringLiteral("条件")
                       : mode == Mode::New   ? QStringLiteral("新建记录")
                                             : QStringLiteral("%1 / %2").arg(current - list.first.row).arg(total));
    };
    // What was typed into the fields goes to the sheet before the form moves on.
    auto commit = [&] {
        if (mode == Mode::Criteria) {
            criteria.clear();
            for (size_t i = 0; i < fields.size(); ++i)
                if (!fields[i]->text().trimmed().isEmpty())
                    criteria[column(i)] = fields[i]->text().trimmed();
            return true;
        }
        if (mode == Mode::New) {
            std::map<int, QString> typed;
            for (size_t i = 0; i < fields.size(); ++i)
                typed[column(i)] = fields[i]->text();
            if (std::all_of(typed.begin(), typed.end(), [](const auto &t) { return t.second.isEmpty(); }))
                return true;
            QString why;
            const auto steps = newRecordSteps(sheet(), list, typed, &why);
            if (!steps) {
                where->setText(why);
                return false;
            }
            for (const QString &step : *steps)
                run(step);
            list.last.row += 1;
            current = list.last.row;
            return true;
        }
        for (size_t i = 0; i < fields.size(); ++i) {
            if (fields[i]->isModified() && !fields[i]->isReadOnly())
                run(QStringLiteral("enter %1 %2").arg(cellName(CellRef{current, column(i)}), fields[i]->text()));
        }
        return true;
    };
    auto move = [&](bool forward) {
        const bool fromCriteria = mode == Mode::Criteria;
        if (!commit())
            return;
        // From 新建 the form goes back to the last record.
        int from = mode == Mode::New ? list.last.row + 1 : current;
        if (fromCriteria && current > list.last.row)
            from = forward ? list.first.row : list.last.row + 1;
        mode = Mode::Record;
        if (const auto found = findRecord(sheet(), list, from, forward, criteria))
            current = *found;
        else if (current > list.last.row || current <= list.first.row)
            current = list.rows() > 1 ? (forward ? list.last.row : list.first.row + 1) : list.last.row + 1;
        show();
    };
    QObject::connect(previousButton, &QPushButton::clicked, d, [&] { move(false); });
    QObject::connect(nextButton, &QPushButton::clicked, d, [&] { move(true); });
    QObject::connect(newButton, &QPushButton::clicked, d, [&] {
        if (mode == Mode::Criteria) { // 清除
            criteria.clear();
            show();
            return;
        }
        if (!commit())
            return;
        mode = Mode::New;
        current = list.last.row + 1;
        show();
        fields.front()->setFocus();
    });
    QObject::connect(restoreButton, &QPushButton::clicked, d, [&] { show(); });
    QObject::connect(criteriaButton, &QPushButton::clicked, d, [&] {
        if (mode == Mode::Criteria) { // 表单
            commit();
            mode = Mode::Record;
            if (current > list.last.row)
                current = list.rows() > 1 ? list.first.row + 1 : current;
        } else {
            if (!commit())
                return;
            mode = Mode::Criteria;
        }
        show();
        fields.front()->setFocus();
    });
    QObject::connect(deleteButton, &QPushButton::clicked, d, [&] {
        if (mode != Mode::Record || current <= list.first.row || current > list.last.row || !confirmDelete(d))
            return;
        d->activateWindow();
        run(QStringLiteral("deletecells %1:%2 up").arg(cellName(CellRef{current, list.first.column}), cellName(CellRef{current, list.last.column})));
        list.last.row -= 1;
        if (current > list.last.row)
            current = list.rows() > 1 ? list.last.row : list.last.row + 1;
        show();
    });
    QObject::connect(closeButton, &QPushButton::clicked, d, [&] {
        if (commit())
            d->accept();
    });
    // Enter in a field: the next record (from 新建, the record added and a new one begun).
    for (QLineEdit *edit : fields) {
        QObject::connect(edit, &QLineEdit::returnPressed, d, [&] {
            if (mode == Mode::New) {
                if (commit()) {
                    mode = Mode::New;
                    current = list.last.row + 1;
                    show();
                    fields.front()->setFocus();
                }
            } else {
                move(true);
            }
        });
    }
    show();
    fields.front()->setFocus();
    d->exec();
    delete d;
}

} // namespace dialogs
