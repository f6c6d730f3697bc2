#pragma once
// The charts of the shown sheet as objects over its cells: one ObjectFrame
// with a ChartView each, placed from the chart's corners (its `from` and `to`
// cells) and following the sheet as it scrolls. Selecting, moving, resizing,
// deleting and double-clicking turn into steps and requests for the window;
// while a chart is selected the floating 图表 toolbar shows.
#include "Workbook.h"

#include <QObject>
#include <QPointer>

#include <utility>
#include <vector>

class ChartView;
class ObjectFrame;
class QComboBox;
class QToolBar;
class SheetView;

class ChartLayer : public QObject {
    Q_OBJECT
public:
    explicit ChartLayer(SheetView *view);

    // The active sheet's charts (a chart sheet's fills the view).
    void show(const velmora::formula::Workbook &book);
    // Places the frames again (scrolled, resized).
    void place();

    int count() const { return int(m_frames.size()); }
    ObjectFrame *frame(int chart) const;
    ChartView *chartView(int chart) const;
    // The chart (0-based) whose frame shows at a point of the screen, -1 when none.
    int chartAt(const QPoint &globalPos) const;
    // The selected chart (0-based), -1 when the cells have the selection.
    int selected() const { return m_selected; }
    QString selectedPart() const;
    void select(int chart, const QString &part = QStringLiteral("area"));
    void deselect();
    QToolBar *toolbar() const;

signals:
    void stepWanted(const QString &step);
    // A double-click on a part (or 格式 on the toolbar): its 格式 dialog.
    void formatWanted(int chart, const QString &part);
    // The right button on a chart: its context menu.
    void menuWanted(const QPoint &globalPos);
    // A chart selected or let go: the 图表 menu takes the 数据 menu's place.
    void selectionChanged();
    // A 图表 toolbar button that opens a dialog (chartType …): the window's command.
    void commandWanted(const QString &id);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildToolbar();
    void showToolbar();
    QString chartStep(const char *verb) const;
    void formatAfterRelease(int chart, const QString &part);
    void openPendingFormat();

    SheetView *m_view;
    std::vector<ObjectFrame *> m_frames;
    std::vector<velmora::formula::Chart> m_charts;
    bool m_chartSheet = false;
    int m_selected = -1;
    std::pair<int, QString> m_pendingFormat{-1, QString()}; // a 格式 dialog waiting for the release
    QPointer<QToolBar> m_toolbar;
    QComboBox *m_objects = nullptr;
};
