#include "FormatCellsTabs.h"

#include "CellPainter.h"
#include "ColourGrid.h"
#include "CommandTable.h"
#include "DialogKit.h"
#include "FormatChoice.h"
#include "FormatWidgets.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QRegularExpressionValidator>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <array>
#include <memory>
#include <optional>

using namespace velmora::formula;

namespace dialogs {

namespace {

// The picture of a 边框 button: a square with the edges of `edges` drawn dark
// (1 top, 2 bottom, 4 left, 8 right, 0x10 inside across, 0x20 inside down,
// 0x40 diagonal down, 0x80 diagonal up), the others dotted grey.
QIcon borderIcon(int edges)
{
    QPixmap picture(20, 20);
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    const QRect r(2, 2, 15, 15);
    QPen guide(QColor(0xa0, 0xa0, 0xa0));
    guide.setDashPattern({1, 1});
    p.setPen(guide);
    p.drawRect(r);
    p.drawLine(r.left(), r.center().y(), r.right(), r.center().y());
    p.drawLine(r.center().x(), r.top(), r.center().x(), r.bottom());
    p.setPen(QPen(Qt::black, 1));
    if (edges & 0x01) p.drawLine(r.topLeft(), r.topRight());
    if (edges & 0x02) p.drawLine(r.bottomLeft(), r.bottomRight());
    if (edges & 0x04) p.drawLine(r.topLeft(), r.bottomLeft());
    if (edges & 0x08) p.drawLine(r.topRight(), r.bottomRight());
    if (edges & 0x10) p.drawLine(r.left(), r.center().y(), r.right(), r.center().y());
    if (edges & 0x20) p.drawLine(r.center().x(), r.top(), r.center().x(), r.bottom());
    if (edges & 0x40) p.drawLine(r.topLeft(), r.bottomRight());
    if (edges & 0x80) p.drawLine(r.bottomLeft(), r.topRight());
    p.end();
    return QIcon(picture);
}

} // namespace

// 边框: the presets, the edges' buttons and preview, and the line to draw them with.
FormatTab borderTab(QDialog *d, const Touched &touched, const CellFormat &current, bool manyRows, bool manyColumns)
{
    auto *border = new QWidget;
    auto *bl = new QGridLayout(border);
    auto lines = std::make_shared<std::array<QString, EdgeCount>>();
    auto *sample = new BorderPreview(manyRows, manyColumns, border);
    {
        auto own = [&](const BorderLine &line, Edge e) {
            (*lines)[e] = !line.isNone() ? borderLineText(line) : current.border.isEmpty() ? QString() : QStringLiteral("thin");
        };
        own(current.borderTop, EdgeTop);
        own(current.borderBottom, EdgeBottom);
        own(current.borderLeft, EdgeLeft);
        own(current.borderRight, EdgeRight);
        if (manyRows)
            own(current.borderBottom, EdgeInsideH);
        if (manyColumns)
            own(current.borderRight, EdgeInsideV);
        (*lines)[EdgeDiagonalDown] = borderLineText(current.diagonalDown);
        (*lines)[EdgeDiagonalUp] = borderLineText(current.diagonalUp);
    }
    sample->lines = *lines;
    auto *lineStyle = new LineStyleList(border);
    auto *lineColour = new ColourDropDown(ColourGrid::Top::Automatic, QString(), "lineColour", border);
    auto currentLine = [lineStyle, lineColour] {
        const QString s = lineStyle->style();
        return s.isEmpty() || lineColour->colour().isEmpty() ? s : s + u':' + lineColour->colour();
    };
    // Shared with the buttons' handlers, which outlive this function.
    auto edgeButtons = std::make_shared<std::array<QToolButton *, EdgeCount>>();
    auto showLines = [=]() mutable {
        sample->lines = *lines;
        sample->update();
        for (int e = 0; e < EdgeCount; ++e) {
            const QSignalBlocker quiet((*edgeButtons)[size_t(e)]);
            (*edgeButtons)[size_t(e)]->setChecked(!(*lines)[size_t(e)].isEmpty());
        }
    };
    auto setEdge = [=](Edge e, const QString &line) {
        (*lines)[e] = line;
        touched->insert(QStringLiteral("edge%1").arg(int(e)));
    };
    // A button or a click on the preview: the chosen line, or off when the edge has it already.
    auto clickEdge = std::make_shared<std::function<void(Edge)>>();
    auto *presets = new QGroupBox(QStringLiteral("预置"), border);
    auto *prl = new QHBoxLayout(presets);
    const std::tuple<const char *, const char *, int> presetButtons[] = {
        {"无(&N)", "borderNone", 0}, {"外边框(&O)", "borderOutline", 1}, {"内部(&I)", "borderInside", 2}};
    for (const auto &[label, name, kind] : presetButtons) {
        auto *b = new QToolButton(presets);
        b->setObjectName(QLatin1String(name));
        b->setText(QString::fromUtf8(label));
        b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        b->setIcon(borderIcon(kind == 0 ? 0 : kind == 1 ? 0x0f : 0x30));
        b->setIconSize(QSize(28, 28));
        b->setMinimumWidth(60);
        prl->addWidget(b);
        if (kind == 2)
            b->setEnabled(manyRows || manyColumns); // a single cell has no inside lines
        QObject::connect(b, &QToolButton::clicked, d, [=, kind = kind]() mutable {
            const QString line = currentLine();
            if (kind == 0) {
                for (int e = 0; e < EdgeCount; ++e)
                    setEdge(Edge(e), QString());
                touched->insert(QStringLiteral("border"));
            } else if (kind == 1) {
                for (Edge e : {EdgeTop, EdgeBottom, EdgeLeft, EdgeRight})
                    setEdge(e, line);
            } else {
                if (manyRows)
                    setEdge(EdgeInsideH, line);
                if (manyColumns)
                    setEdge(EdgeInsideV, line);
            }
            showLines();
        });
    }
    auto *edges = new QGroupBox(QStringLiteral("边框"), border);
    auto *egl = new QGridLayout(edges);
    const std::tuple<Edge, const char *, const char *, int> edgeDefs[] = {
        {EdgeTop, "edgeTop", "上框线", 0x01},           {EdgeInsideH, "edgeInsideH", "内部横框线", 0x10},
        {EdgeBottom, "edgeBottom", "下框线", 0x02},     {EdgeDiagonalUp, "edgeDiagonalUp", "斜框线(上)", 0x80},
        {EdgeLeft, "edgeLeft", "左框线", 0x04},         {EdgeInsideV, "edgeInsideV", "内部竖框线", 0x20},
        {EdgeRight, "edgeRight", "右框线", 0x08},       {EdgeDiagonalDown, "edgeDiagonalDown", "斜框线(下)", 0x40}};
    for (const auto &[e, name, tip, picture] : edgeDefs) {
        auto *b = new QToolButton(edges);
        b->setObjectName(QLatin1String(name));
        b->setToolTip(QString::fromUtf8(tip));
        b->setAccessibleName(QString::fromUtf8(tip));
        b->setCheckable(true);
        b->setIcon(borderIcon(picture));
        b->setIconSize(QSize(20, 20));
        b->setFixedSize(28, 28);
        (*edgeButtons)[size_t(e)] = b;
        if ((e == EdgeInsideH && !manyRows) || (e == EdgeInsideV && !manyColumns))
            b->setEnabled(false);
        QObject::connect(b, &QToolButton::clicked, d, [clickEdge, e = e] { (*clickEdge)(e); });
    }
    *clickEdge = [=](Edge e) mutable {
        if ((e == EdgeInsideH && !manyRows) || (e == EdgeInsideV && !manyColumns))
            return;
        const QString line = currentLine();
        setEdge(e, (*lines)[e] == line ? QString() : line);
        showLines();
    };
    sample->onClicked = [clickEdge](Edge e) { (*clickEdge)(e); };
    egl->addWidget((*edgeButtons)[EdgeTop], 0, 0);
    egl->addWidget((*edgeButtons)[EdgeInsideH], 1, 0);
    egl->addWidget((*edgeButtons)[EdgeBottom], 2, 0);
    egl->addWidget(sample, 0, 1, 3, 3);
    egl->addWidget((*edgeButtons)[EdgeDiagonalUp], 3, 0);
    egl->addWidget((*edgeButtons)[EdgeLeft], 3, 1, Qt::AlignLeft);
    egl->addWidget((*edgeButtons)[EdgeInsideV], 3, 2, Qt::AlignHCenter);
    egl->addWidget((*edgeButtons)[EdgeRight], 3, 3, Qt::AlignRight);
    egl->addWidget((*edgeButtons)[EdgeDiagonalDown], 3, 4);
    auto *lineGroup = new QGroupBox(QStringLiteral("线条"), border);
    auto *lgl = new QVBoxLayout(lineGroup);
    lgl->addWidget(buddy(QStringLiteral("样式(&S):"), lineStyle));
    lgl->addWidget(lineStyle);
    lgl->addWidget(buddy(QStringLiteral("颜色(&C):"), lineColour));
    lgl->addWidget(lineColour);
    lgl->addStretch();
    bl->addWidget(presets, 0, 0);
    bl->addWidget(edges, 1, 0);
    bl->addWidget(lineGroup, 0, 1, 2, 1);
    auto *hint = new QLabel(QStringLiteral("单击预置选项、预览草图及上面的按钮可以添加边框样式。"), border);
    hint->setWordWrap(true);
    bl->addWidget(hint, 2, 0, 1, 2);
    showLines();

    FormatTab tab{border, lineStyle, {}};
    tab.collect = [=](FormatChoice &choice) {
        if (touched->contains(QStringLiteral("border")))
            choice.border = QString();
        std::optional<QString> *edgeKeys[EdgeCount] = {&choice.edgeTop,  &choice.insideHorizontal, &choice.edgeBottom, &choice.diagonalUp,
                                                        &choice.edgeLeft, &choice.insideVertical,   &choice.edgeRight,  &choice.diagonalDown};
        for (int e = 0; e < EdgeCount; ++e) {
            if (touched->contains(QStringLiteral("edge%1").arg(e)))
                *edgeKeys[e] = (*lines)[size_t(e)];
        }
    };
    return tab;
}

} // namespace dialogs
