#include "Dialogs.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

using namespace velmora::formula;

namespace dialogs {

namespace {

const char kDialogStyle[] = "QDialog { background: #ece9d8; } QWidget { font-family: \"宋体\"; font-size: 12px; }";

QDialog *makeDialog(QWidget *parent, const QString &title, const char *name)
{
    auto *d = new QDialog(parent);
    d->setObjectName(QLatin1String(name));
    d->setWindowTitle(title);
    d->setAttribute(Qt::WA_DeleteOnClose, false);
    d->setStyleSheet(QLatin1String(kDialogStyle));
    return d;
}

QDialogButtonBox *okCancel(QDialog *d)
{
    auto *box = new QDialogButtonBox(d);
    auto *ok = box->addButton(QStringLiteral("确定"), QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("ok"));
    ok->setDefault(true);
    box->addButton(QStringLiteral("取消"), QDialogButtonBox::RejectRole)->setObjectName(QStringLiteral("cancel"));
    QObject::connect(box, &QDialogButtonBox::accepted, d, &QDialog::accept);
    QObject::connect(box, &QDialogButtonBox::rejected, d, &QDialog::reject);
    return box;
}

struct Colour {
    const char *name;
    const char *hex;
};
const Colour kColours[] = {
    {"无", ""},         {"黑色", "#000000"}, {"红色", "#ff0000"}, {"黄色", "#ffff00"}, {"鲜绿", "#00ff00"},
    {"蓝色", "#0000ff"}, {"浅橙色", "#ff9900"}, {"浅绿", "#ccffcc"}, {"浅青绿", "#ccffff"}, {"灰色-25%", "#c0c0c0"},
};

QComboBox *colourBox(QWidget *parent, const QString &current, const char *name)
{
    auto *box = new QComboBox(parent);
    box->setObjectName(QLatin1String(name));
    for (const Colour &c : kColours) {
        QPixmap swatch(14, 10);
        swatch.fill(*c.hex ? QColor(QLatin1String(c.hex)) : QColor(Qt::white));
        box->addItem(QIcon(swatch), QString::fromUtf8(c.name), QString::fromLatin1(c.hex));
    }
    box->setCurrentIndex(std::max(0, box->findData(current)));
    return box;
}

QString columnLabel(const Worksheet &sheet, int row, int column)
{
    const QString header = sheet.cells.value(CellRef{row, column}).display();
    return header.isEmpty() ? QStringLiteral("列 %1").arg(columnName(column)) : header;
}

} // namespace

QString formatCells(QWidget *parent, const QString &range, const CellFormat &current, int tab)
{
    QDialog *d = makeDialog(parent, QStringLiteral("单元格格式"), "formatCellsDialog");
    auto *tabs = new QTabWidget(d);
    tabs->setObjectName(QStringLiteral("tabs"));

    // 数字
    auto *number = new QWidget;
    auto *nl = new QGridLayout(number);
    auto *category = new QListWidget(number);
    category->setObjectName(QStringLiteral("category"));
    const QStringList categories{QStringLiteral("常规"), QStringLiteral("数值"), QStringLiteral("货币"),
                                 QStringLiteral("百分比"), QStringLiteral("文本")};
    category->addItems(categories);
    auto *decimals = new QSpinBox(number);
    decimals->setObjectName(QStringLiteral("decimals"));
    decimals->setRange(0, 3);
    auto *thousands = new QCheckBox(QStringLiteral("使用千位分隔符(&U)"), number);
    thousands->setObjectName(QStringLiteral("thousands"));
    nl->addWidget(new QLabel(QStringLiteral("分类(C):")), 0, 0);
    nl->addWidget(category, 1, 0, 3, 1);
    nl->addWidget(new QLabel(QStringLiteral("小数位数(D):")), 1, 1);
    nl->addWidget(decimals, 1, 2);
    nl->addWidget(thousands, 2, 1, 1, 2);
    const QString nf = current.numberFormat;
    int cat = 0;
    if (nf.startsWith(u'¥')) cat = 2;
    else if (nf.endsWith(u'%')) cat = 3;
    else if (nf == QLatin1String("@")) cat = 4;
    else if (!nf.isEmpty()) cat = 1;
    category->setCurrentRow(cat);
    decimals->setValue(nf.contains(u'.') ? int(nf.size() - nf.indexOf(u'.') - 1 - (nf.endsWith(u'%') ? 1 : 0)) : (cat == 0 ? 2 : 0));
    thousands->setChecked(nf.contains(u','));
    tabs->addTab(number, QStringLiteral("数字"));

    // 对齐
    auto *alignment = new QWidget;
    auto *al = new QFormLayout(alignment);
    auto *horizontal = new QComboBox(alignment);
    horizontal->setObjectName(QStringLiteral("horizontal"));
    horizontal->addItem(QStringLiteral("常规"), QString());
    horizontal->addItem(QStringLiteral("靠左（缩进）"), QStringLiteral("left"));
    horizontal->addItem(QStringLiteral("居中"), QStringLiteral("center"));
    horizontal->addItem(QStringLiteral("靠右（缩进）"), QStringLiteral("right"));
    horizontal->setCurrentIndex(std::max(0, horizontal->findData(current.align)));
    al->addRow(QStringLiteral("水平对齐(H):"), horizontal);
    tabs->addTab(alignment, QStringLiteral("对齐"));

    // 字体
    auto *font = new QWidget;
    auto *fl = new QFormLayout(font);
    auto *style = new QComboBox(font);
    style->setObjectName(QStringLiteral("fontStyle"));
    style->addItems({QStringLiteral("常规"), QStringLiteral("倾斜"), QStringLiteral("加粗"), QStringLiteral("加粗 倾斜")});
    style->setCurrentIndex((current.italic ? 1 : 0) + (current.bold ? 2 : 0));
    auto *size = new QComboBox(font);
    size->setObjectName(QStringLiteral("fontSize"));
    for (int s : {9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36})
        size->addItem(QString::number(s), s);
    size->setCurrentIndex(std::max(0, size->findData(current.size ? current.size : 12)));
    auto *underline = new QComboBox(font);
    underline->setObjectName(QStringLiteral("underline"));
    underline->addItems({QStringLiteral("无"), QStringLiteral("单下划线")});
    underline->setCurrentIndex(current.underline ? 1 : 0);
    auto *colour = colourBox(font, current.color, "fontColour");
    fl->addRow(QStringLiteral("字形(O):"), style);
    fl->addRow(QStringLiteral("字号(S):"), size);
    fl->addRow(QStringLiteral("下划线(U):"), underline);
    fl->addRow(QStringLiteral("颜色(C):"), colour);
    tabs->addTab(font, QStringLiteral("字体"));

    // 边框
    auto *border = new QWidget;
    auto *bl = new QHBoxLayout(border);
    auto *borders = new QButtonGroup(border);
    int id = 0;
    for (const auto &[label, name] : {std::pair{"无(N)", "borderNone"}, {"外边框(O)", "borderOutline"}, {"内部(I)", "borderAll"}}) {
        auto *b = new QRadioButton(QString::fromUtf8(label), border);
        b->setObjectName(QLatin1String(name));
        borders->addButton(b, id++);
        bl->addWidget(b);
    }
    borders->button(current.border == QLatin1String("outline") ? 1 : current.border == QLatin1String("all") ? 2 : 0)->setChecked(true);
    tabs->addTab(border, QStringLiteral("边框"));

    // 图案
    auto *pattern = new QWidget;
    auto *pl = new QFormLayout(pattern);
    auto *fill = colourBox(pattern, current.fill, "fillColour");
    pl->addRow(QStringLiteral("单元格底纹 颜色(C):"), fill);
    tabs->addTab(pattern, QStringLiteral("图案"));

    tabs->setCurrentIndex(tab);
    // The keyboard starts on the first choice of the page shown.
    QWidget *first[] = {category, horizontal, style, borders->checkedButton(), fill};
    first[std::clamp(tab, 0, 4)]->setFocus();
    auto *layout = new QVBoxLayout(d);
    layout->addWidget(tabs);
    layout->addWidget(okCancel(d));
    d->resize(420, 300);

    QString step;
    if (d->exec() == QDialog::Accepted) {
        const int dec = decimals->value();
        const QString digits = dec ? QStringLiteral(".") + QString(dec, u'0') : QString();
        QString numfmt;
        switch (category->currentRow()) {
        case 1: numfmt = (thousands->isChecked() ? QStringLiteral("#,##0") : QStringLiteral("0")) + digits; break;
        case 2: numfmt = QStringLiteral("¥#,##0") + digits; break;
        case 3: numfmt = QStringLiteral("0") + digits + QStringLiteral("%"); break;
        case 4: numfmt = QStringLiteral("@"); break;
        default: break;
        }
        const QString borderValue = borders->checkedId() == 1 ? QStringLiteral("outline") : borders->checkedId() == 2 ? QStringLiteral("all") : QString();
        step = QStringLiteral("format %1 numfmt=%2 align=%3 bold=%4 italic=%5 underline=%6 size=%7 color=%8 border=%9 fill=%10")
                   .arg(range, numfmt, horizontal->currentData().toString())
                   .arg(style->currentIndex() >= 2 ? 1 : 0)
                   .arg(style->currentIndex() % 2)
                   .arg(underline->currentIndex())
                   .arg(size->currentData().toInt())
                   .arg(colour->currentData().toString(), borderValue, fill->currentData().toString());
    }
    delete d;
    return step;
}

int askNumber(QWidget *parent, const QString &title, const QString &label, int value, int minimum, int maximum)
{
    QDialog *d = makeDialog(parent, title, "numberDialog");
    auto *spin = new QSpinBox(d);
    spin->setObjectName(QStringLiteral("value"));
    spin->setRange(minimum, maximum);
    spin->setValue(value);
    auto *layout = new QFormLayout(d);
    layout->addRow(label, spin);
    layout->addRow(okCancel(d));
    spin->selectAll();
    const int result = d->exec() == QDialog::Accepted ? spin->value() : 0;
    delete d;
    return result;
}

QString askText(QWidget *parent, const QString &title, const QString &label, const QString &value)
{
    QDialog *d = makeDialog(parent, title, "textDialog");
    auto *edit = new QLineEdit(value, d);
    edit->setObjectName(QStringLiteral("value"));
    edit->selectAll();
    auto *layout = new QFormLayout(d);
    layout->addRow(label, edit);
    layout->addRow(okCancel(d));
    d->resize(300, d->sizeHint().height());
    const QString result = d->exec() == QDialog::Accepted ? edit->text() : QString();
    delete d;
    return result;
}

QString referenceText(const QString &sheet, const Range &range)
{
    static const QRegularExpression plain(QStringLiteral("^[\\p{L}_][\\p{L}\\p{N}_.]*$"));
    const QString name = plain.match(sheet).hasMatch() ? sheet : QLatin1Char('\'') + QString(sheet).replace(QLatin1String("'"), QLatin1String("''")) + QLatin1Char('\'');
    auto absolute = [](CellRef r) { return QStringLiteral("$%1$%2").arg(columnName(r.column)).arg(r.row + 1); };
    QString text = QLatin1Char('=') + name + QLatin1Char('!') + absolute(range.first);
    if (range.first != range.last)
        text += QLatin1Char(':') + absolute(range.last);
    return text;
}

QStringList defineName(QWidget *parent, const Workbook &book, const QString &refersTo)
{
    QDialog *d = makeDialog(parent, QStringLiteral("定义名称"), "defineNameDialog");
    // The names as the dialog shows them, with what 添加 and 删除 did so far.
    QMap<QString, QString> names;
    for (const auto &[name, defined] : book.names())
        names.insert(name, referenceText(defined.sheet, defined.range));
    QStringList steps;

    auto *grid = new QGridLayout(d);
    grid->addWidget(new QLabel(QStringLiteral("在当前工作簿中的名称(W):"), d), 0, 0);
    auto *name = new QLineEdit(d);
    name->setObjectName(QStringLiteral("name"));
    grid->addWidget(name, 1, 0);
    auto *list = new QListWidget(d);
    list->setObjectName(QStringLiteral("names"));
    grid->addWidget(list, 2, 0, 3, 1);
    grid->addWidget(new QLabel(QStringLiteral("引用位置(R):"), d), 5, 0);
    auto *where = new QLineEdit(refersTo, d);
    where->setObjectName(QStringLiteral("refersTo"));
    grid->addWidget(where, 6, 0, 1, 2);
    auto *message = new QLabel(d);
    message->setObjectName(QStringLiteral("message"));
    message->setStyleSheet(QStringLiteral("color: #c00000;"));
    grid->addWidget(message, 7, 0, 1, 2);
    auto button = [&](const QString &text, const char *objectName, int row) {
        auto *b = new QPushButton(text, d);
        b->setObjectName(QLatin1String(objectName));
        grid->addWidget(b, row, 1);
        return b;
    };
    QPushButton *ok = button(QStringLiteral("确定"), "ok", 1);
    ok->setDefault(true);
    QPushButton *close = button(QStringLiteral("关闭"), "close", 2);
    QPushButton *add = button(QStringLiteral("添加(&A)"), "add", 3);
    QPushButton *remove = button(QStringLiteral("删除(&D)"), "remove", 4);
    grid->setRowStretch(4, 1);

    auto fill = [&] {
        list->clear();
        for (auto it = names.begin(); it != names.end(); ++it)
            list->addItem(it.key());
    };
    fill();
    QObject::connect(list, &QListWidget::currentTextChanged, d, [&](const QString &text) {
        if (names.contains(text)) {
            name->setText(text);
            where->setText(names.value(text));
        }
    });
    // Adds what the fields say; false (and says why) when it cannot be a name.
    auto addName = [&]() -> bool {
        const QString n = name->text().trimmed();
        if (n.isEmpty())
            return true;
        if (!isValidDefinedName(n)) {
            message->setText(QStringLiteral("输入的名称无效。"));
            return false;
        }
        QString target = where->text().trimmed();
        if (target.startsWith(u'='))
            target.remove(0, 1);
        if (target.isEmpty()) {
            message->setText(QStringLiteral("请输入引用位置。"));
            return false;
        }
        // Checked on a copy, so that a bad reference is told here, not lost.
        Workbook trial = book;
        for (const QString &step : std::as_const(steps))
            trial.run(step, nullptr);
        QString why;
        const QString step = QStringLiteral("name %1 %2").arg(quoteWord(n), quoteWord(target));
        if (!trial.run(step, &why)) {
            message->setText(why);
            return false;
        }
        for (auto it = names.begin(); it != names.end(); ++it) {
            if (it.key().compare(n, Qt::CaseInsensitive) == 0) {
                names.erase(it);
                break;
            }
        }
        for (const auto &[key, defined] : trial.names()) {
            if (key.compare(n, Qt::CaseInsensitive) == 0)
                names.insert(key, referenceText(defined.sheet, defined.range));
        }
        steps << step;
        message->clear();
        fill();
        return true;
    };
    QObject::connect(add, &QPushButton::clicked, d, [&] { addName(); });
    QObject::connect(remove, &QPushButton::clicked, d, [&] {
        const QString n = list->currentItem() ? list->currentItem()->text() : QString();
        if (n.isEmpty())
            return;
        names.remove(n);
        steps << QStringLiteral("name %1").arg(quoteWord(n));
        name->clear();
        fill();
    });
    QObject::connect(ok, &QPushButton::clicked, d, [&] {
        if (addName())
            d->accept();
    });
    QObject::connect(close, &QPushButton::clicked, d, &QDialog::reject);
    d->resize(360, 300);
    name->setFocus();
    d->exec();
    delete d;
    return steps;
}

QString moveOrCopySheet(QWidget *parent, const Workbook &book)
{
    QDialog *d = makeDialog(parent, QStringLiteral("移动或复制工作表"), "moveCopyDialog");
    auto *layout = new QVBoxLayout(d);
    layout->addWidget(new QLabel(QStringLiteral("将选定工作表移至\n下列选定工作表之前(B):"), d));
    auto *list = new QListWidget(d);
    list->setObjectName(QStringLiteral("before"));
    for (int i = 0; i < book.sheetCount(); ++i)
        list->addItem(book.sheet(i).name);
    list->addItem(QStringLiteral("（移至最后）"));
    list->setCurrentRow(0);
    layout->addWidget(list);
    auto *copy = new QCheckBox(QStringLiteral("建立副本(&C)"), d);
    copy->setObjectName(QStringLiteral("copy"));
    layout->addWidget(copy);
    layout->addWidget(okCancel(d));
    QString step;
    if (d->exec() == QDialog::Accepted) {
        const QString name = book.current().name;
        int pos = list->currentRow() + 1;
        if (copy->isChecked()) {
            QString copyName;
            for (int n = 2; copyName.isEmpty() || book.indexOf(copyName) >= 0; ++n)
                copyName = QStringLiteral("%1 (%2)").arg(name).arg(n);
            step = QStringLiteral("copysheet %1 %2 %3").arg(quoteWord(name), quoteWord(copyName)).arg(pos);
        } else {
            // Counted without the sheet that moves.
            if (pos - 1 > book.active())
                --pos;
            step = QStringLiteral("movesheet %1 %2").arg(quoteWord(name)).arg(std::min(pos, book.sheetCount()));
        }
    }
    delete d;
    return step;
}

QString pickColour(QWidget *parent, const QString &title)
{
    QDialog *d = makeDialog(parent, title, "colourDialog");
    auto *layout = new QGridLayout(d);
    QString chosen;
    int i = 0;
    for (const Colour &c : kColours) {
        auto *b = new QToolButton(d);
        b->setObjectName(*c.hex ? QStringLiteral("colour%1").arg(QLatin1String(c.hex + 1)) : QStringLiteral("colourNone"));
        b->setToolTip(QString::fromUtf8(c.name));
        b->setAccessibleName(QString::fromUtf8(c.name));
        b->setFixedSize(*c.hex ? QSize(22, 22) : QSize(48, 22));
        if (*c.hex)
            b->setStyleSheet(QStringLiteral("QToolButton { background: %1; border: 1px solid #808080; }").arg(QLatin1String(c.hex)));
        else
            b->setText(QStringLiteral("无颜色"));
        const QString value = *c.hex ? QString::fromLatin1(c.hex) : QStringLiteral("none");
        QObject::connect(b, &QToolButton::clicked, d, [d, &chosen, value] {
            chosen = value;
            d->accept();
        });
        layout->addWidget(b, i / 5, i % 5);
        ++i;
    }
    d->exec();
    delete d;
    return chosen;
}

QString unhideSheet(QWidget *parent, const Workbook &book)
{
    QDialog *d = makeDialog(parent, QStringLiteral("取消隐藏"), "unhideDialog");
    auto *layout = new QVBoxLayout(d);
    layout->addWidget(new QLabel(QStringLiteral("取消隐藏工作表(U):"), d));
    auto *list = new QListWidget(d);
    list->setObjectName(QStringLiteral("sheets"));
    for (int i = 0; i < book.sheetCount(); ++i) {
        if (book.sheet(i).hidden)
            list->addItem(book.sheet(i).name);
    }
    list->setCurrentRow(0);
    layout->addWidget(list);
    layout->addWidget(okCancel(d));
    QString step;
    if (d->exec() == QDialog::Accepted && list->currentItem())
        step = QStringLiteral("unhidesheet %1").arg(quoteWord(list->currentItem()->text()));
    delete d;
    return step;
}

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

QString customFilter(QWidget *parent, const Worksheet &sheet, int initialColumn)
{
    const auto range = parseRange(sheet.filterRange);
    if (!range)
        return {};
    QDialog *d = makeDialog(parent, QStringLiteral("自定义自动筛选方式"), "filterDialog");
    auto *layout = new QFormLayout(d);
    auto *column = new QComboBox(d);
    column->setObjectName(QStringLiteral("column"));
    for (int c = range->first.column; c <= range->last.column; ++c)
        column->addItem(columnLabel(sheet, range->first.row, c), c);
    column->setCurrentIndex(std::max(0, column->findData(initialColumn)));
    auto *op = new QComboBox(d);
    op->setObjectName(QStringLiteral("operator"));
    const std::pair<const char *, const char *> ops[] = {{"等于", "="}, {"不等于", "<>"}, {"大于", ">"},
                                                         {"大于或等于", ">="}, {"小于", "<"}, {"小于或等于", "<="}};
    for (const auto &[label, sign] : ops)
        op->addItem(QString::fromUtf8(label), QString::fromLatin1(sign));
    auto *value = new QLineEdit(d);
    value->setObjectName(QStringLiteral("value"));
    layout->addRow(QStringLiteral("显示行："), column);
    layout->addRow(op, value);
    layout->addRow(okCancel(d));
    QString step;
    if (d->exec() == QDialog::Accepted) {
        const QString sign = op->currentData().toString();
        const QString criterion = sign == QLatin1String("=") ? value->text() : sign + value->text();
        step = QStringLiteral("filter %1 %2").arg(columnName(column->currentData().toInt()), quoteWord(criterion));
    }
    delete d;
    return step;
}

QString pageSetup(QWidget *parent, const PageSetup &page, int tab)
{
    QDialog *d = makeDialog(parent, QStringLiteral("页面设置"), "pageSetupDialog");
    auto *tabs = new QTabWidget(d);
    tabs->setObjectName(QStringLiteral("tabs"));

    auto *pg = new QWidget;
    auto *pl = new QVBoxLayout(pg);
    auto *og = new QGroupBox(QStringLiteral("方向"), pg);
    auto *ol = new QHBoxLayout(og);
    auto *portrait = new QRadioButton(QStringLiteral("纵向(&T)"), og);
    portrait->setObjectName(QStringLiteral("portrait"));
    auto *landscape = new QRadioButton(QStringLiteral("横向(&L)"), og);
    landscape->setObjectName(QStringLiteral("landscape"));
    (page.orientation == QLatin1String("landscape") ? landscape : portrait)->setChecked(true);
    ol->addWidget(portrait);
    ol->addWidget(landscape);
    pl->addWidget(og);
    auto *sg = new QGroupBox(QStringLiteral("缩放"), pg);
    auto *sl = new QHBoxLayout(sg);
    auto *scale = new QSpinBox(sg);
    scale->setObjectName(QStringLiteral("scale"));
    scale->setRange(10, 400);
    scale->setValue(page.scale);
    scale->setSuffix(QStringLiteral(" %正常尺寸"));
    sl->addWidget(new QLabel(QStringLiteral("缩放比例(A):"), sg));
    sl->addWidget(scale);
    pl->addWidget(sg);
    auto *paperRow = new QHBoxLayout;
    auto *paper = new QComboBox(pg);
    paper->setObjectName(QStringLiteral("paper"));
    paper->addItems({QStringLiteral("A4"), QStringLiteral("A3"), QStringLiteral("B5"), QStringLiteral("Letter")});
    paper->setCurrentText(page.paper);
    paperRow->addWidget(new QLabel(QStringLiteral("纸张大小(Z):"), pg));
    paperRow->addWidget(paper, 1);
    pl->addLayout(paperRow);
    pl->addStretch();
    tabs->addTab(pg, QStringLiteral("页面"));

    auto *mg = new QWidget;
    auto *ml = new QFormLayout(mg);
    const QStringList m = page.margins.isEmpty() ? QStringList{"2.5", "2.5", "1.9", "1.9"} : page.margins.split(u',');
    std::vector<QLineEdit *> margins;
    const char *names[] = {"上(T):", "下(B):", "左(L):", "右(R):"};
    for (int i = 0; i < 4; ++i) {
        auto *e = new QLineEdit(m.value(i), mg);
        e->setObjectName(QStringLiteral("margin%1").arg(i));
        ml->addRow(QString::fromUtf8(names[i]), e);
        margins.push_back(e);
    }
    tabs->addTab(mg, QStringLiteral("页边距"));

    auto *hf = new QWidget;
    auto *hl = new QFormLayout(hf);
    auto *header = new QLineEdit(page.header, hf);
    header->setObjectName(QStringLiteral("header"));
    auto *footer = new QLineEdit(page.footer, hf);
    footer->setObjectName(QStringLiteral("footer"));
    hl->addRow(QStringLiteral("页眉(A):"), header);
    hl->addRow(QStringLiteral("页脚(F):"), footer);
    tabs->addTab(hf, QStringLiteral("页眉/页脚"));

    auto *sh = new QWidget;
    auto *shl = new QFormLayout(sh);
    auto *area = new QLineEdit(page.printArea, sh);
    area->setObjectName(QStringLiteral("printArea"));
    auto *titles = new QLineEdit(page.titleRows, sh);
    titles->setObjectName(QStringLiteral("titleRows"));
    shl->addRow(QStringLiteral("打印区域(A):"), area);
    shl->addRow(QStringLiteral("顶端标题行(R):"), titles);
    tabs->addTab(sh, QStringLiteral("工作表"));

    tabs->setCurrentIndex(tab);
    (landscape->isChecked() ? landscape : portrait)->setFocus();
    auto *layout = new QVBoxLayout(d);
    layout->addWidget(tabs);
    layout->addWidget(okCancel(d));
    d->resize(440, 320);
    QString step;
    if (d->exec() == QDialog::Accepted) {
        QStringList ms;
        for (QLineEdit *e : margins)
            ms << e->text().trimmed();
        const QString marginText = ms == QStringList{"2.5", "2.5", "1.9", "1.9"} ? QString() : ms.join(u',');
        // Quoted words keep their key: key="a b" is written as "key=a b".
        step = QStringLiteral("page");
        step += QStringLiteral(" orientation=") + (landscape->isChecked() ? QStringLiteral("landscape") : QStringLiteral("portrait"));
        step += QStringLiteral(" scale=%1 paper=%2").arg(scale->value()).arg(paper->currentText());
        step += QLatin1Char(' ') + quoteWord(QStringLiteral("margins=") + marginText);
        step += QLatin1Char(' ') + quoteWord(QStringLiteral("header=") + header->text());
        step += QLatin1Char(' ') + quoteWord(QStringLiteral("footer=") + footer->text());
        step += QLatin1Char(' ') + quoteWord(QStringLiteral("printarea=") + area->text().trimmed());
        step += QLatin1Char(' ') + quoteWord(QStringLiteral("titlerows=") + titles->text().trimmed());
    }
    delete d;
    return step;
}

QString chartWizard(QWidget *parent, const QString &range)
{
    QDialog *d = makeDialog(parent, QStringLiteral("图表向导 - 4 步骤之 1 - 图表类型"), "chartWizard");
    auto *pages = new QStackedWidget(d);
    pages->setObjectName(QStringLiteral("pages"));

    auto *p1 = new QWidget;
    auto *l1 = new QVBoxLayout(p1);
    auto *kinds = new QGridLayout;
    kinds->addWidget(new QLabel(QStringLiteral("图表类型(C):"), p1), 0, 0);
    kinds->addWidget(new QLabel(QStringLiteral("子图表类型(T):"), p1), 0, 1);
    auto *type = new QListWidget(p1);
    type->setObjectName(QStringLiteral("chartType"));
    const std::pair<const char *, const char *> types[] = {{"柱形图", "column"}, {"条形图", "bar"}, {"折线图", "line"},
                                                           {"饼图", "pie"},       {"面积图", "area"}, {"XY 散点图", "scatter"}};
    for (const auto &[label, value] : types) {
        auto *item = new QListWidgetItem(QString::fromUtf8(label), type);
        item->setData(Qt::UserRole, QString::fromLatin1(value));
    }
    type->setCurrentRow(0);
    type->setFocus();
    kinds->addWidget(type, 1, 0);
    auto *sub = new QListWidget(p1);
    sub->setObjectName(QStringLiteral("chartSubtype"));
    kinds->addWidget(sub, 1, 1);
    l1->addLayout(kinds);
    // 子图表类型: columns and bars clustered, stacked or stacked to 100%.
    auto fillSubtypes = [=] {
        sub->clear();
        const QString t = type->currentItem() ? type->currentItem()->data(Qt::UserRole).toString() : QString();
        if (t == QLatin1String("column") || t == QLatin1String("bar")) {
            const QString shape = t == QLatin1String("column") ? QStringLiteral("柱形图") : QStringLiteral("条形图");
            const std::pair<QString, const char *> subs[] = {{QStringLiteral("簇状") + shape, "clustered"},
                                                             {QStringLiteral("堆积") + shape, "stacked"},
                                                             {QStringLiteral("百分比堆积") + shape, "percent"}};
            for (const auto &[label, value] : subs)
                (new QListWidgetItem(label, sub))->setData(Qt::UserRole, QLatin1String(value));
        } else {
            (new QListWidgetItem(type->currentItem() ? type->currentItem()->text() : QString(), sub))->setData(Qt::UserRole, QString());
        }
        sub->setCurrentRow(0);
    };
    fillSubtypes();
    QObject::connect(type, &QListWidget::currentRowChanged, d, fillSubtypes);
    pages->addWidget(p1);

    auto *p2 = new QWidget;
    auto *l2 = new QFormLayout(p2);
    auto *data = new QLineEdit(range, p2);
    data->setObjectName(QStringLiteral("dataRange"));
    auto *rows = new QRadioButton(QStringLiteral("行(&R)"), p2);
    rows->setObjectName(QStringLiteral("seriesRows"));
    auto *cols = new QRadioButton(QStringLiteral("列(&L)"), p2);
    cols->setObjectName(QStringLiteral("seriesCols"));
    cols->setChecked(true);
    l2->addRow(QStringLiteral("数据区域(D):"), data);
    auto *sl = new QHBoxLayout;
    sl->addWidget(rows);
    sl->addWidget(cols);
    l2->addRow(QStringLiteral("系列产生在:"), sl);
    pages->addWidget(p2);

    auto *p3 = new QWidget;
    auto *l3 = new QFormLayout(p3);
    auto *title = new QLineEdit(p3);
    title->setObjectName(QStringLiteral("chartTitle"));
    auto *legend = new QCheckBox(QStringLiteral("显示图例(&S)"), p3);
    legend->setObjectName(QStringLiteral("legend"));
    legend->setChecked(true);
    l3->addRow(QStringLiteral("图表标题(T):"), title);
    l3->addRow(legend);
    pages->addWidget(p3);

    auto *p4 = new QWidget;
    auto *l4 = new QVBoxLayout(p4);
    auto *asSheet = new QRadioButton(QStringLiteral("作为新工作表插入(&S)"), p4);
    asSheet->setObjectName(QStringLiteral("asSheet"));
    auto *asObject = new QRadioButton(QStringLiteral("作为其中的对象插入(&O)"), p4);
    asObject->setObjectName(QStringLiteral("asObject"));
    asObject->setChecked(true);
    l4->addWidget(asSheet);
    l4->addWidget(asObject);
    l4->addStretch();
    pages->addWidget(p4);

    const char *captions[] = {"图表类型", "图表源数据", "图表选项", "图表位置"};
    auto *box = new QDialogButtonBox(d);
    auto *cancel = box->addButton(QStringLiteral("取消"), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("cancel"));
    auto *back = box->addButton(QStringLiteral("< 上一步(&B)"), QDialogButtonBox::ActionRole);
    back->setObjectName(QStringLiteral("back"));
    auto *next = box->addButton(QStringLiteral("下一步(&N) >"), QDialogButtonBox::ActionRole);
    next->setObjectName(QStringLiteral("next"));
    auto *finish = box->addButton(QStringLiteral("完成(&F)"), QDialogButtonBox::AcceptRole);
    finish->setObjectName(QStringLiteral("finish"));
    auto turn = [=](int by) {
        const int at = std::clamp(pages->currentIndex() + by, 0, 3);
        pages->setCurrentIndex(at);
        d->setWindowTitle(QStringLiteral("图表向导 - 4 步骤之 %1 - %2").arg(at + 1).arg(QString::fromUtf8(captions[at])));
        back->setEnabled(at > 0);
        next->setEnabled(at < 3);
    };
    turn(0);
    QObject::connect(back, &QPushButton::clicked, d, [turn] { turn(-1); });
    QObject::connect(next, &QPushButton::clicked, d, [turn] { turn(1); });
    QObject::connect(box, &QDialogButtonBox::accepted, d, &QDialog::accept);
    QObject::connect(box, &QDialogButtonBox::rejected, d, &QDialog::reject);
    auto *layout = new QVBoxLayout(d);
    layout->addWidget(pages);
    layout->addWidget(box);
    d->resize(440, 300);
    QString step;
    if (d->exec() == QDialog::Accepted) {
        step = QStringLiteral("chart %1 type=%2 series=%3 legend=%4 sheet=%5 %6")
                   .arg(data->text().trimmed(), type->currentItem()->data(Qt::UserRole).toString(),
                        rows->isChecked() ? QStringLiteral("rows") : QStringLiteral("cols"))
                   .arg(legend->isChecked() ? 1 : 0)
                   .arg(asSheet->isChecked() ? 1 : 0)
                   .arg(quoteWord(QStringLiteral("title=") + title->text()));
        const QString subtype = sub->currentItem() ? sub->currentItem()->data(Qt::UserRole).toString() : QString();
        if (!subtype.isEmpty() && subtype != QLatin1String("clustered"))
            step += QStringLiteral(" subtype=") + subtype;
    }
    delete d;
    return step;
}

QString findReplace(QWidget *parent)
{
    QDialog *d = makeDialog(parent, QStringLiteral("查找和替换"), "replaceDialog");
    auto *tabs = new QTabWidget(d);
    auto *page = new QWidget;
    auto *fl = new QFormLayout(page);
    auto *find = new QLineEdit(page);
    find->setObjectName(QStringLiteral("find"));
    auto *replace = new QLineEdit(page);
    replace->setObjectName(QStringLiteral("replace"));
    fl->addRow(QStringLiteral("查找内容(N):"), find);
    fl->addRow(QStringLiteral("替换为(E):"), replace);
    tabs->addTab(new QWidget, QStringLiteral("查找(D)"));
    tabs->addTab(page, QStringLiteral("替换(P)"));
    tabs->setCurrentIndex(1);
    auto *box = new QDialogButtonBox(d);
    auto *all = box->addButton(QStringLiteral("全部替换(&A)"), QDialogButtonBox::AcceptRole);
    all->setObjectName(QStringLiteral("replaceAll"));
    box->addButton(QStringLiteral("关闭"), QDialogButtonBox::RejectRole)->setObjectName(QStringLiteral("cancel"));
    QObject::connect(box, &QDialogButtonBox::accepted, d, &QDialog::accept);
    QObject::connect(box, &QDialogButtonBox::rejected, d, &QDialog::reject);
    auto *layout = new QVBoxLayout(d);
    layout->addWidget(tabs);
    layout->addWidget(box);
    find->setFocus();
    QString step;
    if (d->exec() == QDialog::Accepted && !find->text().isEmpty())
        step = QStringLiteral("replace %1 %2").arg(quoteWord(find->text()), quoteWord(replace->text()));
    delete d;
    return step;
}

QString subtotal(QWidget *parent, const Worksheet &sheet, const QString &rangeText)
{
    const auto range = parseRange(rangeText);
    if (!range)
        return {};
    QDialog *d = makeDialog(parent, QStringLiteral("分类汇总"), "subtotalDialog");
    auto *layout = new QVBoxLayout(d);
    layout->addWidget(new QLabel(QStringLiteral("分类字段(A):"), d));
    auto *group = new QComboBox(d);
    group->setObjectName(QStringLiteral("group"));
    layout->addWidget(group);
    layout->addWidget(new QLabel(QStringLiteral("汇总方式(U):"), d));
    auto *func = new QComboBox(d);
    func->setObjectName(QStringLiteral("function"));
    const std::pair<const char *, const char *> funcs[] = {{"求和", "sum"}, {"计数", "count"}, {"平均值", "average"},
                                                           {"最大值", "max"}, {"最小值", "min"}, {"乘积", "product"},
                                                           {"数值计数", "countnums"}, {"标准偏差", "stdev"},
                                                           {"总体标准偏差", "stdevp"}, {"方差", "var"}, {"总体方差", "varp"}};
    for (const auto &[label, value] : funcs)
        func->addItem(QString::fromUtf8(label), QString::fromLatin1(value));
    layout->addWidget(func);
    layout->addWidget(new QLabel(QStringLiteral("选定汇总项(D):"), d));
    auto *items = new QListWidget(d);
    items->setObjectName(QStringLiteral("items"));
    for (int c = range->first.column; c <= range->last.column; ++c) {
        group->addItem(columnLabel(sheet, range->first.row, c), c);
        auto *item = new QListWidgetItem(columnLabel(sheet, range->first.row, c), items);
        item->setData(Qt::UserRole, c);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(c == range->last.column ? Qt::Checked : Qt::Unchecked);
    }
    layout->addWidget(items);
    layout->addWidget(okCancel(d));
    group->setFocus();
    QString step;
    if (d->exec() == QDialog::Accepted) {
        QStringList cols;
        for (int i = 0; i < items->count(); ++i) {
            if (items->item(i)->checkState() == Qt::Checked)
                cols << columnName(items->item(i)->data(Qt::UserRole).toInt());
        }
        step = QStringLiteral("subtotal %1 group=%2 func=%3 cols=%4")
                   .arg(rangeText, columnName(group->currentData().toInt()), func->currentData().toString(), cols.join(u','));
    }
    delete d;
    return step;
}

QString insertFunction(QWidget *parent)
{
    QDialog *d = makeDialog(parent, QStringLiteral("插入函数"), "insertFunctionDialog");
    auto *layout = new QVBoxLayout(d);
    layout->addWidget(new QLabel(QStringLiteral("选择函数(N):"), d));
    auto *list = new QListWidget(d);
    list->setObjectName(QStringLiteral("functions"));
    const std::pair<const char *, const char *> functions[] = {
        {"SUM", "计算单元格区域中所有数值的和"}, {"AVERAGE", "返回其参数的算术平均值"}, {"IF", "判断是否满足某个条件，满足返回一个值，不满足返回另一个值"},
        {"COUNT", "计算包含数字的单元格的个数"}, {"MAX", "返回一组数值中的最大值"}, {"MIN", "返回一组数值中的最小值"},
        {"ROUND", "按指定的位数对数值进行四舍五入"}};
    auto *about = new QLabel(d);
    about->setWordWrap(true);
    for (const auto &[name, text] : functions) {
        auto *item = new QListWidgetItem(QString::fromLatin1(name), list);
        item->setData(Qt::UserRole, QString::fromUtf8(text));
    }
    QObject::connect(list, &QListWidget::currentItemChanged, about, [about](QListWidgetItem *item) {
        about->setText(item ? item->text() + QStringLiteral("(…)\n") + item->data(Qt::UserRole).toString() : QString());
    });
    list->setCurrentRow(0);
    layout->addWidget(list);
    layout->addWidget(about);
    auto *form = new QFormLayout;
    auto *arguments = new QLineEdit(d);
    arguments->setObjectName(QStringLiteral("arguments"));
    arguments->setPlaceholderText(QStringLiteral("例如 B2:B7，或 B2>=60,\"及格\",\"不及格\""));
    form->addRow(QStringLiteral("函数参数:"), arguments);
    layout->addLayout(form);
    layout->addWidget(okCancel(d));
    list->setFocus();
    QString entry;
    if (d->exec() == QDialog::Accepted && list->currentItem())
        entry = QStringLiteral("=%1(%2)").arg(list->currentItem()->text(), arguments->text().trimmed());
    delete d;
    return entry;
}

QString conditionalFormat(QWidget *parent, const QString &range)
{
    QDialog *d = makeDialog(parent, QStringLiteral("条件格式"), "conditionDialog");
    auto *layout = new QVBoxLayout(d);
    auto *group = new QGroupBox(QStringLiteral("条件 1(1)"), d);
    auto *gl = new QHBoxLayout(group);
    gl->addWidget(new QLabel(QStringLiteral("单元格数值"), group));
    auto *op = new QComboBox(group);
    op->setObjectName(QStringLiteral("operator"));
    const std::pair<const char *, const char *> ops[] = {{"大于", ">"}, {"小于", "<"}, {"等于", "="}, {"大于或等于", ">="},
                                                         {"小于或等于", "<="}, {"不等于", "<>"}};
    for (const auto &[label, sign] : ops)
        op->addItem(QString::fromUtf8(label), QString::fromLatin1(sign));
    auto *value = new QLineEdit(group);
    value->setObjectName(QStringLiteral("value"));
    gl->addWidget(op);
    gl->addWidget(value, 1);
    layout->addWidget(group);
    auto *fl = new QFormLayout;
    auto *colour = colourBox(d, QString(), "fontColour");
    auto *fill = colourBox(d, QString(), "fillColour");
    auto *bold = new QCheckBox(QStringLiteral("加粗(&B)"), d);
    bold->setObjectName(QStringLiteral("bold"));
    fl->addRow(QStringLiteral("字体颜色(C):"), colour);
    fl->addRow(QStringLiteral("图案颜色(P):"), fill);
    fl->addRow(bold);
    layout->addLayout(fl);
    layout->addWidget(okCancel(d));
    op->setFocus();
    QString step;
    if (d->exec() == QDialog::Accepted && !value->text().trimmed().isEmpty()) {
        step = QStringLiteral("condformat %1 %2 %3").arg(range, op->currentData().toString(), quoteWord(value->text().trimmed()));
        if (!colour->currentData().toString().isEmpty())
            step += QStringLiteral(" color=") + colour->currentData().toString();
        if (!fill->currentData().toString().isEmpty())
            step += QStringLiteral(" fill=") + fill->currentData().toString();
        if (bold->isChecked())
            step += QStringLiteral(" bold=1");
    }
    delete d;
    return step;
}

QString dataValidation(QWidget *parent, const QString &range, const Validation *current)
{
    QDialog *d = makeDialog(parent, QStringLiteral("数据有效性"), "validationDialog");
    auto *layout = new QVBoxLayout(d);
    auto *tabs = new QTabWidget(d);
    auto *page = new QWidget(tabs);
    tabs->addTab(page, QStringLiteral("设置"));
    auto *form = new QFormLayout(page);
    form->addRow(new QLabel(QStringLiteral("有效性条件"), page));
    auto *allow = new QComboBox(page);
    allow->setObjectName(QStringLiteral("allow"));
    allow->addItem(QStringLiteral("任何值"), QString());
    allow->addItem(QStringLiteral("整数"), QStringLiteral("whole"));
    allow->addItem(QStringLiteral("小数"), QStringLiteral("decimal"));
    allow->addItem(QStringLiteral("序列"), QStringLiteral("list"));
    auto *op = new QComboBox(page);
    op->setObjectName(QStringLiteral("operator"));
    const std::pair<const char *, const char *> ops[] = {{"介于", "between"}, {"未介于", "notbetween"}, {"等于", "="},
                                                         {"不等于", "<>"},    {"大于", ">"},            {"小于", "<"},
                                                         {"大于或等于", ">="}, {"小于或等于", "<="}};
    for (const auto &[label, sign] : ops)
        op->addItem(QString::fromUtf8(label), QString::fromLatin1(sign));
    auto *minimum = new QLineEdit(page);
    minimum->setObjectName(QStringLiteral("minimum"));
    auto *maximum = new QLineEdit(page);
    maximum->setObjectName(QStringLiteral("maximum"));
    auto *source = new QLineEdit(page);
    source->setObjectName(QStringLiteral("source"));
    form->addRow(QStringLiteral("允许(A):"), allow);
    form->addRow(QStringLiteral("数据(D):"), op);
    form->addRow(QStringLiteral("最小值(M):"), minimum);
    form->addRow(QStringLiteral("最大值(X):"), maximum);
    form->addRow(QStringLiteral("来源(S):"), source);
    auto *message = new QLabel(page);
    message->setObjectName(QStringLiteral("message"));
    message->setStyleSheet(QStringLiteral("color: #c00000;"));
    form->addRow(message);
    layout->addWidget(tabs);
    // 全部清除 on the left, as the original has it.
    auto *buttons = new QHBoxLayout;
    auto *clearAll = new QPushButton(QStringLiteral("全部清除(&C)"), d);
    clearAll->setObjectName(QStringLiteral("clearAll"));
    buttons->addWidget(clearAll);
    buttons->addStretch(1);
    buttons->addWidget(okCancel(d));
    layout->addLayout(buttons);

    if (current) {
        allow->setCurrentIndex(std::max(0, allow->findData(current->type)));
        op->setCurrentIndex(std::max(0, op->findData(current->op)));
        minimum->setText(current->min);
        maximum->setText(current->max);
        source->setText(current->source);
    }
    // Only the fields the chosen kind of rule uses are open.
    auto update = [=] {
        const QString type = allow->currentData().toString();
        const bool numbers = type == QLatin1String("whole") || type == QLatin1String("decimal");
        const bool two = op->currentData().toString().contains(QLatin1String("between"));
        op->setEnabled(numbers);
        minimum->setEnabled(numbers);
        maximum->setEnabled(numbers && two);
        source->setEnabled(type == QLatin1String("list"));
        form->labelForField(minimum)->setProperty("text", two ? QStringLiteral("最小值(M):") : QStringLiteral("数值(V):"));
    };
    QObject::connect(allow, &QComboBox::currentIndexChanged, d, update);
    QObject::connect(op, &QComboBox::currentIndexChanged, d, update);
    update();
    bool cleared = false;
    QObject::connect(clearAll, &QPushButton::clicked, d, [&] {
        cleared = true;
        d->accept();
    });
    allow->setFocus();
    QString step;
    while (d->exec() == QDialog::Accepted) {
        const QString type = allow->currentData().toString();
        if (cleared || type.isEmpty()) {
            step = QStringLiteral("validate %1 off").arg(range);
            break;
        }
        if (type == QLatin1String("list")) {
            step = QStringLiteral("validate %1 type=list %2").arg(range, quoteWord(QStringLiteral("source=") + source->text().trimmed()));
        } else {
            step = QStringLiteral("validate %1 type=%2 %3 %4").arg(range, type, quoteWord(QStringLiteral("op=") + op->currentData().toString()),
                                                                  quoteWord(QStringLiteral("min=") + minimum->text().trimmed()));
            if (maximum->isEnabled())
                step += QLatin1Char(' ') + quoteWord(QStringLiteral("max=") + maximum->text().trimmed());
        }
        // Told here, and the dialog stays, when the rule cannot be set.
        Workbook trial;
        QString why;
        if (trial.run(step, &why))
            break;
        message->setText(why);
        step.clear();
    }
    delete d;
    return step;
}

QString advancedFilter(QWidget *parent, const QString &list)
{
    QDialog *d = makeDialog(parent, QStringLiteral("高级筛选"), "advancedFilterDialog");
    auto *layout = new QVBoxLayout(d);
    auto *way = new QGroupBox(QStringLiteral("方式"), d);
    auto *wl = new QVBoxLayout(way);
    auto *inPlace = new QRadioButton(QStringLiteral("在原有区域显示筛选结果(&F)"), way);
    inPlace->setObjectName(QStringLiteral("inPlace"));
    auto *copy = new QRadioButton(QStringLiteral("将筛选结果复制到其他位置(&O)"), way);
    copy->setObjectName(QStringLiteral("copyTo"));
    inPlace->setChecked(true);
    wl->addWidget(inPlace);
    wl->addWidget(copy);
    layout->addWidget(way);
    auto *form = new QFormLayout;
    auto *listEdit = new QLineEdit(list, d);
    listEdit->setObjectName(QStringLiteral("listRange"));
    auto *criteria = new QLineEdit(d);
    criteria->setObjectName(QStringLiteral("criteriaRange"));
    auto *to = new QLineEdit(d);
    to->setObjectName(QStringLiteral("copyToCell"));
    form->addRow(QStringLiteral("列表区域(&L):"), listEdit);
    form->addRow(QStringLiteral("条件区域(&C):"), criteria);
    form->addRow(QStringLiteral("复制到(&T):"), to);
    layout->addLayout(form);
    auto *unique = new QCheckBox(QStringLiteral("选择不重复的记录(&R)"), d);
    unique->setEnabled(false); // every record is kept; told by the dialog rather than ignored
    layout->addWidget(unique);
    layout->addWidget(okCancel(d));
    to->setEnabled(false);
    QObject::connect(copy, &QRadioButton::toggled, to, &QLineEdit::setEnabled);
    criteria->setFocus();
    QString step;
    if (d->exec() == QDialog::Accepted && !criteria->text().trimmed().isEmpty()) {
        step = QStringLiteral("advancedfilter %1 %2").arg(quoteWord(listEdit->text().trimmed()), quoteWord(criteria->text().trimmed()));
        if (copy->isChecked() && !to->text().trimmed().isEmpty())
            step += QLatin1Char(' ') + quoteWord(to->text().trimmed());
    }
    delete d;
    return step;
}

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

QString pivotTable(QWidget *parent, const Worksheet &sheet, const QString &range)
{
    const auto r = parseRange(range);
    if (!r)
        return {};
    QDialog *d = makeDialog(parent, QStringLiteral("数据透视表和数据透视图向导"), "pivotDialog");
    auto *form = new QFormLayout(d);
    auto *list = new QLineEdit(range, d);
    list->setObjectName(QStringLiteral("pivotRange"));
    list->setReadOnly(true); // the fields below are this range's columns
    auto *rowField = new QComboBox(d);
    rowField->setObjectName(QStringLiteral("rowField"));
    auto *dataField = new QComboBox(d);
    dataField->setObjectName(QStringLiteral("dataField"));
    for (int c = r->first.column; c <= r->last.column; ++c) {
        rowField->addItem(columnLabel(sheet, r->first.row, c), c);
        dataField->addItem(columnLabel(sheet, r->first.row, c), c);
    }
    dataField->setCurrentIndex(dataField->count() - 1);
    auto *func = new QComboBox(d);
    func->setObjectName(QStringLiteral("summary"));
    func->addItem(QStringLiteral("求和"), QStringLiteral("sum"));
    func->addItem(QStringLiteral("计数"), QStringLiteral("count"));
    auto *newSheet = new QRadioButton(QStringLiteral("新建工作表(&P)"), d);
    newSheet->setChecked(true);
    auto *existing = new QRadioButton(QStringLiteral("现有工作表(&E)"), d);
    existing->setEnabled(false); // the table always goes on a sheet of its own here
    form->addRow(QStringLiteral("选定区域(R):"), list);
    form->addRow(QStringLiteral("行(R):"), rowField);
    form->addRow(QStringLiteral("数据(D):"), dataField);
    form->addRow(QStringLiteral("汇总方式(S):"), func);
    form->addRow(QStringLiteral("数据透视表显示位置:"), newSheet);
    form->addRow(QString(), existing);
    form->addRow(okCancel(d));
    rowField->setFocus();
    QString step;
    if (d->exec() == QDialog::Accepted)
        step = QStringLiteral("pivot %1 row=%2 data=%3 func=%4")
                   .arg(range, columnName(rowField->currentData().toInt()), columnName(dataField->currentData().toInt()),
                        func->currentData().toString());
    delete d;
    return step;
}

QString chartType(QWidget *parent, const QString &current)
{
    QDialog *d = makeDialog(parent, QStringLiteral("图表类型"), "chartTypeDialog");
    auto *layout = new QVBoxLayout(d);
    auto *type = new QListWidget(d);
    type->setObjectName(QStringLiteral("chartType"));
    const std::pair<const char *, const char *> types[] = {{"柱形图", "column"}, {"条形图", "bar"}, {"折线图", "line"},
                                                           {"饼图", "pie"},       {"面积图", "area"}, {"XY 散点图", "scatter"}};
    for (const auto &[label, value] : types) {
        auto *item = new QListWidgetItem(QString::fromUtf8(label), type);
        item->setData(Qt::UserRole, QString::fromLatin1(value));
        if (current == QLatin1String(value))
            type->setCurrentItem(item);
    }
    type->setFocus();
    layout->addWidget(new QLabel(QStringLiteral("图表类型(C):"), d));
    layout->addWidget(type);
    layout->addWidget(okCancel(d));
    const QString result = d->exec() == QDialog::Accepted && type->currentItem() ? type->currentItem()->data(Qt::UserRole).toString() : QString();
    delete d;
    return result;
}

QString fillSeries(QWidget *parent, const QString &range)
{
    QDialog *d = makeDialog(parent, QStringLiteral("序列"), "seriesDialog");
    auto *layout = new QFormLayout(d);
    auto *start = new QLineEdit(QStringLiteral("1"), d);
    start->setObjectName(QStringLiteral("start"));
    auto *step = new QLineEdit(QStringLiteral("1"), d);
    step->setObjectName(QStringLiteral("step"));
    layout->addRow(QStringLiteral("序列产生在:"), new QLabel(range, d));
    layout->addRow(QStringLiteral("起始值:"), start);
    layout->addRow(QStringLiteral("步长值(S):"), step);
    layout->addRow(okCancel(d));
    QString result;
    if (d->exec() == QDialog::Accepted)
        result = QStringLiteral("series %1 %2 %3").arg(range, start->text().trimmed(), step->text().trimmed());
    delete d;
    return result;
}

QString pasteSpecial(QWidget *parent)
{
    QDialog *d = makeDialog(parent, QStringLiteral("选择性粘贴"), "pasteSpecialDialog");
    auto *layout = new QVBoxLayout(d);
    auto *group = new QGroupBox(QStringLiteral("粘贴"), d);
    auto *gl = new QVBoxLayout(group);
    auto *all = new QRadioButton(QStringLiteral("全部(&A)"), group);
    all->setObjectName(QStringLiteral("all"));
    auto *values = new QRadioButton(QStringLiteral("数值(&V)"), group);
    values->setObjectName(QStringLiteral("values"));
    auto *formats = new QRadioButton(QStringLiteral("格式(&T)"), group);
    formats->setObjectName(QStringLiteral("formats"));
    all->setChecked(true);
    gl->addWidget(all);
    gl->addWidget(values);
    gl->addWidget(formats);
    layout->addWidget(group);
    auto *transpose = new QCheckBox(QStringLiteral("转置(&E)"), d);
    transpose->setObjectName(QStringLiteral("transpose"));
    layout->addWidget(transpose);
    layout->addWidget(okCancel(d));
    QString how;
    if (d->exec() == QDialog::Accepted)
        how = transpose->isChecked() ? QStringLiteral("transpose") : values->isChecked() ? QStringLiteral("values")
            : formats->isChecked() ? QStringLiteral("formats") : QStringLiteral("all");
    delete d;
    return how;
}

void printPreview(QWidget *parent, const Worksheet &sheet)
{
    QDialog *d = makeDialog(parent, QStringLiteral("打印预览"), "printPreview");
    auto *layout = new QVBoxLayout(d);
    const bool landscape = sheet.page.orientation == QLatin1String("landscape");
    auto *paper = new QLabel(d);
    paper->setFixedSize(landscape ? QSize(300, 212) : QSize(212, 300));
    paper->setStyleSheet(QStringLiteral("background: white; border: 1px solid #808080;"));
    paper->setAlignment(Qt::AlignTop | Qt::AlignHCenter);
    paper->setText(QStringLiteral("%1\n\n%2 %3 %4%\n%5\n\n%6")
                       .arg(sheet.page.header, sheet.page.paper,
                            landscape ? QStringLiteral("横向") : QStringLiteral("纵向"))
                       .arg(sheet.page.scale)
                       .arg(sheet.page.printArea.isEmpty() ? QStringLiteral("整张工作表") : sheet.page.printArea, sheet.page.footer));
    layout->addWidget(paper, 0, Qt::AlignCenter);
    auto *close = new QPushButton(QStringLiteral("关闭(C)"), d);
    close->setObjectName(QStringLiteral("cancel"));
    QObject::connect(close, &QPushButton::clicked, d, &QDialog::reject);
    layout->addWidget(close, 0, Qt::AlignRight);
    d->exec();
    delete d;
}

} // namespace dialogs
