#include "PivotFieldList.h"

#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

using velmora::formula::PivotArea;

PivotFieldList::PivotFieldList(QWidget *parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("pivotFieldList"));
    setFrameShape(QFrame::Box);
    setAutoFillBackground(true);
    setStyleSheet(QStringLiteral("QFrame#pivotFieldList { border: 2px solid #0a246a; background: #ece9d8; }"));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(2, 2, 2, 4);
    outer->setSpacing(3);
    // The floating window's caption, with its close box.
    auto *caption = new QWidget(this);
    caption->setAutoFillBackground(true);
    caption->setStyleSheet(QStringLiteral("background: #0a246a; color: white; font-weight: bold;"));
    auto *captionRow = new QHBoxLayout(caption);
    captionRow->setContentsMargins(4, 1, 1, 1);
    captionRow->addWidget(new QLabel(QStringLiteral("数据透视表字段列表"), caption), 1);
    auto *close = new QToolButton(caption);
    close->setObjectName(QStringLiteral("pivotFieldListClose"));
    close->setText(QStringLiteral("×"));
    close->setAutoRaise(true);
    connect(close, &QToolButton::clicked, this, [this] {
        hide();
        emit closed();
    });
    captionRow->addWidget(close);
    outer->addWidget(caption);
    outer->addWidget(new QLabel(QStringLiteral("将项目拖至数据透视表"), this));
    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("pivotFields"));
    m_list->setDragEnabled(false);
    m_list->viewport()->installEventFilter(this);
    outer->addWidget(m_list, 1);
    auto *row = new QHBoxLayout;
    m_add = new QPushButton(QStringLiteral("添加到"), this);
    m_add->setObjectName(QStringLiteral("pivotAddTo"));
    m_area = new QComboBox(this);
    m_area->setObjectName(QStringLiteral("pivotAddArea"));
    m_area->addItem(QStringLiteral("行区域"), int(PivotArea::Row));
    m_area->addItem(QStringLiteral("列区域"), int(PivotArea::Column));
    m_area->addItem(QStringLiteral("数据区域"), int(PivotArea::Data));
    m_area->addItem(QStringLiteral("页面区域"), int(PivotArea::Page));
    row->addWidget(m_add);
    row->addWidget(m_area, 1);
    outer->addLayout(row);
    connect(m_add, &QPushButton::clicked, this, [this] {
        if (QListWidgetItem *item = m_list->currentItem())
            emit fieldAdded(item->data(Qt::UserRole).toInt(), PivotArea(m_area->currentData().toInt()));
    });
    resize(190, 300);
}

void PivotFieldList::setFields(const QStringList &names, int firstColumn, const velmora::formula::PivotTable &report)
{
    const int current = m_list->currentRow();
    m_first = firstColumn;
    m_list->clear();
    for (int i = 0; i < names.size(); ++i) {
        const int column = firstColumn + i;
        auto *item = new QListWidgetItem(names[i], m_list);
        item->setData(Qt::UserRole, column);
        // Used fields are bold, as the list shows what is on the report.
        bool used = false;
        for (const auto *area : {&report.pages, &report.rows, &report.columns})
            used = used || std::find(area->begin(), area->end(), column) != area->end();
        for (const auto &d : report.data)
            used = used || d.column == column;
        QFont f = item->font();
        f.setBold(used);
        item->setFont(f);
    }
    m_list->setCurrentRow(std::clamp(current, 0, int(names.size()) - 1));
}

QRect PivotFieldList::fieldRect(int column) const
{
    QListWidgetItem *item = m_list->item(column - m_first);
    return item ? m_list->visualItemRect(item) : QRect();
}

bool PivotFieldList::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_list->viewport())
        return QFrame::eventFilter(watched, event);
    // The press keeps the mouse (the window system's implicit grab), so the
    // release is seen here wherever over the sheet it happens.
    auto *mouse = static_cast<QMouseEvent *>(event);
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        if (mouse->button() == Qt::LeftButton) {
            QListWidgetItem *item = m_list->itemAt(mouse->position().toPoint());
            m_pressed = item ? item->data(Qt::UserRole).toInt() : -1;
            m_pressAt = mouse->position().toPoint();
            m_dragging = false;
        }
        break;
    case QEvent::MouseMove:
        if (m_pressed >= 0 && (mouse->buttons() & Qt::LeftButton)) {
            if (!m_dragging && (mouse->position().toPoint() - m_pressAt).manhattanLength() >= QApplication::startDragDistance()) {
                m_dragging = true;
                m_list->viewport()->setCursor(Qt::DragMoveCursor);
            }
            if (m_dragging)
                return true; // no selecting while a field is carried
        }
        break;
    case QEvent::MouseButtonRelease:
        if (mouse->button() == Qt::LeftButton && m_pressed >= 0) {
            const int column = std::exchange(m_pressed, -1);
            if (std::exchange(m_dragging, false)) {
                m_list->viewport()->unsetCursor();
                emit fieldDropped(column, mouse->globalPosition().toPoint());
                return true;
            }
        }
        break;
    default:
        break;
    }
    return QFrame::eventFilter(watched, event);
}
