// 窗口: 新建窗口 (a second window on the same book), 重排窗口, 并排比较,
// 隐藏 / 取消隐藏 and the numbered list of the open windows; and the
// recently used files at the foot of 文件. What a question may ask of it is
// kept in the book as steps (newwindow, arrange, hidewindow …); the windows
// themselves are the program's.
#include "Commands.h"
#include "QuestionWindow.h"
#include "SheetTabs.h"
#include "SheetView.h"
#include "Steps.h"

#include "dialogs/Dialogs.h"
#include "dialogs/FileDialogs.h"
#include "dialogs/WindowDialogs.h"

#include <QAction>
#include <QActionGroup>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QPalette>
#include <QScreen>
#include <QScrollBar>
#include <QToolBar>
#include <QWindow>

#include <cmath>

using velmora::formula::FileStore;
using velmora::formula::quoteWord;

namespace {

// The places `count` windows take in `area`, as 重排窗口 lays them out.
QList<QRect> arrangement(const QString &kind, const QRect &area, int count)
{
    QList<QRect> places;
    if (count <= 0)
        return places;
    if (kind == QLatin1String("cascade")) {
        // Each a title bar's height lower and to the right, all of one size.
        const int step = 24;
        const QSize size(std::max(200, area.width() - step * (count - 1)), std::max(150, area.height() - step * (count - 1)));
        for (int i = 0; i < count; ++i)
            places << QRect(area.topLeft() + QPoint(step * i, step * i), size);
        return places;
    }
    int columns = 1;
    int rows = 1;
    if (kind == QLatin1String("horizontal")) {
        rows = count;
    } else if (kind == QLatin1String("vertical")) {
        columns = count;
    } else {
        // 平铺: as square a grid as the windows fill, side by side first.
        columns = int(std::ceil(std::sqrt(double(count))));
        rows = (count + columns - 1) / columns;
    }
    for (int i = 0; i < count; ++i) {
        const int row = i / columns;
        const int column = i % columns;
        // The last row's windows share its width.
        const int inRow = row == rows - 1 ? count - columns * (rows - 1) : columns;
        const int left = area.left() + area.width() * column / inRow;
        const int right = area.left() + area.width() * (column + 1) / inRow;
        const int top = area.top() + area.height() * row / rows;
        const int bottom = area.top() + area.height() * (row + 1) / rows;
        places << QRect(QPoint(left, top), QPoint(right - 1, bottom - 1));
    }
    return places;
}

} // namespace

void QuestionWindow::bindWindowCommands()
{
    Commands &c = *m_commands;
    c.bind(QStringLiteral("actionNewWindow"), [this] { newWindow(); });
    c.bind(QStringLiteral("actionArrange"), [this] {
        const auto &w = m_editor.book().file().windows;
        const QString step = dialogs::arrangeWindows(this, w.arrange, w.activeOnly);
        if (!step.isEmpty())
            arrangeWindows(step.section(u' ', 1, 1), step.endsWith(QLatin1String(" active")));
    });
    c.bind(QStringLiteral("actionCompare"), [this] {
        if (m_comparedWith)
            return closeCompare();
        QList<QuestionWindow *> others;
        for (QuestionWindow *w : registry()) {
            if (w != this && !w->windowHidden())
                others << w;
        }
        if (others.isEmpty())
            return;
        if (others.size() == 1)
            return compareWith(others.first());
        QStringList captions;
        for (QuestionWindow *w : others)
            captions << w->windowCaption();
        const int chosen = dialogs::compareWindow(this, windowCaption(), captions);
        if (chosen >= 0)
            compareWith(others[chosen]);
    });
    c.bind(QStringLiteral("actionHideWindow"), [this] { hideWindow(); });
    c.bind(QStringLiteral("actionShareWorkbook"), [this] { shareBook(); });
    c.bind(QStringLiteral("actionUnhideWindow"), [this] {
        QList<QuestionWindow *> hidden;
        QStringList captions;
        for (QuestionWindow *w : registry()) {
            if (w->windowHidden()) {
                hidden << w;
                captions << w->windowCaption();
            }
        }
        if (hidden.isEmpty())
            return;
        const int chosen = dialogs::unhideWindow(this, captions);
        if (chosen >= 0)
            unhideWindow(hidden[chosen]);
    });
}

void QuestionWindow::wireWindowMenus()
{
    // The menus' changing parts are made as each opens.
    if (QMenu *menu = findChild<QMenu *>(QStringLiteral("menuWindow")))
        connect(menu, &QMenu::aboutToShow, this, [this, menu] { fillWindowMenu(menu); });
    if (QMenu *menu = findChild<QMenu *>(QStringLiteral("menuFile")))
        connect(menu, &QMenu::aboutToShow, this, [this, menu] { fillRecentFiles(menu); });
    m_questionTitle = m_ownedEditor || m_extraWindow ? QString() : windowTitle();
}

void QuestionWindow::showSiblings()
{
    // Another window on the book shows what this one changed.
    for (QuestionWindow *w : siblings()) {
        if (w != this && w->m_frame) {
            w->refresh();
            emit w->changed();
        }
    }
}

QList<QuestionWindow *> QuestionWindow::siblings() const
{
    QList<QuestionWindow *> out;
    for (QuestionWindow *w : registry()) {
        if (&w->m_editor == &m_editor)
            out << w;
    }
    return out;
}

int QuestionWindow::windowNumber() const
{
    return int(siblings().indexOf(const_cast<QuestionWindow *>(this))) + 1;
}

bool QuestionWindow::embedded() const
{
    return windowHandle() && windowHandle()->parent();
}

bool QuestionWindow::windowHidden() const
{
    return m_bookHidden || (m_frame && !isVisible() && (m_ownedEditor || m_extraWindow));
}

QString QuestionWindow::windowCaption() const
{
    QString caption = bookName();
    if (siblings().size() > 1)
        caption += QStringLiteral(":%1").arg(windowNumber());
    const auto &file = m_editor.book().file();
    if (file.readOnly)
        caption += QStringLiteral("  [只读]");
    if (file.shared)
        caption += QStringLiteral("  [共享]");
    return caption;
}

void QuestionWindow::showTitle()
{
    const QString caption = windowCaption();
    if (m_ownedEditor || m_extraWindow)
        setWindowTitle(caption);
    else if (m_questionTitle.isEmpty())
        setWindowTitle(caption);
    else
        setWindowTitle(caption == bookName() ? m_questionTitle : m_questionTitle + QStringLiteral(" - ") + caption);
}

void QuestionWindow::newWindow()
{
    if (!runStep(QStringLiteral("newwindow")))
        return;
    // The same editor: an edit in one window is an edit in the other.
    auto *window = new QuestionWindow(m_editor);
    window->m_extraWindow = true;
    window->m_unsavedName = m_unsavedName;
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->build();
    window->m_task->hide(); // the task belongs to the question's window
    // It starts as this window shows the book.
    const auto &book = m_editor.book();
    OwnView view;
    view.active = book.active();
    for (int i = 0; i < book.sheetCount(); ++i) {
        view.selections.push_back(book.sheet(i).selection);
        view.zooms.push_back(book.sheet(i).zoom);
    }
    m_ownView = view;
    window->m_ownView = view;
    window->refresh();
    for (QuestionWindow *w : siblings())
        w->showTitle();
    window->move(pos() + QPoint(24, 24));
    window->show();
    window->raise();
    window->activateWindow();
}

void QuestionWindow::takeView()
{
    // The book keeps the view of the window in use; the others keep theirs aside.
    static QHash<const velmora::formula::Editor *, QPointer<QuestionWindow>> owners;
    QPointer<QuestionWindow> &owner = owners[&m_editor];
    if (owner == this || siblings().size() < 2) {
        owner = this;
        return;
    }
    auto &book = m_editor.book();
    if (owner) {
        OwnView view;
        view.active = book.active();
        for (int i = 0; i < book.sheetCount(); ++i) {
            view.selections.push_back(book.sheet(i).selection);
            view.zooms.push_back(book.sheet(i).zoom);
        }
        owner->m_ownView = view;
    }
    owner = this;
    if (!m_ownView)
        return;
    for (int i = 0; i < book.sheetCount() && size_t(i) < m_ownView->selections.size(); ++i) {
        book.sheet(i).selection = m_ownView->selections[size_t(i)];
        book.sheet(i).zoom = m_ownView->zooms[size_t(i)];
    }
    if (m_ownView->active < book.sheetCount() && m_ownView->active != book.active())
        book.run(QStringLiteral("activate %1").arg(quoteWord(book.sheet(m_ownView->active).name)), nullptr);
    refresh();
}

void QuestionWindow::arrangeWindows(const QString &kind, bool activeOnly)
{
    if (!runStep(QStringLiteral("arrange %1%2").arg(kind, activeOnly ? QStringLiteral(" active") : QString())))
        return;
    // The windows that can move: the question's, taken in by the shell, keeps its place.
    QList<QuestionWindow *> windows;
    for (QuestionWindow *w : activeOnly ? siblings() : registry()) {
        if (!w->windowHidden() && w->isVisible() && !w->embedded())
            windows << w;
    }
    // The active window first, as the spreadsheet puts it top left.
    windows.removeAll(this);
    if (!embedded())
        windows.prepend(this);
    QScreen *screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    const QRect area = screen->availableGeometry();
    const QList<QRect> places = arrangement(kind, area, int(windows.size()));
    for (int i = 0; i < windows.size(); ++i) {
        QuestionWindow *w = windows[i];
        // The frame the window manager adds around the window is part of its place.
        const QMargins frame(w->geometry().left() - w->frameGeometry().left(), w->geometry().top() - w->frameGeometry().top(),
                             w->frameGeometry().right() - w->geometry().right(),
                             w->frameGeometry().bottom() - w->geometry().bottom());
        w->showNormal();
        w->setGeometry(places[i].marginsRemoved(frame));
    }
    for (QuestionWindow *w : windows)
        w->raise();
    activateWindow();
}

void QuestionWindow::hideWindow()
{
    if (!runStep(QStringLiteral("hidewindow %1").arg(windowNumber())))
        return;
    if (embedded() || (!m_ownedEditor && !m_extraWindow)) {
        // The question's window is the program's frame too: its menus stay, the book goes.
        m_bookHidden = true;
        showBookHidden();
        return;
    }
    hide();
    // Another window becomes the active one.
    for (QuestionWindow *w : registry()) {
        if (!w->windowHidden()) {
            w->activateWindow();
            break;
        }
    }
}

void QuestionWindow::unhideWindow(QuestionWindow *window)
{
    if (!window->runStep(QStringLiteral("unhidewindow %1").arg(window->windowNumber())))
        return;
    if (window->m_bookHidden) {
        window->m_bookHidden = false;
        window->showBookHidden();
    } else {
        window->show();
    }
    window->raise();
    window->activateWindow();
}

void QuestionWindow::compareWith(QuestionWindow *other)
{
    if (!runStep(QStringLiteral("compare %1").arg(quoteWord(other->windowCaption()))))
        return;
    m_comparedWith = other;
    other->m_comparedWith = this;
    // One above the other, as 并排比较 places them.
    if (!embedded() && !other->embedded()) {
        const QList<QRect> places = arrangement(QStringLiteral("horizontal"), screen()->availableGeometry(), 2);
        setGeometry(places[0]);
        other->setGeometry(places[1]);
    }
    // Its toolbar: 同步滚动 on at first, 重置窗口位置, 关闭并排比较.
    auto *bar = new QToolBar(QStringLiteral("并排比较"));
    bar->setObjectName(QStringLiteral("compareBar"));
    bar->setWindowFlags(Qt::Tool);
    bar->setWindowTitle(QStringLiteral("并排比较"));
    bar->setAttribute(Qt::WA_DeleteOnClose);
    QAction *sync = bar->addAction(QStringLiteral("同步滚动"));
    sync->setObjectName(QStringLiteral("compareSync"));
    sync->setCheckable(true);
    sync->setChecked(true);
    QAction *reset = bar->addAction(QStringLiteral("重置窗口位置"));
    reset->setObjectName(QStringLiteral("compareReset"));
    QAction *close = bar->addAction(QStringLiteral("关闭并排比较(&B)"));
    close->setObjectName(QStringLiteral("compareClose"));
    QPointer<QuestionWindow> self(this);
    auto follow = [self, sync](QScrollBar *from, QScrollBar *to) {
        connect(from, &QScrollBar::valueChanged, to, [to, sync, self](int value) {
            if (self && self->m_comparedWith && sync->isChecked())
                to->setValue(value);
        });
    };
    for (Qt::Orientation o : {Qt::Vertical, Qt::Horizontal}) {
        QScrollBar *mine = o == Qt::Vertical ? m_view->verticalScrollBar() : m_view->horizontalScrollBar();
        QScrollBar *theirs = o == Qt::Vertical ? other->m_view->verticalScrollBar() : other->m_view->horizontalScrollBar();
        follow(mine, theirs);
        follow(theirs, mine);
    }
    connect(reset, &QAction::triggered, this, [this] {
        if (m_comparedWith && !embedded() && !m_comparedWith->embedded()) {
            const QList<QRect> places = arrangement(QStringLiteral("horizontal"), screen()->availableGeometry(), 2);
            setGeometry(places[0]);
            m_comparedWith->setGeometry(places[1]);
        }
    });
    connect(close, &QAction::triggered, this, [this] { closeCompare(); });
    m_compareBar = bar;
    bar->adjustSize();
    bar->move(geometry().center() - QPoint(bar->width() / 2, 0));
    bar->show();
}

void QuestionWindow::closeCompare()
{
    runStep(QStringLiteral("compare off"));
    if (m_comparedWith)
        m_comparedWith->m_comparedWith = nullptr;
    m_comparedWith = nullptr;
    if (m_compareBar)
        m_compareBar->close();
}

void QuestionWindow::fillWindowMenu(QMenu *menu)
{
    // 并排比较 names the other window when there is one, as the menu does.
    QList<QuestionWindow *> others;
    for (QuestionWindow *w : registry()) {
        if (w != this && !w->windowHidden())
            others << w;
    }
    if (QAction *compare = m_commands->action(QStringLiteral("actionCompare"))) {
        compare->setEnabled(!others.isEmpty());
        compare->setText(m_comparedWith ? QStringLiteral("关闭并排比较(&B)")
                         : others.size() == 1
                             ? QStringLiteral("与 %1 并排比较(&B)...").arg(others.first()->windowCaption())
                             : QStringLiteral("并排比较(&B)..."));
    }
    bool anyHidden = false;
    for (QuestionWindow *w : registry())
        anyHidden = anyHidden || w->windowHidden();
    if (QAction *unhide = m_commands->action(QStringLiteral("actionUnhideWindow")))
        unhide->setEnabled(anyHidden);
    if (QAction *hide = m_commands->action(QStringLiteral("actionHideWindow")))
        hide->setEnabled(!windowHidden());
    // The numbered list of the windows shown, the active one checked.
    for (QAction *a : menu->actions()) {
        if (a->objectName().startsWith(QLatin1String("windowEntry")))
            delete a;
    }
    int n = 0;
    for (QuestionWindow *w : registry()) {
        if (w->windowHidden())
            continue;
        ++n;
        auto *entry = new QAction(QStringLiteral("&%1 %2").arg(n).arg(w->windowCaption()), menu);
        entry->setObjectName(QStringLiteral("windowEntry%1").arg(n));
        entry->setCheckable(true);
        entry->setChecked(w == this);
        QPointer<QuestionWindow> target(w);
        connect(entry, &QAction::triggered, this, [target] {
            if (!target)
                return;
            target->raise();
            target->activateWindow();
            target->takeView();
        });
        if (n == 1) {
            QAction *line = menu->addSeparator();
            line->setObjectName(QStringLiteral("windowEntryLine"));
        }
        menu->addAction(entry);
    }
}

void QuestionWindow::fillRecentFiles(QMenu *menu)
{
    for (QAction *a : menu->actions()) {
        if (a->objectName().startsWith(QLatin1String("recentFile")))
            delete a;
    }
    const auto &options = m_editor.book().options();
    const int shown = options.on(QStringLiteral("recent")) ? options.number(QStringLiteral("recentcount")) : 0;
    const QStringList recent = m_editor.book().disk().recent().mid(0, shown);
    if (recent.isEmpty())
        return;
    // Between 属性 and the line above 退出, as Excel lists them.
    QList<QAction *> actions = menu->actions();
    QAction *before = actions.size() >= 2 ? actions[actions.size() - 2] : nullptr;
    QAction *line = menu->insertSeparator(before);
    line->setObjectName(QStringLiteral("recentFileLine"));
    for (int i = 0; i < recent.size(); ++i) {
        auto *entry = new QAction(QStringLiteral("&%1 %2").arg(i + 1).arg(recent[i]), menu);
        entry->setObjectName(QStringLiteral("recentFile%1").arg(i + 1));
        const QString path = recent[i];
        connect(entry, &QAction::triggered, this, [this, path] { openPath(path); });
        menu->insertAction(before, entry);
    }
}

void QuestionWindow::showBookHidden()
{
    // The grey of a frame without a book over where the book was.
    if (!m_hiddenArea) {
        m_hiddenArea = new QWidget(m_frame);
        m_hiddenArea->setObjectName(QStringLiteral("noBook"));
        m_hiddenArea->setAutoFillBackground(true);
        QPalette grey = m_hiddenArea->palette();
        grey.setColor(QPalette::Window, QColor(0x80, 0x80, 0x80));
        m_hiddenArea->setPalette(grey);
    }
    const QRect top = m_formulaRow->isVisible() ? m_formulaRow->geometry() : m_view->geometry();
    m_hiddenArea->setGeometry(QRect(top.topLeft(), m_tabs->geometry().bottomRight()).united(m_view->geometry()));
    m_hiddenArea->setVisible(m_bookHidden);
    m_hiddenArea->raise();
    m_view->setEnabled(!m_bookHidden);
    m_formulaRow->setEnabled(!m_bookHidden);
    m_tabs->setEnabled(!m_bookHidden);
}

void QuestionWindow::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && m_frame)
        takeView();
}

void QuestionWindow::moveOrCopySheet()
{
    // The open books, each once, this one chosen.
    QList<dialogs::OpenBook> books;
    QList<QuestionWindow *> bookWindows;
    for (QuestionWindow *w : registry()) {
        bool seen = false;
        for (QuestionWindow *b : bookWindows)
            seen = seen || &b->m_editor == &w->m_editor;
        if (seen)
            continue;
        books.append({w->bookName(), &w->m_editor.book()});
        bookWindows << w;
    }
    int self = 0;
    for (int i = 0; i < bookWindows.size(); ++i) {
        if (&bookWindows[i]->m_editor == &m_editor)
            self = i;
    }
    const dialogs::MoveCopyChoice choice = dialogs::moveOrCopySheet(this, books, self);
    if (!choice.chosen)
        return;
    if (choice.book == self) {
        runStep(dialogs::moveOrCopyStep(m_editor.book(), choice.position, choice.copy));
        return;
    }
    const auto &book = m_editor.book();
    const velmora::formula::Worksheet sheet = book.current();
    // Moved out, the sheet leaves this book first (a book keeps one sheet at least).
    if (!choice.copy && !runStep(QStringLiteral("deletesheet %1").arg(quoteWord(sheet.name))))
        return;
    if (choice.book < 0) {
        velmora::formula::Workbook fresh = velmora::formula::bookOfSheet(sheet);
        fresh.disk() = book.disk();
        openBook(fresh, QString());
        return;
    }
    QuestionWindow *target = bookWindows[choice.book];
    velmora::formula::Workbook changed = target->m_editor.book();
    QString error;
    if (!velmora::formula::placeSheet(changed, sheet, choice.position, &error))
        return status(error);
    // Not undone, as the spreadsheet cannot take back a sheet gone to another book.
    target->m_editor.reset(changed);
    target->m_undoTitles.clear();
    target->m_redoTitles.clear();
    target->m_unsaved = true;
    target->refresh();
    emit target->changed();
    target->showSiblings();
    target->raise();
    target->activateWindow();
}

void QuestionWindow::shareBook()
{
    const auto &book = m_editor.book();
    const bool shared = book.file().shared;
    const auto choice = dialogs::shareWorkbook(this, shared, book.options().value(QStringLiteral("username")));
    if (!choice || *choice == shared)
        return;
    QMessageBox box(QMessageBox::Question, windowTitle(), QStringLiteral("此操作将导致保存文档。是否继续？"),
                    QMessageBox::Ok | QMessageBox::Cancel, this);
    box.setObjectName(QStringLiteral("shareSaves"));
    box.button(QMessageBox::Ok)->setText(QStringLiteral("确定"));
    box.button(QMessageBox::Cancel)->setText(QStringLiteral("取消"));
    if (box.exec() != QMessageBox::Ok)
        return;
    // A book never saved is saved first, under the name 另存为 gives it.
    if (book.file().path.isEmpty()) {
        const QString step = dialogs::saveAs(this, book, bookName());
        if (step.isEmpty() || !runStep(step))
            return;
    }
    runStep(*choice ? QStringLiteral("share on") : QStringLiteral("share off"));
}
