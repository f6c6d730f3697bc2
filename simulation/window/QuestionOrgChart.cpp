// 组织结构图: 插入→图片→组织结构图 and the 绘图 toolbar's 图示库 insert the
// default chart; its toolbar (插入形状 下属/同事/助手, 版式, 选择, 适应文字,
// 自动套用格式) floats over the sheet while the chart is selected; a box is
// clicked and typed into. And 绘图→设置自选图形的默认效果.
#include "QuestionWindow.h"

#include "Commands.h"
#include "DrawingLayer.h"
#include "SheetView.h"
#include "dialogs/Dialogs.h"

#include <QAction>
#include <QMenu>
#include <QToolBar>
#include <QToolButton>

using velmora::formula::cellName;

namespace {

// The chart as inserted, in pixels at 100 %.
constexpr int kChartWidth = 320;
constexpr int kChartHeight = 200;

} // namespace

int QuestionWindow::selectedOrgChart() const
{
    const auto &picked = m_drawings->selected();
    const auto &objects = m_editor.book().current().objects;
    if (picked.size() != 1 || picked.front() >= int(objects.size()))
        return -1;
    return objects[size_t(picked.front())].kind == QLatin1String("orgchart") ? picked.front() : -1;
}

void QuestionWindow::bindOrgChartCommands()
{
    Commands &c = *m_commands;
    auto insert = [this] {
        // Its corner at the active cell; selected, with its toolbar.
        if (runStep(QStringLiteral("object new kind=orgchart cell=%1 size=%2x%3").arg(cellName(activeCell())).arg(kChartWidth).arg(kChartHeight)))
            m_drawings->select(int(m_editor.book().current().objects.size()) - 1);
    };
    c.bind(QStringLiteral("insertOrgChart"), insert);
    // 图示库: from the 绘图 toolbar and from 插入→图示.
    auto gallery = [this, insert] {
        if (dialogs::diagramGallery(this))
            insert();
    };
    c.bind(QStringLiteral("orgChart"), gallery);
    c.bind(QStringLiteral("insertDiagram"), gallery);
    c.bind(QStringLiteral("shapeDefaults"), [this] {
        const auto &picked = m_drawings->selected();
        if (picked.size() != 1)
            return status(QStringLiteral("请先选定一个自选图形"));
        runStep(QStringLiteral("shapedefault %1").arg(picked.front() + 1));
    });

    // The 组织结构图 toolbar, floating over the sheet as the 图片 one does.
    auto *bar = new QToolBar(QStringLiteral("组织结构图"), m_view->parentWidget());
    bar->setObjectName(QStringLiteral("orgChartToolbar"));
    bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    bar->setStyleSheet(QStringLiteral("QToolBar#orgChartToolbar { background: #ece9d8; border: 2px solid #0a246a; padding: 1px; }"));
    auto onChart = [this](const QString &what) {
        const int k = selectedOrgChart();
        if (k < 0)
            return status(QStringLiteral("请先选定组织结构图"));
        const int box = m_drawings->orgBox();
        if (runStep(QStringLiteral("org %1 %2").arg(k + 1).arg(what))) {
            m_drawings->select(k);
            m_drawings->setOrgBox(std::min(box, int(m_editor.book().current().objects[size_t(k)].boxes.size()) - 1));
        }
    };
    auto addShape = [this, onChart](const char *how) {
        if (m_drawings->orgBox() < 0)
            return status(QStringLiteral("请先选定一个形状"));
        onChart(QStringLiteral("add %1 %2").arg(m_drawings->orgBox() + 1).arg(QLatin1String(how)));
    };

    // 插入形状: the button adds a 下属; its arrow offers 下属, 同事, 助手.
    auto *shapes = new QMenu(bar);
    shapes->setObjectName(QStringLiteral("orgShapeMenu"));
    const std::pair<const char *, const char *> kinds[] = {{"subordinate", "下属(&S)"}, {"coworker", "同事(&C)"}, {"assistant", "助手(&A)"}};
    for (const auto &[how, text] : kinds) {
        QAction *a = shapes->addAction(QString::fromUtf8(text));
        a->setObjectName(QStringLiteral("orgAdd_") + QLatin1String(how));
        connect(a, &QAction::triggered, this, [addShape, how] { addShape(how); });
    }
    // Menus pop up without a loop of their own, as the other floating bars' do.
    auto popUnder = [](QToolButton *b, QMenu *menu) { menu->popup(b->mapToGlobal(QPoint(0, b->height()))); };
    auto *insertShape = new QToolButton(bar);
    insertShape->setObjectName(QStringLiteral("orgInsertShape"));
    insertShape->setText(QStringLiteral("插入形状(&N)"));
    connect(insertShape, &QToolButton::clicked, this, [addShape] { addShape("subordinate"); });
    bar->addWidget(insertShape);
    auto *shapeArrow = new QToolButton(bar);
    shapeArrow->setObjectName(QStringLiteral("orgInsertShapeArrow"));
    shapeArrow->setArrowType(Qt::DownArrow);
    shapeArrow->setFixedWidth(14);
    connect(shapeArrow, &QToolButton::clicked, this, [popUnder, insertShape, shapes] { popUnder(insertShape, shapes); });
    bar->addWidget(shapeArrow);

    // 版式: the four ways the boxes hang, and the chart's size.
    auto *layouts = new QMenu(bar);
    layouts->setObjectName(QStringLiteral("orgLayoutMenu"));
    const std::pair<const char *, const char *> ways[] = {
        {"standard", "标准(&S)"}, {"both", "两边悬挂(&B)"}, {"left", "左悬挂(&L)"}, {"right", "右悬挂(&R)"}};
    for (const auto &[way, text] : ways) {
        QAction *a = layouts->addAction(QString::fromUtf8(text));
        a->setObjectName(QStringLiteral("orgLayout_") + QLatin1String(way));
        connect(a, &QAction::triggered, this, [onChart, way] { onChart(QStringLiteral("layout %1").arg(QLatin1String(way))); });
    }
    layouts->addSeparator();
    // 扩大组织结构图: the drawing a quarter larger, the boxes with it.
    QAction *grow = layouts->addAction(QStringLiteral("扩大组织结构图(&E)"));
    grow->setObjectName(QStringLiteral("orgGrow"));
    connect(grow, &QAction::triggered, this, [this] {
        const int k = selectedOrgChart();
        if (k < 0)
            return;
        const auto &o = m_editor.book().current().objects[size_t(k)];
        if (runStep(QStringLiteral("object %1 size=%2x%3").arg(k + 1).arg(o.width * 5 / 4).arg(o.height * 5 / 4)))
            m_drawings->select(k);
    });
    // The drawing fitted round its boxes and 缩放 by its handles: the boxes always fill it here.
    layouts->addAction(QStringLiteral("调整组织结构图以适应内容(&F)"))->setEnabled(false);
    QAction *scale = layouts->addAction(QStringLiteral("缩放组织结构图(&O)"));
    scale->setEnabled(false);
    auto *layoutButton = new QToolButton(bar);
    layoutButton->setObjectName(QStringLiteral("orgLayout"));
    layoutButton->setText(QStringLiteral("版式(&L) ▾"));
    connect(layoutButton, &QToolButton::clicked, this, [popUnder, layoutButton, layouts] { popUnder(layoutButton, layouts); });
    bar->addWidget(layoutButton);

    // 选择 (级别, 分支, 所有助手, 所有连接线) selects many boxes at once: one box is selected at a time here.
    auto *picks = new QMenu(bar);
    for (const char *text : {"级别(&L)", "分支(&B)", "所有助手(&A)", "所有连接线(&C)"})
        picks->addAction(QString::fromUtf8(text))->setEnabled(false);
    auto *pickButton = new QToolButton(bar);
    pickButton->setObjectName(QStringLiteral("orgSelect"));
    pickButton->setText(QStringLiteral("选择(&C) ▾"));
    connect(pickButton, &QToolButton::clicked, this, [popUnder, pickButton, picks] { popUnder(pickButton, picks); });
    bar->addWidget(pickButton);
    bar->addSeparator();
    // 适应文字 keeps the text inside its box, which the boxes always do here; 自动套用格式's styles are not drawn.
    QAction *fitText = bar->addAction(QStringLiteral("适应文字"));
    fitText->setObjectName(QStringLiteral("orgFitText"));
    fitText->setEnabled(false);
    QAction *autoFormat = bar->addAction(QStringLiteral("自动套用格式"));
    autoFormat->setObjectName(QStringLiteral("orgAutoFormat"));
    autoFormat->setEnabled(false);

    bar->adjustSize();
    bar->hide();
    auto place = [this, bar, insertShape, shapeArrow] {
        const bool shown = selectedOrgChart() >= 0;
        bar->setVisible(shown);
        insertShape->setEnabled(m_drawings->orgBox() >= 0);
        shapeArrow->setEnabled(m_drawings->orgBox() >= 0);
        if (shown) {
            bar->adjustSize();
            const QRect view = m_view->geometry();
            bar->move(view.right() - bar->width() - 24, view.top() + 30);
            bar->raise();
        }
    };
    connect(m_drawings, &DrawingLayer::selectionChanged, bar, place);
    connect(this, &QuestionWindow::changed, bar, place);
}
