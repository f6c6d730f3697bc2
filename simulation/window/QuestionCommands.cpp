// What each command of the window does: the steps it sends to the editor,
// or the dialog it opens whose answer is sent as steps. Menus, toolbars,
// shortcuts and context menus all reach the work through these bindings.
#include "QuestionWindow.h"
#include "Region.h"
#include "Validation.h"

#include "Commands.h"
#include "SheetModel.h"
#include "SheetView.h"
#include "dialogs/ChartDialogs.h"
#include "dialogs/Dialogs.h"
#include "dialogs/PivotDialogs.h"
#include "dialogs/FileDialogs.h"
#include "dialogs/FunctionArguments.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QLineEdit>
#include <QToolBar>
#include <QToolButton>

#include <algorithm>

using velmora::formula::CellRef;
using velmora::formula::cellName;
using velmora::formula::columnName;
using velmora::formula::parseRange;
using velmora::formula::quoteWord;
using velmora::formula::Range;
using velmora::formula::rangeName;
using velmora::formula::Validation;

void QuestionWindow::bindCommands()
{
    Commands &c = *m_commands;
    // A step from a dialog, unless the dialog was cancelled.
    auto send = [this](const QString &step) {
        if (!step.isEmpty())
            runStep(step);
    };
    auto current = [this] { return CellRef{m_view->currentIndex().row(), m_view->currentIndex().column()}; };

    // 文件
    c.bind(QStringLiteral("actionNew"), [this] { newBook(); });
    c.bind(QStringLiteral("actionOpen"), [this] { openFile(); });
    c.bind(QStringLiteral("actionClose"), [this] { closeBook(); });
    // 保存 of a book never saved is 另存为, as the first save is.
    c.bind(QStringLiteral("actionSave"), [this] { saveBook(); }); // QuestionFiles.cpp
    c.bind(QStringLiteral("actionSaveAs"), [this, send] { send(dialogs::saveAs(this, m_editor.book(), bookName())); });
    c.bind(QStringLiteral("actionSaveAsWeb"), [this, send] { send(dialogs::saveAs(this, m_editor.book(), bookName(), true)); });
    c.bind(QStringLiteral("actionProperties"), [this] {
        for (const QString &step : dialogs::properties(this, m_editor.book(), bookName()))
            runStep(step);
    });
    c.bind(QStringLiteral("actionPageSetup"), [this] { openPageSetup(0); });
    c.bind(QStringLiteral("actionSetPrintArea"), [this] { runStep(QStringLiteral("page printarea=%1").arg(selectedRange())); });
    c.bind(QStringLiteral("actionClearPrintArea"), [this] { runStep(QStringLiteral("page printarea=")); });
    c.bind(QStringLiteral("actionPrintPreview"), [this] { openPreview(); });
    c.bind(QStringLiteral("actionPrint"), [this] { openPrint(); });
    bindPageCommands();

    // 编辑
    c.bind(QStringLiteral("actionUndo"), [this] { undo(); });
    c.bind(QStringLiteral("actionRedo"), [this] { redo(); });
    c.bind(QStringLiteral("actionCut"), [this] {
        m_clipboard = selectedRange();
        collectCopy(m_clipboard);
        m_cut = true;
        m_view->setMarquee(m_view->selectionBlock());
        status(QStringLiteral("选定目标区域，然后按 ENTER 或选择“粘贴”"));
    });
    c.bind(QStringLiteral("actionCopy"), [this] {
        m_clipboard = selectedRange();
        m_clipboardSheet = sheetName();
        collectCopy(m_clipboard);
        m_cut = false;
        m_view->setMarquee(m_view->selectionBlock());
        status(QStringLiteral("选定目标区域，然后按 ENTER 或选择“粘贴”"));
    });
    c.bind(QStringLiteral("actionPaste"), [this] {
        if (m_clipboard.isEmpty())
            return status(QStringLiteral("剪贴板是空的"));
        const QString target = cellName(parseRange(selectedRange())->first);
        if (runStep(QStringLiteral("%1 %2 %3").arg(m_cut ? QStringLiteral("move") : QStringLiteral("copy"), m_clipboard, target)) && m_cut) {
            m_clipboard.clear();
            m_view->setMarquee(QRect());
        }
    });
    c.bind(QStringLiteral("actionClearAll"), [this] { runStep(QStringLiteral("clearall ") + selectedAreas()); });
    c.bind(QStringLiteral("actionClearFormats"), [this] { runStep(QStringLiteral("clearformats ") + selectedAreas()); });
    c.bind(QStringLiteral("actionClearContents"), [this] { runStep(QStringLiteral("clear ") + selectedAreas()); });
    c.bind(QStringLiteral("actionDeleteRows"), [this] { runStep(QStringLiteral("deleterows ") + selectedRows()); });
    c.bind(QStringLiteral("actionDeleteColumns"), [this] { runStep(QStringLiteral("deletecols ") + selectedColumns()); });
    c.bind(QStringLiteral("actionDeleteSheet"), [this] { runStep(QStringLiteral("deletesheet ") + sheetName()); });
    c.bind(QStringLiteral("actionMoveSheet"), [this] { moveOrCopySheet(); }); // QuestionWindows.cpp
    c.bind(QStringLiteral("actionGoTo"), [this] {
        const QString where = dialogs::askText(this, QStringLiteral("定位"), QStringLiteral("引用位置(R):"), QString());
        const auto r = parseRange(where);
        if (!where.isEmpty() && !r)
            return status(QStringLiteral("引用无效"));
        if (r) {
            setCurrentCell(r->first);
            m_view->selectionModel()->select(QItemSelection(m_model->index(r->first.row, r->first.column),
                                                            m_model->index(r->last.row, r->last.column)),
                                             QItemSelectionModel::Select);
        }
    });

    // 视图
    for (const auto &[id, bar] : {std::pair{QStringLiteral("toolbarStandard"), m_standard},
                                  std::pair{QStringLiteral("toolbarFormatting"), m_formatting}}) {
        c.action(id)->setChecked(true);
        c.bindToggle(id, [this, bar = bar](bool on) {
            bar->setVisible(on);
            barToggled(bar->windowTitle(), on);
        });
    }
    c.action(QStringLiteral("actionFormulaBar"))->setChecked(true);
    c.bindToggle(QStringLiteral("actionFormulaBar"), [this](bool on) {
        m_formulaRow->setVisible(on);
        barToggled(QStringLiteral("编辑栏"), on);
    });
    c.action(QStringLiteral("actionStatusBar"))->setChecked(true);
    c.bindToggle(QStringLiteral("actionStatusBar"), [this](bool on) {
        m_status->setVisible(on);
        barToggled(QStringLiteral("状态栏"), on);
    });
    c.bind(QStringLiteral("actionTaskPane"), [this] { toggleTaskPane(); });
    c.bind(QStringLiteral("actionZoom"), [this] {
        const int zoom = dialogs::askNumber(this, QStringLiteral("显示比例"), QStringLiteral("自定义(C) %:"), m_editor.book().current().zoom, 10, 400);
        if (zoom)
            runStep(QStringLiteral("zoom %1").arg(zoom));
    });

    // 插入
    c.bind(QStringLiteral("actionInsertRows"), [this] { runStep(QStringLiteral("insertrows ") + selectedRows()); });
    c.bind(QStringLiteral("actionInsertColumns"), [this] { runStep(QStringLiteral("insertcols ") + selectedColumns()); });
    c.bind(QStringLiteral("actionInsertSheet"), [this] {
        QString name;
        for (int n = 1; name.isEmpty() || m_editor.book().indexOf(name) >= 0; ++n)
            name = QStringLiteral("Sheet%1").arg(n);
        runStep(QStringLiteral("insertsheet ") + name);
    });
    c.bind(QStringLiteral("actionChart"), [this, send] {
        // Ctrl-selected areas go to the wizard as they are (left to right), not as their bounding box.
        QList<QRect> areas = m_view->areas();
        QString range = selectionOrRegion();
        if (areas.size() > 1) {
            std::sort(areas.begin(), areas.end(), [](const QRect &a, const QRect &b) {
                return std::pair(a.left(), a.top()) < std::pair(b.left(), b.top());
            });
            QStringList names;
            for (const QRect &a : areas)
                names << rangeName(Range{CellRef{a.top(), a.left()}, CellRef{a.bottom(), a.right()}});
            range = names.join(u',');
        }
        send(dialogs::chartWizard(this, range, m_editor.book(), {m_view, [this] { return sheetName(); }}));
    });
    c.bind(QStringLiteral("actionInsertFunction"), [this, current] {
        // On a cell holding one call already, its arguments are edited.
        const auto call = velmora::formula::splitCall(m_editor.book().current().cells.input(current()));
        if (call)
            insertFunction(call->name, call->arguments);
        else
            insertFunction();
    });
    c.bind(QStringLiteral("actionDefineName"), [this] {
        const QStringList steps = dialogs::defineName(this, m_editor.book(),
                                                      dialogs::referenceText(sheetName(), *parseRange(selectedRange())));
        for (const QString &step : steps)
            runStep(step);
    });
    c.bind(QStringLiteral("actionComment"), [this, current] {
        const CellRef at = current();
        const auto &comments = m_editor.book().current().comments;
        const QString text = dialogs::askText(this, QStringLiteral("批注"), cellName(at),
                                              comments.count(at) ? comments.at(at) : QString());
        if (!text.isNull())
            runStep(QStringLiteral("comment %1 %2").arg(cellName(at), quoteWord(text)));
    });

    // 格式
    c.bind(QStringLiteral("actionFormatCells"), [this, send] {
        const QString range = selectedAreas();
        const CellRef first = activeCell();
        const velmora::formula::Worksheet &sheet = m_editor.book().current();
        // The format step, then merge or unmerge when 合并单元格 changed.
        const auto block = parseRange(range);
        const bool merged = block && std::any_of(sheet.merges.begin(), sheet.merges.end(), [&](const auto &m) { return m == *block; });
        for (const QString &step : dialogs::formatCells(this, range, sheet.format(first), 0, sheet.cells.value(first), merged)
                                       .split(u'\n', Qt::SkipEmptyParts))
            runStep(step);
    });
    // A single cell stands for the table around it.
    c.bind(QStringLiteral("actionAutoFormat"), [this, send] { send(dialogs::autoFormat(this, selectionOrRegion())); });
    c.bind(QStringLiteral("actionConditionalFormat"), [this, send] { send(dialogs::conditionalFormat(this, selectedRange())); });
    c.bind(QStringLiteral("actionRowHeight"), [this] {
        const int h = dialogs::askNumber(this, QStringLiteral("行高"), QStringLiteral("行高(R):"), 14, 1, 409);
        if (h)
            runStep(QStringLiteral("rowheight %1 %2").arg(selectedRows()).arg(h));
    });
    c.bind(QStringLiteral("actionHideRows"), [this] { runStep(QStringLiteral("hiderows ") + selectedRows()); });
    c.bind(QStringLiteral("actionUnhideRows"), [this] { runStep(QStringLiteral("unhiderows ") + selectedRows()); });
    c.bind(QStringLiteral("actionColumnWidth"), [this] {
        const int w = dialogs::askNumber(this, QStringLiteral("列宽"), QStringLiteral("列宽(C):"), 9, 1, 255);
        if (w)
            runStep(QStringLiteral("colwidth %1 %2").arg(selectedColumns()).arg(w));
    });
    c.bind(QStringLiteral("actionHideColumns"), [this] { runStep(QStringLiteral("hidecols ") + selectedColumns()); });
    c.bind(QStringLiteral("actionUnhideColumns"), [this] { runStep(QStringLiteral("unhidecols ") + selectedColumns()); });
    c.bind(QStringLiteral("actionRenameSheet"), [this] {
        const QString name = dialogs::askText(this, QStringLiteral("重命名工作表"), QStringLiteral("工作表名称:"), sheetName());
        if (!name.isNull())
            runStep(QStringLiteral("renamesheet %1 %2").arg(quoteWord(sheetName()), quoteWord(name)));
    });
    c.bind(QStringLiteral("actionHideSheet"), [this] { runStep(QStringLiteral("hidesheet ") + quoteWord(sheetName())); });
    c.bind(QStringLiteral("actionUnhideSheet"), [this, send] { send(dialogs::unhideSheet(this, m_editor.book())); });
    c.bind(QStringLiteral("actionTabColour"), [this] {
        const QString colour = dialogs::pickColour(this, QStringLiteral("设置工作表标签颜色"));
        if (!colour.isEmpty())
            runStep(QStringLiteral("tabcolor %1 %2").arg(quoteWord(sheetName()), colour));
    });

    // 工具
    bindToolCommands(); // QuestionTools.cpp
    bindOutlineCommands(); // QuestionOutline.cpp
    bindMacroCommands(); // QuestionMacros.cpp

    // 数据
    c.bind(QStringLiteral("actionSort"), [this, send] { send(dialogs::sort(this, m_editor.book().current(), selectionOrRegion(), m_editor.book().options().lists())); });
    c.bind(QStringLiteral("actionSubtotal"), [this, send] { send(dialogs::subtotal(this, m_editor.book().current(), currentRegion())); });
    c.bind(QStringLiteral("actionAutoFilter"), [this] {
        if (m_editor.book().current().filterRange.isEmpty())
            runStep(QStringLiteral("autofilter ") + currentRegion());
        else
            runStep(QStringLiteral("autofilter off"));
    });
    c.bind(QStringLiteral("actionCustomFilter"), [this, send] {
        if (m_editor.book().current().filterRange.isEmpty())
            return status(QStringLiteral("请先选择“自动筛选”"));
        send(dialogs::customFilter(this, m_editor.book().current()));
    });
    c.bind(QStringLiteral("actionAdvancedFilter"), [this, send] { send(dialogs::advancedFilter(this, selectionOrRegion())); });
    c.bind(QStringLiteral("actionShowAll"), [this] {
        // Read before the first step changes the sheet.
        const bool advanced = !m_editor.book().current().advancedList.isEmpty();
        const QString autoFilter = m_editor.book().current().filterRange;
        if (advanced)
            runStep(QStringLiteral("advancedfilter off"));
        if (!autoFilter.isEmpty())
            runStep(QStringLiteral("autofilter ") + autoFilter);
    });
    c.bind(QStringLiteral("actionDataForm"), [this] {
        dialogs::dataForm(this, [this]() -> const velmora::formula::Worksheet & { return m_editor.book().current(); }, currentRegion(),
                          [this](const QString &step) { return runStep(step); });
    });
    // 数据透视表: a report that cannot be made (over its list, another report) is refused with a box.
    c.bind(QStringLiteral("actionPivot"), [this] {
        const QString step = dialogs::pivotTable(this, m_editor.book().current(), selectionOrRegion(),
                                                 dialogs::PickSheet{m_view, [this] { return sheetName(); }});
        if (!step.isEmpty() && !runStep(step))
            refuseEntry(m_stepError);
    });
    c.bind(QStringLiteral("actionRefreshData"), [this, current] {
        if (!runStep(QStringLiteral("pivotrefresh ") + velmora::formula::cellName(current())))
            refuseEntry(m_stepError);
    });
    c.bind(QStringLiteral("actionValidation"), [this, send, current] {
        const CellRef at = current();
        const Validation *rule = velmora::formula::validationAt(m_editor.book().current(), at);
        send(dialogs::dataValidation(this, m_editor.book(), selectedRange(), rule));
    });
    c.bind(QStringLiteral("actionTextColumns"), [this] { splitTextColumns(); });
    c.bind(QStringLiteral("actionImportData"), [this] { importTextData(); });

    // 窗口: one entry that reads 取消冻结窗格 while the panes are frozen.
    c.bind(QStringLiteral("actionFreeze"), [this, current] {
        if (m_editor.book().current().freeze != CellRef{0, 0})
            runStep(QStringLiteral("unfreeze"));
        else
            runStep(QStringLiteral("freeze ") + cellName(current()));
    });
    c.bind(QStringLiteral("actionAbout"), [this] { status(QStringLiteral("Velmora 练习用电子表格")); });

    // Before the buttons': they end by checking that every command is bound.
    bindEditingCommands();
    bindButtonCommands();
}

// The toolbars' buttons and the right-click menus' own entries.
void QuestionWindow::bindButtonCommands()
{
    Commands &c = *m_commands;
    auto current = [this] { return CellRef{m_view->currentIndex().row(), m_view->currentIndex().column()}; };

    // The toolbars' own buttons.
    c.bind(QStringLiteral("toolPainter"), [this] {
        m_painter = selectedRange();
        status(QStringLiteral("格式刷：单击要套用格式的单元格"));
    });
    c.bind(QStringLiteral("toolAutoSum"), [this] { autoSum(QStringLiteral("SUM")); });
    c.bind(QStringLiteral("autoSumMenu"), [this] {
        QMenu *menu = findChild<QMenu *>(QStringLiteral("autoSumMenu"));
        QWidget *sum = m_standard->widgetForAction(m_commands->action(QStringLiteral("toolAutoSum")));
        if (menu && sum && !menu->isVisible())
            menu->popup(sum->mapToGlobal(QPoint(0, sum->height())));
    });
    c.bind(QStringLiteral("autoSumSum"), [this] { autoSum(QStringLiteral("SUM")); });
    c.bind(QStringLiteral("autoSumAverage"), [this] { autoSum(QStringLiteral("AVERAGE")); });
    c.bind(QStringLiteral("autoSumCount"), [this] { autoSum(QStringLiteral("COUNT")); });
    c.bind(QStringLiteral("autoSumMax"), [this] { autoSum(QStringLiteral("MAX")); });
    c.bind(QStringLiteral("autoSumMin"), [this] { autoSum(QStringLiteral("MIN")); });
    c.bind(QStringLiteral("autoSumMore"), [this] { m_commands->action(QStringLiteral("actionInsertFunction"))->trigger(); });
    auto quickSort = [this](bool desc) {
        const QString region = currentRegion();
        runStep(QStringLiteral("sort %1 header=1 %2:%3").arg(region, columnName(m_view->currentIndex().column()),
                                                            desc ? QStringLiteral("desc") : QStringLiteral("asc")));
    };
    c.bind(QStringLiteral("toolSortAscending"), [quickSort] { quickSort(false); });
    c.bind(QStringLiteral("toolSortDescending"), [quickSort] { quickSort(true); });
    c.bind(QStringLiteral("toolBold"), [this] { toggleFormat("bold"); });
    c.bind(QStringLiteral("toolItalic"), [this] { toggleFormat("italic"); });
    c.bind(QStringLiteral("toolUnderline"), [this] { toggleFormat("underline"); });
    auto format = [this](const QString &what) { return [this, what] { runStep(QStringLiteral("format %1 %2").arg(selectedAreas(), what)); }; };
    c.bind(QStringLiteral("toolAlignLeft"), format(QStringLiteral("align=left")));
    c.bind(QStringLiteral("toolAlignCenter"), format(QStringLiteral("align=center")));
    c.bind(QStringLiteral("toolAlignRight"), format(QStringLiteral("align=right")));
    c.bind(QStringLiteral("toolMerge"), [this] { runStep(QStringLiteral("merge ") + selectedRange()); });
    // 货币样式 gives the 会计专用 code with ¥, as the button of that time did.
    c.bind(QStringLiteral("toolCurrency"),
           format(quoteWord(QStringLiteral("numfmt=_ ¥* #,##0.00_ ;_ ¥* -#,##0.00_ ;_ ¥* \"-\"??_ ;_ @_ "))));
    c.bind(QStringLiteral("toolPercent"), format(QStringLiteral("numfmt=0%")));
    // 千位分隔样式 is the 会计专用 code without a symbol: zero shows as "-".
    c.bind(QStringLiteral("toolThousands"), format(quoteWord(QStringLiteral("numfmt=_ * #,##0.00_ ;_ * -#,##0.00_ ;_ * \"-\"??_ ;_ @_ "))));
    c.bind(QStringLiteral("toolMoreDecimals"), [this] { stepDecimals(1); });
    c.bind(QStringLiteral("toolFewerDecimals"), [this] { stepDecimals(-1); });
    // 边框, 填充颜色 and 字体颜色 repeat the last choice of their drop-downs.
    c.bind(QStringLiteral("toolBorders"), [this] {
        const QString kind = m_commands->action(QStringLiteral("toolBorders"))->data().toString();
        runStep(QStringLiteral("borders %1 %2").arg(selectedAreas(), kind.isEmpty() ? QStringLiteral("all") : kind));
    });
    c.bind(QStringLiteral("toolFill"), [this] { chooseColour(true, m_fillColour); });
    c.bind(QStringLiteral("toolFontColour"), [this] { chooseColour(false, m_fontColour); });
    c.bind(QStringLiteral("toolIndentLess"), [this] { stepIndent(-1); });
    c.bind(QStringLiteral("toolIndentMore"), [this] { stepIndent(1); });

    c.bind(QStringLiteral("editClipboard"), [this] { runStep(QStringLiteral("taskpane clipboard")); });
    // 插入… and 删除… on cells: Excel's small dialogs.
    // With whole rows or columns selected neither asks: it inserts or deletes them.
    auto wholeLines = [this]() -> QString {
        const QRect block = m_view->selectionBlock();
        if (block.width() >= velmora::formula::kMaxColumns)
            return QStringLiteral("row");
        if (block.height() >= velmora::formula::kMaxRows)
            return QStringLiteral("column");
        return {};
    };
    c.bind(QStringLiteral("actionInsertCells"), [this, wholeLines] {
        QString how = wholeLines();
        if (how.isEmpty())
            how = dialogs::insertCells(this);
        if (how == QLatin1String("row"))
            runStep(QStringLiteral("insertrows ") + selectedRows());
        else if (how == QLatin1String("column"))
            runStep(QStringLiteral("insertcols ") + selectedColumns());
        else if (!how.isEmpty())
            runStep(QStringLiteral("insertcells %1 %2").arg(selectedRange(), how));
    });
    c.bind(QStringLiteral("deleteCells"), [this, wholeLines] {
        QString how = wholeLines();
        if (how.isEmpty())
            how = dialogs::deleteCells(this);
        if (how == QLatin1String("row"))
            runStep(QStringLiteral("deleterows ") + selectedRows());
        else if (how == QLatin1String("column"))
            runStep(QStringLiteral("deletecols ") + selectedColumns());
        else if (!how.isEmpty())
            runStep(QStringLiteral("deletecells %1 %2").arg(selectedRange(), how));
    });
    // The context menus' own entries.
    // 从下拉列表中选择: the texts of the column's block around the cell, in order.
    c.bind(QStringLiteral("pickFromList"), [this, current] {
        const CellRef at = current();
        const auto &cells = m_editor.book().current().cells;
        QStringList choices;
        for (int step : {-1, 1}) {
            for (int row = at.row + step; row >= 0 && row < cells.rowCount(); row += step) {
                const auto value = cells.value(CellRef{row, at.column});
                if (value.isEmpty())
                    break;
                if (!value.isNumber() && !choices.contains(value.display()))
                    choices << value.display();
            }
        }
        if (choices.isEmpty())
            return status(QStringLiteral("本列中没有可选择的文字"));
        choices.sort();
        // Not the context menu's own popup: that one is still on the stack.
        auto *list = new QMenu(this);
        list->setObjectName(QStringLiteral("pickList"));
        connect(list, &QMenu::aboutToHide, list, &QObject::deleteLater);
        for (const QString &choice : choices)
            connect(list->addAction(choice), &QAction::triggered, this, [this, at, choice] { enter(at, choice); });
        const QModelIndex index = m_model->index(at.row, at.column);
        list->popup(m_view->viewport()->mapToGlobal(m_view->visualRect(index).bottomLeft()));
    });
    c.bind(QStringLiteral("deleteComment"), [this, current] { runStep(QStringLiteral("comment %1").arg(cellName(current()))); });
    bindChartCommands();

    bindObjectCommands();
    bindWindowCommands(); // QuestionWindows.cpp
    c.checkBound();
}

void QuestionWindow::insertFunction(const QString &function, const QStringList &arguments)
{
    if (m_view->isEditing()) {
        if (!m_view->editorText().startsWith(u'='))
            return status(QStringLiteral("请先完成单元格的输入"));
        return insertFunctionWhileTyping();
    }
    const CellRef at{m_view->currentIndex().row(), m_view->currentIndex().column()};
    const QString name = function.isEmpty() ? dialogs::insertFunction(this, m_recentFunctions.names()) : function;
    const velmora::formula::FunctionInfo *info = velmora::formula::findFunctionInfo(name);
    if (!info)
        return;
    dialogs::FunctionArguments d(this, m_view, m_editor.book().current().cells, at, *info, arguments);
    // The formula bar shows the formula as it is built.
    connect(&d, &dialogs::FunctionArguments::formulaChanged, m_formulaBar, &QLineEdit::setText);
    m_formulaBar->setText(d.formula());
    const bool accepted = dialogs::runFunctionArguments(d);
    const QString formula = d.formula();
    // The keys that follow go to the sheet, as before the dialogs.
    m_view->setFocus();
    if (!accepted) {
        currentChanged(m_view->currentIndex());
        return;
    }
    // Entered as if typed, so it is refused or judged as a typed one is.
    m_recentFunctions.use({name});
    enter(at, formula);
}

// fx while a formula is typed: 函数参数 for the call the caret is in (or the
// name before it); with none, 插入函数 puts a new call at the caret. 确定
// enters the whole formula; 取消 goes back to the entry as it was.
void QuestionWindow::insertFunctionWhileTyping()
{
    const CellRef at{m_view->currentIndex().row(), m_view->currentIndex().column()};
    int caret = 0;
    const QString text = m_view->takeEntry(&caret);
    auto spot = velmora::formula::callAtCaret(text, caret);
    if (!spot) {
        const QString chosen = dialogs::insertFunction(this, m_recentFunctions.names());
        if (chosen.isEmpty()) {
            m_view->keepEditing(text);
            return;
        }
        spot = velmora::formula::CallAtCaret{caret, caret, velmora::formula::FunctionCall{chosen, {}}};
    }
    const velmora::formula::FunctionInfo *info = velmora::formula::findFunctionInfo(spot->call.name);
    if (!info) {
        m_view->keepEditing(text);
        return;
    }
    const QString before = text.left(spot->start);
    const QString after = text.mid(spot->end);
    dialogs::FunctionArguments d(this, m_view, m_editor.book().current().cells, at, *info, spot->call.arguments);
    auto whole = [&](const QString &call) { return before + call.mid(1) + after; };
    connect(&d, &dialogs::FunctionArguments::formulaChanged, m_formulaBar,
            [this, whole](const QString &call) { m_formulaBar->setText(whole(call)); });
    m_formulaBar->setText(whole(d.formula()));
    const bool accepted = dialogs::runFunctionArguments(d);
    const QString formula = whole(d.formula());
    if (!accepted) {
        m_view->keepEditing(text);
        return;
    }
    m_recentFunctions.use({QString::fromLatin1(info->name)});
    enter(at, formula);
}

void QuestionWindow::autoSum(const QString &function)
{
    if (m_view->isEditing())
        return;
    const auto &cells = m_editor.book().current().cells;
    const QRect block = m_view->selectionBlock();
    const CellRef at{m_view->currentIndex().row(), m_view->currentIndex().column()};
    const auto plan = velmora::formula::planAutoSum(
        cells, Range{CellRef{block.top(), block.left()}, CellRef{block.bottom(), block.right()}}, at);
    if (!plan.totals.empty()) {
        // A block with room for its totals gets them at once.
        for (const auto &[cell, range] : plan.totals)
            enter(cell, QStringLiteral("=%1(%2)").arg(function, rangeName(range)));
        m_view->selectBlock(block, QPoint(at.column, at.row));
        m_recentFunctions.use({function});
        return;
    }
    const QString head = QStringLiteral("=%1(").arg(function);
    if (!plan.proposal) {
        // Nothing to propose: the candidate points at the range.
        m_view->proposeFormula(head + u')', head.size(), QRect());
        return;
    }
    const Range &r = *plan.proposal;
    m_view->proposeFormula(head + rangeName(r) + u')', head.size(),
                           QRect(QPoint(r.first.column, r.first.row), QPoint(r.last.column, r.last.row)));
}

void QuestionWindow::attachAutoSumMenu()
{
    // The narrow arrow beside 自动求和 opens the list under the Σ button;
    // popup() keeps to the window's own event loop.
    auto *menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("autoSumMenu"));
    m_commands->fill(menu, commands::autoSumMenu());
}
