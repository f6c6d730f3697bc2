// Every step by name: its handler, how it is undone and, for the few that
// need no cells of the active sheet, that they work on any sheet. Adding a step is a
// handler in its family's file and one line here (and its facts and its
// description in docs/question-tasks.md).
#include "Steps.h"

namespace velmora::formula::steps {

const std::vector<StepKind> &registeredSteps()
{
    static const std::vector<StepKind> steps{
        // Cells
        {"enter", enterStep, StepUndo::Snapshot},
        {"validate", validateStep, StepUndo::Snapshot},
        {"textcolumns", textColumnsStep, StepUndo::Snapshot},
        {"importtext", importTextStep, StepUndo::Snapshot},
        {"clear", clearStep, StepUndo::Snapshot},
        {"clearformats", clearStep, StepUndo::Snapshot},
        {"clearall", clearStep, StepUndo::Snapshot},
        {"copy", copyStep, StepUndo::Snapshot},
        {"move", copyStep, StepUndo::Snapshot},
        {"fill", fillStep, StepUndo::Snapshot},
        {"series", seriesDialogStep, StepUndo::Snapshot},
        {"replace", replaceStep, StepUndo::Snapshot},
        {"comment", commentStep, StepUndo::Snapshot},
        // Formats
        {"format", formatStep, StepUndo::Snapshot},
        {"borders", bordersStep, StepUndo::Snapshot},
        {"condformat", condFormatStep, StepUndo::Snapshot},
        {"autoformat", autoFormatStep, StepUndo::Snapshot},
        {"clearconditions", clearConditionsStep, StepUndo::Snapshot},
        {"merge", mergeStep, StepUndo::Snapshot},
        {"unmerge", mergeStep, StepUndo::Snapshot},
        // Rows and columns
        {"rowheight", sizeStep, StepUndo::Snapshot},
        {"colwidth", sizeStep, StepUndo::Snapshot},
        {"hiderows", hideLinesStep, StepUndo::Snapshot},
        {"unhiderows", hideLinesStep, StepUndo::Snapshot},
        {"hidecols", hideLinesStep, StepUndo::Snapshot},
        {"unhidecols", hideLinesStep, StepUndo::Snapshot},
        {"insertrows", insertDeleteStep, StepUndo::Snapshot},
        {"deleterows", insertDeleteStep, StepUndo::Snapshot},
        {"insertcols", insertDeleteStep, StepUndo::Snapshot},
        {"deletecols", insertDeleteStep, StepUndo::Snapshot},
        {"insertcells", shiftCellsStep, StepUndo::Snapshot},
        {"deletecells", shiftCellsStep, StepUndo::Snapshot},
        {"moveinsert", insertMoveStep, StepUndo::Snapshot},
        // Sheets
        {"insertsheet", insertSheetStep, StepUndo::Snapshot, StepSheet::Any},
        {"deletesheet", deleteSheetStep, StepUndo::Snapshot, StepSheet::Any},
        {"renamesheet", renameSheetStep, StepUndo::Snapshot, StepSheet::Any},
        {"movesheet", moveSheetStep, StepUndo::Snapshot, StepSheet::Any},
        {"copysheet", moveSheetStep, StepUndo::Snapshot, StepSheet::Any},
        {"tabcolor", tabColorStep, StepUndo::Snapshot, StepSheet::Any},
        {"hidesheet", hideSheetStep, StepUndo::Snapshot, StepSheet::Any},
        {"unhidesheet", hideSheetStep, StepUndo::Snapshot, StepSheet::Any},
        {"activate", activateStep, StepUndo::Snapshot, StepSheet::Any},
        // Names
        {"name", nameStep, StepUndo::Snapshot, StepSheet::Any},
        // Charts
        {"chart", chartStep, StepUndo::Snapshot},
        {"charttype", chartChangeStep, StepUndo::Snapshot, StepSheet::Any},
        {"chartrange", chartChangeStep, StepUndo::Snapshot, StepSheet::Any},
        {"chartset", chartSetStep, StepUndo::Snapshot, StepSheet::Any},
        {"chartformat", chartFormatStep, StepUndo::Snapshot, StepSheet::Any},
        {"chartdelete", chartDeleteStep, StepUndo::Snapshot, StepSheet::Any},
        {"chartadd", chartAddStep, StepUndo::Snapshot, StepSheet::Any},
        {"trendline", trendlineStep, StepUndo::Snapshot, StepSheet::Any},
        // Data tools
        {"sort", sortStep, StepUndo::Snapshot},
        {"subtotal", subtotalStep, StepUndo::Snapshot},
        {"outlinelevel", outlineLevelStep, StepUndo::Snapshot},
        {"showdetail", detailStep, StepUndo::Snapshot},
        {"hidedetail", detailStep, StepUndo::Snapshot},
        {"outlinegroup", outlineGroupStep, StepUndo::Snapshot},
        {"outlineungroup", outlineGroupStep, StepUndo::Snapshot},
        {"clearoutline", clearOutlineStep, StepUndo::Snapshot},
        {"outlinesettings", outlineSettingsStep, StepUndo::Snapshot},
        {"autooutline", autoOutlineStep, StepUndo::Snapshot},
        {"consolidate", consolidateStep, StepUndo::Snapshot},
        {"autofilter", autoFilterStep, StepUndo::Snapshot},
        {"advancedfilter", advancedFilterStep, StepUndo::Snapshot},
        {"filter", filterStep, StepUndo::Snapshot},
        {"pivot", pivotStep, StepUndo::Snapshot},
        {"pivotrefresh", pivotRefreshStep, StepUndo::Snapshot},
        {"pivotfield", pivotFieldStep, StepUndo::Snapshot},
        {"pivotoptions", pivotOptionsStep, StepUndo::Snapshot},
        {"pivotformat", pivotFormatStep, StepUndo::Snapshot},
        {"pivotdetail", pivotDetailStep, StepUndo::Snapshot},
        {"pivotchart", pivotChartStep, StepUndo::Snapshot},
        {"pivotcalc", pivotCalcStep, StepUndo::Snapshot},
        {"pivotlayout", pivotLayoutStep, StepUndo::Snapshot},
        {"macro", macroStep, StepUndo::Snapshot, StepSheet::Any},
        {"runmacro", runMacroStep, StepUndo::Snapshot, StepSheet::Any},
        {"macrooption", macroOptionStep, StepUndo::Snapshot, StepSheet::Any},
        {"deletemacro", deleteMacroStep, StepUndo::Snapshot, StepSheet::Any},
        // Page
        {"page", pageStep, StepUndo::Snapshot, StepSheet::Any},
        {"pagebreak", pageBreakStep, StepUndo::Snapshot},
        {"removebreak", pageBreakStep, StepUndo::Snapshot},
        {"resetbreaks", resetBreaksStep, StepUndo::Snapshot},
        {"movebreak", moveBreakStep, StepUndo::Snapshot},
        {"print", printStep, StepUndo::Snapshot, StepSheet::Any},
        // View (select and bar change only the window: not undone)
        {"freeze", freezeStep, StepUndo::Snapshot},
        {"unfreeze", unfreezeStep, StepUndo::Snapshot},
        {"select", selectStep, StepUndo::NotUndone},
        {"bar", barStep, StepUndo::NotUndone, StepSheet::Any},
        {"toolbar", toolbarStep, StepUndo::NotUndone, StepSheet::Any},
        {"zoom", zoomStep, StepUndo::Snapshot, StepSheet::Any},
        // Files: the disk, the book's file and its 属性 are not undone (the editor keeps them)
        {"folder", folderStep, StepUndo::NotUndone, StepSheet::Any},
        {"file", fileStep, StepUndo::NotUndone, StepSheet::Any},
        {"infile", inFileStep, StepUndo::NotUndone, StepSheet::Any},
        {"saveas", saveAsStep, StepUndo::NotUndone, StepSheet::Any},
        {"save", saveStep, StepUndo::NotUndone, StepSheet::Any},
        {"property", propertyStep, StepUndo::NotUndone, StepSheet::Any},
        {"share", shareStep, StepUndo::NotUndone, StepSheet::Any},
        {"security", securityStep, StepUndo::NotUndone, StepSheet::Any},
        {"recent", recentStep, StepUndo::NotUndone, StepSheet::Any},
        // 窗口: the book's windows, not undone
        {"newwindow", newWindowStep, StepUndo::NotUndone, StepSheet::Any},
        {"closewindow", closeWindowStep, StepUndo::NotUndone, StepSheet::Any},
        {"hidewindow", hideWindowStep, StepUndo::NotUndone, StepSheet::Any},
        {"unhidewindow", hideWindowStep, StepUndo::NotUndone, StepSheet::Any},
        {"arrange", arrangeStep, StepUndo::NotUndone, StepSheet::Any},
        {"compare", compareStep, StepUndo::NotUndone, StepSheet::Any},
        // Protection; options are the program's, not undone
        {"protect", protectStep, StepUndo::Snapshot},
        {"unprotect", unprotectStep, StepUndo::Snapshot},
        {"protectbook", protectBookStep, StepUndo::Snapshot, StepSheet::Any},
        {"unprotectbook", unprotectBookStep, StepUndo::Snapshot, StepSheet::Any},
        {"editrange", editRangeStep, StepUndo::Snapshot},
        {"unlockrange", unlockRangeStep, StepUndo::NotUndone},
        {"option", optionStep, StepUndo::NotUndone, StepSheet::Any},
        {"fillin", fillInStep, StepUndo::Snapshot},
        {"fillsheets", fillSheetsStep, StepUndo::Snapshot},
        {"pastespecial", pasteSpecialStep, StepUndo::Snapshot},
        {"clearcomments", clearCommentsStep, StepUndo::Snapshot},
        {"replaceall", replaceAllStep, StepUndo::Snapshot, StepSheet::Any},
        {"group", groupStep, StepUndo::NotUndone, StepSheet::Any},
        {"style", styleStep, StepUndo::Snapshot},
        {"definestyle", defineStyleStep, StepUndo::Snapshot, StepSheet::Any},
        {"deletestyle", deleteStyleStep, StepUndo::Snapshot, StepSheet::Any},
        {"autofitcols", autoFitStep, StepUndo::Snapshot},
        {"autofitrows", autoFitStep, StepUndo::Snapshot},
        {"stdwidth", standardWidthStep, StepUndo::Snapshot},
        {"taskpane", taskPaneStep, StepUndo::NotUndone, StepSheet::Any},
        {"fullscreen", fullScreenStep, StepUndo::NotUndone, StepSheet::Any},
        {"split", splitStep, StepUndo::NotUndone},
        {"unsplit", splitStep, StepUndo::NotUndone},
        {"watch", watchStep, StepUndo::NotUndone, StepSheet::Any},
        {"evaluate", evaluateStep, StepUndo::NotUndone},
        {"resetignored", resetIgnoredStep, StepUndo::Snapshot, StepSheet::Any},
        // Links, comment boxes and drawing objects
        {"link", linkStep, StepUndo::Snapshot},
        {"commentshow", commentShowStep, StepUndo::Snapshot},
        {"commentformat", commentFormatStep, StepUndo::Snapshot},
        {"showcomments", showCommentsStep, StepUndo::NotUndone, StepSheet::Any},
        {"object", objectStep, StepUndo::Snapshot},
        {"objgroup", objectGroupStep, StepUndo::Snapshot},
        {"objungroup", objectGroupStep, StepUndo::Snapshot},
        {"background", backgroundStep, StepUndo::Snapshot},
        {"objalign", objectAlignStep, StepUndo::Snapshot},
        {"compress", compressStep, StepUndo::Snapshot, StepSheet::Any},
        {"org", orgStep, StepUndo::Snapshot},
        {"shapedefault", shapeDefaultStep, StepUndo::Snapshot},
        // 重新计算 and 公式审核 change what is shown, not the entries: not undone
        {"recalc", recalcStep, StepUndo::NotUndone, StepSheet::Any},
        {"audit", auditStep, StepUndo::NotUndone},
        {"ignoreerror", errorCellStep, StepUndo::Snapshot},
        {"tonumber", errorCellStep, StepUndo::Snapshot},
        {"copyformula", errorCellStep, StepUndo::Snapshot},
        {"includecells", errorCellStep, StepUndo::Snapshot},
        {"textdate", errorCellStep, StepUndo::Snapshot},
        // 模拟运算表
        {"datatable", dataTableStep, StepUndo::Snapshot},
    };
    return steps;
}

const StepKind *findStep(QStringView name)
{
    for (const StepKind &kind : registeredSteps()) {
        if (name == QLatin1StringView(kind.name))
            return &kind;
    }
    return nullptr;
}

} // namespace velmora::formula::steps
