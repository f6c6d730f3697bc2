// 数据→有效性: the 设置, 输入信息 and 出错警告 tabs, giving one validate step.
#include "Dialogs.h"
#include "DialogKit.h"

#include "Validation.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>

using namespace velmora::formula;

namespace dialogs {

namespace {

// Turns each real line break into the two characters backslash and n, so a multi-line message fits
// in one word of the step.
QString oneLine(const QString &text)
{
    QString t = text;
    return t.replace(QLatin1Char('\n'), QLatin1String("\\n"));
}

// Undoes oneLine when a stored rule is loaded, so "a\nb" comes back as two lines in the edit box.
QString lines(const QString &text)
{
    QString t = text;
    return t.replace(QLatin1String("\\n"), QLatin1String("\n"));
}

} // namespace

// Any style other than "warning" or "information", including "stop" and an empty string, gets the
// critical message-box icon.
QIcon validationStyleIcon(const QString &style)
{
    QStyle *s = QApplication::style();
    if (style == QLatin1String("warning"))
        return s->standardIcon(QStyle::SP_MessageBoxWarning);
    if (style == QLatin1String("information"))
        return s->standardIcon(QStyle::SP_MessageBoxInformation);
    return s->standardIcon(QStyle::SP_MessageBoxCritical);
}

// Builds the dialog, fills it from `current` (or a default rule), then reruns it until 确定 yields a
// validate step that a copy of `book` accepts. It returns that step as text, "validate <range>
// off" when nothing is left to set, or an empty string when the dialog is cancelled. The caller
// runs the step itself.
QString dataValidation(QWidget *parent, const Workbook &book, const QString &range, const Validation *current)
{
    QDialog *d = makeDialog(parent, QStringLiteral("数据有效性"), "validationDialog");
    auto *layout = new QVBoxLayout(d);
    auto *tabs = new QTabWidget(d);
    tabs->setObjectName(QStringLiteral("validationTabs"));
    pageKeys(tabs);

    // 设置
    auto *page = new QWidget(tabs);
    tabs->addTab(page, QStringLiteral("设置"));
    auto *pageLayout = new QVBoxLayout(page);
    auto *group = new QGroupBox(QStringLiteral("有效性条件"), page);
    auto *grid = new QGridLayout(group);
    auto *allow = new QComboBox(group);
    allow->setObjectName(QStringLiteral("allow"));
    // Each pair is the shown label and the key kept as item data; load and the step words use only
    // the key, so this order sets only the list order, and the first entry (任何值) is what load
    // falls back to.
    const std::pair<const char *, const char *> types[] = {{"任何值", "any"},  {"整数", "whole"}, {"小数", "decimal"},
                                                           {"序列", "list"},    {"日期", "date"},  {"时间", "time"},
                                                           {"文本长度", "length"}, {"自定义", "custom"}};
    for (const auto &[label, key] : types)
        allow->addItem(QString::fromUtf8(label), QString::fromLatin1(key));
    auto *op = new QComboBox(group);
    op->setObjectName(QStringLiteral("operator"));
    // Both "between" and "notbetween" contain "between", and update and the step words use that
    // test to decide whether a second bound is needed.
    const std::pair<const char *, const char *> ops[] = {{"介于", "between"}, {"未介于", "notbetween"}, {"等于", "="},
                                                         {"不等于", "<>"},    {"大于", ">"},            {"小于", "<"},
                                                         {"大于或等于", ">="}, {"小于或等于", "<="}};
    for (const auto &[label, sign] : ops)
        op->addItem(QString::fromUtf8(label), QString::fromLatin1(sign));
    auto *blank = new QCheckBox(QStringLiteral("忽略空值(&B)"), group);
    blank->setObjectName(QStringLiteral("ignoreBlank"));
    blank->setChecked(true);
    auto *dropdown = new QCheckBox(QStringLiteral("提供下拉箭头(&I)"), group);
    dropdown->setObjectName(QStringLiteral("inCellDropdown"));
    dropdown->setChecked(true);
    auto *minimum = new QLineEdit(group);
    minimum->setObjectName(QStringLiteral("minimum"));
    auto *maximum = new QLineEdit(group);
    maximum->setObjectName(QStringLiteral("maximum"));
    auto *source = new QLineEdit(group);
    source->setObjectName(QStringLiteral("source"));
    // Left without text, because update always gives it the wording that fits the chosen type and
    // operator.
    auto *minLabel = new QLabel(group);
    auto *maxLabel = new QLabel(QStringLiteral("最大值(&X):"), group);
    auto *sourceLabel = new QLabel(QStringLiteral("来源(&S):"), group);
    minLabel->setBuddy(minimum);
    maxLabel->setBuddy(maximum);
    sourceLabel->setBuddy(source);
    auto *allowLabel = new QLabel(QStringLiteral("允许(&A):"), group);
    allowLabel->setBuddy(allow);
    auto *opLabel = new QLabel(QStringLiteral("数据(&D):"), group);
    opLabel->setBuddy(op);
    grid->addWidget(allowLabel, 0, 0);
    grid->addWidget(allow, 1, 0);
    grid->addWidget(blank, 1, 1);
    grid->addWidget(opLabel, 2, 0);
    grid->addWidget(op, 3, 0);
    grid->addWidget(dropdown, 3, 1);
    grid->addWidget(minLabel, 4, 0);
    // The three text fields span both grid columns, under the two check boxes.
    grid->addWidget(minimum, 5, 0, 1, 2);
    grid->addWidget(maxLabel, 6, 0);
    grid->addWidget(maximum, 7, 0, 1, 2);
    grid->addWidget(sourceLabel, 8, 0);
    grid->addWidget(source, 9, 0, 1, 2);
    pageLayout->addWidget(group);
    // The keyboard goes through the condition's fields first, then the boxes.
    QWidget::setTabOrder(allow, op);
    QWidget::setTabOrder(op, minimum);
    QWidget::setTabOrder(minimum, maximum);
    QWidget::setTabOrder(maximum, source);
    QWidget::setTabOrder(source, blank);
    QWidget::setTabOrder(blank, dropdown);
    auto *sameRules = new QCheckBox(QStringLiteral("对有同样设置的所有其他单元格应用这些更改(&P)"), page);
    sameRules->setObjectName(QStringLiteral("applyToSame"));
    // Only a cell under a rule wider than the selection has others to change with it.
    sameRules->setEnabled(current && rangeName(current->range) != range);
    pageLayout->addWidget(sameRules);
    auto *message = new QLabel(page);
    message->setObjectName(QStringLiteral("message"));
    message->setStyleSheet(QStringLiteral("color: #c00000;"));
    message->setWordWrap(true);
    pageLayout->addWidget(message);
    pageLayout->addStretch(1);

    // 输入信息
    auto *inputPage = new QWidget(tabs);
    tabs->addTab(inputPage, QStringLiteral("输入信息"));
    auto *inputLayout = new QVBoxLayout(inputPage);
    auto *inputShow = new QCheckBox(QStringLiteral("选定单元格时显示输入信息(&S)"), inputPage);
    inputShow->setObjectName(QStringLiteral("inputShow"));
    inputShow->setChecked(true);
    inputLayout->addWidget(inputShow);
    auto *inputGroup = new QGroupBox(QStringLiteral("选定单元格时显示下列输入信息："), inputPage);
    auto *inputGrid = new QVBoxLayout(inputGroup);
    auto *inputTitleLabel = new QLabel(QStringLiteral("标题(&T):"), inputGroup);
    auto *inputTitle = new QLineEdit(inputGroup);
    inputTitle->setObjectName(QStringLiteral("inputTitle"));
    // Both titles are capped at 32 characters; the error text is capped later, when the step is
    // built.
    inputTitle->setMaxLength(32);
    inputTitleLabel->setBuddy(inputTitle);
    auto *inputTextLabel = new QLabel(QStringLiteral("输入信息(&I):"), inputGroup);
    auto *inputText = new QPlainTextEdit(inputGroup);
    inputText->setObjectName(QStringLiteral("inputText"));
    // Tab moves to the next field instead of typing a tab character, which keeps the keyboard
    // order usable.
    inputText->setTabChangesFocus(true);
    inputTextLabel->setBuddy(inputText);
    inputGrid->addWidget(inputTitleLabel);
    inputGrid->addWidget(inputTitle);
    inputGrid->addWidget(inputTextLabel);
    inputGrid->addWidget(inputText, 1);
    inputLayout->addWidget(inputGroup, 1);

    // 出错警告
    auto *errorPage = new QWidget(tabs);
    tabs->addTab(errorPage, QStringLiteral("出错警告"));
    auto *errorLayout = new QVBoxLayout(errorPage);
    auto *errorShow = new QCheckBox(QStringLiteral("输入无效数据时显示出错警告(&S)"), errorPage);
    errorShow->setObjectName(QStringLiteral("errorShow"));
    errorShow->setChecked(true);
    errorLayout->addWidget(errorShow);
    auto *errorGroup = new QGroupBox(QStringLiteral("输入无效数据时显示下列出错警告："), errorPage);
    auto *errorGrid = new QGridLayout(errorGroup);
    auto *style = new QComboBox(errorGroup);
    style->setObjectName(QStringLiteral("errorStyle"));
    style->addItem(QStringLiteral("停止"), QStringLiteral("stop"));
    style->addItem(QStringLiteral("警告"), QStringLiteral("warning"));
    style->addItem(QStringLiteral("信息"), QStringLiteral("information"));
    auto *styleLabel = new QLabel(QStringLiteral("样式(&Y):"), errorGroup);
    styleLabel->setBuddy(style);
    auto *icon = new QLabel(errorGroup);
    icon->setObjectName(QStringLiteral("errorIcon"));
    auto *errorTitle = new QLineEdit(errorGroup);
    errorTitle->setObjectName(QStringLiteral("errorTitle"));
    errorTitle->setMaxLength(32);
    auto *errorTitleLabel = new QLabel(QStringLiteral("标题(&T):"), errorGroup);
    errorTitleLabel->setBuddy(errorTitle);
    auto *errorText = new QPlainTextEdit(errorGroup);
    errorText->setObjectName(QStringLiteral("errorText"));
    errorText->setTabChangesFocus(true);
    auto *errorTextLabel = new QLabel(QStringLiteral("错误信息(&E):"), errorGroup);
    errorTextLabel->setBuddy(errorText);
    errorGrid->addWidget(styleLabel, 0, 0);
    errorGrid->addWidget(style, 1, 0);
    // The icon takes rows 2 and 3 under the style box, level with the message label and its edit
    // box.
    errorGrid->addWidget(icon, 2, 0, 2, 1, Qt::AlignCenter);
    errorGrid->addWidget(errorTitleLabel, 0, 1);
    errorGrid->addWidget(errorTitle, 1, 1);
    errorGrid->addWidget(errorTextLabel, 2, 1);
    errorGrid->addWidget(errorText, 3, 1);
    errorGrid->setColumnStretch(1, 1);
    errorLayout->addWidget(errorGroup, 1);

    layout->addWidget(tabs);
    // 全部清除 on the left, as the original has it.
    auto *buttons = new QHBoxLayout;
    auto *clearAll = new QPushButton(QStringLiteral("全部清除(&C)"), d);
    clearAll->setObjectName(QStringLiteral("clearAll"));
    buttons->addWidget(clearAll);
    buttons->addStretch(1);
    buttons->addWidget(okCancel(d));
    layout->addLayout(buttons);

    // findData returns -1 for a value not in the list, and std::max turns that into index 0, so an
    // unknown type, operator or style shows as 任何值, 介于 or 停止.
    auto load = [=](const Validation &v) {
        allow->setCurrentIndex(std::max(0, allow->findData(v.type)));
        op->setCurrentIndex(std::max(0, op->findData(v.op)));
        minimum->setText(v.min);
        maximum->setText(v.max);
        source->setText(v.source);
        blank->setChecked(v.blank);
        dropdown->setChecked(v.dropdown);
        inputShow->setChecked(v.inputShow);
        inputTitle->setText(v.inputTitle);
        inputText->setPlainText(lines(v.inputText));
        errorShow->setChecked(v.errorShow);
        style->setCurrentIndex(std::max(0, style->findData(v.errorStyle)));
        errorTitle->setText(v.errorTitle);
        errorText->setPlainText(lines(v.errorText));
    };
    // load runs before update is connected to any signal, so its changes set no visibility; the
    // call to update after the connections does that.
    load(current ? *current : Validation{});
    // Only the fields the chosen kind of rule uses are open, named as it names them.
    auto update = [=] {
        const QString type = allow->currentData().toString();
        const bool compared = QStringList{QStringLiteral("whole"), QStringLiteral("decimal"), QStringLiteral("date"), QStringLiteral("time"),
                                          QStringLiteral("length")}.contains(type);
        const bool two = op->currentData().toString().contains(QLatin1String("between"));
        const bool list = type == QLatin1String("list");
        const bool custom = type == QLatin1String("custom");
        opLabel->setVisible(compared);
        op->setVisible(compared);
        minLabel->setVisible(compared);
        minimum->setVisible(compared);
        maxLabel->setVisible(compared && two);
        maximum->setVisible(compared && two);
        sourceLabel->setVisible(list || custom);
        source->setVisible(list || custom);
        sourceLabel->setText(custom ? QStringLiteral("公式(&F):") : QStringLiteral("来源(&S):"));
        blank->setEnabled(type != QLatin1String("any"));
        dropdown->setVisible(list);
        QString low = two ? QStringLiteral("最小值(&M):") : QStringLiteral("数值(&V):");
        QString high = QStringLiteral("最大值(&X):");
        if (type == QLatin1String("date")) {
            low = two ? QStringLiteral("开始日期(&S):") : QStringLiteral("日期(&A):");
            high = QStringLiteral("结束日期(&N):");
        } else if (type == QLatin1String("time")) {
            low = two ? QStringLiteral("开始时间(&S):") : QStringLiteral("时间(&M):");
            high = QStringLiteral("结束时间(&N):");
        } else if (type == QLatin1String("length")) {
            low = two ? QStringLiteral("最小值(&M):") : QStringLiteral("长度(&L):");
        }
        minLabel->setText(low);
        maxLabel->setText(high);
        // Disabling a group leaves its texts in place; the step still writes them even when
        // display is turned off.
        inputGroup->setEnabled(inputShow->isChecked());
        errorGroup->setEnabled(errorShow->isChecked());
        // Redrawn on every update, so the icon follows the chosen style right away.
        icon->setPixmap(validationStyleIcon(style->currentData().toString()).pixmap(32, 32));
    };
    QObject::connect(allow, &QComboBox::currentIndexChanged, d, update);
    QObject::connect(op, &QComboBox::currentIndexChanged, d, update);
    QObject::connect(style, &QComboBox::currentIndexChanged, d, update);
    QObject::connect(inputShow, &QCheckBox::toggled, d, update);
    QObject::connect(errorShow, &QCheckBox::toggled, d, update);
    // Gives the first-shown state after load, since none of the signals above were connected while
    // load ran.
    update();
    QObject::connect(clearAll, &QPushButton::clicked, d, [=] {
        // Empties the tabs; 确定 then drops the rule.
        load(Validation{});
        update();
    });
    allow->setFocus();
    QString step;
    // Each failed trial leads back here and shows the same dialog again with its fields kept.
    // Cancel ends the loop with step empty: either never set, or cleared after the last failure.
    while (d->exec() == QDialog::Accepted) {
        const QString type = allow->currentData().toString();
        // The wider rule's range is used only when the box is checked and a current rule exists;
        // otherwise the selection passed in is used.
        const QString target = sameRules->isChecked() && current ? rangeName(current->range) : range;
        QStringList words;
        // Each key=value pair goes through quoteWord as one word, so a value with spaces stays one
        // word after the join.
        auto add = [&](const char *key, const QString &value) { words << quoteWord(QString::fromLatin1(key) + u'=' + value); };
        add("type", type);
        if (type == QLatin1String("list")) {
            add("source", source->text().trimmed());
        } else if (type == QLatin1String("custom")) {
            add("formula", source->text().trimmed());
        } else if (type != QLatin1String("any")) {
            // Read from the choices, not from what is shown: the dialog is hidden by now.
            add("op", op->currentData().toString());
            add("min", minimum->text().trimmed());
            // The upper bound is written only for the two between kinds; a leftover maximum is
            // dropped for other operators.
            if (op->currentData().toString().contains(QLatin1String("between")))
                add("max", maximum->text().trimmed());
        }
        // Only values that differ from the defaults are written: blank=0 only when unchecked and
        // the type is not 任何值, dropdown=0 only for 序列.
        if (!blank->isChecked() && type != QLatin1String("any")) add("blank", QStringLiteral("0"));
        if (!dropdown->isChecked() && type == QLatin1String("list")) add("dropdown", QStringLiteral("0"));
        if (!inputShow->isChecked()) add("input-show", QStringLiteral("0"));
        if (!inputTitle->text().isEmpty()) add("input-title", inputTitle->text());
        if (!inputText->toPlainText().isEmpty()) add("input", oneLine(inputText->toPlainText()));
        if (!errorShow->isChecked()) add("error-show", QStringLiteral("0"));
        // 停止 is the default style, so only 警告 or 信息 add an error-style word.
        if (style->currentData().toString() != QLatin1String("stop")) add("error-style", style->currentData().toString());
        if (!errorTitle->text().isEmpty()) add("error-title", errorTitle->text());
        // The text is cut to 255 characters before the line breaks are escaped, so the escaped
        // word can end up longer than 255.
        if (!errorText->toPlainText().isEmpty()) add("error", oneLine(errorText->toPlainText().left(255)));
        // 任何值 with nothing to say is no rule at all.
        if (words.size() == 1 && type == QLatin1String("any")) {
            step = QStringLiteral("validate %1 off").arg(target);
            break;
        }
        step = QStringLiteral("validate %1 %2").arg(target, words.join(u' '));
        // Told here, and the dialog stays, when the rule cannot be set.
        Workbook trial = book;
        QString why;
        if (trial.run(step, &why))
            break;
        // The reason goes on the 设置 tab, which is brought to the front, and the step is cleared so
        // a cancel after a failure returns nothing.
        message->setText(why);
        tabs->setCurrentIndex(0);
        step.clear();
    }
    // Deleting the dialog also deletes its child widgets and ends the connections that use it as
    // their context, so the lambdas cannot run after this.
    delete d;
    return step;
}

} // namespace dialogs
