#pragma once
// The dialog template of the unit-root test wizard ("Unit Root Test
// Wizard") and its controls by dialog number (the template id is the
// number + 1000; OK and Cancel are platform::kOkId and kCancelId).
#include "platform/dialogs.h"

enum UnitRootControl : int {
  kUnitRootSeriesLabel = 3,
  kUnitRootSeries = 4,
  kUnitRootSampleLabel = 5,  // then its note, start, spin, end, spin
  kUnitRootSampleNote = 6,
  kUnitRootStart = 7,
  kUnitRootStartSpin = 8,
  kUnitRootEnd = 9,
  kUnitRootEndSpin = 10,
  kUnitRootProceduresLabel = 11,
  kUnitRootProcedures = 12,
  kUnitRootFiltersLabel = 13,
  kUnitRootNullFilterLabel = 14,
  kUnitRootNullFilter = 15,
  kUnitRootTypeFilterLabel = 16,
  kUnitRootTypeFilter = 17,
  kUnitRootBreaksFilterLabel = 18,
  kUnitRootBreaksFilter = 19,
  kUnitRootDeterministicLabel = 20,
  kUnitRootDeterministic = 21,
  kUnitRootLagsLabel = 22,
  kUnitRootLags = 23,
  kUnitRootLagsSpin = 24,
  kUnitRootLagMethodLabel = 25,
  kUnitRootLagMethod = 26,
  kUnitRootSignificanceLabel = 27,
  kUnitRootSignificance = 28,
  kUnitRootBreakTypeLabel = 29,
  kUnitRootBreakType = 30,
  kUnitRootBreaksLabel = 31,
  kUnitRootBreaks = 32,
  kUnitRootBreaksSpin = 33,
  kUnitRootControls = kUnitRootBreaksSpin,
};

platform::DialogTemplate UnitRootDialogTemplate();
