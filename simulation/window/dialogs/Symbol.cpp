// 插入→符号 (符号 with its 字体 and 子集, 特殊字符) and 插入→特殊符号 (six pages of
// the symbols Chinese writing uses most). Each gives the characters to type.
#include "Dialogs.h"
#include "DialogKit.h"

#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <iterator>

namespace dialogs {

namespace {

struct Subset {
    const char *name;
    char32_t first;
    char32_t last;
};

// The 子集 list: Unicode blocks a Chinese system's fonts of that time cover.
const Subset kSubsets[] = {
    {"基本拉丁语", 0x20, 0x7e},           {"拉丁语-1", 0xa1, 0xff},       {"希腊语", 0x391, 0x3c9},
    {"西里尔文", 0x410, 0x44f},           {"广义标点", 0x2010, 0x2044},   {"货币符号", 0x20a0, 0x20af},
    {"类似字母的符号", 0x2100, 0x2138},   {"数字形式", 0x2153, 0x217f},   {"箭头", 0x2190, 0x21ff},
    {"数学运算符", 0x2200, 0x22ff},       {"其他技术", 0x2300, 0x23ff},   {"带括号的字母数字", 0x2460, 0x24ff},
    {"制表符", 0x2500, 0x257f},           {"方块元素", 0x2580, 0x259f},   {"几何图形", 0x25a0, 0x25ff},
    {"其他符号", 0x2600, 0x26ff},         {"CJK 符号和标点", 0x3000, 0x303f}, {"平假名", 0x3041, 0x309f},
    {"片假名", 0x30a0, 0x30ff},           {"注音", 0x3105, 0x312c},       {"带括号的 CJK 字母和月份", 0x3220, 0x32ff},
    {"CJK 兼容", 0x3300, 0x33ff},         {"半角及全角字符", 0xff01, 0xff5e},
};

// The 特殊字符 page: the character and its name.
const std::pair<const char *, const char *> kSpecial[] = {
    {"—", "长划线"},   {"–", "短划线"},   {"©", "版权所有"}, {"®", "注册"},     {"™", "商标"},     {"§", "小节"},
    {"¶", "段落"},     {"…", "省略号"},   {"‘", "单开引号"}, {"’", "单闭引号"}, {"“", "双开引号"}, {"”", "双闭引号"},
    {"　", "全角空格"}, {"·", "间隔号"},
};

// 特殊符号's pages.
const std::pair<const char *, const char *> kSpecialPages[] = {
    {"单位符号", "℃℉㎎㎏㎜㎝㎞㎡㏄㏎㏑㏒㏕‰￠￡￥¤°′″＄〒€"},
    {"数字序号", "ⅰⅱⅲⅳⅴⅵⅶⅷⅸⅹⅠⅡⅢⅣⅤⅥⅦⅧⅨⅩⅪⅫ①②③④⑤⑥⑦⑧⑨⑩⑴⑵⑶⑷⑸⑹⑺⑻⑼⑽⒈⒉⒊⒋⒌⒍⒎⒏⒐⒑㈠㈡㈢㈣㈤㈥㈦㈧㈨㈩"},
    {"拼音", "āáǎàōóǒòēéěèīíǐìūúǔùǖǘǚǜüêɑńňɡ"},
    {"标点符号", "，。、；：？！…—·ˉˇ¨‘’“”々～‖∶＂＇｀｜〃〔〕〈〉《》「」『』．〖〗【】（）［］｛｝"},
    {"特殊符号", "§№☆★○●◎◇◆□■△▲※→←↑↓〓＃＆＠＼＾＿￣―♂♀"},
    {"数学符号", "≈≡≠＝≤≥＜＞≮≯∷±＋－×÷／∫∮∝∞∧∨∑∏∪∩∈∵∴⊥∥∠⌒⊙≌∽√"},
};

// The 近期使用过的符号 of this run, the newest first.
QStringList &recentSymbols()
{
    static QStringList recent{QStringLiteral("，"), QStringLiteral("。"), QStringLiteral("、"), QStringLiteral("："),
                              QStringLiteral("；"), QStringLiteral("？"), QStringLiteral("！"), QStringLiteral("“"),
                              QStringLiteral("”"), QStringLiteral("（"), QStringLiteral("）"), QStringLiteral("★"),
                              QStringLiteral("℃"), QStringLiteral("№"), QStringLiteral("※"), QStringLiteral("→")};
    return recent;
}

void remember(const QString &symbol)
{
    QStringList &recent = recentSymbols();
    recent.removeAll(symbol);
    recent.prepend(symbol);
    while (recent.size() > 16)
        recent.removeLast();
}

// A grid of characters, 16 a row, one selected at a time.
QTableWidget *symbolGrid(QWidget *parent, const QStringList &symbols, int rows, const char *name)
{
    auto *grid = new QTableWidget(std::max(rows, int((symbols.size() + 15) / 16)), 16, parent);
    grid->setObjectName(QLatin1String(name));
    grid->horizontalHeader()->hide();
    grid->verticalHeader()->hide();
    grid->horizontalHeader()->setDefaultSectionSize(26);
    grid->verticalHeader()->setDefaultSectionSize(26);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setFont(QFont(QStringLiteral("宋体"), 14));
    grid->setFixedWidth(26 * 16 + 20);
    for (int i = 0; i < symbols.size(); ++i) {
        auto *item = new QTableWidgetItem(symbols[i]);
        item->setTextAlignment(Qt::AlignCenter);
        grid->setItem(i / 16, i % 16, item);
    }
    for (int i = int(symbols.size()); i < grid->rowCount() * 16; ++i) {
        auto *item = new QTableWidgetItem;
        item->setFlags(Qt::NoItemFlags);
        grid->setItem(i / 16, i % 16, item);
    }
    return grid;
}

QStringList subsetSymbols(const Subset &s)
{
    QStringList out;
    for (char32_t c = s.first; c <= s.last; ++c)
        out << QString::fromUcs4(&c, 1);
    return out;
}

QString chosen(QTableWidget *grid)
{
    const QTableWidgetItem *item = grid->currentItem();
    return item ? item->text() : QString();
}

} // namespace

QString insertSymbol(QWidget *parent, const QStringList &faces)
{
    QDialog *d = makeDialog(parent, QStringLiteral("符号"), "symbolDialog");
    auto *layout = new QVBoxLayout(d);
    auto *tabs = new QTabWidget(d);
    tabs->setObjectName(QStringLiteral("tabs"));
    pageKeys(tabs);
    layout->addWidget(tabs);

    auto *page = new QWidget(tabs);
    tabs->addTab(page, QStringLiteral("符号(&S)"));
    auto *v = new QVBoxLayout(page);
    auto *top = new QHBoxLayout;
    auto *fontLabel = new QLabel(QStringLiteral("字体(&F):"), page);
    top->addWidget(fontLabel);
    auto *font = new QComboBox(page);
    fontLabel->setBuddy(font);
    font->setObjectName(QStringLiteral("font"));
    font->addItem(QStringLiteral("(普通文本)"));
    font->addItems(faces);
    top->addWidget(font, 1);
    auto *subsetLabel = new QLabel(QStringLiteral("子集(&U):"), page);
    top->addWidget(subsetLabel);
    auto *subset = new QComboBox(page);
    subsetLabel->setBuddy(subset);
    subset->setObjectName(QStringLiteral("subset"));
    for (const Subset &s : kSubsets)
        subset->addItem(QString::fromUtf8(s.name));
    top->addWidget(subset, 1);
    v->addLayout(top);
    auto *grid = symbolGrid(page, subsetSymbols(kSubsets[0]), 6, "symbols");
    grid->setFixedHeight(26 * 6 + 4);
    v->addWidget(grid);
    v->addWidget(new QLabel(QStringLiteral("近期使用过的符号(R):"), page));
    auto *recent = symbolGrid(page, recentSymbols(), 1, "recent");
    recent->setFixedHeight(30);
    recent->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    v->addWidget(recent);
    auto *codes = new QHBoxLayout;
    auto *name = new QLabel(page);
    name->setObjectName(QStringLiteral("symbolName"));
    codes->addWidget(name, 1);
    auto *codeLabel = new QLabel(QStringLiteral("字符代码(&C):"), page);
    codes->addWidget(codeLabel);
    auto *code = new QLineEdit(page);
    codeLabel->setBuddy(code);
    code->setObjectName(QStringLiteral("code"));
    code->setFixedWidth(60);
    codes->addWidget(code);
    codes->addWidget(new QLabel(QStringLiteral("来自(M):"), page));
    auto *from = new QComboBox(page);
    from->addItem(QStringLiteral("Unicode(十六进制)"));
    codes->addWidget(from);
    v->addLayout(codes);

    auto *specialPage = new QWidget(tabs);
    tabs->addTab(specialPage, QStringLiteral("特殊字符(&P)"));
    auto *sv = new QVBoxLayout(specialPage);
    auto *special = new QTableWidget(int(std::size(kSpecial)), 2, specialPage);
    special->setObjectName(QStringLiteral("special"));
    special->setHorizontalHeaderLabels({QStringLiteral("字符(R):"), QString()});
    special->verticalHeader()->hide();
    special->horizontalHeader()->setStretchLastSection(true);
    special->setSelectionBehavior(QAbstractItemView::SelectRows);
    special->setSelectionMode(QAbstractItemView::SingleSelection);
    special->setEditTriggers(QAbstractItemView::NoEditTriggers);
    for (int i = 0; i < int(std::size(kSpecial)); ++i) {
        special->setItem(i, 0, new QTableWidgetItem(QString::fromUtf8(kSpecial[i].first)));
        special->setItem(i, 1, new QTableWidgetItem(QString::fromUtf8(kSpecial[i].second)));
    }
    special->setCurrentCell(0, 0);
    sv->addWidget(special);

    auto *buttons = new QDialogButtonBox(d);
    auto *insert = buttons->addButton(QStringLiteral("插入(&I)"), QDialogButtonBox::AcceptRole);
    insert->setObjectName(QStringLiteral("insert"));
    insert->setDefault(true);
    buttons->addButton(QStringLiteral("取消"), QDialogButtonBox::RejectRole)->setObjectName(QStringLiteral("cancel"));
    QObject::connect(buttons, &QDialogButtonBox::accepted, d, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, d, &QDialog::reject);
    layout->addWidget(buttons);

    // The symbol chosen last, in either grid, is the one 插入 takes.
    QString symbol;
    auto choose = [&symbol, code, name](const QString &text) {
        symbol = text;
        const char32_t c = text.isEmpty() ? 0 : text.toUcs4().value(0);
        code->setText(text.isEmpty() ? QString() : QStringLiteral("%1").arg(uint(c), 4, 16, QLatin1Char('0')).toUpper());
        name->setText(text.isEmpty() ? QString() : QStringLiteral("Unicode 字符 U+%1").arg(code->text()));
    };
    QObject::connect(grid, &QTableWidget::currentItemChanged, d, [=](QTableWidgetItem *item) { choose(item ? item->text() : QString()); });
    QObject::connect(recent, &QTableWidget::currentItemChanged, d, [=](QTableWidgetItem *item) { choose(item ? item->text() : QString()); });
    QObject::connect(grid, &QTableWidget::itemDoubleClicked, d, &QDialog::accept);
    QObject::connect(recent, &QTableWidget::itemDoubleClicked, d, &QDialog::accept);
    QObject::connect(special, &QTableWidget::itemDoubleClicked, d, &QDialog::accept);
    QObject::connect(subset, &QComboBox::currentIndexChanged, d, [=](int i) {
        const QStringList symbols = subsetSymbols(kSubsets[i]);
        grid->clearContents();
        grid->setRowCount(std::max(6, int((symbols.size() + 15) / 16)));
        for (int k = 0; k < grid->rowCount() * 16; ++k) {
            auto *item = new QTableWidgetItem(k < symbols.size() ? symbols[k] : QString());
            item->setTextAlignment(Qt::AlignCenter);
            if (k >= symbols.size())
                item->setFlags(Qt::NoItemFlags);
            grid->setItem(k / 16, k % 16, item);
        }
        grid->setCurrentCell(0, 0);
    });
    // A code typed picks its character and the subset it is in.
    QObject::connect(code, &QLineEdit::textEdited, d, [=](const QString &typed) {
        bool ok = false;
        const uint c = typed.toUInt(&ok, 16);
        for (int i = 0; ok && i < int(std::size(kSubsets)); ++i) {
            if (c >= kSubsets[i].first && c <= kSubsets[i].last) {
                subset->setCurrentIndex(i);
                const int k = int(c - kSubsets[i].first);
                grid->setCurrentCell(k / 16, k % 16);
                code->setText(typed);
            }
        }
    });
    grid->setCurrentCell(0, 0);
    grid->setFocus();
    d->resize(d->sizeHint());

    QString result;
    if (d->exec() == QDialog::Accepted) {
        result = tabs->currentIndex() == 1 ? chosen(special) : symbol;
        if (tabs->currentIndex() == 1 && special->currentRow() >= 0)
            result = special->item(special->currentRow(), 0)->text();
        if (!result.isEmpty())
            remember(result);
    }
    delete d;
    return result;
}

QString specialSymbol(QWidget *parent)
{
    QDialog *d = makeDialog(parent, QStringLiteral("插入特殊符号"), "specialSymbolDialog");
    auto *layout = new QVBoxLayout(d);
    auto *tabs = new QTabWidget(d);
    tabs->setObjectName(QStringLiteral("tabs"));
    pageKeys(tabs);
    std::vector<QTableWidget *> grids;
    for (const auto &[title, symbols] : kSpecialPages) {
        QStringList list;
        for (const char32_t c : QString::fromUtf8(symbols).toUcs4())
            list << QString::fromUcs4(&c, 1);
        auto *grid = symbolGrid(tabs, list, 6, "symbols");
        grid->setFixedHeight(26 * 6 + 4);
        grid->setCurrentCell(0, 0);
        tabs->addTab(grid, QString::fromUtf8(title));
        grids.push_back(grid);
        QObject::connect(grid, &QTableWidget::itemDoubleClicked, d, &QDialog::accept);
    }
    layout->addWidget(tabs);
    auto *row = new QHBoxLayout;
    auto *bar = new QPushButton(QStringLiteral("显示符号栏(B)"), d);
    bar->setEnabled(false);
    row->addWidget(bar);
    row->addStretch(1);
    row->addWidget(okCancel(d));
    layout->addLayout(row);
    QString result;
    if (d->exec() == QDialog::Accepted)
        result = chosen(grids[size_t(tabs->currentIndex())]);
    delete d;
    return result;
}

} // namespace dialogs
