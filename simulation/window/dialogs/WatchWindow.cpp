#include "WatchWindow.h"

#include "DialogKit.h"
#include "Evaluation.h"
#include "Workbook.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace dialogs {

using velmora::formula::CellRef;
using velmora::formula::Workbook;

WatchWindow::WatchWindow(QWidget *parent, const QString &bookName) : QDialog(parent), m_bookName(bookName)
{
    setWindowTitle(QStringLiteral("监视窗口"));
    setObjectName(QStringLiteral("watchWindow"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    auto *bar = new QHBoxLayout;
    auto *add = new QPushButton(QStringLiteral("添加监视..."), this);
    add->setObjectName(QStringLiteral("addWatch"));
    add->setAutoDefault(false);
    add->setFlat(true);
    m_remove = new QPushButton(QStringLiteral("删除监视"), this);
    m_remove->setObjectName(QStringLiteral("removeWatch"));
    m_remove->setAutoDefault(false);
    m_remove->setFlat(true);
    m_remove->setEnabled(false);
    bar->addWidget(add);
    bar->addWidget(m_remove);
    bar->addStretch(1);
    layout->addLayout(bar);
    m_list = new QTreeWidget(this);
    m_list->setObjectName(QStringLiteral("watchList"));
    m_list->setRootIsDecorated(false);
    m_list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_list->setHeaderLabels({QStringLiteral("工作簿"), QStringLiteral("工作表"), QStringLiteral("名称"), QStringLiteral("单元格"),
                             QStringLiteral("值"), QStringLiteral("公式")});
    m_list->header()->setStretchLastSection(true);
    m_list->setMinimumSize(480, 120);
    for (const auto &[column, width] : {std::pair{0, 70}, {1, 70}, {2, 60}, {3, 56}, {4, 70}})
        m_list->setColumnWidth(column, width);
    layout->addWidget(m_list, 1);
    connect(add, &QPushButton::clicked, this, &WatchWindow::addWanted);
    connect(m_list, &QTreeWidget::itemSelectionChanged, this, [this] { m_remove->setEnabled(!m_list->selectedItems().isEmpty()); });
    connect(m_remove, &QPushButton::clicked, this, [this] {
        QStringList cells;
        for (QTreeWidgetItem *item : m_list->selectedItems())
            cells << item->data(0, Qt::UserRole).toString();
        if (!cells.isEmpty())
            emit removeWanted(cells);
    });
}

void WatchWindow::showWatches(const Workbook &book)
{
    m_list->clear();
    for (const QString &watch : book.extras().watches) {
        const qsizetype bang = watch.lastIndexOf(u'!');
        const QString sheetName = watch.left(bang);
        const int index = book.indexOf(sheetName);
        const auto at = velmora::formula::parseCellRef(watch.mid(bang + 1));
        if (index < 0 || !at)
            continue;
        const auto &cells = book.sheet(index).cells;
        // A defined name standing for just this cell is shown beside it.
        QString name;
        for (const auto &[defined, where] : book.names()) {
            if (where.sheet == sheetName && where.range.first == *at && where.range.last == *at)
                name = defined;
        }
        const QString value = cells.value(*at).display();
        const QString formula = cells.isFormula(*at) ? cells.input(*at) : QString();
        auto *item = new QTreeWidgetItem(m_list, {m_bookName, sheetName, name, velmora::formula::cellName(*at), value, formula});
        item->setData(0, Qt::UserRole, watch);
    }
    m_remove->setEnabled(!m_list->selectedItems().isEmpty());
}

QStringList watchSteps(const Workbook &book, const QString &typed)
{
    QString text = typed.trimmed();
    if (text.startsWith(u'='))
        text = text.mid(1);
    text.remove(u'$');
    QString sheet = book.current().name;
    const qsizetype bang = text.lastIndexOf(u'!');
    if (bang >= 0) {
        sheet = text.left(bang);
        if (sheet.size() >= 2 && sheet.startsWith(u'\'') && sheet.endsWith(u'\''))
            sheet = sheet.mid(1, sheet.size() - 2).replace(QStringLiteral("''"), QStringLiteral("'"));
        text = text.mid(bang + 1);
    }
    if (book.indexOf(sheet) < 0)
        return {};
    const auto range = velmora::formula::parseRange(text);
    if (!range || range->rows() * range->columns() > 256) // a watch a cell: a block of cells, not a column
        return {};
    QStringList steps;
    const QString prefix = sheet.contains(u' ') || sheet.contains(u'!') ? u'\'' + sheet + QStringLiteral("'!") : sheet + u'!';
    for (int row = range->first.row; row <= range->last.row; ++row) {
        for (int column = range->first.column; column <= range->last.column; ++column)
            steps << QStringLiteral("watch add ") + prefix + velmora::formula::cellName(CellRef{row, column});
    }
    return steps;
}

QStringList askWatch(QWidget *parent, const Workbook &book, const QString &offered)
{
    QDialog *d = makeDialog(parent, QStringLiteral("添加监视点"), "addWatchDialog");
    auto *layout = new QVBoxLayout(d);
    layout->addWidget(new QLabel(QStringLiteral("选择您想监视其值的单元格:"), d));
    auto *edit = new QLineEdit(offered, d);
    edit->setObjectName(QStringLiteral("watchRange"));
    edit->selectAll();
    layout->addWidget(edit);
    auto *message = new QLabel(d);
    message->setObjectName(QStringLiteral("message"));
    message->hide();
    layout->addWidget(message);
    auto *buttons = new QDialogButtonBox(d);
    auto *add = buttons->addButton(QStringLiteral("添加(&A)"), QDialogButtonBox::AcceptRole);
    add->setObjectName(QStringLiteral("add"));
    add->setDefault(true);
    layout->addWidget(buttons);
    QStringList steps;
    QObject::connect(add, &QPushButton::clicked, d, [&] {
        steps = watchSteps(book, edit->text());
        if (steps.isEmpty()) {
            message->setText(QStringLiteral("引用无效。"));
            message->show();
            edit->setFocus();
            edit->selectAll();
            return;
        }
        d->accept();
    });
    const bool accepted = d->exec() == QDialog::Accepted;
    delete d;
    return accepted ? steps : QStringList();
}

} // namespace dialogs
