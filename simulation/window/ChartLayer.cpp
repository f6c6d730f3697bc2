#include "ChartLayer.h"

#include "ChartView.h"
#include "ObjectFrame.h"
#include "SheetView.h"

#include <QAction>
#include <QComboBox>
#include <QApplication>
#include <QEvent>
#include <QMouseEvent>
#include <QMenu>
#include <QPainter>
#include <QScrollBar>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

using namespace velmora::formula;

namespace {

// The 图表 toolbar's small pictures, drawn as the era's were.
QIcon drawnIcon(const std::function<void(QPainter &)> &draw)
{
    QPixmap pm(16, 16);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    draw(p);
    return QIcon(pm);
}

QIcon legendIcon()
{
    return drawnIcon([](QPainter &p) {
        p.setPen(Qt::black);
        p.drawRect(1, 2, 13, 11);
        p.fillRect(3, 4, 3, 2, QColor("#9999ff"));
        p.fillRect(3, 9, 3, 2, QColor("#993366"));
        p.drawLine(8, 5, 12, 5);
        p.drawLine(8, 10, 12, 10);
    });
}

QIcon tableIcon()
{
    return drawnIcon([](QPainter &p) {
        p.setPen(Qt::black);
        p.drawRect(1, 1, 13, 13);
        p.drawLine(1, 9, 14, 9);
        p.drawLine(5, 9, 5, 14);
        p.drawLine(10, 9, 10, 14);
        p.fillRect(3, 3, 2, 6, QColor("#9999ff"));
        p.fillRect(7, 5, 2, 4, QColor("#993366"));
        p.fillRect(11, 4, 2, 5, QColor("#9999ff"));
    });
}

QIcon byIcon(bool rows)
{
    return drawnIcon([rows](QPainter &p) {
        p.setPen(Qt::gray);
        p.drawRect(1, 1, 13, 13);
        for (int i = 0; i < 3; ++i) {
            if (rows)
                p.fillRect(3, 3 + i * 4, 9, 2, i == 0 ? QColor("#000080") : QColor("#9999ff"));
            else
                p.fillRect(3 + i * 4, 3, 2, 9, i == 0 ? QColor("#000080") : QColor("#9999ff"));
        }
    });
}

QIcon slantIcon(bool down)
{
    return drawnIcon([down](QPainter &p) {
        QFont f;
        f.setPixelSize(9);
        f.setBold(true);
        p.setFont(f);
        p.translate(8, 8);
        p.rotate(down ? 45 : -45);
        p.drawText(QRect(-8, -6, 16, 12), Qt::AlignCenter, QStringLiteral("ab"));
    });
}

QIcon formatIcon()
{
    return drawnIcon([](QPainter &p) {
        p.setPen(Qt::black);
        p.setBrush(QColor("#ffffcc"));
        p.drawRect(2, 2, 11, 11);
        p.fillRect(4, 7, 2, 5, QColor("#9999ff"));
        p.fillRect(7, 5, 2, 7, QColor("#993366"));
        p.fillRect(10, 8, 2, 4, QColor("#9999ff"));
    });
}

} // namespace

ChartLayer::ChartLayer(SheetView *view) : QObject(view), m_view(view)
{
    view->viewport()->installEventFilter(this);
    connect(view->verticalScrollBar(), &QScrollBar::valueChanged, this, &ChartLayer::place);
    connect(view->horizontalScrollBar(), &QScrollBar::valueChanged, this, &ChartLayer::place);
    buildToolbar();
}

ObjectFrame *ChartLayer::frame(int chart) const
{
    return chart >= 0 && chart < count() ? m_frames[size_t(chart)] : nullptr;
}

ChartView *ChartLayer::chartView(int chart) const
{
    ObjectFrame *f = frame(chart);
    return f ? static_cast<ChartView *>(f->content()) : nullptr;
}

QToolBar *ChartLayer::toolbar() const
{
    return m_toolbar;
}

QString ChartLayer::selectedPart() const
{
    ChartView *v = chartView(m_selected);
    return v ? (v->selectedPart().isEmpty() ? QStringLiteral("area") : v->selectedPart()) : QString();
}

void ChartLayer::show(const Workbook &book)
{
    const Worksheet &ws = book.current();
    // 选项's 对象: 全部不显示 leaves a sheet's charts out, 只显示占位符 draws them as grey boxes
    // (a chart sheet's chart is the sheet itself).
    const ObjectLook look = ws.chartSheet ? ObjectLook::Drawn : objectLook(book.options(), QStringLiteral("chart"));
    const std::vector<Chart> charts = look == ObjectLook::Hidden ? std::vector<Chart>{} : ws.charts;
    const bool sameSheet = m_chartSheet == ws.chartSheet && int(charts.size()) == count();
    m_chartSheet = ws.chartSheet;
    m_charts = charts;
    while (count() > int(charts.size())) {
        delete m_frames.back();
        m_frames.pop_back();
    }
    while (count() < int(charts.size())) {
        auto *frame = new ObjectFrame(new ChartView, m_view->viewport());
        const int index = count();
        m_frames.push_back(frame);
        connect(frame, &ObjectFrame::pressed, this, [this, index](const QPoint &at) {
            ChartView *v = chartView(index);
            // The first click selects the chart; a click on the selected one picks a part.
            select(index, m_selected == index && v ? v->partAt(at) : QStringLiteral("area"));
        });
        connect(frame, &ObjectFrame::placed, this, [this, index](const QRect &r) {
            const auto [from, fx, fy] = m_view->sheetSpot(r.topLeft());
            const auto [to, tx, ty] = m_view->sheetSpot(r.topLeft() + QPoint(r.width(), r.height()));
            emit stepWanted(QStringLiteral("chartset %1 from=%2 to=%3")
                                .arg(index + 1)
                                .arg(ChartAnchor{from, std::round(fx * 100) / 100, std::round(fy * 100) / 100}.toText(),
                                     ChartAnchor{to, std::round(tx * 100) / 100, std::round(ty * 100) / 100}.toText()));
        });
        connect(frame, &ObjectFrame::deleteRequested, this, [this, index] {
            if (m_chartSheet)
                return;
            // Delete on a selected part takes that part away; on the chart area, the chart.
            const QString part = selectedPart();
            if (part == QLatin1String("title")) emit stepWanted(QStringLiteral("chartset %1 title=").arg(index + 1));
            else if (part == QLatin1String("legend")) emit stepWanted(QStringLiteral("chartset %1 legend=0").arg(index + 1));
            else if (part == QLatin1String("xtitle") || part == QLatin1String("ytitle"))
                emit stepWanted(QStringLiteral("chartset %1 %2=").arg(index + 1).arg(part));
            else if (part == QLatin1String("datatable")) emit stepWanted(QStringLiteral("chartset %1 datatable=0").arg(index + 1));
            else {
                m_selected = -1;
                emit stepWanted(QStringLiteral("chartdelete %1").arg(index + 1));
                emit selectionChanged();
            }
        });
        connect(frame, &ObjectFrame::activated, this, [this, index](const QPoint &at) {
            ChartView *v = chartView(index);
            const QString part = v ? v->partAt(at) : QStringLiteral("area");
            select(index, part);
            formatAfterRelease(index, part);
        });
        connect(frame, &ObjectFrame::contextMenuWanted, this, [this](const QPoint &, const QPoint &global) { emit menuWanted(global); });
    }
    if (!sameSheet && m_selected >= 0) {
        m_selected = -1;
        emit selectionChanged();
    }
    for (int i = 0; i < count(); ++i) {
        const Chart &chart = charts[size_t(i)];
        const Sheet *data = chart.source.isEmpty() ? &ws.cells : book.sheetNamed(chart.source);
        chartView(i)->setPlaceholder(look == ObjectLook::Placeholder);
        chartView(i)->show(data ? chartData(*data, chart) : ChartData{}, chart);
        m_frames[size_t(i)]->setSelected(i == m_selected);
        m_frames[size_t(i)]->show();
        m_frames[size_t(i)]->raise();
    }
    place();
    showToolbar();
}

void ChartLayer::place()
{
    const QRect room = m_view->viewport()->rect();
    for (int i = 0; i < count(); ++i) {
        const Chart &chart = m_charts[size_t(i)];
        const auto from = ChartAnchor::parse(chart.option(QStringLiteral("from")));
        const auto to = ChartAnchor::parse(chart.option(QStringLiteral("to")));
        QRect r;
        if (m_chartSheet || !from || !to) {
            r = room.adjusted(8, 8, -8, -8);
        } else {
            const QPointF a = m_view->sheetPoint(from->cell, from->x, from->y);
            const QPointF b = m_view->sheetPoint(to->cell, to->x, to->y);
            r = QRectF(a, b).normalized().toRect();
        }
        m_frames[size_t(i)]->setObjectGeometry(r);
    }
    if (m_toolbar && m_toolbar->isVisible())
        m_toolbar->move(std::max(0, room.width() - m_toolbar->width() - 24), 30);
}

void ChartLayer::select(int chart, const QString &part)
{
    const bool changed = chart != m_selected;
    m_selected = chart;
    for (int i = 0; i < count(); ++i) {
        m_frames[size_t(i)]->setSelected(i == chart);
        chartView(i)->setSelectedPart(i == chart ? part : QString());
    }
    if (ObjectFrame *f = frame(chart); f && !f->hasFocus())
        f->setFocus(Qt::OtherFocusReason);
    showToolbar();
    Q_UNUSED(changed);
    emit selectionChanged(); // a part picked counts too: the menus name it
}

void ChartLayer::deselect()
{
    if (m_selected < 0)
        return;
    select(-1);
}

void ChartLayer::formatAfterRelease(int chart, const QString &part)
{
    // The double-click's own release is still to come: a dialog opened before
    // it would leave the chart holding the mouse, and the dialog's first click
    // would only end that old press. So the dialog waits for the release.
    m_pendingFormat = {chart, part};
    if (QGuiApplication::mouseButtons() & Qt::LeftButton) {
        qApp->installEventFilter(this);
        return;
    }
    QTimer::singleShot(0, this, [this] { openPendingFormat(); });
}

void ChartLayer::openPendingFormat()
{
    qApp->removeEventFilter(this);
    if (m_pendingFormat.first < 0)
        return;
    const auto [chart, part] = m_pendingFormat;
    m_pendingFormat = {-1, QString()};
    // After the release has been delivered, out of the mouse handler.
    QTimer::singleShot(0, this, [this, chart, part] { emit formatWanted(chart, part); });
}

bool ChartLayer::eventFilter(QObject *watched, QEvent *event)
{
    if (m_pendingFormat.first >= 0 && event->type() == QEvent::MouseButtonRelease && watched->isWidgetType()
        && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton)
        openPendingFormat();
    // A press on the cells lets the chart go.
    if (watched == m_view->viewport() && event->type() == QEvent::MouseButtonPress)
        deselect();
    if (watched == m_view->viewport() && event->type() == QEvent::Resize)
        place();
    return QObject::eventFilter(watched, event);
}

QString ChartLayer::chartStep(const char *verb) const
{
    return QStringLiteral("chartset %1 %2").arg(m_selected + 1).arg(QLatin1String(verb));
}

void ChartLayer::buildToolbar()
{
    auto *bar = new QToolBar(QStringLiteral("图表"), m_view->viewport());
    bar->setObjectName(QStringLiteral("chartToolbar"));
    bar->setIconSize(QSize(16, 16));
    bar->setStyleSheet(QStringLiteral("QToolBar#chartToolbar { background: #f7f6f1; border: 2px solid #0a246a; padding: 1px; }"));
    m_objects = new QComboBox(bar);
    m_objects->setObjectName(QStringLiteral("chartObjects"));
    m_objects->setToolTip(QStringLiteral("图表对象"));
    m_objects->setMinimumWidth(110);
    bar->addWidget(m_objects);
    connect(m_objects, &QComboBox::activated, this, [this](int row) {
        if (m_selected >= 0)
            select(m_selected, m_objects->itemData(row).toString());
    });
    auto add = [&](const char *id, const char *tip, const QIcon &icon, std::function<void()> run, bool checkable = false) {
        QAction *a = bar->addAction(icon, QString::fromUtf8(tip));
        a->setObjectName(QString::fromLatin1(id));
        a->setCheckable(checkable);
        connect(a, &QAction::triggered, this, std::move(run));
        if (QToolButton *b = qobject_cast<QToolButton *>(bar->widgetForAction(a)))
            b->setObjectName(QString::fromLatin1(id));
        return a;
    };
    add("chartToolFormat", "格式", formatIcon(), [this] {
        if (m_selected >= 0)
            emit formatWanted(m_selected, selectedPart());
    });
    add("chartToolType", "图表类型", drawnIcon([](QPainter &p) {
            p.fillRect(2, 8, 3, 6, QColor("#9999ff"));
            p.fillRect(6, 3, 3, 11, QColor("#993366"));
            p.fillRect(10, 6, 3, 8, QColor("#ffffcc"));
            p.setPen(Qt::black);
            p.drawRect(10, 6, 3, 8);
        }),
        [this] { emit commandWanted(QStringLiteral("chartType")); });
    add("chartToolLegend", "图例", legendIcon(), [this] {
        if (m_selected >= 0)
            emit stepWanted(chartStep(m_charts[size_t(m_selected)].legend ? "legend=0" : "legend=1"));
    }, true);
    add("chartToolTable", "数据表", tableIcon(), [this] {
        if (m_selected >= 0)
            emit stepWanted(chartStep(m_charts[size_t(m_selected)].option(QStringLiteral("datatable")) == QLatin1String("1") ? "datatable=0" : "datatable=1"));
    }, true);
    add("chartToolRows", "按行", byIcon(true), [this] {
        if (m_selected >= 0) emit stepWanted(chartStep("series=rows"));
    }, true);
    add("chartToolCols", "按列", byIcon(false), [this] {
        if (m_selected >= 0) emit stepWanted(chartStep("series=cols"));
    }, true);
    // 斜排文字: the selected axis's labels turned 45° down or up.
    auto slant = [this](int angle) {
        if (m_selected < 0) return;
        QString part = selectedPart();
        if (part != QLatin1String("xaxis") && part != QLatin1String("yaxis") && !part.endsWith(QLatin1String("title")))
            part = QStringLiteral("xaxis");
        emit stepWanted(QStringLiteral("chartformat %1 %2 orient=%3").arg(m_selected + 1).arg(part).arg(angle));
    };
    add("chartToolSlantDown", "向下斜排文字", slantIcon(true), [slant] { slant(-45); });
    add("chartToolSlantUp", "向上斜排文字", slantIcon(false), [slant] { slant(45); });
    bar->adjustSize();
    bar->hide();
    m_toolbar = bar;
}

void ChartLayer::showToolbar()
{
    if (!m_toolbar)
        return;
    if (m_selected < 0 || m_selected >= count()) {
        m_toolbar->hide();
        return;
    }
    const Chart &chart = m_charts[size_t(m_selected)];
    ChartView *v = chartView(m_selected);
    m_objects->clear();
    const QString part = selectedPart();
    for (const QString &p : v->parts()) {
        m_objects->addItem(v->partName(p), p);
        if (p == part)
            m_objects->setCurrentIndex(m_objects->count() - 1);
    }
    for (QAction *a : m_toolbar->actions()) {
        if (a->objectName() == QLatin1String("chartToolLegend")) a->setChecked(chart.legend);
        else if (a->objectName() == QLatin1String("chartToolTable")) a->setChecked(chart.option(QStringLiteral("datatable")) == QLatin1String("1"));
        else if (a->objectName() == QLatin1String("chartToolRows")) a->setChecked(chart.series == QLatin1String("rows"));
        else if (a->objectName() == QLatin1String("chartToolCols")) a->setChecked(chart.series == QLatin1String("cols"));
    }
    m_toolbar->adjustSize();
    m_toolbar->show();
    m_toolbar->raise();
    place();
}

int ChartLayer::chartAt(const QPoint &globalPos) const
{
    // The last drawn lies on top.
    for (int i = count() - 1; i >= 0; --i) {
        const ObjectFrame *f = frame(i);
        if (f && f->isVisible() && f->rect().contains(f->mapFromGlobal(globalPos)))
            return i;
    }
    return -1;
}
