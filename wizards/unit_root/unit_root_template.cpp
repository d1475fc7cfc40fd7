/*
 * Builds the wizard's dialog as data: a title, a size and a list of controls with their kinds,
 * ids, texts, styles and rectangles. It holds no behaviour and no choices. The dialog class passes
 * the result to its base class on construction, then fills the lists and fields in InitDialog and
 * enables or disables controls as the procedure changes. The two sides meet only in the control
 * numbers, which are converted to template ids here and used plain in the dialog class.
 */
#include "wizards/unit_root/unit_root_template.h"

using platform::ControlKind;
using platform::kStyleNone;

platform::DialogTemplate UnitRootDialogTemplate() {
  platform::DialogTemplate t;
  t.title = "Unit Root Test Wizard";
  // Rectangles are left, top, width and height. The right-hand column of filters ends at 265 + 110
  // = 375, in line with the Cancel button at 325 + 50, which leaves 10 units to the edge at 385.
  t.rect = {0, 0, 385, 260};
  // Shared by the drop-down lists, so that they can scroll when their entries don't fit.
  constexpr unsigned kDrop = platform::kStyleVScroll;
  // Each spin starts where its edit field ends: the start field covers 180 to 240 and its spin
  // sits at 240. Move or widen the two together. The lags label is 108 wide from 8, so it ends at
  // 116, just before the field at 118; its text is replaced at run time for some procedures and
  // must fit there in both wordings. The procedure list is a kDialogList, which shows rows only
  // after InitDialog has attached a ProcedureSelectList to it.
  t.controls = {
      {ControlKind::kPushButton, platform::kOkId, "OK", platform::kStyleDefault, {265, 240, 50, 14}},
      {ControlKind::kPushButton, platform::kCancelId, "Cancel", kStyleNone, {325, 240, 50, 14}},
      {ControlKind::kStaticText, platform::DialogControlId(kUnitRootSeriesLabel), "Series", kStyleNone, {8, 10, 40, 8}},
      {ControlKind::kDropDownList, platform::DialogControlId(kUnitRootSeries), "", kDrop, {50, 8, 110, 120}},
      {ControlKind::kStaticText, platform::DialogControlId(kUnitRootSampleLabel), "Sample Start and End", kStyleNone, {180, 4, 100, 8}},
      {ControlKind::kStaticText, platform::DialogControlId(kUnitRootSampleNote), "(Leave Blank for Full Range)", kStyleNone, {180, 28, 120, 8}},
      {ControlKind::kEdit, platform::DialogControlId(kUnitRootStart), "", kStyleNone, {180, 14, 60, 12}},
      {ControlKind::kUpDown, platform::DialogControlId(kUnitRootStartSpin), "", kStyleNone, {240, 14, 10, 12}},
      {ControlKind::kEdit, platform::DialogControlId(kUnitRootEnd), "", kStyleNone, {260, 14, 60, 12}},
      {ControlKind::kUpDown, platform::DialogControlId(kUnitRootEndSpin), "", kStyleNone, {320, 14, 10, 12}},
      {ControlKind::kStaticText, platform::DialogControlId(kUnitRootProceduresLabel), "Testing Procedure", kStyleNone, {8, 44, 120, 8}},
      {ControlKind::kDialogList, platform::DialogControlId(kUnitRootProcedures), "", platform::kStyleVScroll, {8, 54, 160, 96}},
      {ControlKind::kStaticText, platform::DialogControlId(kUnitRootFiltersLabel), "Choose Using Characteristics", kStyleNone, {180, 44, 140, 8}},
      {ControlKind::kStaticText, platform::DialogControlId(kUnitRootNullFilterLabel), "Null Hypothesis", kStyleNone, {180, 58, 80, 8}},
      {ControlKind::kDropDownList, platform::DialogControlId(kUnitRootNullFilter), "", kDrop, {265, 56, 110, 60}},
      {ControlKind::kStaticText, platform::DialogControlId(kUnitRootTypeFilterLabel), "Test Type", kStyleNone, {180, 76, 80, 8}},
      {ControlKind::kDropDownList, platform::DialogControlId(kUnitRootTypeFilter), "", kDrop, {265, 74, 110, 60}},
      {ControlKind::kStaticText, platform::DialogControlId(kUnitRootBreaksFilterLabel), "Structural Breaks", kStyleNone, {180, 94, 80, 8}},
      {ControlKind::kDropDownList, platform::DialogControlId(kUnitRootBreaksFilter), "", kDrop, {265, 92, 110, 60}},
      {ControlKind::kStaticText, platform::DialogControlId(kUnitRootDeterministicLabel), "Deterministic Components", kStyleNone, {8, 160, 108, 8}},
      {ControlKind::kDropDownList, platform::DialogControlId(kUnitRootDeterministic), "", kDrop, {118, 158, 90, 80}},
      {ControlKind::kStaticText, platform::DialogControlId(kUnitRootLagsLabel), "Number of (Augmenting) Lags", kStyleNone, {8, 178, 108, 8}},
      {ControlKind::kEdit, platform::DialogControlId(kUnitRootLags), "", kStyleNone, {118, 176, 40, 12}},
      {ControlKind::kUpDown, platform::DialogControlId(kUnitRootLagsSpin), "", kStyleNone, {158, 176, 10, 12}},
      {ControlKind::kStaticText, platform::DialogControlId(kUnitRootLagMethodLabel), "Method of Lag Selection", kStyleNone, {8, 196, 108, 8}},
      {ControlKind::kDropDownList, platform::DialogControlId(kUnitRootLagMethod), "", kDrop, {118, 194, 90, 80}},
      {ControlKind::kStaticText, platform::DialogControlId(kUnitRootSignificanceLabel), "Signif Level for Marginal Lag", kStyleNone, {8, 214, 108, 8}},
      {ControlKind::kEdit, platform::DialogControlId(kUnitRootSignificance), "", kStyleNone, {118, 212, 40, 12}},
      {ControlKind::kStaticText, platform::DialogControlId(kUnitRootBreakTypeLabel), "Type of Break", kStyleNone, {214, 160, 66, 8}},
      {ControlKind::kDropDownList, platform::DialogControlId(kUnitRootBreakType), "", kDrop, {282, 158, 95, 60}},
      {ControlKind::kStaticText, platform::DialogControlId(kUnitRootBreaksLabel), "Number of Breaks", kStyleNone, {214, 178, 66, 8}},
      {ControlKind::kEdit, platform::DialogControlId(kUnitRootBreaks), "", kStyleNone, {282, 176, 40, 12}},
      {ControlKind::kUpDown, platform::DialogControlId(kUnitRootBreaksSpin), "", kStyleNone, {322, 176, 10, 12}},
  };
  return t;
}
