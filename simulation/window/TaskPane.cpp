#include "TaskPane.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const char kStyle[] = R"(
TaskPane { background: #d6dff7; border-left: 1px solid #7f9db9; }
QWidget#taskPaneHeader { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #f7f6f1, stop:1 #dcd9c8);
                         border-bottom: 1px solid #a0a0a0; }
QToolButton#taskPaneTitle { font-family: "宋体"; font-size: 12px; font-weight: bold; color: #1e3c8c;
                            border: none; text-align: left; padding: 2px 4px; }
QToolButton#taskPaneTitle::menu-indicator { subcontrol-position: right center; }
QToolButton[taskPaneNav="true"] { border: none; font-size: 11px; color: #1e3c8c; padding: 0 2px; }
QToolButton[taskPaneNav="true"]:hover { background: #ffeec2; border: 1px solid #4b4b6f; }
QToolButton[taskPaneNav="true"]:disabled { color: #a0a0a0; }
QWidget[taskPanePage="true"] { background: #d6dff7; }
QLabel[taskPaneHeading="true"] { font-family: "宋体"; font-size: 12px; font-weight: bold; color: #1e3c8c;
                                 border-bottom: 1px solid #7f9db9; padding: 6px 2px 2px 2px; }
QToolButton[taskPaneLink="true"] { font-family: "宋体"; font-size: 12px; color: #215dc6; border: none;
                                   text-align: left; padding: 2px 10px; }
QToolButton[taskPaneLink="true"]:hover { color: #428eff; text-decoration: underline; }
QToolButton[taskPaneLink="true"]:disabled { color: #7f7f7f; }
)";

QToolButton *navButton(QWidget *parent, const QString &text, const QString &name, const QString &tip)
{
    auto *b = new QToolButton(parent);
    b->setText(text);
    b->setObjectName(name);
    b->setToolTip(tip);
    b->setAccessibleName(tip);
    b->setProperty("taskPaneNav", true);
    b->setAutoRaise(true);
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

} // namespace

TaskPane::TaskPane(QWidget *parent)
    : QFrame(parent), m_stack(new QStackedWidget(this))
{
    setObjectName(QStringLiteral("taskPane"));
    setAccessibleName(QStringLiteral("任务窗格"));
    setStyleSheet(QString::fromUtf8(kStyle));
    setFixedWidth(200);

    auto *header = new QWidget(this);
    header->setObjectName(QStringLiteral("taskPaneHeader"));
    header->setAttribute(Qt::WA_StyledBackground);
    auto *row = new QHBoxLayout(header);
    row->setContentsMargins(2, 1, 2, 1);
    row->setSpacing(0);
    m_back = navButton(header, QStringLiteral("◄"), QStringLiteral("taskPaneBack"), QStringLiteral("后退"));
    m_forward = navButton(header, QStringLiteral("►"), QStringLiteral("taskPaneForward"), QStringLiteral("前进"));
    m_home = navButton(header, QStringLiteral("⌂"), QStringLiteral("taskPaneHome"), QStringLiteral("开始"));
    m_title = new QToolButton(header);
    m_title->setObjectName(QStringLiteral("taskPaneTitle"));
    m_title->setAccessibleName(QStringLiteral("其他任务窗格"));
    m_title->setToolButtonStyle(Qt::ToolButtonTextOnly);
    m_title->setPopupMode(QToolButton::InstantPopup);
    m_title->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_title->setFocusPolicy(Qt::NoFocus);
    m_menu = new QMenu(m_title);
    m_menu->setObjectName(QStringLiteral("taskPaneMenu"));
    m_title->setMenu(m_menu);
    m_close = navButton(header, QStringLiteral("×"), QStringLiteral("taskPaneClose"), QStringLiteral("关闭"));
    row->addWidget(m_back);
    row->addWidget(m_forward);
    row->addWidget(m_home);
    row->addWidget(m_title, 1);
    row->addWidget(m_close);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(1, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(header);
    layout->addWidget(m_stack, 1);

    connect(m_back, &QToolButton::clicked, this, &TaskPane::back);
    connect(m_forward, &QToolButton::clicked, this, &TaskPane::forward);
    connect(m_home, &QToolButton::clicked, this, &TaskPane::home);
    connect(m_close, &QToolButton::clicked, this, &TaskPane::closeRequested);
    updateHeader();
}

void TaskPane::addPage(const QString &id, const QString &title, QWidget *page)
{
    page->setParent(m_stack);
    m_stack->addWidget(page);
    m_pages.append(Page{id, title, page});
    QAction *entry = m_menu->addAction(title);
    entry->setObjectName(QStringLiteral("taskPage_") + id);
    entry->setCheckable(true);
    connect(entry, &QAction::triggered, this, [this, id] { showPage(id); });
    if (m_pages.size() == 1)
        showAt(0, true);
}

QWidget *TaskPane::makePage(const QString &objectName)
{
    auto *page = new QWidget;
    page->setObjectName(objectName);
    page->setProperty("taskPanePage", true);
    page->setAttribute(Qt::WA_StyledBackground);
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(6, 4, 6, 4);
    layout->setSpacing(1);
    return page;
}

QLabel *TaskPane::addHeading(QWidget *page, const QString &text)
{
    auto *label = new QLabel(text, page);
    label->setProperty("taskPaneHeading", true);
    page->layout()->addWidget(label);
    return label;
}

QToolButton *TaskPane::addLink(QWidget *page, const QString &text, const QString &objectName)
{
    auto *link = new QToolButton(page);
    link->setText(text);
    link->setObjectName(objectName);
    link->setAccessibleName(text);
    link->setProperty("taskPaneLink", true);
    link->setAutoRaise(true);
    link->setCursor(Qt::PointingHandCursor);
    link->setToolButtonStyle(Qt::ToolButtonTextOnly);
    link->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    page->layout()->addWidget(link);
    return link;
}

void TaskPane::endPage(QWidget *page)
{
    static_cast<QVBoxLayout *>(page->layout())->addStretch(1);
}

QStringList TaskPane::pageIds() const
{
    QStringList ids;
    for (const Page &p : m_pages)
        ids << p.id;
    return ids;
}

QString TaskPane::pageTitle(const QString &id) const
{
    for (const Page &p : m_pages) {
        if (p.id == id)
            return p.title;
    }
    return {};
}

QWidget *TaskPane::page(const QString &id) const
{
    for (const Page &p : m_pages) {
        if (p.id == id)
            return p.widget;
    }
    return nullptr;
}

bool TaskPane::showPage(const QString &id)
{
    for (int i = 0; i < m_pages.size(); ++i) {
        if (m_pages[i].id == id) {
            showAt(i, true);
            return true;
        }
    }
    return false;
}

QString TaskPane::currentPage() const
{
    const int i = m_stack->currentIndex();
    return i >= 0 && i < m_pages.size() ? m_pages[i].id : QString();
}

void TaskPane::back()
{
    if (m_position > 0)
        showAt(m_history[--m_position], false);
}

void TaskPane::forward()
{
    if (m_position + 1 < m_history.size())
        showAt(m_history[++m_position], false);
}

void TaskPane::home()
{
    if (!m_pages.isEmpty())
        showAt(0, true);
}

void TaskPane::showAt(int index, bool remember)
{
    if (remember && (m_position < 0 || m_history[m_position] != index)) {
        // A new page drops what lay ahead, as a browser's history does.
        m_history = m_history.mid(0, m_position + 1);
        m_history.append(index);
        m_position = int(m_history.size()) - 1;
    }
    m_stack->setCurrentIndex(index);
    updateHeader();
    emit pageShown(m_pages[index].id);
}

void TaskPane::updateHeader()
{
    const int current = m_stack->currentIndex();
    m_title->setText(current >= 0 && current < m_pages.size() ? m_pages[current].title : QString());
    const auto entries = m_menu->actions();
    for (int i = 0; i < entries.size(); ++i)
        entries[i]->setChecked(i == current);
    m_back->setEnabled(m_position > 0);
    m_forward->setEnabled(m_position + 1 < m_history.size());
    m_home->setEnabled(!m_pages.isEmpty());
}
