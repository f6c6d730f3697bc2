#include "TextWizard.h"

#include "DialogKit.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

using namespace velmora::formula;

namespace dialogs {

QStringList TextWizardChoice::words(bool import) const
{
    QStringList w;
    if (!dest.isEmpty())
        w << QStringLiteral("dest=") + (dest == QLatin1String("new") ? dest : QLatin1Char('=') + dest);
    if (import && start > 1)
        w << QStringLiteral("start=%1").arg(start);
    return w + split.words();
}

BreakRuler::BreakRuler(const QStringList &lines, QWidget *parent) : QWidget(parent), m_lines(lines)
{
    setObjectName(QStringLiteral("breakRuler"));
    QFont mono(QStringLiteral("Monospace"));
    mono.setStyleHint(QFont::TypeWriter);
    mono.setPointSize(9);
    setFont(mono);
    const QFontMetrics fm(mono);
    // Every character one cell wide, Chinese ones too, so that a position is a character count.
    m_cell = std::max(fm.horizontalAdvance(u'0'), fm.horizontalAdvance(QStringLiteral("汉")) * 2 / 3);
    m_lineHeight = fm.height();
    for (const QString &l : m_lines)
        m_longest = std::max(m_longest, int(l.size()));
    setMouseTracking(false);
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Base);
}

QSize BreakRuler::sizeHint() const
{
    return {xOf(std::max(m_longest, 40)) + m_cell * 2, m_rulerHeight + m_lineHeight * int(std::max<qsizetype>(m_lines.size(), 5)) + 4};
}

int BreakRuler::xOf(int at) const
{
    return 4 + at * m_cell;
}

int BreakRuler::atX(int x) const
{
    return std::max(0, (x - 4 + m_cell / 2) / m_cell);
}

int BreakRuler::nearBreak(int x) const
{
    for (size_t i = 0; i < m_breaks.size(); ++i) {
        if (std::abs(xOf(m_breaks[i]) - x) <= std::max(3, m_cell / 2))
            return int(i);
    }
    return -1;
}

void BreakRuler::setBreaks(const std::vector<int> &breaks)
{
    m_breaks = breaks;
    tidy();
    update();
}

void BreakRuler::tidy()
{
    std::erase_if(m_breaks, [&](int b) { return b <= 0 || b >= std::max(m_longest, 1) + 40; });
    std::sort(m_breaks.begin(), m_breaks.end());
    m_breaks.erase(std::unique(m_breaks.begin(), m_breaks.end()), m_breaks.end());
}

void BreakRuler::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    // The ruler: a tick every character, a number every ten.
    p.setPen(Qt::black);
    for (int at = 0; xOf(at) < width(); ++at) {
        const int x = xOf(at);
        const int tall = at % 10 == 0 ? 6 : at % 5 == 0 ? 4 : 2;
        p.drawLine(x, m_rulerHeight - 1, x, m_rulerHeight - 1 - tall);
        if (at % 10 == 0 && at > 0)
            p.drawText(QRect(x - 12, 0, 24, m_rulerHeight - 6), Qt::AlignCenter, QString::number(at));
    }
    p.drawLine(0, m_rulerHeight - 1, width(), m_rulerHeight - 1);
    for (int i = 0; i < m_lines.size(); ++i) {
        const int y = m_rulerHeight + 2 + i * m_lineHeight;
        const QString &line = m_lines.at(i);
        for (qsizetype c = 0; c < line.size(); ++c)
            p.drawText(QRect(xOf(int(c)), y, m_cell, m_lineHeight), Qt::AlignCenter, QString(line.at(c)));
    }
    // The breaks: a line from the ruler down, with its arrow head.
    p.setPen(QPen(Qt::black, 1));
    for (const int b : m_breaks) {
        const int x = xOf(b);
        p.drawLine(x, m_rulerHeight - 4, x, height());
        p.setBrush(Qt::black);
        p.drawPolygon(QPolygon{QPoint(x - 3, m_rulerHeight - 7), QPoint(x + 3, m_rulerHeight - 7), QPoint(x, m_rulerHeight - 3)});
    }
}

void BreakRuler::mousePressEvent(QMouseEvent *e)
{
    if (e->button() != Qt::LeftButton)
        return;
    const int x = int(e->position().x());
    m_dragging = nearBreak(x);
    if (m_dragging < 0) {
        const int at = atX(x);
        if (at <= 0)
            return;
        m_breaks.push_back(at);
        tidy();
        m_dragging = int(std::find(m_breaks.begin(), m_breaks.end(), at) - m_breaks.begin());
        update();
        emit breaksChanged();
    }
}

void BreakRuler::mouseMoveEvent(QMouseEvent *e)
{
    if (m_dragging < 0 || m_dragging >= int(m_breaks.size()))
        return;
    m_breaks[size_t(m_dragging)] = atX(int(e->position().x()));
    update();
}

void BreakRuler::mouseReleaseEvent(QMouseEvent *e)
{
    if (m_dragging < 0 || m_dragging >= int(m_breaks.size()))
        return;
    const int x = int(e->position().x());
    // Dragged off the text, the break goes.
    if (x < 0 || x > width() || atX(x) <= 0)
        m_breaks.erase(m_breaks.begin() + m_dragging);
    else
        m_breaks[size_t(m_dragging)] = atX(x);
    m_dragging = -1;
    tidy();
    update();
    emit breaksChanged();
}

void BreakRuler::mouseDoubleClickEvent(QMouseEvent *e)
{
    const int i = nearBreak(int(e->position().x()));
    if (i < 0)
        return;
    m_breaks.erase(m_breaks.begin() + i);
    update();
    emit breaksChanged();
}

namespace {

const std::pair<const char *, const char *> kOrigins[] = {
    {"936", "936 : 简体中文(GB2312)"}, {"65001", "65001 : Unicode (UTF-8)"}, {"950", "950 : 繁体中文(Big5)"},
    {"437", "437 : OEM 美国"},        {"1252", "1252 : 西欧(Windows)"}};

const std::pair<const char *, const char *> kFormatNames[] = {{"general", "常规"}, {"text", "文本"}, {"skip", "忽略列"}};

QString formatCaption(const QString &format)
{
    for (const auto &[key, name] : kFormatNames) {
        if (format == QLatin1String(key))
            return QString::fromUtf8(name);
    }
    return format.toUpper(); // YMD …
}

// The preview of the fields as a grid, one row per line, captions on top.
void fillPreview(QTableWidget *table, const QStringList &lines, const TextSplit &split, bool captions)
{
    int columns = 1;
    std::vector<QStringList> rows;
    for (const QString &line : lines) {
        rows.push_back(splitLine(line, split));
        columns = std::max(columns, int(rows.back().size()));
    }
    table->clear();
    table->setRowCount(int(rows.size()));
    table->setColumnCount(columns);
    QStringList heads;
    for (int c = 0; c < columns; ++c)
        heads << (captions ? formatCaption(c < split.formats.size() ? split.formats.at(c) : QStringLiteral("general")) : QString());
    table->setHorizontalHeaderLabels(heads);
    for (int r = 0; r < int(rows.size()); ++r) {
        for (int c = 0; c < rows[size_t(r)].size(); ++c) {
            auto *item = new QTableWidgetItem(rows[size_t(r)].at(c));
            item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
            table->setItem(r, c, item);
        }
    }
    table->resizeColumnsToContents();
}

QTableWidget *previewTable(QWidget *parent, const char *name)
{
    auto *t = new QTableWidget(parent);
    t->setObjectName(QString::fromLatin1(name));
    t->verticalHeader()->hide();
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    t->setSelectionBehavior(QAbstractItemView::SelectColumns);
    t->setSelectionMode(QAbstractItemView::SingleSelection);
    t->setMinimumHeight(110);
    return t;
}

QLabel *previewLabel(QWidget *parent, QWidget *preview)
{
    auto *label = new QLabel(QStringLiteral("数据预览(&P)"), parent);
    label->setBuddy(preview);
    return label;
}

// 步骤之1: 原始数据类型 (and for a file, where to start and its 文件原始格式) over the raw lines.
struct StepOne {
    QWidget *page;
    QRadioButton *delimited, *fixed;
    QSpinBox *startRow = nullptr;
    QComboBox *origin = nullptr;
    QPlainTextEdit *rawPreview;
};

StepOne stepOne(QWidget *parent, const QStringList &allLines, bool import)
{
    StepOne s;
    auto *one = s.page = new QWidget(parent);
    auto *oneLayout = new QVBoxLayout(one);
    oneLayout->addWidget(new QLabel(QStringLiteral("%1判定您的数据具有分隔符。\n若一切设置无误，请单击“下一步”，否则请选择最合适的数据类型。")
                                        .arg(import ? QStringLiteral("文本导入向导") : QStringLiteral("文本分列向导")),
                                    one));
    auto *kind = new QGroupBox(QStringLiteral("原始数据类型"), one);
    auto *kindLayout = new QGridLayout(kind);
    kindLayout->addWidget(new QLabel(QStringLiteral("请选择最合适的文件类型："), kind), 0, 0, 1, 2);
    auto *delimited = s.delimited = new QRadioButton(QStringLiteral("分隔符号(&D)"), kind);
    delimited->setObjectName(QStringLiteral("delimited"));
    delimited->setChecked(true);
    auto *fixed = s.fixed = new QRadioButton(QStringLiteral("固定宽度(&W)"), kind);
    fixed->setObjectName(QStringLiteral("fixedWidth"));
    kindLayout->addWidget(delimited, 1, 0);
    kindLayout->addWidget(new QLabel(QStringLiteral("- 用分隔字符，如逗号或制表符分隔每个字段"), kind), 1, 1);
    kindLayout->addWidget(fixed, 2, 0);
    kindLayout->addWidget(new QLabel(QStringLiteral("- 每列字段加空格对齐"), kind), 2, 1);
    oneLayout->addWidget(kind);
    if (import) {
        auto *row = new QHBoxLayout;
        auto *startRow = s.startRow = new QSpinBox(one);
        startRow->setObjectName(QStringLiteral("startRow"));
        startRow->setRange(1, std::max<int>(1, int(allLines.size())));
        auto *startLabel = new QLabel(QStringLiteral("导入起始行(&R):"), one);
        startLabel->setBuddy(startRow);
        auto *origin = s.origin = new QComboBox(one);
        origin->setObjectName(QStringLiteral("origin"));
        for (const auto &[code, label] : kOrigins)
            origin->addItem(QString::fromUtf8(label), QString::fromLatin1(code));
        auto *originLabel = new QLabel(QStringLiteral("文件原始格式(&O):"), one);
        originLabel->setBuddy(origin);
        row->addWidget(startLabel);
        row->addWidget(startRow);
        row->addSpacing(12);
        row->addWidget(originLabel);
        row->addWidget(origin, 1);
        oneLayout->addLayout(row);
    }
    auto *rawPreview = s.rawPreview = new QPlainTextEdit(one);
    rawPreview->setObjectName(QStringLiteral("rawPreview"));
    rawPreview->setReadOnly(true);
    rawPreview->setLineWrapMode(QPlainTextEdit::NoWrap);
    oneLayout->addWidget(new QLabel(QStringLiteral("预览选定数据："), one));
    oneLayout->addWidget(rawPreview, 1);
    return s;

}

// 步骤之2 of 分隔符号: the separators, 连续分隔符号视为单个处理, 文本识别符号, the split preview.
struct StepSeparators {
    QWidget *page;
    std::vector<std::pair<QCheckBox *, QChar>> checks;
    QCheckBox *other, *merge;
    QLineEdit *otherChar;
    QComboBox *quote;
    QTableWidget *preview;
};

StepSeparators stepSeparators(QWidget *parent)
{
    StepSeparators s;
    auto *twoD = s.page = new QWidget(parent);
    auto *twoDLayout = new QVBoxLayout(twoD);
    twoDLayout->addWidget(new QLabel(QStringLiteral("请设置分列数据所包含的分隔符号。在预览窗口内可看到分列的效果。"), twoD));
    auto *seps = new QGroupBox(QStringLiteral("分隔符号"), twoD);
    auto *sepsLayout = new QGridLayout(seps);
    const std::tuple<const char *, const char *, QChar> sepBoxes[] = {
        {"Tab 键(&T)", "sepTab", u'\t'}, {"分号(&M)", "sepSemicolon", u';'}, {"逗号(&C)", "sepComma", u','}, {"空格(&S)", "sepSpace", u' '}};
    auto &sepChecks = s.checks;
    int at = 0;
    for (const auto &[label, objectName, c] : sepBoxes) {
        auto *box = new QCheckBox(QString::fromUtf8(label), seps);
        box->setObjectName(QString::fromLatin1(objectName));
        box->setChecked(c == u'\t');
        sepsLayout->addWidget(box, at % 2, at / 2);
        sepChecks.emplace_back(box, c);
        ++at;
    }
    auto *otherBox = s.other = new QCheckBox(QStringLiteral("其他(&O):"), seps);
    otherBox->setObjectName(QStringLiteral("sepOther"));
    auto *otherChar = s.otherChar = new QLineEdit(seps);
    otherChar->setObjectName(QStringLiteral("otherChar"));
    otherChar->setMaxLength(1);
    otherChar->setFixedWidth(30);
    sepsLayout->addWidget(otherBox, 0, 2);
    sepsLayout->addWidget(otherChar, 0, 3);
    twoDLayout->addWidget(seps);
    auto *mergeBox = s.merge = new QCheckBox(QStringLiteral("连续分隔符号视为单个处理(&R)"), twoD);
    mergeBox->setObjectName(QStringLiteral("mergeSeparators"));
    auto *quoteBox = s.quote = new QComboBox(twoD);
    quoteBox->setObjectName(QStringLiteral("textQualifier"));
    quoteBox->addItem(QStringLiteral("\""), QStringLiteral("\""));
    quoteBox->addItem(QStringLiteral("'"), QStringLiteral("'"));
    quoteBox->addItem(QStringLiteral("{无}"), QString());
    auto *quoteLabel = new QLabel(QStringLiteral("文本识别符号(&Q):"), twoD);
    quoteLabel->setBuddy(quoteBox);
    auto *quoteRow = new QHBoxLayout;
    quoteRow->addWidget(mergeBox);
    quoteRow->addStretch(1);
    quoteRow->addWidget(quoteLabel);
    quoteRow->addWidget(quoteBox);
    twoDLayout->addLayout(quoteRow);
    auto *twoPreview = s.preview = previewTable(twoD, "splitPreview");
    twoDLayout->addWidget(previewLabel(twoD, twoPreview));
    twoDLayout->addWidget(twoPreview, 1);
    return s;

}

// 步骤之2 of 固定宽度: the ruler over the lines where the breaks are set.
QWidget *stepBreaks(QWidget *parent, const QStringList &allLines, BreakRuler **rulerOut)
{
    auto *twoF = new QWidget(parent);
    auto *twoFLayout = new QVBoxLayout(twoF);
    twoFLayout->addWidget(new QLabel(QStringLiteral("请在预览窗口内设置字段宽度（列间隔）。\n有箭头的垂线为分列线。\n"
                                                    "要建立分列线，请单击要建立分列处。\n要清除分列线，请双击分列线。\n"
                                                    "要移动分列线位置，请按住分列线并拖至指定位置。"),
                                     twoF));
    auto *ruler = new BreakRuler(allLines, twoF);
    if (rulerOut)
        *rulerOut = ruler;
    auto *rulerScroll = new QScrollArea(twoF);
    rulerScroll->setWidget(ruler);
    rulerScroll->setWidgetResizable(false);
    twoFLayout->addWidget(previewLabel(twoF, rulerScroll));
    twoFLayout->addWidget(rulerScroll, 1);
    return twoF;

}

// 步骤之3: 列数据格式 of the column picked in the preview, and (分列) 目标区域.
struct StepFormats {
    QWidget *page;
    QRadioButton *asGeneral, *asText, *asDate, *asSkip;
    QComboBox *dateOrder;
    QButtonGroup *buttons;
    QLineEdit *target = nullptr;
    QTableWidget *preview;
};

StepFormats stepFormats(QWidget *parent, bool import, const QString &dest)
{
    StepFormats s;
    auto *three = s.page = new QWidget(parent);
    auto *threeLayout = new QVBoxLayout(three);
    auto *formatRow = new QHBoxLayout;
    auto *formatGroup = new QGroupBox(QStringLiteral("列数据格式"), three);
    auto *formatLayout = new QGridLayout(formatGroup);
    auto *asGeneral = s.asGeneral = new QRadioButton(QStringLiteral("常规(&G)"), formatGroup);
    asGeneral->setObjectName(QStringLiteral("formatGeneral"));
    auto *asText = s.asText = new QRadioButton(QStringLiteral("文本(&T)"), formatGroup);
    asText->setObjectName(QStringLiteral("formatText"));
    auto *asDate = s.asDate = new QRadioButton(QStringLiteral("日期(&D):"), formatGroup);
    asDate->setObjectName(QStringLiteral("formatDate"));
    auto *dateOrder = s.dateOrder = new QComboBox(formatGroup);
    dateOrder->setObjectName(QStringLiteral("dateOrder"));
    for (const char *o : {"ymd", "mdy", "dmy", "ydm", "myd", "dym"})
        dateOrder->addItem(QString::fromLatin1(o).toUpper(), QString::fromLatin1(o));
    auto *asSkip = s.asSkip = new QRadioButton(QStringLiteral("不导入此列(跳过)(&I)"), formatGroup);
    asSkip->setObjectName(QStringLiteral("formatSkip"));
    auto *formatButtons = s.buttons = new QButtonGroup(three);
    formatButtons->addButton(asGeneral);
    formatButtons->addButton(asText);
    formatButtons->addButton(asDate);
    formatButtons->addButton(asSkip);
    asGeneral->setChecked(true);
    formatLayout->addWidget(asGeneral, 0, 0);
    formatLayout->addWidget(asText, 1, 0);
    formatLayout->addWidget(asDate, 2, 0);
    formatLayout->addWidget(dateOrder, 2, 1);
    formatLayout->addWidget(asSkip, 3, 0, 1, 2);
    formatRow->addWidget(formatGroup);
    auto *generalNote = new QLabel(QStringLiteral("“常规”数据格式将数值转换成数字，日期值会转换成日期，其余数据则转换成文本。"), three);
    generalNote->setWordWrap(true);
    formatRow->addWidget(generalNote, 1);
    threeLayout->addWidget(new QLabel(QStringLiteral("此屏内容可选择各列，并设置其数据格式。"), three));
    threeLayout->addLayout(formatRow);
    if (!import) {
        auto *targetRow = new QHBoxLayout;
        auto *target = s.target = new QLineEdit(three);
        target->setObjectName(QStringLiteral("destination"));
        target->setText(QLatin1Char('=') + dest);
        auto *targetLabel = new QLabel(QStringLiteral("目标区域(&E):"), three);
        targetLabel->setBuddy(target);
        targetRow->addWidget(targetLabel);
        targetRow->addWidget(target, 1);
        threeLayout->addLayout(targetRow);
    }
    auto *threePreview = s.preview = previewTable(three, "formatPreview");
    threeLayout->addWidget(previewLabel(three, threePreview));
    threeLayout->addWidget(threePreview, 1);
    return s;

}

} // namespace

std::optional<TextWizardChoice> textWizard(QWidget *parent, const QStringList &allLines, bool import, const QString &dest)
{
    const QString name = import ? QStringLiteral("文本导入向导") : QStringLiteral("文本分列向导");
    QDialog *d = makeDialog(parent, name, "textWizard");
    d->resize(560, 460);
    auto *layout = new QVBoxLayout(d);
    auto *pages = new QStackedWidget(d);
    pages->setObjectName(QStringLiteral("wizardPages"));
    layout->addWidget(pages, 1);
    TextWizardChoice choice;
    choice.dest = dest;
    choice.origin = QStringLiteral("936");
    choice.split.fixed = false;
    // 逗号-separated lines are the common case of a text file; tabs are the default.
    auto lines = [&] { return allLines.mid(choice.start - 1); };

    const StepOne first = stepOne(pages, allLines, import);
    pages->addWidget(first.page);
    QRadioButton *const delimited = first.delimited, *const fixed = first.fixed;
    QSpinBox *const startRow = first.startRow;
    QComboBox *const origin = first.origin;
    QPlainTextEdit *const rawPreview = first.rawPreview;
    const StepSeparators second = stepSeparators(pages);
    pages->addWidget(second.page);
    const auto &sepChecks = second.checks;
    QCheckBox *const otherBox = second.other, *const mergeBox = second.merge;
    QLineEdit *const otherChar = second.otherChar;
    QComboBox *const quoteBox = second.quote;
    QTableWidget *const twoPreview = second.preview;
    BreakRuler *ruler = nullptr;
    pages->addWidget(stepBreaks(pages, allLines, &ruler));
    const StepFormats third = stepFormats(pages, import, dest);
    pages->addWidget(third.page);
    QRadioButton *const asGeneral = third.asGeneral, *const asText = third.asText, *const asDate = third.asDate,
                        *const asSkip = third.asSkip;
    QComboBox *const dateOrder = third.dateOrder;
    QButtonGroup *const formatButtons = third.buttons;
    QLineEdit *const target = third.target;
    QTableWidget *const threePreview = third.preview;

    // Buttons: 取消 < 上一步 下一步 > 完成
    auto *buttons = new QHBoxLayout;
    auto *stepLabel = new QLabel(d);
    stepLabel->setObjectName(QStringLiteral("wizardStep"));
    auto *cancel = new QPushButton(QStringLiteral("取消"), d);
    auto *back = new QPushButton(QStringLiteral("< 上一步(&B)"), d);
    back->setObjectName(QStringLiteral("back"));
    auto *next = new QPushButton(QStringLiteral("下一步(&N) >"), d);
    next->setObjectName(QStringLiteral("next"));
    auto *finish = new QPushButton(QStringLiteral("完成(&F)"), d);
    finish->setObjectName(QStringLiteral("finish"));
    cancel->setObjectName(QStringLiteral("cancel"));
    for (QPushButton *b : {cancel, back, next, finish})
        b->setAutoDefault(false);
    next->setDefault(true);
    buttons->addWidget(stepLabel);
    buttons->addStretch(1);
    buttons->addWidget(cancel);
    buttons->addWidget(back);
    buttons->addWidget(next);
    buttons->addWidget(finish);
    layout->addLayout(buttons);

    int step = 1;
    int column = 0; // the column 步骤之3 formats
    auto readSplit = [&] {
        choice.split.fixed = fixed->isChecked();
        QString s;
        for (const auto &[box, c] : sepChecks) {
            if (box->isChecked())
                s += c;
        }
        if (otherBox->isChecked() && !otherChar->text().isEmpty())
            s += otherChar->text().at(0);
        choice.split.separators = s;
        choice.split.merge = mergeBox->isChecked();
        const QString q = quoteBox->currentData().toString();
        choice.split.quote = q.isEmpty() ? QChar() : q.at(0);
        choice.split.breaks = ruler->breaks();
    };
    auto refresh = [&] {
        readSplit();
        QString raw;
        const QStringList shown = lines();
        for (int i = 0; i < shown.size() && i < 200; ++i)
            raw += QStringLiteral("%1 %2\n").arg(choice.start + i, 3).arg(shown.at(i));
        rawPreview->setPlainText(raw);
        fillPreview(twoPreview, shown, choice.split, false);
        fillPreview(threePreview, shown, choice.split, true);
        if (column < threePreview->columnCount())
            threePreview->selectColumn(column);
        const QString current = column < choice.split.formats.size() ? choice.split.formats.at(column) : QStringLiteral("general");
        QSignalBlocker block(formatButtons);
        if (current == QLatin1String("text")) asText->setChecked(true);
        else if (current == QLatin1String("skip")) asSkip->setChecked(true);
        else if (current == QLatin1String("general")) asGeneral->setChecked(true);
        else {
            asDate->setChecked(true);
            dateOrder->setCurrentIndex(std::max(0, dateOrder->findData(current)));
        }
    };
    auto show = [&] {
        pages->setCurrentIndex(step == 1 ? 0 : step == 3 ? 3 : fixed->isChecked() ? 2 : 1);
        stepLabel->setText(QStringLiteral("%1 - 步骤之 %2 (共 3 步)").arg(name).arg(step));
        d->setWindowTitle(QStringLiteral("%1 - 步骤之 %2 (共 3 步)").arg(name).arg(step));
        back->setEnabled(step > 1);
        next->setEnabled(step < 3);
        refresh();
    };
    // A column's format as chosen in 步骤之3.
    auto setFormat = [&] {
        QString f = asText->isChecked() ? QStringLiteral("text")
                    : asSkip->isChecked() ? QStringLiteral("skip")
                    : asDate->isChecked() ? dateOrder->currentData().toString()
                                          : QStringLiteral("general");
        while (choice.split.formats.size() <= column)
            choice.split.formats << QStringLiteral("general");
        choice.split.formats[column] = f;
        refresh();
    };
    QObject::connect(formatButtons, &QButtonGroup::buttonClicked, d, setFormat);
    QObject::connect(dateOrder, &QComboBox::currentIndexChanged, d, [&] {
        asDate->setChecked(true);
        setFormat();
    });
    QObject::connect(threePreview, &QTableWidget::cellPressed, d, [&](int, int c) {
        column = c;
        refresh();
    });
    QObject::connect(threePreview->horizontalHeader(), &QHeaderView::sectionPressed, d, [&](int c) {
        column = c;
        refresh();
    });
    for (const auto &pair : sepChecks)
        QObject::connect(pair.first, &QCheckBox::toggled, d, refresh);
    QObject::connect(otherBox, &QCheckBox::toggled, d, refresh);
    QObject::connect(otherChar, &QLineEdit::textChanged, d, [&] {
        if (!otherChar->text().isEmpty())
            otherBox->setChecked(true);
        refresh();
    });
    QObject::connect(mergeBox, &QCheckBox::toggled, d, refresh);
    QObject::connect(quoteBox, &QComboBox::currentIndexChanged, d, refresh);
    QObject::connect(ruler, &BreakRuler::breaksChanged, d, refresh);
    if (startRow) {
        QObject::connect(startRow, &QSpinBox::valueChanged, d, [&](int v) {
            choice.start = v;
            refresh();
        });
    }
    QObject::connect(fixed, &QRadioButton::toggled, d, [&](bool on) {
        // 固定宽度 proposes the breaks where every line has spaces.
        if (on && ruler->breaks().empty())
            ruler->setBreaks(proposedBreaks(lines()));
        refresh();
    });
    QObject::connect(next, &QPushButton::clicked, d, [&] {
        step = std::min(3, step + 1);
        show();
    });
    QObject::connect(back, &QPushButton::clicked, d, [&] {
        step = std::max(1, step - 1);
        show();
    });
    QObject::connect(cancel, &QPushButton::clicked, d, &QDialog::reject);
    QObject::connect(finish, &QPushButton::clicked, d, &QDialog::accept);
    show();
    // A separator of the text the lines use most is checked for the candidate, as the wizard guesses.
    delimited->setFocus();
    const bool accepted = d->exec() == QDialog::Accepted;
    readSplit();
    if (accepted && target)
        choice.dest = target->text().trimmed().remove(u'=');
    if (accepted && origin)
        choice.origin = origin->currentData().toString();
    delete d;
    if (!accepted)
        return std::nullopt;
    return choice;
}

} // namespace dialogs
