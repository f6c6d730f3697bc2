// 视图→工具栏 and 工具→自定义: every bar shown or hidden by a step, the small
// bars Excel floats over the sheet (边框, 图表, 外部数据, 保护, 审阅, 艺术字),
// the candidate's own bars, and the buttons dropped on or dragged off a bar
// while 自定义 is open.
#include "Commands.h"
#include "QuestionWindow.h"
#include "SheetView.h"
#include "dialogs/Customize.h"
#include "dialogs/WatchWindow.h"

#include <QAction>
#include <QApplication>
#include <QBoxLayout>
#include <QFrame>
#include <QLabel>
#include <QMouseEvent>
#include <QRegularExpression>
#include <QToolBar>
#include <QToolButton>
#include <QToolTip>

using velmora::formula::quoteWord;
using velmora::formula::Toolbars;

namespace {

// The bars' buttons while 自定义 is open (pressed and dragged, not run) and
// their tips as 选项 wants them.
class BarButtons : public QObject {
public:
    std::function<bool(QToolButton *, QEvent *)> handle;
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        auto *button = qobject_cast<QToolButton *>(watched);
        return button && handle && handle(button, event);
    }
};

QString commandOf(const QToolButton *button)
{
    const QAction *a = button->defaultAction();
    return a ? a->objectName() : QString();
}

} // namespace

QToolBar *QuestionWindow::namedBar(const QString &name) const
{
    return m_bars.value(name);
}

QString QuestionWindow::barName(const QToolBar *bar) const
{
    for (auto it = m_bars.begin(); it != m_bars.end(); ++it) {
        if (it.value() == bar)
            return it.key();
    }
    return {};
}

QWidget *QuestionWindow::barFrame(QToolBar *bar) const
{
    // The small bars float in a frame with their name above them.
    QWidget *frame = bar->parentWidget();
    return frame && frame->objectName() == QLatin1String("floatingBar") ? frame : bar;
}

QToolBar *QuestionWindow::floatingBar(const QString &name)
{
    auto *frame = new QFrame(this);
    frame->setObjectName(QStringLiteral("floatingBar"));
    frame->setFrameShape(QFrame::Box);
    frame->setStyleSheet(QStringLiteral("QFrame#floatingBar { border: 2px solid #0a246a; background: #ece9d8; }"
                                        "QLabel#floatingTitle { background: #0a246a; color: white; padding: 1px 3px; }"));
    auto *layout = new QVBoxLayout(frame);
    layout->setContentsMargins(1, 1, 1, 1);
    layout->setSpacing(1);
    auto *title = new QLabel(name, frame);
    title->setObjectName(QStringLiteral("floatingTitle"));
    layout->addWidget(title);
    auto *bar = new QToolBar(name, frame);
    bar->setObjectName(QStringLiteral("bar_") + name);
    bar->setIconSize(QSize(16, 16));
    bar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    // An empty bar of the candidate's still has room to drop on.
    bar->setMinimumSize(96, 24);
    layout->addWidget(bar);
    // The list of toolbars, as on the docked bars.
    frame->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(frame, &QWidget::customContextMenuRequested, this, [this, frame](const QPoint &at) {
        syncPaneEntries();
        m_commands->popup(commands::toolbarMenu(), frame->mapToGlobal(at), QStringLiteral("toolbarMenu"));
    });
    frame->hide();
    m_bars.insert(name, bar);
    return bar;
}

void QuestionWindow::buildToolbarList()
{
    Commands &c = *m_commands;
    m_bars.insert(QStringLiteral("常用"), m_standard);
    m_bars.insert(QStringLiteral("格式"), m_formatting);
    if (auto *drawing = findChild<QToolBar *>(QStringLiteral("drawingToolbar")))
        m_bars.insert(QStringLiteral("绘图"), drawing);
    if (m_auditing)
        m_bars.insert(QStringLiteral("公式审核"), m_auditing);
    for (const char *name : {"边框", "图表", "外部数据", "保护", "审阅", "艺术字"}) {
        const QString bar = QString::fromUtf8(name);
        c.fill(floatingBar(bar), commands::toolbarButtons(bar));
    }
    c.bind(QStringLiteral("reviewNewComment"), [this] { m_commands->action(QStringLiteral("actionComment"))->trigger(); });
    c.bind(QStringLiteral("reviewShowAll"), [this] { m_commands->action(QStringLiteral("viewComments"))->toggle(); });

    // Each entry of 视图→工具栏 is a step; the bars follow the workbook (showBars).
    for (const commands::ToolbarEntry &entry : commands::toolbars()) {
        const QString name = QString::fromUtf8(entry.name);
        const QString id = QLatin1String(entry.toggle);
        QToolBar *bar = m_bars.value(name);
        if (bar && bar->parentWidget() && bar->parentWidget()->objectName() == QLatin1String("floatingBar")) {
            c.bindToggle(id, [this, bar](bool on) {
                QWidget *frame = barFrame(bar);
                if (on && !frame->isVisible())
                    placeFloatingBar(frame);
                frame->setVisible(on);
            });
        }
        if (bar) {
            connect(c.action(id), &QAction::toggled, this, [this, name](bool on) { barToggled(name, on); });
            continue;
        }
    }
    // The 常用 bar's 绘图 button shows the same bar.
    connect(c.action(QStringLiteral("toolDrawing")), &QAction::toggled, this,
            [this](bool on) { barToggled(QStringLiteral("绘图"), on); });
    // 任务窗格 and 监视窗口 are windows of their own.
    c.bindToggle(QStringLiteral("toolbarTaskPane"), [this](bool on) {
        if (!m_refreshing && on == m_editor.book().extras().taskPane.isEmpty())
            toggleTaskPane();
    });
    c.bindToggle(QStringLiteral("toolbarWatch"), [this](bool on) {
        if (m_refreshing)
            return;
        auto *open = findChild<dialogs::WatchWindow *>();
        if (on && !(open && open->isVisible()))
            m_commands->action(QStringLiteral("auditWatch"))->trigger();
        else if (!on && open)
            open->close();
    });
    c.bind(QStringLiteral("customizeToolbars"), [this] { customize(); });

    auto *buttons = new BarButtons;
    buttons->setParent(this);
    buttons->handle = [this](QToolButton *button, QEvent *event) { return barButtonEvent(button, event); };
    m_barButtons = buttons;
}

void QuestionWindow::placeFloatingBar(QWidget *frame)
{
    // Down the sheet's right side, below the bars already floating there.
    frame->adjustSize();
    int top = m_view->mapTo(this, QPoint(0, 0)).y() + 40;
    for (QToolBar *bar : std::as_const(m_bars)) {
        QWidget *other = barFrame(bar);
        if (other != frame && other->parentWidget() == this && other->isVisible())
            top = std::max(top, other->geometry().bottom() + 4);
    }
    const int right = m_view->mapTo(this, QPoint(m_view->width(), 0)).x() - 40;
    frame->move(std::max(0, right - frame->width()), top);
    frame->raise();
}

// The bars' checks, what they show and the options, as the workbook has them.
void QuestionWindow::showToolbars()
{
    if (m_bars.isEmpty())
        return;
    const bool was = m_refreshing;
    m_refreshing = true;
    const auto &book = m_editor.book();
    const Toolbars &state = book.toolbars();
    for (const commands::ToolbarEntry &entry : commands::toolbars()) {
        const QString name = QString::fromUtf8(entry.name);
        if (m_bars.contains(name))
            m_commands->action(QLatin1String(entry.toggle))->setChecked(!state.hidden(name));
    }
    syncPaneEntries();

    // The candidate's own bars come and go with the workbook.
    const QStringList custom = state.customBars();
    for (const QString &name : m_bars.keys()) {
        QToolBar *bar = m_bars.value(name);
        if (!Toolbars::builtIn().contains(name) && !custom.contains(name)) {
            m_bars.remove(name);
            barFrame(bar)->deleteLater();
        }
    }
    for (const QString &name : custom) {
        if (!m_bars.contains(name))
            floatingBar(name);
        QWidget *frame = barFrame(m_bars.value(name));
        const bool shown = !state.hidden(name);
        if (shown && !frame->isVisible())
            placeFloatingBar(frame);
        frame->setVisible(shown && !m_editor.book().extras().fullScreen);
    }

    for (auto it = m_bars.begin(); it != m_bars.end(); ++it)
        showBarButtons(it.key(), it.value());

    // 自定义's 选项.
    const auto &options = book.options();
    const auto rows = options.on(QStringLiteral("tworows")) ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight;
    if (m_toolbarRows->direction() != rows)
        m_toolbarRows->setDirection(rows);
    const int icon = options.on(QStringLiteral("largeicons")) ? 24 : 16;
    if (m_standard->iconSize().height() != icon) {
        for (QToolBar *bar : std::as_const(m_bars))
            bar->setIconSize(QSize(icon, icon));
        for (QToolBar *bar : {m_standard, m_formatting})
            bar->setFixedHeight(icon + 6);
    }
    m_refreshing = was;
    if (m_customizeDialog)
        showCustomizeState();
}

void QuestionWindow::syncPaneEntries()
{
    const bool was = m_refreshing;
    m_refreshing = true;
    m_commands->action(QStringLiteral("toolbarTaskPane"))->setChecked(!m_editor.book().extras().taskPane.isEmpty());
    auto *watch = findChild<dialogs::WatchWindow *>();
    m_commands->action(QStringLiteral("toolbarWatch"))->setChecked(watch && watch->isVisible());
    m_refreshing = was;
}

void QuestionWindow::showBarButtons(const QString &name, QToolBar *bar)
{
    // Its own buttons less those dragged off, and what was dropped on it.
    const Toolbars &state = m_editor.book().toolbars();
    QStringList wanted;
    const QStringList removed = state.removed(name);
    for (const QString &id : commands::toolbarButtons(name)) {
        const commands::Command *command = commands::find(id);
        if (id != QLatin1String("-") && command && !command->box && !removed.contains(id))
            wanted << id;
    }
    for (const Toolbars::Added &a : state.added(name)) {
        if (!commands::find(a.command))
            continue;
        const qsizetype at = a.before.isEmpty() ? -1 : wanted.indexOf(a.before);
        wanted.insert(at < 0 ? wanted.size() : at, a.command);
    }
    QHash<QString, QAction *> present;
    for (QAction *a : bar->actions()) {
        if (a->isSeparator() || a->objectName().isEmpty() || !commands::find(a->objectName()))
            continue;
        if (wanted.contains(a->objectName()))
            present.insert(a->objectName(), a);
        else
            bar->removeAction(a);
    }
    for (qsizetype i = 0; i < wanted.size(); ++i) {
        if (present.contains(wanted[i]))
            continue;
        QAction *before = nullptr;
        for (qsizetype j = i + 1; j < wanted.size() && !before; ++j)
            before = present.value(wanted[j]);
        QAction *a = m_commands->action(wanted[i]);
        bar->insertAction(before, a);
        present.insert(wanted[i], a);
        if (auto *button = qobject_cast<QToolButton *>(bar->widgetForAction(a))) {
            button->setObjectName(wanted[i] + QStringLiteral("Button"));
            button->setAccessibleName(a->toolTip().isEmpty() ? a->text() : a->toolTip());
        }
    }
    for (QToolButton *button : bar->findChildren<QToolButton *>(Qt::FindDirectChildrenOnly)) {
        button->removeEventFilter(m_barButtons);
        button->installEventFilter(m_barButtons);
    }
    if (QWidget *frame = barFrame(bar); frame != bar)
        frame->adjustSize();
}

QToolBar *QuestionWindow::barAt(const QPoint &globalPos) const
{
    for (QWidget *w = QApplication::widgetAt(globalPos); w; w = w->parentWidget()) {
        if (auto *bar = qobject_cast<QToolBar *>(w); bar && !barName(bar).isEmpty())
            return bar;
        if (w->objectName() == QLatin1String("floatingBar"))
            return w->findChild<QToolBar *>();
        if (w->isWindow())
            break;
    }
    return nullptr;
}

void QuestionWindow::dropCommand(const QString &command, const QPoint &globalPos)
{
    QToolBar *bar = barAt(globalPos);
    if (!bar)
        return;
    const QString name = barName(bar);
    for (QAction *a : bar->actions()) {
        if (a->objectName() == command)
            return; // a bar has a button once
    }
    // Before the button it was let go on (its left half), else after it.
    QString before;
    const QPoint at = bar->mapFromGlobal(globalPos);
    const QList<QAction *> actions = bar->actions();
    if (QAction *on = bar->actionAt(at)) {
        qsizetype i = actions.indexOf(on);
        QWidget *w = bar->widgetForAction(on);
        if (w && at.x() >= w->geometry().center().x())
            ++i;
        for (; i < actions.size() && before.isEmpty(); ++i) {
            if (!actions[i]->isSeparator() && commands::find(actions[i]->objectName()))
                before = actions[i]->objectName();
        }
    }
    runStep(QStringLiteral("toolbar add %1 %2%3").arg(quoteWord(name), command, before.isEmpty() ? QString() : u' ' + before));
}

bool QuestionWindow::barButtonEvent(QToolButton *button, QEvent *event)
{
    const auto &options = m_editor.book().options();
    if (event->type() == QEvent::ToolTip) {
        if (!options.on(QStringLiteral("screentips")))
            return true;
        const QAction *a = button->defaultAction();
        if (options.on(QStringLiteral("tipshortcuts")) && a && !a->shortcut().isEmpty()) {
            QToolTip::showText(static_cast<QHelpEvent *>(event)->globalPos(),
                               QStringLiteral("%1 (%2)").arg(a->toolTip(), a->shortcut().toString(QKeySequence::NativeText)), button);
            return true;
        }
        return false;
    }
    if (!m_customizeDialog || !m_customizeDialog->isVisible())
        return false;
    // While 自定义 is open a button is picked up, not run: let go off every
    // bar it is taken off its own; on another bar it moves there.
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        m_barDragFrom = static_cast<QMouseEvent *>(event)->globalPosition().toPoint();
        return true;
    case QEvent::MouseMove:
        return true;
    case QEvent::MouseButtonRelease: {
        const QPoint at = static_cast<QMouseEvent *>(event)->globalPosition().toPoint();
        if ((at - m_barDragFrom).manhattanLength() < QApplication::startDragDistance())
            return true;
        auto *from = qobject_cast<QToolBar *>(button->parentWidget());
        const QString command = commandOf(button);
        if (!from || command.isEmpty())
            return true;
        const QString fromName = barName(from);
        QToolBar *to = barAt(at);
        if (to == from)
            return true;
        // The button goes before the step runs: the bars are rebuilt under it.
        QMetaObject::invokeMethod(this, [this, fromName, command, at, to = QPointer<QToolBar>(to)] {
            if (to)
                dropCommand(command, at);
            runStep(QStringLiteral("toolbar remove %1 %2").arg(quoteWord(fromName), command));
        }, Qt::QueuedConnection);
        return true;
    }
    default:
        return false;
    }
}

void QuestionWindow::customize()
{
    if (!m_customizeDialog) {
        auto *d = new dialogs::CustomizeDialog(this, [this](const QString &id) {
            QAction *a = m_commands->action(id);
            QString text = commands::entryText(commands::Entry{id});
            text.remove(QRegularExpression(QStringLiteral("\\(&.\\)|&")));
            text.remove(QStringLiteral("..."));
            return std::pair{a->icon(), text};
        });
        m_customizeDialog = d;
        connect(d, &dialogs::CustomizeDialog::barShown, this, [this](const QString &name, bool shown) {
            // 任务窗格 and 监视窗口 are their entries' own windows.
            for (const commands::ToolbarEntry &entry : commands::toolbars()) {
                if (name == QString::fromUtf8(entry.name) && !m_bars.contains(name))
                    return m_commands->action(QLatin1String(entry.toggle))->setChecked(shown);
            }
            runStep(QStringLiteral("bar %1 %2").arg(quoteWord(name), shown ? QStringLiteral("on") : QStringLiteral("off")));
        });
        connect(d, &dialogs::CustomizeDialog::newBar, this, [this](const QString &name) {
            if (!runStep(QStringLiteral("toolbar new %1").arg(quoteWord(name))))
                refuseEntry(m_stepError);
        });
        connect(d, &dialogs::CustomizeDialog::renameBar, this, [this](const QString &from, const QString &to) {
            if (!runStep(QStringLiteral("toolbar rename %1 %2").arg(quoteWord(from), quoteWord(to))))
                refuseEntry(m_stepError);
        });
        connect(d, &dialogs::CustomizeDialog::deleteBar, this,
                [this](const QString &name) { runStep(QStringLiteral("toolbar delete %1").arg(quoteWord(name))); });
        connect(d, &dialogs::CustomizeDialog::resetBar, this,
                [this](const QString &name) { runStep(QStringLiteral("toolbar reset %1").arg(quoteWord(name))); });
        connect(d, &dialogs::CustomizeDialog::commandDropped, this, &QuestionWindow::dropCommand);
        connect(d, &dialogs::CustomizeDialog::optionSet, this, [this](const QString &key, bool on) {
            runStep(QStringLiteral("option %1 %2").arg(key).arg(on ? 1 : 0));
        });
    }
    showCustomizeState();
    // Over the sheet's left, clear of the bars it drops commands on (the
    // small ones float at the sheet's right).
    if (!m_customizeDialog->isVisible()) {
        m_customizeDialog->adjustSize();
        m_customizeDialog->move(m_view->mapToGlobal(QPoint(40, 24)));
    }
    m_customizeDialog->show();
    m_customizeDialog->raise();
    m_customizeDialog->activateWindow();
}

void QuestionWindow::showCustomizeState()
{
    syncPaneEntries();
    const Toolbars &state = m_editor.book().toolbars();
    std::vector<dialogs::CustomizeBar> bars;
    for (const commands::ToolbarEntry &entry : commands::toolbars()) {
        const QString name = QString::fromUtf8(entry.name);
        const bool shown = m_bars.contains(name) ? !state.hidden(name) : m_commands->action(QLatin1String(entry.toggle))->isChecked();
        bars.push_back({name, shown, false});
    }
    for (const QString &name : state.customBars())
        bars.push_back({name, !state.hidden(name), true});
    m_customizeDialog->showBars(bars);
    QMap<QString, bool> options;
    for (const char *key : {"tworows", "fullmenus", "largeicons", "screentips", "tipshortcuts"})
        options.insert(QLatin1String(key), m_editor.book().options().on(QLatin1String(key)));
    m_customizeDialog->showOptions(options);
}
