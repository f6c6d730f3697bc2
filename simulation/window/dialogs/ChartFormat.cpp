// The 格式 dialogs of a chart's parts: 图表区, 绘图区, 坐标轴, 数据系列, 图例,
// 标题 and 数据表, each with the tabs its part has.
#include "ChartDialogs.h"
#include "ColourGrid.h"
#include "CommandTable.h"
#include "DialogKit.h"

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
#include <QVBoxLayout>

#include <functional>

using namespace velmora::formula;

namespace dialogs {

namespace {

// What the tabs gather: format keys of the part and chart-wide settings.
struct Gathered {
    std::map<QString, QString> format; // key -> value ("" back to the default)
    QStringList options;               // chartset words
};

using Reader = std::function<void(Gathered &)>;

QString get(const Chart &chart, const QString &part, const char *key)
{
    const auto it = chart.formats.find(part);
    if (it == chart.formats.end())
        return QString();
    const auto k = it->second.find(QLatin1String(key));
    return k == it->second.end() ? QString() : k->second;
}

// 图案: 边框 (自动, 无, 自定义 with a colour) and, for parts with an inside, 区域.
QWidget *patternTab(const Chart &chart, const QString &part, bool area, std::vector<Reader> &readers)
{
    auto *w = new QWidget;
    auto *l = new QHBoxLayout(w);
    auto *border = new QGroupBox(part.endsWith(QLatin1String("axis")) ? QStringLiteral("坐标轴") : QStringLiteral("边框"), w);
    auto *bl = new QVBoxLayout(border);
    auto *bAuto = new QRadioButton(QStringLiteral("自动(&A)"), border);
    bAuto->setObjectName(QStringLiteral("borderAuto"));
    auto *bNone = new QRadioButton(QStringLiteral("无(&N)"), border);
    bNone->setObjectName(QStringLiteral("borderNone"));
    auto *bCustom = new QRadioButton(QStringLiteral("自定义(&C)"), border);
    bCustom->setObjectName(QStringLiteral("borderCustom"));
    auto *bColour = new ColourDropDown(ColourGrid::Top::Automatic, QString(), "borderColour", border);
    const QString b = get(chart, part, "border");
    (b.isEmpty() ? bAuto : b == QLatin1String("none") ? bNone : bCustom)->setChecked(true);
    if (!b.isEmpty() && b != QLatin1String("none"))
        bColour->setColour(b);
    QObject::connect(bColour, &ColourDropDown::picked, bCustom, [bCustom] { bCustom->setChecked(true); });
    bl->addWidget(bAuto);
    bl->addWidget(bNone);
    bl->addWidget(bCustom);
    auto *cRow = new QHBoxLayout;
    cRow->addWidget(new QLabel(QStringLiteral("颜色(&C):"), border));
    cRow->addWidget(bColour);
    bl->addLayout(cRow);
    bl->addStretch();
    l->addWidget(border);
    readers.push_back([=](Gathered &g) {
        g.format[QStringLiteral("border")] = bAuto->isChecked() ? QString()
                                             : bNone->isChecked() ? QStringLiteral("none")
                                                                  : (bColour->colour().isEmpty() ? QString() : bColour->colour());
    });
    if (!area) {
        l->addStretch();
        return w;
    }
    auto *inside = new QGroupBox(QStringLiteral("区域"), w);
    auto *il = new QVBoxLayout(inside);
    auto *fAuto = new QRadioButton(QStringLiteral("自动(&U)"), inside);
    fAuto->setObjectName(QStringLiteral("fillAuto"));
    auto *fNone = new QRadioButton(QStringLiteral("无(&E)"), inside);
    fNone->setObjectName(QStringLiteral("fillNone"));
    auto *grid = new ColourGrid(ColourGrid::Top::None, true, inside);
    grid->setObjectName(QStringLiteral("fillGrid"));
    auto *picked = new QButtonGroup(inside);
    picked->addButton(fAuto);
    picked->addButton(fNone);
    const QString f = get(chart, part, "fill");
    (f.isEmpty() ? fAuto : fNone)->setChecked(f.isEmpty() || f == QLatin1String("none"));
    auto chosen = std::make_shared<QString>(f != QLatin1String("none") ? f : QString());
    if (!chosen->isEmpty()) {
        grid->setCurrent(*chosen);
        picked->setExclusive(false);
        fAuto->setChecked(false);
        fNone->setChecked(false);
        picked->setExclusive(true);
    }
    QObject::connect(grid, &ColourGrid::chosen, inside, [=](const QString &hex) {
        *chosen = hex;
        picked->setExclusive(false);
        fAuto->setChecked(false);
        fNone->setChecked(false);
        picked->setExclusive(true);
    });
    QObject::connect(fAuto, &QRadioButton::toggled, inside, [=](bool on) { if (on) { chosen->clear(); grid->setCurrent(QString()); } });
    QObject::connect(fNone, &QRadioButton::toggled, inside, [=](bool on) { if (on) { chosen->clear(); grid->setCurrent(QString()); } });
    // 填充效果, simplified: one colour for the whole area.
    auto *effects = new QPushButton(QStringLiteral("填充效果(&I)..."), inside);
    effects->setObjectName(QStringLiteral("fillEffects"));
    QObject::connect(effects, &QPushButton::clicked, inside, [=] {
        QDialog *fx = makeDialog(inside, QStringLiteral("填充效果"), "fillEffects");
        auto *fl = new QVBoxLayout(fx);
        auto *tabs = new QTabWidget(fx);
        auto *gradient = new QWidget;
        auto *gl = new QVBoxLayout(gradient);
        auto *colours = new QGroupBox(QStringLiteral("颜色"), gradient);
        auto *cl = new QVBoxLayout(colours);
        auto *one = new QRadioButton(QStringLiteral("单色(&N)"), colours);
        one->setChecked(true);
        cl->addWidget(one);
        auto *colour1 = new ColourDropDown(ColourGrid::Top::None, *chosen, "effectColour", colours);
        cl->addWidget(colour1);
        gl->addWidget(colours);
        tabs->addTab(gradient, QStringLiteral("渐变"));
        for (const char *t : {"纹理", "图案", "图片"}) {
            auto *empty = new QWidget;
            empty->setEnabled(false);
            tabs->addTab(empty, QString::fromUtf8(t));
        }
        fl->addWidget(tabs);
        fl->addWidget(okCancel(fx));
        if (fx->exec() == QDialog::Accepted && !colour1->colour().isEmpty()) {
            *chosen = colour1->colour();
            grid->setCurrent(*chosen);
            picked->setExclusive(false);
            fAuto->setChecked(false);
            fNone->setChecked(false);
            picked->setExclusive(true);
        }
        delete fx;
    });
    il->addWidget(fAuto);
    il->addWidget(fNone);
    il->addWidget(grid);
    il->addWidget(effects);
    l->addWidget(inside);
    readers.push_back([=](Gathered &g) {
        g.format[QStringLiteral("fill")] = fNone->isChecked() ? QStringLiteral("none") : fAuto->isChecked() ? QString() : *chosen;
    });
    return w;
}

// 字体: 字体, 字形, 字号, 颜色.
QWidget *fontTab(const Chart &chart, const QString &part, std::vector<Reader> &readers)
{
    auto *w = new QWidget;
    auto *l = new QGridLayout(w);
    auto *face = new QComboBox(w);
    face->setObjectName(QStringLiteral("fontFace"));
    face->addItems(commands::fontFaces());
    face->setCurrentText(get(chart, part, "font").isEmpty() ? QStringLiteral("宋体") : get(chart, part, "font"));
    auto *style = new QComboBox(w);
    style->setObjectName(QStringLiteral("fontStyle"));
    style->addItems({QStringLiteral("常规"), QStringLiteral("倾斜"), QStringLiteral("加粗"), QStringLiteral("加粗 倾斜")});
    const bool bold = get(chart, part, "bold") == QLatin1String("1");
    const bool italic = get(chart, part, "italic") == QLatin1String("1");
    style->setCurrentIndex((bold ? 2 : 0) + (italic ? 1 : 0));
    auto *size = new QComboBox(w);
    size->setObjectName(QStringLiteral("fontSize"));
    size->setEditable(true);
    size->addItems(commands::fontSizes());
    size->setCurrentText(get(chart, part, "size").isEmpty() ? QStringLiteral("12") : get(chart, part, "size"));
    auto *colour = new ColourDropDown(ColourGrid::Top::Automatic, get(chart, part, "color"), "fontColour", w);
    l->addWidget(new QLabel(QStringLiteral("字体(&F):"), w), 0, 0);
    l->addWidget(new QLabel(QStringLiteral("字形(&O):"), w), 0, 1);
    l->addWidget(new QLabel(QStringLiteral("字号(&S):"), w), 0, 2);
    l->addWidget(face, 1, 0);
    l->addWidget(style, 1, 1);
    l->addWidget(size, 1, 2);
    l->addWidget(new QLabel(QStringLiteral("颜色(&C):"), w), 2, 0);
    l->addWidget(colour, 3, 0);
    l->setRowStretch(4, 1);
    readers.push_back([=](Gathered &g) {
        g.format[QStringLiteral("font")] = face->currentText() == QStringLiteral("宋体") ? QString() : face->currentText();
        g.format[QStringLiteral("bold")] = style->currentIndex() >= 2 ? QStringLiteral("1") : QString();
        g.format[QStringLiteral("italic")] = style->currentIndex() % 2 ? QStringLiteral("1") : QString();
        g.format[QStringLiteral("size")] = size->currentText() == QLatin1String("12") ? QString() : size->currentText().trimmed();
        g.format[QStringLiteral("color")] = colour->colour();
    });
    return w;
}

// 对齐: the text's 方向 in degrees.
QWidget *alignTab(const Chart &chart, const QString &part, std::vector<Reader> &readers)
{
    auto *w = new QWidget;
    auto *l = new QFormLayout(w);
    auto *degrees = new QSpinBox(w);
    degrees->setObjectName(QStringLiteral("orient"));
    degrees->setRange(-90, 90);
    degrees->setValue(get(chart, part, "orient").toInt());
    degrees->setSuffix(QStringLiteral(" 度"));
    l->addRow(QStringLiteral("方向 度(&D):"), degrees);
    readers.push_back([=](Gathered &g) {
        g.format[QStringLiteral("orient")] = degrees->value() == 0 ? QString() : QString::number(degrees->value());
    });
    return w;
}

// 刻度 of the value axis: each bound 自动 until a number is typed.
QWidget *scaleTab(const Chart &chart, const QString &part, std::vector<Reader> &readers)
{
    auto *w = new QWidget;
    auto *l = new QGridLayout(w);
    l->addWidget(new QLabel(QStringLiteral("数值(Y)轴刻度"), w), 0, 0, 1, 3);
    l->addWidget(new QLabel(QStringLiteral("自动设置"), w), 1, 0);
    const std::pair<const char *, const char *> rows[] = {{"min", "最小值(&N):"}, {"max", "最大值(&X):"}, {"major", "主要刻度单位(&A):"},
                                                          {"minor", "次要刻度单位(&I):"}, {"cross", "分类(X)轴交叉于(&C):"}};
    int r = 2;
    for (const auto &[key, text] : rows) {
        const QString k = QString::fromLatin1(key);
        auto *automatic = new QCheckBox(QString::fromUtf8(text), w);
        automatic->setObjectName(QStringLiteral("auto-%1").arg(k));
        auto *value = new QLineEdit(get(chart, part, key), w);
        value->setObjectName(QStringLiteral("scale-%1").arg(k));
        automatic->setChecked(value->text().isEmpty());
        // Typing a bound takes it off 自动, as the dialog does.
        QObject::connect(value, &QLineEdit::textEdited, automatic, [automatic] { automatic->setChecked(false); });
        l->addWidget(automatic, r, 0);
        l->addWidget(value, r, 1);
        ++r;
        readers.push_back([=](Gathered &g) { g.format[k] = automatic->isChecked() ? QString() : value->text().trimmed(); });
    }
    auto *log = new QCheckBox(QStringLiteral("对数刻度(&L)"), w);
    log->setObjectName(QStringLiteral("scale-log"));
    log->setChecked(get(chart, part, "log") == QLatin1String("1"));
    l->addWidget(log, r++, 0, 1, 2);
    auto *reversed = new QCheckBox(QStringLiteral("数值次序反转(&R)"), w);
    reversed->setEnabled(false);
    l->addWidget(reversed, r++, 0, 1, 2);
    l->setRowStretch(r, 1);
    readers.push_back([=](Gathered &g) { g.format[QStringLiteral("log")] = log->isChecked() ? QStringLiteral("1") : QString(); });
    return w;
}

// 数字: the axis labels' number format.
QWidget *numberTab(const Chart &chart, const QString &part, std::vector<Reader> &readers)
{
    auto *w = new QWidget;
    auto *l = new QFormLayout(w);
    auto *code = new QComboBox(w);
    code->setObjectName(QStringLiteral("axisNumberFormat"));
    code->setEditable(true);
    code->addItems({QStringLiteral("G/通用格式"), QStringLiteral("0"), QStringLiteral("0.00"), QStringLiteral("#,##0"),
                    QStringLiteral("#,##0.00"), QStringLiteral("0%"), QStringLiteral("¥#,##0")});
    const QString current = get(chart, part, "numfmt");
    code->setCurrentText(current.isEmpty() ? QStringLiteral("G/通用格式") : current);
    auto *linked = new QCheckBox(QStringLiteral("链接到源(&L)"), w);
    linked->setChecked(current.isEmpty());
    l->addRow(QStringLiteral("类型(&T):"), code);
    l->addRow(linked);
    readers.push_back([=](Gathered &g) {
        const QString c = code->currentText().trimmed();
        g.format[QStringLiteral("numfmt")] = c == QStringLiteral("G/通用格式") ? QString() : c;
    });
    return w;
}

} // namespace

QString chartFormat(QWidget *parent, int index, const QString &part, const Chart &chart, const ChartData &data)
{
    const bool series = part.startsWith(QLatin1String("series"));
    const bool axis = part == QLatin1String("xaxis") || part == QLatin1String("yaxis");
    const bool title = part.endsWith(QLatin1String("title"));
    QString caption;
    if (part == QLatin1String("area")) caption = QStringLiteral("图表区格式");
    else if (part == QLatin1String("plot")) caption = QStringLiteral("绘图区格式");
    else if (axis) caption = QStringLiteral("坐标轴格式");
    else if (series) caption = QStringLiteral("数据系列格式");
    else if (part == QLatin1String("legend")) caption = QStringLiteral("图例格式");
    else if (title) caption = part == QLatin1String("title") ? QStringLiteral("图表标题格式") : QStringLiteral("坐标轴标题格式");
    else caption = QStringLiteral("数据表格式");
    QDialog *d = makeDialog(parent, caption, "chartFormat");
    auto *layout = new QVBoxLayout(d);
    auto *tabs = new QTabWidget(d);
    tabs->setObjectName(QStringLiteral("formatTabs"));
    std::vector<Reader> readers;
    tabs->addTab(patternTab(chart, part, !axis, readers), QStringLiteral("图案"));
    if (axis && part == QLatin1String("yaxis"))
        tabs->addTab(scaleTab(chart, part, readers), QStringLiteral("刻度"));
    else if (axis) {
        auto *w = new QWidget;
        auto *l = new QFormLayout(w);
        l->addRow(new QLabel(QStringLiteral("分类(X)轴刻度"), w));
        auto *between = new QCheckBox(QStringLiteral("数值(Y)轴置于分类之间(&B)"), w);
        between->setChecked(true);
        between->setEnabled(false);
        l->addRow(between);
        tabs->addTab(w, QStringLiteral("刻度"));
    }
    if (part != QLatin1String("plot") && !series)
        tabs->addTab(fontTab(chart, part, readers), QStringLiteral("字体"));
    if (axis) {
        tabs->addTab(numberTab(chart, part, readers), QStringLiteral("数字"));
        tabs->addTab(alignTab(chart, part, readers), QStringLiteral("对齐"));
    }
    if (title)
        tabs->addTab(alignTab(chart, part, readers), QStringLiteral("对齐"));
    // Chart-wide settings some dialogs show: 图例's 位置, a series' 系列次序 and 选项.
    std::vector<std::function<void(QStringList &)>> options;
    if (part == QLatin1String("legend")) {
        auto *w = new QWidget;
        auto *l = new QVBoxLayout(w);
        auto *box = new QGroupBox(QStringLiteral("位置"), w);
        auto *bl = new QVBoxLayout(box);
        const std::pair<const char *, const char *> places[] = {{"bottom", "底部(&B)"}, {"corner", "右上角(&O)"}, {"top", "靠上(&T)"},
                                                                {"right", "靠右(&R)"}, {"left", "靠左(&L)"}};
        std::vector<std::pair<QString, QRadioButton *>> radios;
        for (const auto &[key, text] : places) {
            auto *r = new QRadioButton(QString::fromUtf8(text), box);
            r->setObjectName(QStringLiteral("legend-%1").arg(QLatin1String(key)));
            r->setChecked(chart.option(QStringLiteral("legendpos")) == QLatin1String(key));
            bl->addWidget(r);
            radios.emplace_back(QString::fromLatin1(key), r);
        }
        l->addWidget(box);
        l->addStretch();
        tabs->addTab(w, QStringLiteral("位置"));
        options.push_back([=, &chart](QStringList &words) {
            for (const auto &[key, r] : radios)
                if (r->isChecked() && key != chart.option(QStringLiteral("legendpos")))
                    words << QStringLiteral("legendpos=") + key;
        });
    }
    if (series) {
        auto disabledTab = [&](const char *name, const char *what) {
            auto *w = new QWidget;
            auto *l = new QVBoxLayout(w);
            auto *c = new QCheckBox(QString::fromUtf8(what), w);
            c->setEnabled(false);
            l->addWidget(c);
            l->addStretch();
            tabs->addTab(w, QString::fromUtf8(name));
        };
        auto *axisTab = new QWidget;
        auto *al = new QVBoxLayout(axisTab);
        auto *primary = new QRadioButton(QStringLiteral("主坐标轴(&P)"), axisTab);
        primary->setChecked(true);
        auto *secondary = new QRadioButton(QStringLiteral("次坐标轴(&S)"), axisTab);
        secondary->setEnabled(false);
        al->addWidget(new QLabel(QStringLiteral("系列绘制在"), axisTab));
        al->addWidget(primary);
        al->addWidget(secondary);
        al->addStretch();
        tabs->addTab(axisTab, QStringLiteral("坐标轴"));
        disabledTab("误差线Y", "显示方式: 无");
        // 数据标志: the chart's labels, as 图表选项 has them.
        auto *labels = new QWidget;
        auto *ll = new QVBoxLayout(labels);
        const QStringList shown = chart.option(QStringLiteral("labels")).split(u',', Qt::SkipEmptyParts);
        std::vector<std::pair<QString, QCheckBox *>> boxes;
        const std::pair<const char *, const char *> kinds[] = {{"series", "系列名称(&A)"}, {"category", "类别名称(&G)"}, {"value", "值(&V)"},
                                                               {"percent", "百分比(&P)"}, {"key", "图例项标示(&L)"}};
        for (const auto &[key, text] : kinds) {
            auto *c = new QCheckBox(QString::fromUtf8(text), labels);
            c->setObjectName(QStringLiteral("label-%1").arg(QLatin1String(key)));
            c->setChecked(shown.contains(QLatin1String(key)));
            ll->addWidget(c);
            boxes.emplace_back(QString::fromLatin1(key), c);
        }
        ll->addStretch();
        tabs->addTab(labels, QStringLiteral("数据标志"));
        // 系列次序: the series in drawing order, 上移 and 下移.
        auto *orderTab = new QWidget;
        auto *ol = new QGridLayout(orderTab);
        auto *list = new QListWidget(orderTab);
        list->setObjectName(QStringLiteral("seriesOrder"));
        QStringList order = chart.option(QStringLiteral("order")).split(u',', Qt::SkipEmptyParts);
        if (order.size() != int(data.names.size())) {
            order.clear();
            for (int s = 0; s < int(data.names.size()); ++s)
                order << QString::number(s + 1);
        }
        for (const QString &o : order) {
            auto *item = new QListWidgetItem(data.names.value(o.toInt() - 1), list);
            item->setData(Qt::UserRole, o);
        }
        list->setCurrentRow(0);
        auto *up = new QPushButton(QStringLiteral("上移(&U)"), orderTab);
        up->setObjectName(QStringLiteral("moveUp"));
        auto *down = new QPushButton(QStringLiteral("下移(&D)"), orderTab);
        down->setObjectName(QStringLiteral("moveDown"));
        auto move = [list](int by) {
            const int row = list->currentRow();
            if (row < 0 || row + by < 0 || row + by >= list->count())
                return;
            QListWidgetItem *item = list->takeItem(row);
            list->insertItem(row + by, item);
            list->setCurrentRow(row + by);
        };
        QObject::connect(up, &QPushButton::clicked, orderTab, [move] { move(-1); });
        QObject::connect(down, &QPushButton::clicked, orderTab, [move] { move(1); });
        ol->addWidget(new QLabel(QStringLiteral("系列次序(&O):"), orderTab), 0, 0);
        ol->addWidget(list, 1, 0, 3, 1);
        ol->addWidget(up, 1, 1);
        ol->addWidget(down, 2, 1);
        tabs->addTab(orderTab, QStringLiteral("系列次序"));
        // 选项: 重叠比例 and 分类间距.
        auto *optionTab = new QWidget;
        auto *opl = new QFormLayout(optionTab);
        auto *overlap = new QSpinBox(optionTab);
        overlap->setObjectName(QStringLiteral("overlap"));
        overlap->setRange(-100, 100);
        overlap->setValue(chart.option(QStringLiteral("overlap")).toInt());
        auto *gap = new QSpinBox(optionTab);
        gap->setObjectName(QStringLiteral("gap"));
        gap->setRange(0, 500);
        gap->setValue(chart.option(QStringLiteral("gap")).toInt());
        opl->addRow(QStringLiteral("重叠比例(&O):"), overlap);
        opl->addRow(QStringLiteral("分类间距(&W):"), gap);
        auto *vary = new QCheckBox(QStringLiteral("依数据点分色(&V)"), optionTab);
        vary->setEnabled(false);
        opl->addRow(vary);
        tabs->addTab(optionTab, QStringLiteral("选项"));
        options.push_back([=, &chart](QStringList &words) {
            QStringList labelsOn;
            for (const auto &[key, c] : boxes)
                if (c->isChecked())
                    labelsOn << key;
            if (labelsOn.join(u',') != chart.option(QStringLiteral("labels")))
                words << QStringLiteral("labels=") + labelsOn.join(u',');
            QStringList newOrder;
            for (int i = 0; i < list->count(); ++i)
                newOrder << list->item(i)->data(Qt::UserRole).toString();
            QString why;
            const auto normal = normalChartOption(QStringLiteral("order"), newOrder.join(u','), &why);
            if (normal && *normal != chart.option(QStringLiteral("order")))
                words << QStringLiteral("order=") + (normal->isEmpty() ? QString() : *normal);
            if (QString::number(overlap->value()) != chart.option(QStringLiteral("overlap")))
                words << QStringLiteral("overlap=%1").arg(overlap->value());
            if (QString::number(gap->value()) != chart.option(QStringLiteral("gap")))
                words << QStringLiteral("gap=%1").arg(gap->value());
        });
    }
    if (part == QLatin1String("area")) {
        auto *w = new QWidget;
        auto *l = new QVBoxLayout(w);
        auto *box = new QGroupBox(QStringLiteral("对象位置"), w);
        auto *bl = new QVBoxLayout(box);
        auto *moveSize = new QRadioButton(QStringLiteral("大小、位置随单元格而变(&S)"), box);
        moveSize->setChecked(true);
        bl->addWidget(moveSize);
        bl->addWidget(new QRadioButton(QStringLiteral("大小固定，位置随单元格而变(&M)"), box));
        bl->addWidget(new QRadioButton(QStringLiteral("大小、位置均固定(&D)"), box));
        l->addWidget(box);
        auto *print = new QCheckBox(QStringLiteral("打印对象(&P)"), w);
        print->setChecked(true);
        auto *locked = new QCheckBox(QStringLiteral("锁定(&L)"), w);
        locked->setChecked(true);
        l->addWidget(print);
        l->addWidget(locked);
        l->addStretch();
        tabs->addTab(w, QStringLiteral("属性"));
        // 图案's 阴影 and 圆角 for the chart area.
    }
    pageKeys(tabs);
    layout->addWidget(tabs);
    layout->addWidget(okCancel(d));
    d->resize(460, 380);
    QStringList steps;
    if (d->exec() == QDialog::Accepted) {
        Gathered g;
        for (const Reader &r : readers)
            r(g);
        QStringList words;
        for (const auto &[key, value] : g.format) {
            if (value != get(chart, part, key.toLatin1().constData()))
                words << quoteWord(key + u'=' + value);
        }
        if (!words.isEmpty())
            steps << QStringLiteral("chartformat %1 %2 %3").arg(index).arg(part, words.join(u' '));
        QStringList chartWords;
        for (const auto &o : options)
            o(chartWords);
        if (!chartWords.isEmpty())
            steps << QStringLiteral("chartset %1 %2").arg(index).arg(chartWords.join(u' '));
    }
    delete d;
    return steps.join(u'\n');
}

} // namespace dialogs
