/*
 * Chooses the panel structure for an instruction and builds the work record from it. A grouping
 * series wins over a block length, and the workspace calendar is the fallback. The range is passed
 * by reference because missing group or period values narrow it.
 */
#include "instructions/panel/panel_dimensions.h"

#include "core/calendar/calendar_scheme.h"
#include "core/messages/errors.h"
#include "instructions/fields/entry_fields.h"
#include "instructions/fields/option_reading.h"
#include "instructions/fields/series_fields.h"
#include "language/values/series_evaluate.h"
#include "language/values/workspace_calendar.h"

void SetupPanelDimensions(PanelWork& work, EntryRange& range, const PanelDimensionSlots& slots,
                          const char* instruction, const char* needs) {
  if (std::int32_t* words = CompileOption(slots.group)) {
    double* values = EvaluateOverRange(range, words, evalmode::kDropMissing);
    double* periods = nullptr;
    if (slots.by >= 0)
      if (std::int32_t* byWords = CompileOption(slots.by))
        periods = EvaluateOverRange(range, byWords, evalmode::kDropMissing);
    // Both series are evaluated before this check and before any grouping, so the groups are built
    // from the final mask and a range emptied by either is seen here.
    range.Check();
    if (!values) RaiseError(210, instruction, needs);
    SetupValuePanelWork(range, values, work);
    if (periods) SetupValuePeriodDimension(range, periods, work);
    return;
  }
  // BLOCK=0 is the default: no blocks.
  const std::int32_t length = OptionWritten(slots.block) ? OptionInteger(slots.block) : 0;
  if (length != 0) {
    if (length < 1) RaiseError(1502, "BLOCK", static_cast<long>(length), ">0");
    // Choice 2 of ORG is the one that passes false; any other choice passes true.
    SetupBlockPanelWork(range, length, OptionChoice(slots.org) != 2, work);
    return;
  }
  const CalendarScheme& calendar = WorkspaceCalendar();
  if (calendar.panelKind != kPanelIndividuals || calendar.panelSize < 1) RaiseError(210, instruction, needs);
  SetupStandardPanelWork(range, calendar.panelSize, work);
}
