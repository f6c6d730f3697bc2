#include "PivotToolbar.h"

#include "Commands.h"
#include "CommandTable.h"
#include "PivotFieldList.h"
#include "SheetModel.h"
#include "SheetView.h"
#include "Workbook.h"
#include "dialogs/PivotDialogs.h"

#include <QApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QToolBar>
#include <QToolButton>

using velmora::formula::CellRef;
using velmora::formula::PivotArea;
using velmora::formula::PivotTable;

namespace {

QString areaWord(PivotArea area)
{
    switch (area) {
    case PivotArea::Page: return QStringLiteral("page");
    case PivotArea::Row: return QStringLiteral("row");
    case PivotArea::Column: return QStringLiteral("col");
    case PivotArea::Data: return QStringLiteral("data");
    case PivotArea::None: break;
    }
    return {};
}

const QColor kZoneBlue(0, 0, 128);

// The toolbar's 16x16 pictures: a small table, bars, −/+, the red ! of 刷新数据 ….
QIcon pivotIcon(const QString &id)
{
    QPixmap pix(16, 16);
    pix.fill(Qt::transparent);
    QPainter p(&pix);
    auto table = [&](const QColor &head) {
        p.setPen(QColor(64, 64, 64));
        p.setBrush(Qt::white);
        p.drawRect(1, 2, 13, 11);
        p.fillRect(2, 3, 12, 3, head);
        p.drawLine(1, 9, 14, 9);
        p.drawLine(6, 2, 6, 13);
    };
    auto mark = [&](const QString &text, const QColor &colour) {
        QFont f(QStringLiteral("Sans Serif"));
        f.setPixelSize(11);
        f.setBold(true);
        p.setFont(f);
        p.setPen(colour);
        p.drawText(QRect(7, 5, 9, 11), Qt::AlignCenter, text);
    };
    if (id == QLatin1String("pivotFormatReport")) {
        table(QColor(0, 0, 160));
        p.fillRect(2, 10, 4, 3, QColor(255, 255, 160));
    } else if (id == QLatin1String("pivotChart")) {
        p.fillRect(2, 8, 3, 6, QColor(0, 0, 200));
        p.fillRect(6, 4, 3, 10, QColor(200, 0, 0));
        p.fillRect(10, 6, 3, 8, QColor(0, 150, 0));
        p.setPen(Qt::black);
        p.drawLine(1, 14, 14, 14);
    } else if (id == QLatin1String("pivotHideDetail") || id == QLatin1String("pivotShowDetail")) {
        table(QColor(200, 200, 200));
        mark(id == QLatin1String("pivotHideDetail") ? QStringLiteral("−") : QStringLiteral("+"),
             id == QLatin1String("pivotHideDetail") ? QColor(200, 0, 0) : QColor(0, 128, 0));
    } else if (id == QLatin1String("actionRefreshData")) {
        QFont f(QStringLiteral("Sans Serif"));
        f.setPixelSize(15);
        f.setBold(true);
        p.setFont(f);
        p.setPen(QColor(220, 0, 0));
        p.drawText(QRect(0, 0, 16, 16), Qt::AlignCenter, QStringLiteral("!"));
    } else if (id == QLatin1String("pivotIncludeHidden")) {
        table(QColor(200, 200, 200));
        mark(QStringLiteral("*"), QColor(0, 0, 160));
    } else if (id == QLatin1String("pivotAlwaysShow")) {
        table(QColor(200, 200, 200));
        mark(QStringLiteral("#"), QColor(0, 0, 160));
    } else if (id == QLatin1String("pivotFieldSettings")) {
        p.setPen(QColor(64, 64, 64));
        p.setBrush(QColor(236, 233, 216));
        p.drawRect(1, 1, 13, 13);
        p.fillRect(2, 2, 12, 3, QColor(10, 36, 106));
        p.fillRect(4, 8, 8, 2, QColor(0, 0, 160));
    } else if (id == QLatin1String("pivotFieldList")) {
        p.setPen(QColor(64, 64, 64));
        p.setBrush(Qt::white);
        p.drawRect(2, 1, 11, 13);
        p.fillRect(3, 2, 10, 2, QColor(10, 36, 106));
        for (int y = 6; y < 14; y += 3)
            p.fillRect(4, y, 7, 1, Qt::black);
    }
    return QIcon(pix);
}

} // namespace

PivotTools::PivotTools(QWidget *window, SheetView *view, Commands *commands, Hooks hooks)
    : QObject(window), m_window(window), m_view(view), m_commands(commands), m_hooks(std::move(hooks))
{
    // The toolbar floats over the sheet, as it first appears with a report.
    m_toolbar = new QToolBar(QStringLiteral("数据透视表"), window);
    m_toolbar->setObjectName(QStringLiteral("pivotToolbar"));
    m_toolbar->setIconSize(QSize(16, 16));
    m_toolbar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    m_toolbar->setAutoFillBackground(true);
    m_toolbar->setStyleSheet(QStringLiteral("QToolBar#pivotToolbar { border: 2px solid #0a246a; background: #ece9d8; }"));
    // 数据透视表 ▾: the report's own menu.
    auto *menuButton = new QToolButton(m_toolbar);
    menuButton->setObjectName(QStringLiteral("pivotMenuButton"));
    menuButton->setText(QStringLiteral("数据透视表(&P)"));
    menuButton->setToolButtonStyle(Qt::ToolButtonTextOnly);
    menuButton->setPopupMode(QToolButton::InstantPopup);
    auto *menu = new QMenu(menuButton);
    menu->setObjectName(QStringLiteral("pivotMenu"));
    for (const QString &id : commands::pivotMenu()) {
        if (id == QLatin1String("-")) {
            menu->addSeparator();
            continue;
        }
        QAction *entry = commands->action(id);
        menu->addAction(entry);
        // 选定, 分组和显示明细数据 and 公式 open their own lists.
        const QStringList inner = commands::pivotSubmenu(id);
        if (!inner.isEmpty()) {
            auto *sub = new QMenu(menu);
            sub->setObjectName(id + QStringLiteral("Menu"));
            for (const QString &innerId : inner) {
                if (innerId == QLatin1String("-"))
                    sub->addSeparator();
                else
                    sub->addAction(commands->action(innerId));
            }
            entry->setMenu(sub);
        }
    }
    menuButton->setMenu(menu);
    m_toolbar->addWidget(menuButton);
    m_toolbar->addSeparator();
    for (const QString &id : commands::pivotToolbar()) {
        if (id != QLatin1String("-"))
            commands->action(id)->setIcon(pivotIcon(id));
    }
    commands->fill(m_toolbar, commands::pivotToolbar());
    m_toolbar->adjustSize();
    m_toolbar->hide();

    m_fields = new PivotFieldList(window);
    m_fields->hide();
    connect(m_fields, &PivotFieldList::fieldDropped, this, [this](int column, const QPoint &at) { dropAt(column, PivotArea::None, at); });
    connect(m_fields, &PivotFieldList::fieldAdded, this, [this](int column, PivotArea area) {
        if (const PivotTable *p = current())
            m_hooks.run(QStringLiteral("pivotfield %1 %2 %3").arg(cellName(p->at), velmora::formula::columnName(column), areaWord(area)));
    });
    connect(m_fields, &PivotFieldList::closed, this, [this] { m_commands->action(QStringLiteral("pivotFieldList"))->setChecked(false); });
    m_commands->action(QStringLiteral("pivotFieldList"))->setChecked(true);
    commands->bindToggle(QStringLiteral("pivotFieldList"), [this](bool on) {
        m_listWanted = on;
        follow();
    });
    // 字段设置 on a data field (its caption or its figures): its 汇总方式.
    commands->bind(QStringLiteral("pivotFieldSettings"), [this] {
        const PivotTable *p = current();
        if (!p || p->data.empty())
            return;
        const QModelIndex at = m_view->currentIndex();
        const CellRef cell{at.row(), at.column()};
        int column = p->data.front().column;
        for (const auto &b : velmora::formula::pivotButtons(*p)) {
            if (b.cell == cell)
                column = b.column;
        }
        const auto d = std::find_if(p->data.begin(), p->data.end(), [&](const auto &f) { return f.column == column; });
        if (d == p->data.end())
            return;
        const int source = m_hooks.book().indexOf(p->source);
        if (source < 0)
            return;
        QString func = d->func;
        const QString header = velmora::formula::pivotFieldName(*p, m_hooks.book().sheet(source).cells, column);
        if (dialogs::pivotDataField(m_window, header, &func) && func != d->func)
            m_hooks.run(QStringLiteral("pivotfield %1 %2 data:%3").arg(cellName(p->at), velmora::formula::columnName(column), func));
    });

    bindCommands();

    // The areas are drawn on a layer over the cells that lets the mouse through.
    m_layer = new QWidget(view->viewport());
    m_layer->setObjectName(QStringLiteral("pivotZones"));
    m_layer->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_layer->setAttribute(Qt::WA_NoSystemBackground);
    m_layer->resize(view->viewport()->size());
    m_layer->installEventFilter(this);
    view->viewport()->installEventFilter(this);
}

const PivotTable *PivotTools::current() const
{
    const QModelIndex at = m_view->currentIndex();
    if (!at.isValid())
        return nullptr;
    const auto &ws = m_hooks.book().current();
    for (const PivotTable &p : ws.pivots) {
        if (p.contains(CellRef{at.row(), at.column()}))
            return &p;
    }
    return nullptr;
}

void PivotTools::place()
{
    if (std::exchange(m_placed, true))
        return;
    const QSize bar = m_toolbar->sizeHint();
    m_toolbar->resize(bar);
    // The toolbar low over the sheet, the field list at its right, as they first come up.
    m_toolbar->move(m_view->mapTo(m_window, QPoint(std::max(0, m_view->width() - bar.width() - 240), std::max(0, m_view->height() - bar.height() - 40))));
    m_fields->resize(m_fields->width(), std::min(m_fields->height(), std::max(160, m_view->height() - 60)));
}

void PivotTools::placeFieldList(const PivotTable &p)
{
    // Beside the report rather than over it: at the sheet's right, or its left for a report on the right.
    const QRect report = blockRect({p.at, p.end});
    const bool onTheRight = !report.isEmpty() && report.center().x() > m_view->viewport()->width() / 2;
    const int x = onTheRight ? 30 : std::max(0, m_view->width() - m_fields->width() - 30);
    m_fields->move(m_view->mapTo(m_window, QPoint(x, 30)));
}

void PivotTools::follow()
{
    if (!m_layer || !m_view->model())
        return;
    const PivotTable *p = current();
    if (p) {
        place();
        const int source = m_hooks.book().indexOf(p->source);
        QStringList names;
        for (int c = p->first.column; source >= 0 && c <= p->last.column; ++c)
            names << velmora::formula::pivotHeader(m_hooks.book().sheet(source).cells, p->first.row, c);
        m_fields->setFields(names, p->first.column, *p);
    }
    // The toolbar stays once a report brought it; the field list only while in a report.
    if (p && m_listWanted && !m_fields->isVisible())
        placeFieldList(*p);
    m_toolbar->setVisible(!m_toolbarHidden && (p || m_toolbar->isVisible()));
    m_commands->action(QStringLiteral("pivotFieldSettings"))->setEnabled(p && !p->data.empty());
    enableCommands(p);
    m_fields->setVisible(p && m_listWanted);
    if (p) {
        m_toolbar->raise();
        m_fields->raise();
    }
    m_layer->update();
}

QRect PivotTools::blockRect(const velmora::formula::PivotBlock &block) const
{
    SheetModel *model = m_view->model();
    if (!block.isValid() || !model)
        return {};
    const QRect a = m_view->visualRect(model->index(block.first.row, block.first.column));
    const QRect b = m_view->visualRect(model->index(block.last.row, block.last.column));
    if (a.isEmpty() || b.isEmpty())
        return a.isEmpty() ? b : a; // scrolled partly away: what shows
    return a.united(b);
}

QPoint PivotTools::zoneCentre(PivotArea area) const
{
    const PivotTable *p = current();
    if (!p)
        return {};
    const auto z = velmora::formula::pivotZones(*p);
    const velmora::formula::PivotBlock &b = area == PivotArea::Page ? z.page : area == PivotArea::Row ? z.row : area == PivotArea::Column ? z.column : z.data;
    const QRect r = blockRect(b);
    return r.isEmpty() ? QPoint() : m_view->viewport()->mapToGlobal(r.center());
}

void PivotTools::paintZones(QWidget *on)
{
    const PivotTable *p = current();
    if (!p)
        return;
    QPainter painter(on);
    const auto z = velmora::formula::pivotZones(*p);
    const bool noData = p->data.empty();
    // The hints of the empty areas; the whole report framed while it has no data field.
    const std::pair<const velmora::formula::PivotBlock *, PivotArea> hints[] = {
        {&z.page, p->pages.empty() ? PivotArea::Page : PivotArea::None},
        {&z.column, p->columns.empty() ? PivotArea::Column : PivotArea::None},
        {&z.row, p->rows.empty() && noData ? PivotArea::Row : PivotArea::None},
        {&z.data, noData ? PivotArea::Data : PivotArea::None}};
    QFont font = painter.font();
    font.setPointSizeF(font.pointSizeF() * 0.9);
    painter.setFont(font);
    for (const auto &[block, area] : hints) {
        if (area == PivotArea::None)
            continue;
        const QRect r = blockRect(*block);
        if (r.isEmpty())
            continue;
        painter.setPen(QPen(kZoneBlue, 1));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(r.adjusted(0, 0, -1, -1));
        painter.setPen(QColor(128, 128, 128));
        // One row high: one line, cut at the zone's edge; taller zones wrap.
        const QRect inside = r.adjusted(2, 1, -2, -1);
        const bool oneLine = inside.height() < 2 * painter.fontMetrics().height();
        const QString hint = velmora::formula::pivotDropHint(area);
        painter.drawText(inside, Qt::AlignCenter | (oneLine ? 0 : Qt::TextWordWrap),
                         oneLine ? painter.fontMetrics().elidedText(hint, Qt::ElideRight, inside.width()) : hint);
    }
    // The field names are buttons: raised, with the arrow of their item list.
    for (const auto &b : velmora::formula::pivotButtons(*p)) {
        const QRect r = blockRect({b.cell, b.cell}).adjusted(0, 0, -1, -1);
        if (r.isEmpty())
            continue;
        painter.setPen(Qt::white);
        painter.drawLine(r.topLeft(), r.topRight());
        painter.drawLine(r.topLeft(), r.bottomLeft());
        painter.setPen(QColor(128, 128, 128));
        painter.drawLine(r.bottomLeft(), r.bottomRight());
        painter.drawLine(r.topRight(), r.bottomRight());
        if (b.area != PivotArea::Data) {
            const QPoint c(r.right() - 6, r.center().y());
            const QPoint arrow[] = {c + QPoint(-3, -1), c + QPoint(3, -1), c + QPoint(0, 2)};
            painter.setBrush(Qt::black);
            painter.setPen(Qt::NoPen);
            painter.drawPolygon(arrow, 3);
            painter.setBrush(Qt::NoBrush);
        }
    }
    if (noData) {
        painter.setPen(QPen(kZoneBlue, 2));
        const QRect whole = blockRect({p->at, p->end}).united(blockRect(z.data));
        painter.drawRect(whole.adjusted(0, 0, -1, -1));
    }
}

void PivotTools::dropAt(int column, PivotArea from, const QPoint &globalPos)
{
    const PivotTable *p = current();
    if (!p)
        return;
    const QPoint at = m_view->viewport()->mapFromGlobal(globalPos);
    PivotArea to = PivotArea::None;
    if (m_view->viewport()->rect().contains(at)) {
        const QModelIndex index = m_view->indexAt(at);
        if (index.isValid())
            to = velmora::formula::pivotZones(*p).at(CellRef{index.row(), index.column()});
    }
    if (to == from && from != PivotArea::None)
        return;
    QString where = areaWord(to);
    if (to == PivotArea::None) {
        if (from == PivotArea::None)
            return; // let go beside the report: nothing
        where = from == PivotArea::Data ? QStringLiteral("off:data") : QStringLiteral("off");
    }
    const QString step = QStringLiteral("pivotfield %1 %2 %3").arg(cellName(p->at), velmora::formula::columnName(column), where);
    // After the mouse's own handling of the release is over.
    QMetaObject::invokeMethod(this, [this, step] { m_hooks.run(step); }, Qt::QueuedConnection);
}

bool PivotTools::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_layer) {
        if (event->type() == QEvent::Paint)
            paintZones(m_layer);
        return false;
    }
    if (watched != m_view->viewport())
        return false;
    switch (event->type()) {
    case QEvent::Resize:
        m_layer->resize(m_view->viewport()->size());
        break;
    case QEvent::MouseButtonPress: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        m_buttonColumn = -1;
        m_carrying = false;
        if (mouse->button() != Qt::LeftButton || mouse->modifiers() != Qt::NoModifier)
            break;
        const QModelIndex index = m_view->indexAt(mouse->position().toPoint());
        if (!index.isValid())
            break;
        const CellRef cell{index.row(), index.column()};
        for (const PivotTable &p : m_hooks.book().current().pivots) {
            for (const auto &b : velmora::formula::pivotButtons(p)) {
                if (b.cell == cell) {
                    m_buttonColumn = b.column;
                    m_buttonArea = b.area;
                    m_pressAt = mouse->position().toPoint();
                }
            }
        }
        break; // the press selects the button's cell as ever
    }
    case QEvent::MouseMove: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (m_buttonColumn < 0 || !(mouse->buttons() & Qt::LeftButton))
            break;
        if (!m_carrying && (mouse->position().toPoint() - m_pressAt).manhattanLength() >= QApplication::startDragDistance()) {
            m_carrying = true;
            m_view->viewport()->setCursor(Qt::DragMoveCursor);
        }
        return m_carrying; // carried, not selecting
    }
    case QEvent::MouseButtonRelease: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        const int column = std::exchange(m_buttonColumn, -1);
        if (mouse->button() == Qt::LeftButton && column >= 0 && std::exchange(m_carrying, false)) {
            m_view->viewport()->unsetCursor();
            dropAt(column, m_buttonArea, mouse->globalPosition().toPoint());
        }
        break;
    }
    default:
        break;
    }
    return false;
}
