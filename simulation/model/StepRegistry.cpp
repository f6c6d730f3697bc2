// Every step by name: its handler, how it is undone and whether it needs
// the active sheet's cells. Adding a step is a
// handler in its family's file and one line here (and its facts and its
// description in docs/question-tasks.md).
#include "Steps.h"

namespace velmora::formula::steps {

const std::vector<StepKind> &registeredSteps()
{
    static const std::vector<StepKind> steps{
        // Cells
        {"enter", enterStep, StepUndo::Snapshot, StepSheet::Cells},
        {"validate", validateStep, StepUndo::Snapshot, StepSheet::Cells},
        {"clear", clearStep, StepUndo::Snapshot, StepSheet::Cells},
        {"clearformats", clearStep, StepUndo::Snapshot, StepSheet::Cells},
        {"clearall", clearStep, StepUndo::Snapshot, StepSheet::Cells},
        {"copy", copyStep, StepUndo::Snapshot, StepSheet::Cells},
        {"move", copyStep, StepUndo::Snapshot, StepSheet::Cells},
        {"fill", fillStep, StepUndo::Snapshot, StepSheet::Cells},
        {"series", seriesStep, StepUndo::Snapshot, StepSheet::Cells},
        {"replace", replaceStep, StepUndo::Snapshot, StepSheet::Cells},
        {"comment", commentStep, StepUndo::Snapshot, StepSheet::Cells},
        // Formats
        {"format", formatStep, StepUndo::Snapshot, StepSheet::Cells},
        {"condformat", condFormatStep, StepUndo::Snapshot, StepSheet::Cells},
        {"autoformat", autoFormatStep, StepUndo::Snapshot, StepSheet::Cells},
        {"clearconditions", clearConditionsStep, StepUndo::Snapshot, StepSheet::Cells},
        {"merge", mergeStep, StepUndo::Snapshot, StepSheet::Cells},
        {"unmerge", mergeStep, StepUndo::Snapshot, StepSheet::Cells},
        // Rows and columns
        {"rowheight", sizeStep, StepUndo::Snapshot, StepSheet::Cells},
        {"colwidth", sizeStep, StepUndo::Snapshot, StepSheet::Cells},
        {"hiderows", hideLinesStep, StepUndo::Snapshot, StepSheet::Cells},
        {"unhiderows", hideLinesStep, StepUndo::Snapshot, StepSheet::Cells},
        {"hidecols", hideLinesStep, StepUndo::Snapshot, StepSheet::Cells},
        {"unhidecols", hideLinesStep, StepUndo::Snapshot, StepSheet::Cells},
        {"insertrows", insertDeleteStep, StepUndo::Snapshot, StepSheet::Cells},
        {"deleterows", insertDeleteStep, StepUndo::Snapshot, StepSheet::Cells},
        {"insertcols", insertDeleteStep, StepUndo::Snapshot, StepSheet::Cells},
        {"deletecols", insertDeleteStep, StepUndo::Snapshot, StepSheet::Cells},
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
        {"chart", chartStep, StepUndo::Snapshot, StepSheet::Cells},
        {"charttype", chartChangeStep, StepUndo::Snapshot, StepSheet::Any},
        {"chartrange", chartChangeStep, StepUndo::Snapshot, StepSheet::Any},
        // Data tools
        {"sort", sortStep, StepUndo::Snapshot, StepSheet::Cells},
        {"subtotal", subtotalStep, StepUndo::Snapshot, StepSheet::Cells},
        {"autofilter", autoFilterStep, StepUndo::Snapshot, StepSheet::Cells},
        {"advancedfilter", advancedFilterStep, StepUndo::Snapshot, StepSheet::Cells},
        {"filter", filterStep, StepUndo::Snapshot, StepSheet::Cells},
        {"pivot", pivotStep, StepUndo::Snapshot, StepSheet::Cells},
        // Page
        {"page", pageStep, StepUndo::Snapshot, StepSheet::Any},
        {"pagebreak", pageBreakStep, StepUndo::Snapshot, StepSheet::Cells},
        {"removebreak", pageBreakStep, StepUndo::Snapshot, StepSheet::Cells},
        // View (select and bar change only the window: not undone)
        {"freeze", freezeStep, StepUndo::Snapshot, StepSheet::Cells},
        {"unfreeze", unfreezeStep, StepUndo::Snapshot, StepSheet::Cells},
        {"select", selectStep, StepUndo::NotUndone, StepSheet::Cells},
        {"bar", barStep, StepUndo::NotUndone, StepSheet::Any},
        {"zoom", zoomStep, StepUndo::Snapshot, StepSheet::Any},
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
