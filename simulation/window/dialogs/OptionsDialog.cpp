#include "OptionsDialog.h"

#include "DialogKit.h"
#include "FileDialogs.h"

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
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTextEdit>
#include <QVBoxLayout>

#include <functional>
#include <vector>

using namespace velmora::formula;

namespace dialogs {

namespace {

// The dialog's controls, each reading back its option's value.
struct Controls {
    std::vector<std::pair<QString, std::function<QString()>>> reads;
    void add(const QString &name, std::function<QString()> read) { reads.emplace_back(name, std::move(read)); }
};

QCheckBox *check(QWidget *parent, const char *text, const char *option, const Options &o, Controls &c, QLayout *into)
{
    auto *box = new QCheckBox(QString::fromUtf8(text), parent);
    box->setObjectName(QLatin1String(option));
    box->setChecked(o.on(QLatin1String(option)));
    c.add(QLatin1String(option), [box] { return box->isChecked() ? QStringLiteral("1") : QStringLiteral("0"); });
    if (into)
        into->addWidget(box);
    return box;
}

// Radio buttons for the option's values, in a row.
void choice(QWidget *parent, const char *option, const std::vector<std::pair<const char *, const char *>> &values, const Options &o,
            Controls &c, QBoxLayout *into)
{
    auto *group = new QButtonGroup(parent);
    auto *row = new QHBoxLayout;
    int id = 0;
    for (const auto &[value, text] : values) {
        auto *radio = new QRadioButton(QString::fromUtf8(text), parent);
        radio->setObjectName(QStringLiteral("%1-%2").arg(QLatin1String(option), QLatin1String(value)));
        radio->setChecked(o.value(QLatin1String(option)) == QLatin1String(value));
        group->addButton(radio, id++);
        row->addWidget(radio);
    }
    row->addStretch();
    into->addLayout(row);
    std::vector<QString> keys;
    for (const auto &v : values)
        keys.push_back(QLatin1String(v.first));
    c.add(QLatin1String(option), [group, keys] { return group->checkedId() >= 0 ? keys[size_t(group->checkedId())] : keys.front(); });
}

QWidget *viewPage(QWidget *parent, const Workbook &book, Controls &c, QCheckBox **formulaBar, QCheckBox **statusBar)
{
    const Options &o = book.options();
    auto *page = new QWidget(parent);
    auto *layout = new QVBoxLayout(page);
    auto *show = new QGroupBox(QStringLiteral("显示"), page);
    auto *showRow = new QHBoxLayout(show);
    check(show, "启动任务窗格(&R)", "taskpane", o, c, showRow);
    *formulaBar = new QCheckBox(QStringLiteral("编辑栏(&F)"), show);
    (*formulaBar)->setObjectName(QStringLiteral("formulabar"));
    (*formulaBar)->setChecked(!book.barHidden(QStringLiteral("编辑栏")));
    showRow->addWidget(*formulaBar);
    *statusBar = new QCheckBox(QStringLiteral("状态栏(&S)"), show);
    (*statusBar)->setObjectName(QStringLiteral("statusbar"));
    (*statusBar)->setChecked(!book.barHidden(QStringLiteral("状态栏")));
    showRow->addWidget(*statusBar);
    check(show, "任务栏中的窗口(&W)", "taskbar", o, c, showRow);
    showRow->addStretch();
    layout->addWidget(show);
    auto *comments = new QGroupBox(QStringLiteral("批注"), page);
    auto *commentsRow = new QVBoxLayout(comments);
    choice(comments, "comments", {{"none", "无(&N)"}, {"indicator", "只显示标识符(&I)"}, {"all", "批注和标识符(&M)"}}, o, c, commentsRow);
    layout->addWidget(comments);
    auto *objects = new QGroupBox(QStringLiteral("对象"), page);
    auto *objectsRow = new QVBoxLayout(objects);
    choice(objects, "objects", {{"all", "全部显示(&A)"}, {"placeholders", "只显示占位符(&P)"}, {"none", "全部不显示(&D)"}}, o, c,
           objectsRow);
    layout->addWidget(objects);
    // Three columns, filled down: the grid's own look, the headers' strips, the window's bars.
    auto *window = new QGroupBox(QStringLiteral("窗口选项"), page);
    auto *grid = new QGridLayout(window);
    const std::pair<const char *, const char *> columns[3][3] = {
        {{"pagebreaks", "自动分页符(&K)"}, {"formulas", "公式(&L)"}, {"gridlines", "网格线(&G)"}},
        {{"headings", "行号列标(&H)"}, {"outline", "分级显示符号(&O)"}, {"zeros", "零值(&Z)"}},
        {{"hscroll", "水平滚动条(&Z)"}, {"vscroll", "垂直滚动条(&V)"}, {"tabs", "工作表标签(&B)"}}};
    for (int column = 0; column < 3; ++column) {
        for (int row = 0; row < 3; ++row) {
            const auto &[option, text] = columns[column][row];
            grid->addWidget(check(window, text, option, o, c, nullptr), row, column);
        }
    }
    auto *colourRow = new QHBoxLayout;
    auto *colourLabel = new QLabel(QStringLiteral("网格线颜色(&C):"), window);
    auto *colour = new ColourDropDown(ColourGrid::Top::Automatic, o.value(QStringLiteral("gridcolor")), "gridcolor", window);
    colourLabel->setBuddy(colour);
    colourRow->addWidget(colourLabel);
    colourRow->addWidget(colour);
    colourRow->addStretch();
    grid->addLayout(colourRow, 3, 0, 1, 2);
    c.add(QStringLiteral("gridcolor"), [colour] { return colour->colour(); });
    layout->addWidget(window);
    layout->addStretch();
    return page;
}

QWidget *calculationPage(QWidget *parent, const Options &o, Controls &c)
{
    auto *page = new QWidget(parent);
    auto *layout = new QVBoxLayout(page);
    auto *group = new QGroupBox(QStringLiteral("计算"), page);
    auto *inner = new QVBoxLayout(group);
    choice(group, "calc", {{"auto", "自动重算(&A)"}, {"semiauto", "除模拟运算表外，自动重算(&T)"}, {"manual", "手动重算(&M)"}}, o, c, inner);
    check(group, "保存前自动重算(&W)", "recalcbeforesave", o, c, inner);
    layout->addWidget(group);
    layout->addWidget(new QLabel(QStringLiteral("手动重算时，按 F9 键重新计算。"), page));
    layout->addStretch();
    return page;
}

QWidget *editPage(QWidget *parent, const Options &o, Controls &c)
{
    auto *page = new QWidget(parent);
    auto *layout = new QVBoxLayout(page);
    check(page, "单元格内部直接编辑(&E)", "editincell", o, c, layout);
    auto *moveRow = new QHBoxLayout;
    QCheckBox *move = check(page, "按 Enter 键后移动(&M)", "moveafter", o, c, nullptr);
    moveRow->addWidget(move);
    auto *direction = new QComboBox(page);
    direction->setObjectName(QStringLiteral("direction"));
    const std::pair<const char *, const char *> ways[] = {{"down", "向下"}, {"right", "向右"}, {"up", "向上"}, {"left", "向左"}};
    for (const auto &[key, text] : ways)
        direction->addItem(QString::fromUtf8(text), QLatin1String(key));
    direction->setCurrentIndex(direction->findData(o.value(QStringLiteral("direction"))));
    auto *directionLabel = new QLabel(QStringLiteral("方向(&I):"), page);
    directionLabel->setBuddy(direction);
    moveRow->addWidget(directionLabel);
    moveRow->addWidget(direction);
    moveRow->addStretch();
    QObject::connect(move, &QCheckBox::toggled, direction, &QWidget::setEnabled);
    direction->setEnabled(move->isChecked());
    layout->addLayout(moveRow);
    c.add(QStringLiteral("direction"), [direction] { return direction->currentData().toString(); });
    auto *fixedRow = new QHBoxLayout;
    QCheckBox *fixed = check(page, "自动设置小数点(&D)", "fixeddecimal", o, c, nullptr);
    fixedRow->addWidget(fixed);
    auto *places = new QSpinBox(page);
    places->setObjectName(QStringLiteral("decimalplaces"));
    places->setRange(-300, 300);
    places->setValue(o.number(QStringLiteral("decimalplaces")));
    auto *placesLabel = new QLabel(QStringLiteral("位数(&P):"), page);
    placesLabel->setBuddy(places);
    fixedRow->addWidget(placesLabel);
    fixedRow->addWidget(places);
    fixedRow->addStretch();
    QObject::connect(fixed, &QCheckBox::toggled, places, &QWidget::setEnabled);
    places->setEnabled(fixed->isChecked());
    layout->addLayout(fixedRow);
    c.add(QStringLiteral("decimalplaces"), [places] { return QString::number(places->value()); });
    check(page, "记忆式键入(&A)", "autocomplete", o, c, layout);
    layout->addStretch();
    return page;
}

QWidget *generalPage(QWidget *parent, const Options &o, Controls &c)
{
    auto *page = new QWidget(parent);
    auto *layout = new QVBoxLayout(page);
    auto *recentRow = new QHBoxLayout;
    QCheckBox *recent = check(page, "最近使用的文件列表(&R):", "recent", o, c, nullptr);
    recentRow->addWidget(recent);
    auto *count = new QSpinBox(page);
    count->setObjectName(QStringLiteral("recentcount"));
    count->setRange(0, 9);
    count->setValue(o.number(QStringLiteral("recentcount")));
    recentRow->addWidget(count);
    recentRow->addWidget(new QLabel(QStringLiteral("个"), page));
    recentRow->addStretch();
    QObject::connect(recent, &QCheckBox::toggled, count, &QWidget::setEnabled);
    count->setEnabled(recent->isChecked());
    layout->addLayout(recentRow);
    c.add(QStringLiteral("recentcount"), [count] { return QString::number(count->value()); });
    auto *form = new QFormLayout;
    auto *sheets = new QSpinBox(page);
    sheets->setObjectName(QStringLiteral("sheets"));
    sheets->setRange(1, 255);
    sheets->setValue(o.number(QStringLiteral("sheets")));
    form->addRow(QStringLiteral("新工作簿内的工作表数(&S):"), sheets);
    c.add(QStringLiteral("sheets"), [sheets] { return QString::number(sheets->value()); });
    auto *font = new QComboBox(page);
    font->setObjectName(QStringLiteral("font"));
    font->setEditable(true);
    font->addItems({QStringLiteral("宋体"), QStringLiteral("黑体"), QStringLiteral("楷体_GB2312"), QStringLiteral("仿宋_GB2312"),
                    QStringLiteral("隶书"), QStringLiteral("幼圆"), QStringLiteral("Arial"), QStringLiteral("Times New Roman")});
    font->setCurrentText(o.value(QStringLiteral("font")));
    auto *size = new QComboBox(page);
    size->setObjectName(QStringLiteral("fontsize"));
    size->setEditable(true);
    for (int s : {8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72})
        size->addItem(QString::number(s));
    size->setCurrentText(o.value(QStringLiteral("fontsize")));
    auto *fontRow = new QHBoxLayout;
    fontRow->addWidget(font, 1);
    fontRow->addWidget(new QLabel(QStringLiteral("大小(&Z):"), page));
    fontRow->addWidget(size);
    form->addRow(QStringLiteral("标准字体(&A):"), fontRow);
    c.add(QStringLiteral("font"), [font] { return font->currentText().trimmed(); });
    c.add(QStringLiteral("fontsize"), [size] { return size->currentText().trimmed(); });
    auto *location = new QLineEdit(o.value(QStringLiteral("filelocation")), page);
    location->setObjectName(QStringLiteral("filelocation"));
    form->addRow(QStringLiteral("默认文件位置(&D):"), location);
    c.add(QStringLiteral("filelocation"), [location] { return location->text().trimmed(); });
    auto *user = new QLineEdit(o.value(QStringLiteral("username")), page);
    user->setObjectName(QStringLiteral("username"));
    form->addRow(QStringLiteral("用户名(&U):"), user);
    c.add(QStringLiteral("username"), [user] { return user->text().trimmed(); });
    layout->addLayout(form);
    layout->addStretch();
    return page;
}

// 自定义序列: the lists on the left, the one chosen (or a new one) typed on the right.
QWidget *listsPage(QWidget *parent, const Workbook &book, Controls &c)
{
    const Options &o = book.options();
    auto *page = new QWidget(parent);
    auto *grid = new QGridLayout(page);
    grid->addWidget(new QLabel(QStringLiteral("自定义序列(&L):"), page), 0, 0);
    grid->addWidget(new QLabel(QStringLiteral("输入序列(&E):"), page), 0, 1);
    auto *lists = new QListWidget(page);
    lists->setObjectName(QStringLiteral("lists"));
    auto *entries = new QTextEdit(page);
    entries->setObjectName(QStringLiteral("entries"));
    entries->setAcceptRichText(false);
    grid->addWidget(lists, 1, 0, 4, 1);
    grid->addWidget(entries, 1, 1, 4, 1);
    auto *add = new QPushButton(QStringLiteral("添加(&A)"), page);
    add->setObjectName(QStringLiteral("addList"));
    auto *remove = new QPushButton(QStringLiteral("删除(&D)"), page);
    remove->setObjectName(QStringLiteral("deleteList"));
    grid->addWidget(add, 1, 2);
    grid->addWidget(remove, 2, 2);
    grid->addWidget(new QLabel(QStringLiteral("按 Enter 分隔列表条目。"), page), 5, 0, 1, 3);
    auto *importLabel = new QLabel(QStringLiteral("从单元格中导入序列(&I):"), page);
    auto *source = new QLineEdit(page);
    source->setObjectName(QStringLiteral("importRange"));
    const Range sel = book.current().selection;
    if (sel.first != sel.last)
        source->setText(QStringLiteral("$%1$%2:$%3$%4")
                            .arg(columnName(sel.first.column)).arg(sel.first.row + 1)
                            .arg(columnName(sel.last.column)).arg(sel.last.row + 1));
    importLabel->setBuddy(source);
    auto *import = new QPushButton(QStringLiteral("导入(&M)"), page);
    import->setObjectName(QStringLiteral("importList"));
    grid->addWidget(importLabel, 6, 0, 1, 3);
    grid->addWidget(source, 7, 0, 1, 2);
    grid->addWidget(import, 7, 2);

    const int builtIn = int(builtInLists().size());
    auto own = std::make_shared<QStringList>(o.value(QStringLiteral("lists")).split(u';', Qt::SkipEmptyParts));
    auto show = [lists, own, builtIn] {
        lists->clear();
        lists->addItem(QStringLiteral("新序列"));
        for (const QStringList &l : builtInLists())
            lists->addItem(l.join(QStringLiteral(", ")));
        for (const QString &l : *own)
            lists->addItem(QString(l).replace(u',', QStringLiteral(", ")));
        (void)builtIn;
    };
    show();
    lists->setCurrentRow(0);
    QObject::connect(lists, &QListWidget::currentRowChanged, page, [lists, entries, remove, builtIn](int row) {
        entries->setPlainText(row <= 0 ? QString() : lists->item(row)->text().split(QStringLiteral(", ")).join(u'\n'));
        remove->setEnabled(row > builtIn);
        entries->setReadOnly(row > 0 && row <= builtIn);
    });
    remove->setEnabled(false);
    auto addList = [own, show, lists](const QStringList &items) {
        if (items.size() < 2)
            return;
        own->append(items.join(u','));
        show();
        lists->setCurrentRow(lists->count() - 1);
    };
    QObject::connect(add, &QPushButton::clicked, page, [entries, lists, own, show, addList, builtIn] {
        QStringList items;
        for (QString line : entries->toPlainText().split(u'\n')) {
            for (const QString &item : line.split(u',', Qt::SkipEmptyParts)) {
                if (!item.trimmed().isEmpty())
                    items << item.trimmed();
            }
        }
        const int row = lists->currentRow();
        if (row > builtIn) { // 添加 on one's own list keeps its changes
            (*own)[row - builtIn - 1] = items.join(u',');
            show();
            lists->setCurrentRow(row);
            return;
        }
        addList(items);
    });
    QObject::connect(remove, &QPushButton::clicked, page, [lists, own, show, builtIn] {
        const int row = lists->currentRow();
        if (row > builtIn) {
            own->removeAt(row - builtIn - 1);
            show();
            lists->setCurrentRow(0);
        }
    });
    QObject::connect(import, &QPushButton::clicked, page, [&book, source, addList] {
        QString text = source->text().trimmed();
        if (text.startsWith(u'='))
            text = text.mid(1);
        const auto range = parseRange(text.section(u'!', -1));
        if (!range)
            return;
        QStringList items;
        for (int r = range->first.row; r <= range->last.row; ++r) {
            for (int col = range->first.column; col <= range->last.column; ++col) {
                const QString value = displayValue(book.current().cells.value(CellRef{r, col}), QString());
                if (!value.isEmpty())
                    items << value;
            }
        }
        addList(items);
    });
    c.add(QStringLiteral("lists"), [own] { return own->join(u';'); });
    return page;
}

QWidget *savePage(QWidget *parent, const Options &o, Controls &c)
{
    auto *page = new QWidget(parent);
    auto *layout = new QVBoxLayout(page);
    auto *row = new QHBoxLayout;
    QCheckBox *recover = check(page, "保存自动恢复信息，每隔(&S)", "autorecover", o, c, nullptr);
    row->addWidget(recover);
    auto *minutes = new QSpinBox(page);
    minutes->setObjectName(QStringLiteral("autorecoverminutes"));
    minutes->setRange(1, 120);
    minutes->setValue(o.number(QStringLiteral("autorecoverminutes")));
    row->addWidget(minutes);
    row->addWidget(new QLabel(QStringLiteral("分钟(&M)"), page));
    row->addStretch();
    layout->addLayout(row);
    c.add(QStringLiteral("autorecoverminutes"), [minutes] { return QString::number(minutes->value()); });
    layout->addStretch();
    return page;
}

// A tab of the real dialog whose settings no question asks about: there, greyed.
// 错误检查: background checking with the triangles' colour, 重新设置忽略错误, and the rules.
QWidget *errorCheckPage(QWidget *parent, const Options &o, Controls &c, bool *resetIgnored)
{
    auto *page = new QWidget(parent);
    auto *layout = new QVBoxLayout(page);
    auto *settings = new QGroupBox(QStringLiteral("设置"), page);
    auto *top = new QVBoxLayout(settings);
    check(settings, "允许后台错误检查(&E)", "errorcheck", o, c, top);
    auto *row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("使用此颜色标识错误(&I):"), settings));
    auto *colour = new ColourDropDown(ColourGrid::Top::Automatic, o.value(QStringLiteral("errorcolor")), "errorcolor", settings);
    row->addWidget(colour);
    auto *reset = new QPushButton(QStringLiteral("重新设置忽略错误(&G)"), settings);
    reset->setObjectName(QStringLiteral("resetIgnored"));
    reset->setAutoDefault(false);
    row->addWidget(reset);
    row->addStretch();
    top->addLayout(row);
    c.add(QStringLiteral("errorcolor"), [colour] { return colour->colour(); });
    QObject::connect(reset, &QPushButton::clicked, page, [reset, resetIgnored] {
        *resetIgnored = true;
        reset->setEnabled(false);
    });
    layout->addWidget(settings);
    auto *rules = new QGroupBox(QStringLiteral("规则"), page);
    auto *grid = new QGridLayout(rules);
    const std::pair<const char *, const char *> items[] = {
        {"计算错误的单元格(&V)", "ruleerrors"},
        {"文本日期，用两位数表示年份(&Y)", "ruletextdate"},
        {"文本格式的数字或者前面有撇号的数字(&N)", "ruletext"},
        {"与区域中的其他公式不匹配的公式(&F)", "ruleinconsistent"},
        {"遗漏了区域中的单元格的公式(&O)", "ruleomitted"},
        {"未锁定的单元格包含公式(&K)", "ruleunlocked"},
        {"引用空单元格的公式(&U)", "ruleempty"},
        {"列表数据验证错误(&L)", "rulevalidation"},
    };
    int at = 0;
    for (const auto &[text, option] : items) {
        QCheckBox *box = check(rules, text, option, o, c, nullptr);
        grid->addWidget(box, at % 4, at / 4);
        ++at;
    }
    layout->addWidget(rules);
    layout->addStretch();
    return page;
}

QWidget *plainPage(QWidget *parent, const QString &text)
{
    auto *page = new QWidget(parent);
    auto *layout = new QVBoxLayout(page);
    auto *label = new QLabel(text, page);
    label->setEnabled(false);
    layout->addWidget(label);
    layout->addStretch();
    page->setEnabled(false);
    return page;
}

// 安全性: the book's 打开权限密码, 修改权限密码 and 建议只读, as 常规选项 has
// them; the next save writes them.
struct Security {
    QLineEdit *open = nullptr;
    QLineEdit *modify = nullptr;
    QCheckBox *readOnly = nullptr;
    // The security step for what changed, or empty.
    QString step(const SaveOptions &before) const
    {
        QStringList changes;
        if (open->text() != before.openPassword)
            changes << quoteWord(QStringLiteral("password=") + open->text());
        if (modify->text() != before.modifyPassword)
            changes << quoteWord(QStringLiteral("modify=") + modify->text());
        if (readOnly->isChecked() != before.readOnly)
            changes << QStringLiteral("readonly=%1").arg(readOnly->isChecked() ? 1 : 0);
        return changes.isEmpty() ? QString() : QStringLiteral("security ") + changes.join(u' ');
    }
};

QWidget *securityPage(QWidget *parent, const SaveOptions &file, Security &s)
{
    auto *page = new QWidget(parent);
    auto *layout = new QVBoxLayout(page);
    auto password = [page](const QString &text, const char *name) {
        auto *edit = new QLineEdit(text, page);
        edit->setObjectName(QLatin1String(name));
        edit->setEchoMode(QLineEdit::Password);
        edit->setMaxLength(15);
        return edit;
    };
    auto *encryption = new QGroupBox(QStringLiteral("此工作簿的文件加密设置"), page);
    auto *encryptionForm = new QFormLayout(encryption);
    s.open = password(file.openPassword, "securityOpenPassword");
    encryptionForm->addRow(QStringLiteral("打开权限密码(&P):"), s.open);
    layout->addWidget(encryption);
    auto *sharing = new QGroupBox(QStringLiteral("此工作簿的文件共享设置"), page);
    auto *sharingForm = new QFormLayout(sharing);
    s.modify = password(file.modifyPassword, "securityModifyPassword");
    sharingForm->addRow(QStringLiteral("修改权限密码(&M):"), s.modify);
    s.readOnly = new QCheckBox(QStringLiteral("建议只读(&E)"), sharing);
    s.readOnly->setObjectName(QStringLiteral("securityReadOnly"));
    s.readOnly->setChecked(file.readOnly);
    sharingForm->addRow(s.readOnly);
    layout->addWidget(sharing);
    auto *privacy = new QGroupBox(QStringLiteral("隐私选项"), page);
    auto *privacyLayout = new QVBoxLayout(privacy);
    auto *personal = new QCheckBox(QStringLiteral("保存时从文件属性中删除个人信息(&R)"), privacy);
    personal->setEnabled(false);
    privacyLayout->addWidget(personal);
    layout->addWidget(privacy);
    layout->addStretch();
    return page;
}

} // namespace

QStringList options(QWidget *parent, const Workbook &book, const QString &page)
{
    QDialog *d = makeDialog(parent, QStringLiteral("选项"), "optionsDialog");
    auto *layout = new QVBoxLayout(d);
    auto *tabs = new QTabWidget(d);
    tabs->setObjectName(QStringLiteral("tabs"));
    tabs->setUsesScrollButtons(false);
    tabs->setDocumentMode(false);
    Controls c;
    QCheckBox *formulaBar = nullptr;
    QCheckBox *statusBar = nullptr;
    const Options &o = book.options();
    tabs->addTab(viewPage(tabs, book, c, &formulaBar, &statusBar), QStringLiteral("视图"));
    tabs->addTab(calculationPage(tabs, o, c), QStringLiteral("重新计算"));
    tabs->addTab(editPage(tabs, o, c), QStringLiteral("编辑"));
    tabs->addTab(generalPage(tabs, o, c), QStringLiteral("常规"));
    tabs->addTab(plainPage(tabs, QStringLiteral("1-2-3 的帮助")), QStringLiteral("1-2-3 的帮助"));
    tabs->addTab(listsPage(tabs, book, c), QStringLiteral("自定义序列"));
    tabs->addTab(plainPage(tabs, QStringLiteral("图表")), QStringLiteral("图表"));
    tabs->addTab(plainPage(tabs, QStringLiteral("颜色")), QStringLiteral("颜色"));
    tabs->addTab(plainPage(tabs, QStringLiteral("国际")), QStringLiteral("国际"));
    tabs->addTab(savePage(tabs, o, c), QStringLiteral("保存"));
    bool resetIgnored = false;
    tabs->addTab(errorCheckPage(tabs, o, c, &resetIgnored), QStringLiteral("错误检查"));
    tabs->addTab(plainPage(tabs, QStringLiteral("拼写检查")), QStringLiteral("拼写检查"));
    Security security;
    tabs->addTab(securityPage(tabs, book.file().options, security), QStringLiteral("安全性"));
    pageKeys(tabs);
    for (int i = 0; i < tabs->count() && !page.isEmpty(); ++i) {
        if (tabs->tabText(i) == page)
            tabs->setCurrentIndex(i);
    }
    layout->addWidget(tabs);
    QDialogButtonBox *buttons = okCancel(d);
    layout->addWidget(buttons);
    // New passwords of 安全性 are typed again before the dialog closes.
    QObject::disconnect(buttons, &QDialogButtonBox::accepted, d, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::accepted, d, [&] {
        if (confirmNewPasswords(d, book.file().options, security.open->text(), security.modify->text()))
            d->accept();
    });
    d->resize(640, 470);
    QStringList steps;
    if (d->exec() == QDialog::Accepted) {
        for (const auto &[name, read] : c.reads) {
            const QString value = read();
            if (value != o.value(name))
                steps << QStringLiteral("option %1 %2").arg(name, quoteWord(value));
        }
        for (const auto &[box, bar] : {std::pair{formulaBar, QStringLiteral("编辑栏")}, std::pair{statusBar, QStringLiteral("状态栏")}}) {
            if (box->isChecked() == book.barHidden(bar))
                steps << QStringLiteral("bar %1 %2").arg(bar, box->isChecked() ? QStringLiteral("on") : QStringLiteral("off"));
        }
        if (const QString step = security.step(book.file().options); !step.isEmpty())
            steps << step;
        if (resetIgnored)
            steps << QStringLiteral("resetignored");
    }
    delete d;
    return steps;
}

} // namespace dialogs
