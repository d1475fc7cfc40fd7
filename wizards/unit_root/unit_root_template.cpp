#include "wizards/unit_root/unit_root_template.h"

using platform::ControlKind;
using platform::kStyleNone;

platform::DialogTemplate UnitRootDialogTemplate() {
  platform::DialogTemplate t;
  t.title = "Unit Root Test Wizard";
  t.rect = {0, 0, 385, 260};
  constexpr unsigned kDrop = platform::kStyleVScroll;
  t.controls = {
      {ControlKind::kPushButton, platform::kOkId, "OK", platform::kStyleDefault, {265, 240, 50, 14}},
      {ControlKind::kPushButton, platform::kCancelId, "Cancel", kStyleNone, {325, 240, 50, 14}},
      {ControlKind::kStaticText, 1000 + kUnitRootSeriesLabel, "Series", kStyleNone, {8, 10, 40, 8}},
      {ControlKind::kDropDownList, 1000 + kUnitRootSeries, "", kDrop, {50, 8, 110, 120}},
      {ControlKind::kStaticText, 1000 + kUnitRootSampleLabel, "Sample Start and End", kStyleNone, {180, 4, 100, 8}},
      {ControlKind::kStaticText, 1000 + kUnitRootSampleNote, "(Leave Blank for Full Range)", kStyleNone, {180, 28, 120, 8}},
      {ControlKind::kEdit, 1000 + kUnitRootStart, "", kStyleNone, {180, 14, 60, 12}},
      {ControlKind::kUpDown, 1000 + kUnitRootStartSpin, "", kStyleNone, {240, 14, 10, 12}},
      {ControlKind::kEdit, 1000 + kUnitRootEnd, "", kStyleNone, {260, 14, 60, 12}},
      {ControlKind::kUpDown, 1000 + kUnitRootEndSpin, "", kStyleNone, {320, 14, 10, 12}},
      {ControlKind::kStaticText, 1000 + kUnitRootProceduresLabel, "Testing Procedure", kStyleNone, {8, 44, 120, 8}},
      {ControlKind::kDialogList, 1000 + kUnitRootProcedures, "", platform::kStyleVScroll, {8, 54, 160, 96}},
      {ControlKind::kStaticText, 1000 + kUnitRootFiltersLabel, "Choose Using Characteristics", kStyleNone, {180, 44, 140, 8}},
      {ControlKind::kStaticText, 1000 + kUnitRootNullFilterLabel, "Null Hypothesis", kStyleNone, {180, 58, 80, 8}},
      {ControlKind::kDropDownList, 1000 + kUnitRootNullFilter, "", kDrop, {265, 56, 110, 60}},
      {ControlKind::kStaticText, 1000 + kUnitRootTypeFilterLabel, "Test Type", kStyleNone, {180, 76, 80, 8}},
      {ControlKind::kDropDownList, 1000 + kUnitRootTypeFilter, "", kDrop, {265, 74, 110, 60}},
      {ControlKind::kStaticText, 1000 + kUnitRootBreaksFilterLabel, "Structural Breaks", kStyleNone, {180, 94, 80, 8}},
      {ControlKind::kDropDownList, 1000 + kUnitRootBreaksFilter, "", kDrop, {265, 92, 110, 60}},
      {ControlKind::kStaticText, 1000 + kUnitRootDeterministicLabel, "Deterministic Components", kStyleNone, {8, 160, 108, 8}},
      {ControlKind::kDropDownList, 1000 + kUnitRootDeterministic, "", kDrop, {118, 158, 90, 80}},
      {ControlKind::kStaticText, 1000 + kUnitRootLagsLabel, "Number of (Augmenting) Lags", kStyleNone, {8, 178, 108, 8}},
      {ControlKind::kEdit, 1000 + kUnitRootLags, "", kStyleNone, {118, 176, 40, 12}},
      {ControlKind::kUpDown, 1000 + kUnitRootLagsSpin, "", kStyleNone, {158, 176, 10, 12}},
      {ControlKind::kStaticText, 1000 + kUnitRootLagMethodLabel, "Method of Lag Selection", kStyleNone, {8, 196, 108, 8}},
      {ControlKind::kDropDownList, 1000 + kUnitRootLagMethod, "", kDrop, {118, 194, 90, 80}},
      {ControlKind::kStaticText, 1000 + kUnitRootSignificanceLabel, "Signif Level for Marginal Lag", kStyleNone, {8, 214, 108, 8}},
      {ControlKind::kEdit, 1000 + kUnitRootSignificance, "", kStyleNone, {118, 212, 40, 12}},
      {ControlKind::kStaticText, 1000 + kUnitRootBreakTypeLabel, "Type of Break", kStyleNone, {214, 160, 66, 8}},
      {ControlKind::kDropDownList, 1000 + kUnitRootBreakType, "", kDrop, {282, 158, 95, 60}},
      {ControlKind::kStaticText, 1000 + kUnitRootBreaksLabel, "Number of Breaks", kStyleNone, {214, 178, 66, 8}},
      {ControlKind::kEdit, 1000 + kUnitRootBreaks, "", kStyleNone, {282, 176, 40, 12}},
      {ControlKind::kUpDown, 1000 + kUnitRootBreaksSpin, "", kStyleNone, {322, 176, 10, 12}},
  };
  return t;
}
