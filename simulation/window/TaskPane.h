#pragma once
// The 任务窗格 at the window's right, as Excel 2003 shows it: a header with
// the back, forward and home arrows, the page's title with its drop-down of
// every page, and × to close; below it one page at a time. Pages are added by
// whoever owns them (开始工作, 剪贴板, 新建工作簿, 剪贴画 …) with addPage().
// The pane only shows and asks: what a page's links do is bound by the window.
#include <QFrame>
#include <QList>
#include <QString>
#include <QStringList>

class QLabel;
class QMenu;
class QStackedWidget;
class QToolButton;
class QVBoxLayout;

class TaskPane : public QFrame {
    Q_OBJECT
public:
    explicit TaskPane(QWidget *parent = nullptr);

    // Adds `page` (the pane takes it) under `id` ("start", "clipboard",
    // "newbook", "clipart" …) with the title the header and the drop-down show.
    // The first page added is the home page.
    void addPage(const QString &id, const QString &title, QWidget *page);
    // An empty page of the pane's look: sections of links made with the
    // helpers below. The pane takes it once added.
    static QWidget *makePage(const QString &objectName);
    // A section heading ("打开", "新建") on a page made by makePage.
    static QLabel *addHeading(QWidget *page, const QString &text);
    // A blue link on a page made by makePage; its clicked() is the page's to bind.
    static QToolButton *addLink(QWidget *page, const QString &text, const QString &objectName);
    // Closes a page made by makePage: what follows stays at the top.
    static void endPage(QWidget *page);

    QStringList pageIds() const;
    QString pageTitle(const QString &id) const;
    QWidget *page(const QString &id) const;
    // Shows that page (kept in the back/forward history); false for an unknown id.
    bool showPage(const QString &id);
    QString currentPage() const;

    void back();
    void forward();
    void home();

signals:
    // A page came in front (by the drop-down, the arrows, or showPage).
    void pageShown(const QString &id);
    // × pressed.
    void closeRequested();

private:
    void showAt(int index, bool remember);
    void updateHeader();

    struct Page {
        QString id;
        QString title;
        QWidget *widget;
    };
    QList<Page> m_pages;
    QList<int> m_history;
    int m_position = -1;
    QStackedWidget *m_stack;
    QToolButton *m_back;
    QToolButton *m_forward;
    QToolButton *m_home;
    QToolButton *m_title;
    QToolButton *m_close;
    QMenu *m_menu;
};
