#include "Customize.h"

#include "CommandTable.h"
#include "DialogKit.h"
#include "Dialogs.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace dialogs {

CustomizeDialog::CustomizeDialog(QWidget *parent, std::function<std::pair<QIcon, QString>(const QString &)> look)
    : QDialog(parent), m_look(std::move(look))
{
    setObjectName(QStringLiteral("customizeDialog"));
    setWindowTitle(QStringLiteral("自定义"));
    auto *layout = new QVBoxLayout(this);
    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("customizeTabs"));
    m_tabs->addTab(barsPage(), QStringLiteral("工具栏(&B)"));
    m_tabs->addTab(commandsPage(), QStringLiteral("命令(&C)"));
    m_tabs->addTab(optionsPage(), QStringLiteral("选项(&O)"));
    layout->addWidget(m_tabs, 1);
    pageKeys(m_tabs);

    auto *foot = new QHBoxLayout;
    auto *keyboard = new QPushButton(QStringLiteral("键盘(&K)..."), this);
    keyboard->setEnabled(false);
    auto *close = new QPushButton(QStringLiteral("关闭"), this);
    close->setObjectName(QStringLiteral("customizeClose"));
    connect(close, &QPushButton::clicked, this, &QDialog::close);
    foot->addWidget(keyboard);
    foot->addStretch(1);
    foot->addWidget(close);
    layout->addLayout(foot);
    resize(430, 400);
}

QWidget *CustomizeDialog::barsPage()
{
    auto *page = new QWidget;
    auto *row = new QHBoxLayout(page);
    auto *left = new QVBoxLayout;
    auto *label = new QLabel(QStringLiteral("工具栏(&A):"), page);
    m_barList = new QListWidget(page);
    m_barList->setObjectName(QStringLiteral("customizeBars"));
    label->setBuddy(m_barList);
    left->addWidget(label);
    left->addWidget(m_barList, 1);
    row->addLayout(left, 1);

    auto *buttons = new QVBoxLayout;
    auto button = [&](const QString &text, const char *name) {
        auto *b = new QPushButton(text, page);
        b->setObjectName(QLatin1String(name));
        b->setAutoDefault(false);
        buttons->addWidget(b);
        return b;
    };
    QPushButton *add = button(QStringLiteral("新建(&N)..."), "customizeNew");
    m_rename = button(QStringLiteral("重命名(&R)..."), "customizeRename");
    m_delete = button(QStringLiteral("删除(&D)"), "customizeDelete");
    m_reset = button(QStringLiteral("重新设置(&E)..."), "customizeReset");
    button(QStringLiteral("附加(&T)..."), "customizeAttach")->setEnabled(false);
    buttons->addStretch(1);
    row->addLayout(buttons);

    connect(m_barList, &QListWidget::itemChanged, this, [this](QListWidgetItem *item) {
        if (!m_filling)
            emit barShown(item->data(Qt::UserRole).toString(), item->checkState() == Qt::Checked);
    });
    connect(m_barList, &QListWidget::currentRowChanged, this, [this] { barChosen(); });
    connect(add, &QPushButton::clicked, this, [this] {
        QStringList names;
        for (const CustomizeBar &b : m_bars)
            names << b.name;
        QString first;
        for (int n = 1; first.isEmpty() || names.contains(first); ++n)
            first = QStringLiteral("自定义 %1").arg(n);
        const QString name = askText(this, QStringLiteral("新建工具栏"), QStringLiteral("工具栏名称(&T):"), first);
        if (!name.isNull())
            emit newBar(name.trimmed());
    });
    connect(m_rename, &QPushButton::clicked, this, [this] {
        const QString from = chosenBar();
        const QString to = askText(this, QStringLiteral("重命名工具栏"), QStringLiteral("工具栏名称(&T):"), from);
        if (!to.isNull() && to.trimmed() != from)
            emit renameBar(from, to.trimmed());
    });
    connect(m_delete, &QPushButton::clicked, this, [this] {
        const QString name = chosenBar();
        if (confirm(QStringLiteral("是否确实要删除“%1”工具栏？").arg(name)))
            emit deleteBar(name);
    });
    connect(m_reset, &QPushButton::clicked, this, [this] {
        const QString name = chosenBar();
        if (confirm(QStringLiteral("是否确实要重新设置对“%1”工具栏所作的修改？").arg(name)))
            emit resetBar(name);
    });
    return page;
}

QWidget *CustomizeDialog::commandsPage()
{
    auto *page = new QWidget;
    auto *layout = new QVBoxLayout(page);
    auto *hint = new QLabel(QStringLiteral("若要向工具栏中添加命令：选择类别，并将命令从此对话框中拖到工具栏中。"), page);
    hint->setWordWrap(true);
    layout->addWidget(hint);
    auto *lists = new QHBoxLayout;
    auto *left = new QVBoxLayout;
    auto *right = new QVBoxLayout;
    auto *categoryLabel = new QLabel(QStringLiteral("类别(&G):"), page);
    m_categories = new QListWidget(page);
    m_categories->setObjectName(QStringLiteral("customizeCategories"));
    categoryLabel->setBuddy(m_categories);
    auto *commandLabel = new QLabel(QStringLiteral("命令(&D):"), page);
    m_commands = new QListWidget(page);
    m_commands->setObjectName(QStringLiteral("customizeCommands"));
    m_commands->setIconSize(QSize(16, 16));
    commandLabel->setBuddy(m_commands);
    left->addWidget(categoryLabel);
    left->addWidget(m_categories, 1);
    right->addWidget(commandLabel);
    right->addWidget(m_commands, 1);
    lists->addLayout(left, 2);
    lists->addLayout(right, 3);
    layout->addLayout(lists, 1);

    auto *chosen = new QHBoxLayout;
    chosen->addWidget(new QLabel(QStringLiteral("所选命令:"), page));
    auto *describe = new QPushButton(QStringLiteral("描述(&D)"), page);
    describe->setEnabled(false);
    auto *change = new QPushButton(QStringLiteral("更改所选内容(&M) ▾"), page);
    change->setEnabled(false);
    chosen->addWidget(describe);
    chosen->addWidget(change);
    chosen->addStretch(1);
    layout->addLayout(chosen);

    const auto categories = commands::commandCategories();
    for (const commands::CommandCategory &c : categories)
        m_categories->addItem(c.name);
    connect(m_categories, &QListWidget::currentRowChanged, this, [this, categories](int row) {
        m_commands->clear();
        if (row < 0 || row >= int(categories.size()))
            return;
        for (const QString &id : categories[size_t(row)].commands) {
            const auto [icon, text] = m_look(id);
            auto *item = new QListWidgetItem(icon, text, m_commands);
            item->setData(Qt::UserRole, id);
        }
        m_commands->setCurrentRow(0);
    });
    m_categories->setCurrentRow(0);
    m_commands->viewport()->installEventFilter(this);
    return page;
}

QWidget *CustomizeDialog::optionsPage()
{
    auto *page = new QWidget;
    auto *layout = new QVBoxLayout(page);
    auto option = [this](QLayout *into, const QString &text, const char *key) {
        auto *box = new QCheckBox(text);
        box->setObjectName(QStringLiteral("option_") + QLatin1String(key));
        into->addWidget(box);
        m_options.insert(QLatin1String(key), box);
        connect(box, &QCheckBox::toggled, this, [this, key](bool on) {
            if (!m_filling)
                emit optionSet(QLatin1String(key), on);
        });
        return box;
    };
    auto *personal = new QGroupBox(QStringLiteral("个性化菜单和工具栏"), page);
    auto *p = new QVBoxLayout(personal);
    option(p, QStringLiteral("分两排显示“常用”工具栏和“格式”工具栏(&S)"), "tworows");
    QCheckBox *full = option(p, QStringLiteral("始终显示整个菜单(&N)"), "fullmenus");
    auto *delay = new QCheckBox(QStringLiteral("在短暂延迟后显示整个菜单(&U)"), personal);
    delay->setChecked(true);
    p->addWidget(delay);
    connect(full, &QCheckBox::toggled, delay, [delay](bool on) { delay->setEnabled(!on); });
    auto *usage = new QPushButton(QStringLiteral("重置菜单和工具栏使用数据(&R)"), personal);
    usage->setEnabled(false);
    p->addWidget(usage, 0, Qt::AlignLeft);
    layout->addWidget(personal);

    auto *other = new QGroupBox(QStringLiteral("其他"), page);
    auto *o = new QVBoxLayout(other);
    option(o, QStringLiteral("大图标(&L)"), "largeicons");
    auto *faces = new QCheckBox(QStringLiteral("列出字体名称时显示该字体的实际外观(&T)"), other);
    faces->setChecked(true);
    o->addWidget(faces);
    QCheckBox *tips = option(o, QStringLiteral("显示关于工具栏的屏幕提示(&P)"), "screentips");
    QCheckBox *keys = option(o, QStringLiteral("在屏幕提示中显示快捷键(&H)"), "tipshortcuts");
    connect(tips, &QCheckBox::toggled, keys, [keys](bool on) { keys->setEnabled(on); });
    auto *animation = new QHBoxLayout;
    auto *animationLabel = new QLabel(QStringLiteral("菜单打开方式(&M):"), other);
    auto *animations = new QComboBox(other);
    animations->addItems({QStringLiteral("(系统默认设置)"), QStringLiteral("随机"), QStringLiteral("展开"),
                          QStringLiteral("滑动"), QStringLiteral("淡入淡出")});
    animationLabel->setBuddy(animations);
    animation->addWidget(animationLabel);
    animation->addWidget(animations);
    animation->addStretch(1);
    o->addLayout(animation);
    layout->addWidget(other);
    layout->addStretch(1);
    return page;
}

void CustomizeDialog::showBars(const std::vector<CustomizeBar> &bars)
{
    const QString chosen = chosenBar();
    m_filling = true;
    // The same bars: only their boxes change (a box is ticked from inside its own signal).
    bool same = int(bars.size()) == m_barList->count();
    for (int i = 0; same && i < m_barList->count(); ++i)
        same = m_barList->item(i)->data(Qt::UserRole).toString() == bars[size_t(i)].name;
    m_bars = bars;
    if (same) {
        for (int i = 0; i < m_barList->count(); ++i)
            m_barList->item(i)->setCheckState(bars[size_t(i)].shown ? Qt::Checked : Qt::Unchecked);
        m_filling = false;
        barChosen();
        return;
    }
    m_barList->clear();
    for (const CustomizeBar &b : bars) {
        auto *item = new QListWidgetItem(b.name, m_barList);
        item->setData(Qt::UserRole, b.name);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        item->setCheckState(b.shown ? Qt::Checked : Qt::Unchecked);
        if (b.name == chosen)
            m_barList->setCurrentItem(item);
    }
    if (!m_barList->currentItem() && m_barList->count())
        m_barList->setCurrentRow(0);
    m_filling = false;
    barChosen();
}

void CustomizeDialog::showOptions(const QMap<QString, bool> &options)
{
    m_filling = true;
    for (auto it = options.begin(); it != options.end(); ++it) {
        if (QCheckBox *box = m_options.value(it.key()))
            box->setChecked(it.value());
    }
    m_filling = false;
}

QString CustomizeDialog::chosenBar() const
{
    const QListWidgetItem *item = m_barList ? m_barList->currentItem() : nullptr;
    return item ? item->data(Qt::UserRole).toString() : QString();
}

void CustomizeDialog::barChosen()
{
    // Only the candidate's own bars are renamed or deleted; only built-in ones reset.
    const QString name = chosenBar();
    bool custom = false;
    for (const CustomizeBar &b : m_bars) {
        if (b.name == name)
            custom = b.custom;
    }
    m_rename->setEnabled(!name.isEmpty() && custom);
    m_delete->setEnabled(!name.isEmpty() && custom);
    m_reset->setEnabled(!name.isEmpty() && !custom);
}

bool CustomizeDialog::confirm(const QString &text)
{
    QMessageBox box(QMessageBox::Question, windowTitle(), text, QMessageBox::Ok | QMessageBox::Cancel, this);
    box.setObjectName(QStringLiteral("customizeConfirm"));
    box.button(QMessageBox::Ok)->setText(QStringLiteral("确定"));
    box.button(QMessageBox::Cancel)->setText(QStringLiteral("取消"));
    return box.exec() == QMessageBox::Ok;
}

bool CustomizeDialog::eventFilter(QObject *watched, QEvent *event)
{
    // A command pressed in the list and let go over a bar. The list keeps the
    // mouse while the button is down, wherever it goes.
    if (watched != m_commands->viewport())
        return QDialog::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto *e = static_cast<QMouseEvent *>(event);
        const QListWidgetItem *item = m_commands->itemAt(e->position().toPoint());
        m_dragged = e->button() == Qt::LeftButton && item ? item->data(Qt::UserRole).toString() : QString();
        m_pressedAt = e->globalPosition().toPoint();
        m_dragging = false;
        break;
    }
    case QEvent::MouseMove: {
        auto *e = static_cast<QMouseEvent *>(event);
        if (!m_dragged.isEmpty() && !m_dragging
            && (e->globalPosition().toPoint() - m_pressedAt).manhattanLength() >= QApplication::startDragDistance()) {
            m_dragging = true;
            m_commands->viewport()->setCursor(Qt::DragCopyCursor);
        }
        if (m_dragging)
            return true;
        break;
    }
    case QEvent::MouseButtonRelease: {
        auto *e = static_cast<QMouseEvent *>(event);
        if (m_dragging) {
            m_dragging = false;
            m_commands->viewport()->unsetCursor();
            const QString command = std::exchange(m_dragged, QString());
            emit commandDropped(command, e->globalPosition().toPoint());
            return true;
        }
        m_dragged.clear();
        break;
    }
    default:
        break;
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace dialogs
