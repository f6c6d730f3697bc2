// The toolbars' boxes and drop-downs: 字体 and 字号 following the active
// cell, 显示比例, 边框's twelve choices, the 填充颜色 / 字体颜色 split buttons
// that repeat their last colour, and the 撤销 / 恢复 lists of steps.
#include "ColourGrid.h"
#include "Commands.h"
#include "Palette.h"
#include "QuestionWindow.h"
#include "SheetModel.h"
#include "ToolDropDowns.h"
#include "ToolIcons.h"
#include "dialogs/DialogKit.h"

#include <QAction>
#include <QDialog>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

using velmora::formula::CellRef;
using velmora::formula::quoteWord;

namespace {

// The program's small message with its one 确定; the keyboard goes back to
// `box` when it closes, its text selected for correcting. Shown without an
// event loop of its own: the window goes on drawing under it.
void tell(QWidget *parent, const QString &title, const QString &text, QComboBox *box)
{
    QDialog *d = dialogs::makeDialog(parent, title, "toolbarMessage");
    d->setAttribute(Qt::WA_DeleteOnClose);
    d->setWindowModality(Qt::ApplicationModal);
    auto *layout = new QVBoxLayout(d);
    auto *label = new QLabel(text, d);
    label->setObjectName(QStringLiteral("message"));
    layout->addWidget(label);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok, d);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("确定"));
    buttons->button(QDialogButtonBox::Ok)->setDefault(true);
    QObject::connect(buttons, &QDialogButtonBox::accepted, d, &QDialog::accept);
    QObject::connect(d, &QDialog::finished, box, [box] {
        box->setFocus();
        box->lineEdit()->selectAll();
    });
    layout->addWidget(buttons);
    d->open();
}

QString colourTip(bool fill, const QString &hex)
{
    const QString name = hex.isEmpty() ? (fill ? QStringLiteral("无填充颜色") : QStringLiteral("自动"))
                                       : velmora::formula::colourName(hex);
    return QStringLiteral("%1（%2）").arg(fill ? QStringLiteral("填充颜色") : QStringLiteral("字体颜色"), name);
}

} // namespace

void QuestionWindow::buildToolbarBoxes()
{
    auto *face = new FontBox(this);
    m_fontBox = face;
    m_sizeBox = new ToolBox(commands::fontSizes(), 44, this);
    m_zoomBox = new ToolBox(commands::zoomChoices(), 58, this);
    m_commands->setBox(QStringLiteral("fontName"), m_fontBox);
    m_commands->setBox(QStringLiteral("fontSize"), m_sizeBox);
    m_commands->setBox(QStringLiteral("zoomBox"), m_zoomBox);

    connect(m_fontBox, &ToolBox::entered, this, [this](const QString &typed) {
        const QString face = typed.trimmed();
        if (!face.isEmpty())
            runStep(QStringLiteral("format %1 %2").arg(selectedAreas(), quoteWord(QStringLiteral("font=") + face)));
        m_view->setFocus();
        showToolbarState();
    });
    connect(m_sizeBox, &ToolBox::entered, this, [this](const QString &typed) {
        QString message;
        const QString points = commands::fontSize(typed, &message);
        if (points.isEmpty()) {
            // The box keeps what was typed, for correcting.
            return tell(this, QStringLiteral("字号"), message, m_sizeBox);
        }
        runStep(QStringLiteral("format %1 size=%2").arg(selectedAreas(), points));
        m_view->setFocus();
        showToolbarState();
    });
    connect(m_zoomBox, &ToolBox::entered, this, [this](const QString &typed) {
        if (!zoomTo(typed))
            return;
        m_view->setFocus();
        showToolbarState();
    });
}

QToolButton *QuestionWindow::toolButton(const QString &id) const
{
    for (QToolBar *bar : {m_standard, m_formatting}) {
        if (auto *b = qobject_cast<QToolButton *>(bar->widgetForAction(m_commands->action(id))))
            return b;
    }
    return nullptr;
}

void QuestionWindow::wireToolbarDropDowns()
{
    // The arrow beside 自动求和 is a narrow button of its own.
    if (QToolButton *arrow = toolButton(QStringLiteral("autoSumMenu"))) {
        arrow->setFixedWidth(11);
        arrow->setIconSize(QSize(16, 16));
    }

    // 边框: the button repeats the last choice, its picture showing which.
    auto *borders = new BorderGrid;
    QMenu *borderMenu = dropDown(toolButton(QStringLiteral("toolBorders")), borders);
    connect(borders, &BorderGrid::chosen, this, [this, borderMenu](const QString &kind) {
        borderMenu->hide();
        QAction *button = m_commands->action(QStringLiteral("toolBorders"));
        button->setData(kind);
        button->setIcon(borderIcon(kind));
        for (const auto &choice : commands::borderChoices()) {
            if (kind == QLatin1String(choice.kind))
                button->setToolTip(QStringLiteral("边框（%1）").arg(QString::fromUtf8(choice.name)));
        }
        runStep(QStringLiteral("borders %1 %2").arg(selectedAreas(), kind));
    });

    for (const bool fill : {true, false}) {
        const QString id = fill ? QStringLiteral("toolFill") : QStringLiteral("toolFontColour");
        auto *grid = new ColourGrid(fill ? ColourGrid::Top::NoFill : ColourGrid::Top::Automatic);
        grid->setObjectName(fill ? QStringLiteral("fillColours") : QStringLiteral("fontColours"));
        QMenu *menu = dropDown(toolButton(id), grid);
        connect(menu, &QMenu::aboutToShow, grid, [this, grid, fill] {
            grid->setCurrent(fill ? m_fillColour : m_fontColour);
            grid->setFocus();
        });
        connect(grid, &ColourGrid::chosen, this, [this, menu, fill](const QString &hex) {
            menu->hide();
            chooseColour(fill, hex);
        });
        connect(grid, &ColourGrid::cancelled, menu, &QMenu::hide);
    }

    for (const bool undoing : {true, false}) {
        const QString id = undoing ? QStringLiteral("actionUndo") : QStringLiteral("actionRedo");
        auto *steps = new StepList(undoing);
        QMenu *menu = dropDown(toolButton(id), steps);
        connect(menu, &QMenu::aboutToShow, steps, [this, steps, undoing] {
            const QStringList &titles = undoing ? m_undoTitles : m_redoTitles;
            const int depth = undoing ? m_editor.undoDepth() : m_editor.redoDepth();
            QStringList newestFirst;
            for (qsizetype i = titles.size() - 1; i >= 0 && newestFirst.size() < depth; --i)
                newestFirst << titles.at(i);
            // Steps of before the window knew them (a reset book) by a plain name.
            while (newestFirst.size() < depth)
                newestFirst << QStringLiteral("操作");
            steps->setSteps(newestFirst);
            steps->list()->setFocus();
        });
        connect(steps, &StepList::chosen, this, [this, menu, undoing](int count) {
            menu->hide();
            for (int i = 0; i < count; ++i)
                undoing ? undo() : redo();
        });
    }
}

void QuestionWindow::chooseColour(bool fill, const QString &hex)
{
    (fill ? m_fillColour : m_fontColour) = hex;
    QAction *button = m_commands->action(fill ? QStringLiteral("toolFill") : QStringLiteral("toolFontColour"));
    // 自动 is black in the bar; 无填充颜色 leaves it empty.
    const QColor bar = !hex.isEmpty() ? QColor(hex) : fill ? QColor() : QColor(Qt::black);
    button->setIcon(colourToolIcon(button->objectName(), bar));
    button->setToolTip(colourTip(fill, hex));
    runStep(QStringLiteral("format %1 %2=%3").arg(selectedAreas(), fill ? QStringLiteral("fill") : QStringLiteral("color"), hex));
}

void QuestionWindow::stepIndent(int by)
{
    const QString range = selectedAreas();
    const int now = m_editor.book().current().format(activeCell()).indent;
    const int next = std::clamp(now + by, 0, 15);
    // Indenting aligns left, as the button does; taking the last step back leaves the alignment.
    if (by > 0)
        runStep(QStringLiteral("format %1 indent=%2 align=left").arg(range).arg(next));
    else if (next != now)
        runStep(QStringLiteral("format %1 indent=%2").arg(range).arg(next));
}

bool QuestionWindow::zoomTo(const QString &text)
{
    const auto &ws = m_editor.book().current();
    int percent = 0;
    if (text.trimmed() == QStringLiteral("选定区域")) {
        // The zoom at which the selection just fills the sheet's room (the
        // room less the headers, sizes at 100% as the sheet keeps them).
        const QRect block = m_view->selectionBlock();
        int width = 0;
        int height = 0;
        for (int c = block.left(); c <= block.right(); ++c) {
            const auto chars = ws.columnWidths.find(c);
            if (!ws.hiddenColumns.count(c))
                width += chars == ws.columnWidths.end() ? SheetView::kColumnPixels : std::max(2, chars->second * 7 + 5);
        }
        for (int r = block.top(); r <= block.bottom(); ++r) {
            const auto points = ws.rowHeights.find(r);
            if (!ws.hiddenRows.count(r))
                height += points == ws.rowHeights.end() ? SheetView::kRowPixels : std::max(2, points->second * 4 / 3);
        }
        const QSize room = m_view->viewport()->size() - QSize(34 * ws.zoom / 100, 19 * ws.zoom / 100);
        if (width <= 0 || height <= 0)
            return true;
        const double scale = std::min(double(room.width()) / width, double(room.height()) / height);
        percent = std::clamp(int(scale * 100), 10, 400);
    } else {
        QString message;
        percent = commands::zoomPercent(text, &message);
        if (!percent) {
            tell(this, QStringLiteral("显示比例"), message, m_zoomBox);
            return false;
        }
    }
    if (percent != ws.zoom)
        runStep(QStringLiteral("zoom %1").arg(percent));
    return true;
}

void QuestionWindow::showToolbarState()
{
    if (!m_fontBox || !m_view)
        return;
    const QModelIndex current = m_view->currentIndex();
    const auto &ws = m_editor.book().current();
    if (current.isValid()) {
        const auto f = ws.format(CellRef{current.row(), current.column()});
        if (!m_fontBox->hasFocus())
            m_fontBox->showValue(f.font.isEmpty() ? QStringLiteral("宋体") : f.font);
        if (!m_sizeBox->hasFocus())
            m_sizeBox->showValue(QString::number(f.size ? f.size : 12));
    }
    if (!m_zoomBox->hasFocus())
        m_zoomBox->showValue(QStringLiteral("%1%").arg(ws.zoom));
}
