#pragma once
// The sheet tabs below the sheet, as Excel 2003 draws and handles them: the
// four scrolling buttons at the left, a tab per visible sheet (the active one
// white and bold, a coloured tab filled with its colour), a press activates,
// Shift/Ctrl-click select several, a drag moves a sheet (Ctrl copies) with a
// small black triangle where it will land, a double click edits the name in
// place. The strip only asks: the window turns each wish into a step.
#include <QColor>
#include <QList>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QVariant>
#include <QWidget>

#include <functional>

class QLineEdit;

class SheetTabs : public QWidget {
    Q_OBJECT
public:
    struct Tab {
        QString name;
        QColor colour; // invalid: none
    };

    // The room of the four scrolling buttons, and the slant of a tab's side.
    static constexpr int kButtonWidth = 16;
    static constexpr int kButtonsWidth = 4 * kButtonWidth + 3;
    static constexpr int kSlant = 6;

    explicit SheetTabs(QWidget *parent = nullptr);

    // The visible sheets in their order; `current` is the active one.
    void setTabs(const QList<Tab> &tabs, int current);
    int count() const { return int(m_tabs.size()); }
    int currentIndex() const { return m_current; }
    QString tabText(int tab) const;
    QVariant tabData(int tab) const { return tabText(tab); }
    // The tab under `at` (this widget's coordinates), -1 when none.
    int tabAt(const QPoint &at) const;
    QRect tabRect(int tab) const;
    // The first tab shown after the scrolling buttons.
    int firstShown() const { return m_first; }
    // The tabs selected together (the active one among them), in order.
    QList<int> selectedTabs() const;
    // Selects these tabs together (the active one always among them).
    void setSelectedTabs(const QList<int> &tabs);

    // Opens the name of `tab` for editing in place.
    void editName(int tab);
    bool isEditing() const;
    // Renames the sheet of a tab; answers why it cannot ("" when done). Until
    // it says done, the name stays open for correction.
    void setRenamer(std::function<QString(int tab, const QString &name)> renamer) { m_renamer = std::move(renamer); }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    // The candidate pressed a tab that is not the active one.
    void activateWanted(int tab);
    // Drop `tab` before tab `before` (count() for after the last); a copy when `copy`.
    void moveWanted(int tab, int before, bool copy);
    void contextMenuWanted(int tab, const QPoint &globalPos);
    // A press changed which tabs are selected together.
    void selectionChanged();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    enum Button { First, Previous, Next, Last };
    QRect buttonRect(int button) const;
    int tabWidth(int tab) const;
    // The smallest first tab that still shows the last one whole.
    int lastFirst() const;
    void scrollTo(int first);
    void showCurrent();
    // Where a drop at `x` lands: the tab it goes before, count() after the last.
    int gapAt(int x) const;
    int gapX(int gap) const;
    bool isSelected(int tab) const;
    void selectRange(int from, int to);
    void endDrag();
    void updateDragCursor(bool copy);
    void commitName();
    void closeEditor();
    void paintTab(QPainter &p, int tab) const;
    void paintButton(QPainter &p, int button) const;

    QList<Tab> m_tabs;
    int m_current = -1;
    int m_first = 0;
    QSet<QString> m_selected; // names, so that a refresh keeps them
    std::function<QString(int, const QString &)> m_renamer;
    QLineEdit *m_editor = nullptr;
    QPointer<QWidget> m_returnFocus; // had the keyboard before the edit
    int m_editing = -1;
    bool m_committing = false;
    int m_pressed = -1; // the tab a press fell on, a drag's source
    QPoint m_pressAt;
    bool m_dragging = false;
    bool m_copying = false;
    int m_gap = -1;
};
