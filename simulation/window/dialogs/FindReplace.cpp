#include "Dialogs.h"
#include "DialogKit.h"

#include "Find.h"

#include <algorithm>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTabBar>
#include <QTreeWidget>
#include <QVBoxLayout>

using namespace velmora::formula;

namespace dialogs {

QString notFoundMessage()
{
    return QStringLiteral("找不到正在搜索的数据。请检查搜索选项、位置以及格式定义。如果您确信该数据存在于此工作簿中，"
                          "可能是因为该数据在受保护的工作表上。");
}

namespace {

// A box over the dialog to acknowledge; opened, so the dialog keeps its own loop.
void tell(QWidget *over, const QString &text, const char *name)
{
    auto *box = new QMessageBox(QMessageBox::Information, QStringLiteral("查找和替换"), text, QMessageBox::Ok, over);
    box->setObjectName(QLatin1String(name));
    box->button(QMessageBox::Ok)->setText(QStringLiteral("确定"));
    box->button(QMessageBox::Ok)->setIcon(QIcon());
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::WindowModal);
    box->open();
}

QString absoluteName(CellRef at)
{
    return QStringLiteral("$%1$%2").arg(columnName(at.column)).arg(at.row + 1);
}

} // namespace

void findReplace(QWidget *parent, int tab, const FindHooks &hooks)
{
    QDialog *d = makeDialog(parent, QStringLiteral("查找和替换"), "findDialog");
    auto *tabs = new QTabBar(d);
    tabs->setObjectName(QStringLiteral("findTabs"));
    tabs->addTab(QStringLiteral("查找(D)"));
    tabs->addTab(QStringLiteral("替换(P)"));
    tabs->setDrawBase(false);

    auto *page = new QFrame(d);
    page->setFrameShape(QFrame::StyledPanel);
    auto *grid = new QGridLayout(page);
    auto *what = new QLineEdit(page);
    what->setObjectName(QStringLiteral("find"));
    auto *whatLabel = new QLabel(QStringLiteral("查找内容(&N):"), page);
    whatLabel->setBuddy(what);
    auto *preview = new QLabel(QStringLiteral("未设定格式"), page);
    preview->setObjectName(QStringLiteral("formatPreview"));
    preview->setAlignment(Qt::AlignCenter);
    preview->setFrameShape(QFrame::Box);
    preview->setMinimumWidth(80);
    auto *formatButton = new QPushButton(QStringLiteral("格式(&M)..."), page);
    formatButton->setObjectName(QStringLiteral("findFormat"));
    grid->addWidget(whatLabel, 0, 0);
    grid->addWidget(what, 0, 1, 1, 2);
    grid->addWidget(preview, 0, 3);
    grid->addWidget(formatButton, 0, 4);
    auto *with = new QLineEdit(page);
    with->setObjectName(QStringLiteral("replace"));
    auto *withLabel = new QLabel(QStringLiteral("替换为(&E):"), page);
    withLabel->setBuddy(with);
    grid->addWidget(withLabel, 1, 0);
    grid->addWidget(with, 1, 1, 1, 2);

    // 选项>> opens the lower half.
    auto *options = new QWidget(page);
    options->setObjectName(QStringLiteral("findOptions"));
    auto *og = new QGridLayout(options);
    og->setContentsMargins(0, 0, 0, 0);
    auto *within = new QComboBox(options);
    within->setObjectName(QStringLiteral("within"));
    within->addItems({QStringLiteral("工作表"), QStringLiteral("工作簿")});
    auto *search = new QComboBox(options);
    search->setObjectName(QStringLiteral("searchOrder"));
    search->addItems({QStringLiteral("按行"), QStringLiteral("按列")});
    auto *lookIn = new QComboBox(options);
    lookIn->setObjectName(QStringLiteral("lookIn"));
    auto addLabelled = [&](int row, const QString &text, QComboBox *box) {
        auto *label = new QLabel(text, options);
        label->setBuddy(box);
        og->addWidget(label, row, 0);
        og->addWidget(box, row, 1);
    };
    addLabelled(0, QStringLiteral("范围(&H):"), within);
    addLabelled(1, QStringLiteral("搜索(&S):"), search);
    addLabelled(2, QStringLiteral("查找范围(&L):"), lookIn);
    auto *matchCase = new QCheckBox(QStringLiteral("区分大小写(&C)"), options);
    matchCase->setObjectName(QStringLiteral("matchCase"));
    auto *whole = new QCheckBox(QStringLiteral("单元格匹配(&O)"), options);
    whole->setObjectName(QStringLiteral("wholeCell"));
    auto *width = new QCheckBox(QStringLiteral("区分全/半角(&B)"), options);
    width->setObjectName(QStringLiteral("matchWidth"));
    og->addWidget(matchCase, 0, 2);
    og->addWidget(whole, 1, 2);
    og->addWidget(width, 2, 2);
    og->setColumnStretch(3, 1);
    options->hide();
    grid->addWidget(options, 2, 0, 1, 4);
    auto *more = new QPushButton(QStringLiteral("选项(&T) >>"), page);
    more->setObjectName(QStringLiteral("findMore"));
    grid->addWidget(more, 3, 4);
    grid->setColumnStretch(2, 1);

    auto *findAllButton = new QPushButton(QStringLiteral("查找全部(&I)"), d);
    findAllButton->setObjectName(QStringLiteral("findAll"));
    auto *findNextButton = new QPushButton(QStringLiteral("查找下一个(&F)"), d);
    findNextButton->setObjectName(QStringLiteral("findNext"));
    findNextButton->setDefault(true);
    auto *replaceAllButton = new QPushButton(QStringLiteral("全部替换(&A)"), d);
    replaceAllButton->setObjectName(QStringLiteral("replaceAll"));
    auto *replaceButton = new QPushButton(QStringLiteral("替换(&R)"), d);
    replaceButton->setObjectName(QStringLiteral("replaceOne"));
    auto *close = new QPushButton(QStringLiteral("关闭"), d);
    close->setObjectName(QStringLiteral("cancel"));
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(replaceAllButton);
    buttons->addWidget(replaceButton);
    buttons->addStretch(1);
    buttons->addWidget(findAllButton);
    buttons->addWidget(findNextButton);
    buttons->addWidget(close);

    // 查找全部's list of the cells found; a click goes to one.
    auto *results = new QTreeWidget(d);
    results->setObjectName(QStringLiteral("findResults"));
    results->setHeaderLabels({QStringLiteral("工作簿"), QStringLiteral("工作表"), QStringLiteral("名称"), QStringLiteral("单元格"),
                              QStringLiteral("值"), QStringLiteral("公式")});
    results->setRootIsDecorated(false);
    results->setUniformRowHeights(true);
    results->header()->setStretchLastSection(true);
    results->setMinimumHeight(120);
    results->hide();
    auto *count = new QLabel(d);
    count->setObjectName(QStringLiteral("findCount"));
    count->hide();

    auto *layout = new QVBoxLayout(d);
    layout->setSpacing(0);
    layout->addWidget(tabs);
    layout->addWidget(page);
    layout->addSpacing(6);
    layout->addLayout(buttons);
    layout->addSpacing(4);
    layout->addWidget(results);
    layout->addWidget(count);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    d->setMinimumWidth(440);

    QString format; // 格式…'s "key=value;…"
    auto showTab = [=](int index) {
        const bool replacing = index == 1;
        withLabel->setVisible(replacing);
        with->setVisible(replacing);
        replaceAllButton->setVisible(replacing);
        replaceButton->setVisible(replacing);
        // Replacing works on the entries as typed: 公式 only.
        const QString was = lookIn->currentText();
        lookIn->clear();
        lookIn->addItem(QStringLiteral("公式"), QStringLiteral("formulas"));
        if (!replacing) {
            lookIn->addItem(QStringLiteral("值"), QStringLiteral("values"));
            lookIn->addItem(QStringLiteral("批注"), QStringLiteral("comments"));
        }
        lookIn->setCurrentIndex(std::max(0, lookIn->findText(was)));
    };
    QObject::connect(tabs, &QTabBar::currentChanged, d, showTab);
    tabs->setCurrentIndex(tab);
    showTab(tab);
    QObject::connect(more, &QPushButton::clicked, d, [options, more] {
        options->setVisible(!options->isVisible());
        more->setText(options->isVisible() ? QStringLiteral("选项(&T) <<") : QStringLiteral("选项(&T) >>"));
    });
    QObject::connect(formatButton, &QPushButton::clicked, d, [d, preview, &format] {
        const QString step = formatCells(d, QStringLiteral("A1"), CellFormat{}, 0).section(u'\n', 0, 0);
        const QStringList words = splitStep(step);
        if (words.size() < 3 || words[0] != QLatin1String("format"))
            return;
        format = words.mid(2).join(u';');
        CellFormat f;
        for (const QString &pair : words.mid(2))
            f.set(pair.section(u'=', 0, 0), pair.section(u'=', 1), nullptr);
        QFont font = preview->font();
        font.setBold(f.bold);
        font.setItalic(f.italic);
        font.setUnderline(!f.underline.isEmpty());
        preview->setFont(font);
        preview->setText(QStringLiteral("预览*"));
        preview->setStyleSheet(QStringLiteral("background: %1; color: %2;").arg(f.fill.isEmpty() ? QStringLiteral("white") : f.fill,
                                                                               f.color.isEmpty() ? QStringLiteral("black") : f.color));
    });

    auto currentOptions = [=, &format] {
        FindOptions o;
        o.what = what->text();
        o.workbook = within->currentIndex() == 1;
        o.byColumns = search->currentIndex() == 1;
        o.lookIn = lookIn->currentData().toString();
        o.matchCase = matchCase->isChecked();
        o.wholeCell = whole->isChecked();
        o.matchWidth = width->isChecked();
        o.format = format;
        return o;
    };
    auto nothingToFind = [=, &format] { return what->text().isEmpty() && format.isEmpty(); };

    auto findNext = [=] {
        if (nothingToFind())
            return false;
        const auto [sheet, at] = hooks.active();
        const auto next = velmora::formula::findNext(hooks.book(), currentOptions(), sheet, at);
        if (!next) {
            tell(d, notFoundMessage(), "findNotFound");
            return false;
        }
        hooks.goTo(next->sheet, next->at);
        return true;
    };
    QObject::connect(findNextButton, &QPushButton::clicked, d, findNext);

    QObject::connect(findAllButton, &QPushButton::clicked, d, [=] {
        if (nothingToFind())
            return;
        results->clear();
        const Workbook &book = hooks.book();
        const std::vector<FoundCell> found = findAll(book, currentOptions());
        for (const FoundCell &f : found) {
            const Worksheet &ws = book.sheet(f.sheet);
            QString name;
            for (const auto &[n, defined] : book.names()) {
                if (defined.sheet == ws.name && defined.range.contains(f.at))
                    name = n;
            }
            auto *item = new QTreeWidgetItem(results, {QStringLiteral("Book1.xls"), ws.name, name, absoluteName(f.at),
                                                       displayValue(ws.cells.value(f.at), ws.format(f.at).numberFormat),
                                                       ws.cells.isFormula(f.at) ? ws.cells.input(f.at) : QString()});
            item->setData(0, Qt::UserRole, f.sheet);
            item->setData(1, Qt::UserRole, f.at.row);
            item->setData(2, Qt::UserRole, f.at.column);
        }
        results->setVisible(true);
        count->setVisible(true);
        count->setText(QStringLiteral("%1 个单元格被找到").arg(found.size()));
        if (found.empty()) {
            tell(d, notFoundMessage(), "findNotFound");
            return;
        }
        results->setCurrentItem(results->topLevelItem(0));
        hooks.goTo(found.front().sheet, found.front().at);
    });
    QObject::connect(results, &QTreeWidget::itemClicked, d, [hooks](QTreeWidgetItem *item) {
        hooks.goTo(item->data(0, Qt::UserRole).toInt(), CellRef{item->data(1, Qt::UserRole).toInt(), item->data(2, Qt::UserRole).toInt()});
    });

    auto replaceStep = [=] {
        const FindOptions o = currentOptions();
        QStringList words{QStringLiteral("replaceall"), quoteWord(o.what), quoteWord(with->text())};
        if (o.workbook)
            words << QStringLiteral("workbook=1");
        if (o.matchCase)
            words << QStringLiteral("matchcase=1");
        if (o.wholeCell)
            words << QStringLiteral("whole=1");
        if (o.matchWidth)
            words << QStringLiteral("width=1");
        return words.join(u' ');
    };
    QObject::connect(replaceAllButton, &QPushButton::clicked, d, [=] {
        if (what->text().isEmpty())
            return;
        const size_t n = findAll(hooks.book(), currentOptions()).size();
        if (n == 0 || !hooks.run(replaceStep())) {
            tell(d, notFoundMessage(), "findNotFound");
            return;
        }
        tell(d, QStringLiteral("已完成搜索并进行了 %1 处替换。").arg(n), "replaceDone");
    });
    // 替换: the active cell when it matches, then on to the next.
    QObject::connect(replaceButton, &QPushButton::clicked, d, [=] {
        if (what->text().isEmpty())
            return;
        const auto [sheet, at] = hooks.active();
        FindOptions o = currentOptions();
        const Worksheet &ws = hooks.book().sheet(sheet);
        const QString input = ws.cells.input(at);
        if (!input.isEmpty() && findMatches(input, o))
            hooks.run(QStringLiteral("enter %1 %2").arg(cellName(at), replaceMatches(input, o, with->text())));
        findNext();
    });
    QObject::connect(close, &QPushButton::clicked, d, &QDialog::reject);

    what->setFocus();
    d->exec();
    delete d;
}

} // namespace dialogs
