#pragma once
// The worksheet as the candidate sees and works it: a grid painted by hand
// (65,536 rows by 256 columns; borders, text running into empty neighbours,
// merged and wrapped cells, frozen panes, comments, page breaks), with the
// selection, keyboard and mouse of the imitated spreadsheet. The workbook is
// read through the model; what the candidate does leaves as signals and
// entries (the model's entryMade), which the window turns into steps.
#include "GridAxis.h"
#include "PageBreakView.h"
#include "Workbook.h"

#include <QAbstractScrollArea>
#include <QBrush>
#include <QPixmap>
#include <optional>
#include <QItemSelectionModel>
#include <QPersistentModelIndex>
#include <QTimer>

#include <tuple>

class QPlainTextEdit;
class QScrollBar;
class SheetModel;

class SheetView : public QAbstractScrollArea {
    Q_OBJECT
public:
    enum class Area { Cells, RowHeader, ColumnHeader, Corner };

    explicit SheetView(QWidget *parent = nullptr);

    void setModel(SheetModel *model);
    SheetModel *model() const { return m_model; }
    // Mirrors the selection: its ranges are the selected areas, its current
    // index the active cell. Selecting through it selects on the sheet.
    QItemSelectionModel *selectionModel() const { return m_selection; }

    QModelIndex currentIndex() const;
    // The active cell alone is selected.
    void setCurrentIndex(const QModelIndex &index);
    void scrollTo(const QModelIndex &index);
    void moveBy(int rows, int columns);
    bool isEditing() const { return m_editor != nullptr; }
    bool addMode() const { return m_addMode; }
    void setAddMode(bool on);

    // The selected block (the bounding box of every area), as columns x rows.
    QRect selectionBlock() const;
    // The selected areas (Ctrl+click adds one), as columns x rows; the active cell is in the last.
    QList<QRect> areas() const { return m_areas; }
    // Selects `block` (columns x rows) with the active cell at `active`.
    void selectBlock(const QRect &block, QPoint active);

    // The cell whose 有效性 list gets a drop-down button beside it (invalid: none).
    void setListCell(const QModelIndex &index);
    QRect listButton() const;
    // The drop-down button of an auto filter header cell, in viewport coordinates.
    QRect filterButton(const QModelIndex &index) const;
    // Where a cell (a merged one whole) is, in viewport coordinates; empty when scrolled away.
    QRect visualRect(const QModelIndex &index) const;
    QModelIndex indexAt(const QPoint &at) const;
    // 窗口→拆分: the split bars' viewport x and y (-1 for one not there).
    QPoint splitBars() const;
    // Split panes scroll on their own (SheetViewSplit.cpp): the pane under a
    // viewport point becomes the active one (the keyboard scrolls it), the
    // row (across) or column a split bar let go at `pos` splits at, and the
    // scroll bars of the top pane (vertical) and the left one (horizontal).
    void setActivePane(QPoint at);
    int splitLineAt(bool across, int pos) const;
    QScrollBar *paneScrollBar(Qt::Orientation orientation) const;

    // 自动填充选项: the small button just past the corner of a block the fill
    // handle made (columns x rows; empty: none), till the next key or click elsewhere.
    void showFillOptions(const QRect &filled);
    QRect fillOptionsButton() const;

    // The marching ants around a copied or cut block (columns x rows; empty: none).
    void setMarquee(const QRect &block);
    QRect marquee() const { return m_marquee; }

    // A drawing object drawn by dragging on the cells (Shift keeps its
    // proportions; a click alone gives it a standard size). DrawingLayer
    // shows the objects drawn.
    void startDrawing(const QString &kind);
    // 工作表背景: the picture tiled behind the cells from A1 on (null: none). Shown, never printed.
    void setBackgroundTile(const QPixmap &tile);
    QString drawingKind() const { return m_drawKind; }

    // Text typed as from the keyboard (a symbol from 插入→符号): at the caret of
    // the entry being edited, or starting an entry in the active cell.
    void insertText(const QString &text);
    // A typed entry the workbook refused: the editor opens again with it, for correcting.
    void keepEditing(const QString &text);
    // True while an entry typed in the cell is being handed over (the model's entryMade).
    bool isCommitting() const { return m_committing; }
    // The editor's text (empty when not editing).
    QString editorText() const;
    // fx pressed while typing: the entry and its caret, the editor closed
    // without entering anything (keepEditing opens it again).
    QString takeEntry(int *caret);
    // 自动求和: the active cell opens with `text`, its characters from
    // `pointStart` the reference of `block`, in point mode with the marching
    // outline round it (a click, a drag or an arrow picks another); Enter enters it.
    void proposeFormula(const QString &text, qsizetype pointStart, const QRect &block);
    // Pointing on another sheet (its tab pressed while a formula takes a
    // reference): `prefix` ("Sheet2!"; empty on the formula's own sheet) goes
    // in at the caret, in place of what was pointed at before, and the cell
    // clicked next completes it. The entry goes on in the formula bar. False
    // when the entry takes no reference there.
    bool pointToSheet(const QString &prefix);

    // Floating objects (charts, pictures) sit at a cell's corner plus a
    // fraction of its size: that point in viewport coordinates, and back
    // (the cell under a viewport point and how far into it, kept on the sheet).
    QPointF sheetPoint(velmora::formula::CellRef cell, double x, double y) const;
    std::tuple<velmora::formula::CellRef, double, double> sheetSpot(QPointF at) const;

    // The outline's level buttons (1-based) and the -/+ button beside a
    // summary row, in viewport coordinates; empty when there is none or it is hidden.
    QRect outlineLevelButton(int button) const;
    QRect outlineDetailButton(int summaryRow) const;
    // The same for columns, above the column letters (OutlineGutter.cpp).
    QRect columnLevelButton(int button) const;
    QRect columnDetailButton(int summaryColumn) const;

    // 分页预览 (PageBreakView.cpp draws it and takes the drags of its lines)
    // and, after the pages were laid out once, the breaks in the normal view.
    void setBreakPreview(bool on);
    bool breakPreview() const { return m_breakPreview; }
    void setPageBreaksShown(bool on);

    // Pixels of the default column and row.
    static constexpr int kColumnPixels = 72;
    static constexpr int kRowPixels = 19;

signals:
    // A double click on a column header's right border (a row header's bottom one).
    void autoFitWanted(Qt::Orientation orientation, int section);
    // A drawing object drawn (kind, the cell its corner lies on, the offset inside it
    // and its size, both in pixels at 100%).
    void objectDrawn(const QString &kind, int row, int column, QPoint offset, QSize size);
    // A shown comment's box double-clicked: 设置批注格式.
    void commentBoxDoubleClicked(int row, int column);
    // The drop-down button of the filter's column was pressed; `below` is where its list opens.
    void filterButtonPressed(int column, const QPoint &below);
    // The fill handle was dragged (or double-clicked) from the corner of
    // `source` to make it `target` (both as columns x rows); `series` when Ctrl was held.
    void fillDragged(const QRect &source, const QRect &target, bool series);
    // The 自动填充选项 button was pressed; `below` is where its menu opens.
    void fillOptionsPressed(const QPoint &below);
    // The list button beside the current cell (or Alt+Down) asks for its list; `below` is where it opens.
    void listButtonPressed(const QPoint &below);
    // The right button was pressed on the sheet, at `globalPos`.
    void contextMenuWanted(SheetView::Area area, const QPoint &globalPos);
    // A cell was clicked (the format painter's second click).
    void clicked(const QModelIndex &index);
    // The text in the open editor, for the formula bar.
    void editorTextChanged(const QString &text);
    // Esc dropped an entry being typed: the formula bar shows the cell again.
    void editCancelled();
    // The in-cell editor opened or closed.
    void editingChanged(bool editing);
    // Esc ended the copy mode (the marching ants).
    void marqueeCleared();
    // Shift+F8 turned 添加 (add mode) on or off.
    void addModeChanged(bool on);
    // Delete: the contents of every selected area go.
    void clearRequested(const QList<QRect> &areas);
    // Ctrl+Enter: the typed entry goes into every cell of every area.
    void selectionFilled(const QList<QRect> &areas, const QString &input);
    // The selection's border was dragged: `source` moves (or is copied, or
    // inserted there with Shift) to the block whose top left cell is `to`.
    void blockDragged(const QRect &source, QPoint to, bool copy, bool insert);
    // Ctrl+Page Down (+1) / Ctrl+Page Up (-1): the next or previous sheet.
    void sheetStepWanted(int by);
    // The outline's level button `button` was pressed; the -/+ beside `summaryRow`.
    void outlineLevelPressed(int button);
    void outlineDetailPressed(int summaryRow, bool expand);
    void columnLevelPressed(int button);
    void columnDetailPressed(int summaryColumn, bool expand);
    // The border dragged with Shift: `source` goes in before cell `to`, the
    // cells there pushed down (or right); `copy` with Ctrl too.
    void blockInserted(const QRect &source, QPoint to, bool down, bool copy);
    // A header's edge was dragged to make the column or row this many pixels.
    void columnResized(int column, int pixels);
    void rowResized(int row, int pixels);
    // Typing began in a cell the protected sheet keeps (no editor opened).
    void protectedCellEdited(int row, int column);
    // A step from dragging a line of 分页预览.
    void pageStepWanted(const QString &step);

protected:
    bool viewportEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    // Tab and Shift+Tab move between cells (keyPressEvent), not to the next control.
    bool focusNextPrevChild(bool) override { return false; }
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;

private:
    enum class Drag { None, Select, Rows, Columns, Fill, Move, ColumnEdge, RowEdge, Point };
    struct Pane {
        QRect rect;
        int firstRow, lastRow, firstColumn, lastColumn;
        bool top = false, left = false; // the pane above a bar across / left of one down
    };

    const velmora::formula::Worksheet &sheet() const;
    // The cells of `pane` (and `margin` lines around it) with a format, in rows.
    std::vector<velmora::formula::CellRef> formattedCells(const Pane &pane, int margin) const;
    void syncSheet();
    void updateScrollBars();
    int zoomed(int pixels) const;
    int headerHeight() const;
    // The row headers' right edge (the outline's strip and the row numbers).
    int headerWidth() const;
    // The strip left of the row numbers holding the outline (0 without one).
    int outlineWidth() const;
    // The strip above the column letters holding the columns' outline (0 without one).
    int outlineHeight() const;
    int frozenRows() const { return m_frozen.y(); }
    int frozenColumns() const { return m_frozen.x(); }
    int topRow() const;
    int leftColumn() const;
    // Viewport x of a column's left edge / y of a row's top (frozen ones stay).
    int columnX(int column) const;
    int rowY(int row) const;
    int columnAtX(int x) const;
    int rowAtY(int y) const;
    QRect cellRect(int row, int column) const;
    QRect blockRect(const QRect &block) const;
    // The merged area holding a cell (a 1x1 block when none), as columns x rows.
    QRect mergeAt(int row, int column) const;
    QList<Pane> panes() const;
    int lastVisibleRow() const;
    int lastVisibleColumn() const;
    // The panes above and left of the bars (frozen or split): their size in
    // pixels and first line shown; whether a line is shown there.
    int upperHeight() const;
    int leftWidth() const;
    int upperFirst() const;
    int leftFirst() const;
    bool inUpper(int row) const;
    bool inLeft(int column) const;
    void setUpSplitBars();
    void syncSplit();
    bool ensureVisibleSplit(int row, int column);
    // 显示公式 shows every column about twice as wide (the widths kept stay as they are).
    void widenForFormulas();

    void paintPane(QPainter &p, const Pane &pane);
    void paintText(QPainter &p, const Pane &pane);
    void paintBorders(QPainter &p, const Pane &pane);
    void paintCommentBoxes(QPainter &p);
    // 公式审核's arrows and circles, 错误检查's green triangles (AuditLayer.cpp).
    void paintAudit(QPainter &p);
    void paintObjects(QPainter &p);
    // The cell under a point of the view and the offset inside it, in pixels at 100%.
    std::pair<velmora::formula::CellRef, QPoint> anchorAt(QPoint at) const;
    bool objectPress(QMouseEvent *event);
    // The cell whose shown comment box lies under `at`.
    std::optional<velmora::formula::CellRef> commentBoxAt(QPoint at) const;
    void paintHeaders(QPainter &p);
    void paintOutline(QPainter &p);
    bool outlinePress(const QPoint &at);
    QRect detailButton(int summaryRow, int level) const;
    void paintColumnOutline(QPainter &p);
    bool columnOutlinePress(const QPoint &at);
    void paintSelection(QPainter &p);
    void paintReferences(QPainter &p);

    // Selection.
    void setActive(int row, int column, bool extend, bool add);
    void extendTo(int row, int column);
    void publish();
    void adoptSelection();
    void ensureVisible(int row, int column);
    QPoint dataEdge(int row, int column, int dRow, int dColumn) const;
    QPoint lastUsedCell() const;
    QRect fillHandle() const;
    bool onFillHandle(const QPoint &at) const;
    bool onSelectionBorder(const QPoint &at) const;
    QRect fillTarget(const QPoint &at) const;
    QPoint cellUnder(const QPoint &at) const; // clamped into the sheet
    void openList();
    void fillDownFromHandle();
    int headerEdgeAt(const QPoint &at, Qt::Orientation orientation) const;

    void advance(bool down, int step);
    // Editing.
    void startEdit(const QString &text, bool typed);
    void commitEdit(int rows, int columns, bool allCells = false);
    void cancelEdit();
    void closeEditorWidget();
    bool editorKey(QKeyEvent *event);
    QPoint enterStep(int sign) const;
    // 记忆式键入 for the character just typed; the rest of the entry proposed, selected.
    bool typeWithCompletion(QKeyEvent *event);
    void proposeCompletion();
    bool canPoint() const;
    void pointAt(const QRect &block);
    void movePoint(int dRow, int dColumn, bool extend);
    // The entry being typed becomes `text`, the caret at `caret` (F4, 记忆式键入).
    void replaceEditorText(const QString &text, qsizetype caret);

    SheetModel *m_model = nullptr;
    QItemSelectionModel *m_selection = nullptr;
    bool m_publishing = false;
    velmora::formula::GridAxis m_rows;
    velmora::formula::GridAxis m_columns;
    QPoint m_frozen; // columns x rows frozen at the top left
    bool m_splitBars = false; // the panes are split, not frozen
    QBrush m_splitBrush{QColor(0xd4, 0xd0, 0xc8)};
    QScrollBar *m_upperBar = nullptr; // the top pane's own vertical bar
    QScrollBar *m_leftBar = nullptr;  // the left pane's own horizontal bar
    QPoint m_splitOrigin;                   // the line each bar is measured from (column x row)
    QPoint m_lastSplit;
    const void *m_lastSplitSheet = nullptr;
    bool m_activeTop = false;
    bool m_activeLeft = false;
    // While a pane is painted, its lines map there (unset: where they are shown, the active pane first).
    mutable std::optional<bool> m_paneTop;
    mutable std::optional<bool> m_paneLeft;
    int m_zoom = 100;
    QPixmap m_backgroundTile;
    QBrush m_blank = QBrush(Qt::white); // what an unfilled cell shows: white, or the background's tile
    bool m_breakPreview = false;
    bool m_breaksShown = false;
    PageBreakView m_pageBreaks;
    PageBreakView::Geometry pageGeometry() const;
    QString m_drawKind;
    enum class ObjectDrag { None, Draw } m_objectDrag = ObjectDrag::None;
    QPoint m_objectStart;
    QPoint m_objectNow;
    mutable int m_headerDigits = -1;
    mutable int m_headerZoom = -1;
    mutable int m_headerWidth = 32;
    bool m_chartSheet = false;

    int m_row = 0; // the active cell
    int m_column = 0;
    QPoint m_anchor; // columns x rows: where Shift extends from
    QList<QRect> m_areas{QRect(0, 0, 1, 1)};
    // 添加 (Shift+F8): the areas stay, and the next cell gone to starts a new one.
    bool m_addMode = false;
    bool m_addPending = false; // no area of this add mode yet

    QPersistentModelIndex m_listCell;
    QRect m_marquee;
    QRect m_fillOptions; // the block the last fill made, while its options button shows
    int m_antsPhase = 0;
    QTimer m_ants;

    Drag m_drag = Drag::None;
    QRect m_fillSource;
    QRect m_fillTarget;
    QPoint m_dragOffset;  // Move: the pressed cell's place inside the moved block
    QPoint m_moveTo{-1, -1};
    int m_insertMove = 0; // Shift held while moving: 1 in between rows, 2 between columns
    int m_edgeIndex = -1; // the column or row being resized
    int m_edgeStart = 0;
    int m_edgeSize = 0;
    QPoint m_pressAt;
    QPoint m_clickedCell{-1, -1};

    QPlainTextEdit *m_editor = nullptr;
    int m_editRow = 0;
    int m_editColumn = 0;
    bool m_typed = false;     // arrows end a typed entry; in an edited one they move the caret
    QString m_original;
    bool m_refused = false;
    bool m_committing = false;
    // The reference the last arrow or click put into the formula, as characters of it.
    qsizetype m_pointStart = -1;
    qsizetype m_pointLength = 0;
    qsizetype m_sheetPrefixStart = -1; // the "Sheet2!" a tab put in, as characters
    qsizetype m_sheetPrefixLength = 0;
    QRect m_pointBlock;
    QPoint m_pointAnchor;
    bool m_proposing = false; // the point block has the marching outline (自动求和)
};
