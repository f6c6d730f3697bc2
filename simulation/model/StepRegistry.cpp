// Every step by name: its handler and how it is undone. Adding a step is a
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
        {"clear", clearStep, StepUndo::Snapshot},
        {"clearformats", clearStep, StepUndo::Snapshot},
        {"clearall", clearStep, StepUndo::Snapshot},
        {"copy", copyStep, StepUndo::Snapshot},
        {"move", copyStep, StepUndo::Snapshot},
        {"fill", fillStep, StepUndo::Snapshot},
        {"series", seriesStep, StepUndo::Snapshot},
        {"replace", replaceStep, StepUndo::Snapshot},
        {"comment", commentStep, StepUndo::Snapshot},
        // Formats
        {"format", formatStep, StepUndo::Snapshot},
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
        // Sheets
        {"insertsheet", insertSheetStep, StepUndo::Snapshot},
        {"deletesheet", deleteSheetStep, StepUndo::Snapshot},
        {"renamesheet", renameSheetStep, StepUndo::Snapshot},
        {"movesheet", moveSheetStep, StepUndo::Snapshot},
        {"copysheet", moveSheetStep, StepUndo::Snapshot},
        {"tabcolor", tabColorStep, StepUndo::Snapshot},
        {"hidesheet", hideSheetStep, StepUndo::Snapshot},
        {"unhidesheet", hideSheetStep, StepUndo::Snapshot},
        {"activate", activateStep, StepUndo::Snapshot},
        // Names
        {"name", nameStep, StepUndo::Snapshot},
        // Charts
        {"chart", chartStep, StepUndo::Snapshot},
        {"charttype", chartChangeStep, StepUndo::Snapshot},
        {"chartrange", chartChangeStep, StepUndo::Snapshot},
        // Data tools
        {"sort", sortStep, StepUndo::Snapshot},
        {"subtotal", subtotalStep, StepUndo::Snapshot},
        {"autofilter", autoFilterStep, StepUndo::Snapshot},
        {"advancedfilter", advancedFilterStep, StepUndo::Snapshot},
        {"filter", filterStep, StepUndo::Snapshot},
        {"pivot", pivotStep, StepUndo::Snapshot},
        // Page
        {"page", pageStep, StepUndo::Snapshot},
        {"pagebreak", pageBreakStep, StepUndo::Snapshot},
        {"removebreak", pageBreakStep, StepUndo::Snapshot},
        // View (select and bar change only the window: not undone)
        {"freeze", freezeStep, StepUndo::Snapshot},
        {"unfreeze", unfreezeStep, StepUndo::Snapshot},
        {"select", selectStep, StepUndo::NotUndone},
        {"bar", barStep, StepUndo::NotUndone},
        {"zoom", zoomStep, StepUndo::Snapshot},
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
