#include "SplitPanes.h"

#include "SheetView.h"

#include <QMouseEvent>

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
