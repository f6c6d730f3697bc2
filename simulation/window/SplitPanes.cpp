#include "SplitPanes.h"

#include "SheetView.h"

#include <QApplication>
#include <QMouseEvent>
#include <QScrollBar>
#include <QWheelEvent>

SplitPanes::SplitPanes(SheetView *view)
    : QObject(view), m_view(view)
{
    m_rowBox = view->findChild<QWidget *>(QStringLiteral("splitBoxVertical"));
    m_columnBox = view->findChild<QWidget *>(QStringLiteral("splitBoxHorizontal"));
    for (QWidget *box : {m_rowBox, m_columnBox}) {
        if (box) {
            box->setToolTip(QStringLiteral("拆分框"));
            box->installEventFilter(this);
        }
    }
    view->viewport()->installEventFilter(this);
}

bool SplitPanes::eventFilter(QObject *watched, QEvent *event)
{
    QWidget *viewport = m_view->viewport();
    const bool box = watched == m_rowBox || watched == m_columnBox;
    if (box && event->type() == QEvent::MouseButtonPress && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        m_dragging = watched;
        m_line = new QWidget(viewport);
        m_line->setObjectName(QStringLiteral("splitDragLine"));
        m_line->setAttribute(Qt::WA_TransparentForMouseEvents);
        m_line->setStyleSheet(QStringLiteral("background: #808080;"));
        m_line->hide();
        return true;
    }
    if (box && m_dragging == watched && event->type() == QEvent::MouseMove && m_line) {
        const QPoint at = viewport->mapFromGlobal(static_cast<QMouseEvent *>(event)->globalPosition().toPoint());
        if (watched == m_rowBox)
            m_line->setGeometry(0, std::clamp(at.y(), 0, viewport->height()) - 1, viewport->width(), 3);
        else
            m_line->setGeometry(std::clamp(at.x(), 0, viewport->width()) - 1, 0, 3, viewport->height());
        m_line->show();
        m_line->raise();
        return true;
    }
    if (box && m_dragging == watched && event->type() == QEvent::MouseButtonRelease) {
        const QPoint at = viewport->mapFromGlobal(static_cast<QMouseEvent *>(event)->globalPosition().toPoint());
        m_dragging = nullptr;
        delete m_line;
        const QModelIndex index = m_view->indexAt(at);
        if (!viewport->rect().contains(at) || !index.isValid())
            return true; // let go outside the sheet: nothing
        const int line = watched == m_rowBox ? index.row() : index.column();
        if (line > 0)
            emit splitWanted(watched == m_rowBox, line);
        return true;
    }
    if (watched == viewport && barEvent(event))
        return true;
    if (watched == viewport && event->type() == QEvent::MouseButtonDblClick) {
        const QPoint at = static_cast<QMouseEvent *>(event)->position().toPoint();
        const QPoint bars = m_view->splitBars();
        const bool across = bars.y() >= 0 && std::abs(at.y() - bars.y()) <= 3;
        const bool down = bars.x() >= 0 && std::abs(at.x() - bars.x()) <= 3;
        if (across || down) {
            emit unsplitWanted(across, down);
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

int SplitPanes::barAt(QPoint at) const
{
    const QPoint bars = m_view->splitBars();
    if (bars.y() >= 0 && std::abs(at.y() - bars.y()) <= 3)
        return 1;
    if (bars.x() >= 0 && std::abs(at.x() - bars.x()) <= 3)
        return 2;
    return 0;
}

bool SplitPanes::barEvent(QEvent *event)
{
    QWidget *viewport = m_view->viewport();
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        const QPoint at = mouse->position().toPoint();
        const int bar = mouse->button() == Qt::LeftButton ? barAt(at) : 0;
        if (bar == 0) {
            // A click in a pane makes it the one the keyboard scrolls.
            m_view->setActivePane(at);
            return false;
        }
        // A split bar taken to move: a grey line follows till it is let go.
        m_barDrag = bar;
        m_barFrom = at;
        m_line = new QWidget(viewport);
        m_line->setObjectName(QStringLiteral("splitDragLine"));
        m_line->setAttribute(Qt::WA_TransparentForMouseEvents);
        m_line->setStyleSheet(QStringLiteral("background: #808080;"));
        m_line->hide();
        return true;
    }
    case QEvent::MouseMove: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        const QPoint at = mouse->position().toPoint();
        if (m_barDrag == 0) {
            if (mouse->buttons() != Qt::NoButton)
                return false;
            const int bar = barAt(at);
            if (bar == 0)
                return false;
            viewport->setCursor(bar == 1 ? Qt::SplitVCursor : Qt::SplitHCursor);
            return true;
        }
        if (m_line) {
            if (m_barDrag == 1)
                m_line->setGeometry(0, std::clamp(at.y(), 0, viewport->height()) - 1, viewport->width(), 3);
            else
                m_line->setGeometry(std::clamp(at.x(), 0, viewport->width()) - 1, 0, 3, viewport->height());
            m_line->show();
            m_line->raise();
        }
        return true;
    }
    case QEvent::MouseButtonRelease: {
        if (m_barDrag == 0)
            return false;
        const bool across = m_barDrag == 1;
        m_barDrag = 0;
        delete m_line;
        const QPoint at = static_cast<QMouseEvent *>(event)->position().toPoint();
        if ((at - m_barFrom).manhattanLength() <= 2)
            return true; // a click on the bar, or the first of a double click
        const int line = m_view->splitLineAt(across, across ? at.y() : at.x());
        if (line > 0)
            emit splitWanted(across, line);
        else
            emit unsplitWanted(across, !across); // dragged to the sheet's edge: that bar goes
        return true;
    }
    case QEvent::Wheel: {
        // The wheel over the pane above a bar scrolls that pane alone.
        auto *wheel = static_cast<QWheelEvent *>(event);
        const QPoint bars = m_view->splitBars();
        if (bars.y() < 0 || wheel->position().y() >= bars.y())
            return false;
        QApplication::sendEvent(m_view->paneScrollBar(Qt::Vertical), event);
        return true;
    }
    default:
        return false;
    }
}
