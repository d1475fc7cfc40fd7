#include "wizards/unit_root/unit_root_template.h"

using platform::ControlKind;
using platform::kStyleNone;

platform::DialogTemplate UnitRootDialogTemplate() {
  platform::DialogTemplate t;
  t.title = "Unit Root Test Wizard";
  t.rect = {0, 0, 385, 260};
  constexpr unsigned kDrop = platform::kStyleVScroll;
  t.controls = {
      {ControlKind::kPushButton, 1, "OK", platform::kStyleDefault, {265, 240, 50, 14}},
      {ControlKind::kPushButton, 2, "Cancel", kStyleNone, {325, 240, 50, 14}},
      {ControlKind::kStaticText, 1003, "Series", kStyleNone, {8, 10, 40, 8}},
      {ControlKind::kDropDownList, 1004, "", kDrop, {50, 8, 110, 120}},
      {ControlKind::kStaticText, 1005, "Sample Start and End", kStyleNone, {180, 4, 100, 8}},
      {ControlKind::kStaticText, 1006, "(Leave Blank for Full Range)", kStyleNone, {180, 28, 120, 8}},
      {ControlKind::kEdit, 1007, "", kStyleNone, {180, 14, 60, 12}},
      {ControlKind::kUpDown, 1008, "", kStyleNone, {240, 14, 10, 12}},
      {ControlKind::kEdit, 1009, "", kStyleNone, {260, 14, 60, 12}},
      {ControlKind::kUpDown, 1010, "", kStyleNone, {320, 14, 10, 12}},
      {ControlKind::kStaticText, 1011, "Testing Procedure", kStyleNone, {8, 44, 120, 8}},
      {ControlKind::kDialogList, 1012, "", platform::kStyleVScroll, {8, 54, 160, 96}},
      {ControlKind::kStaticText, 1013, "Choose Using Characteristics", kStyleNone, {180, 44, 140, 8}},
      {ControlKind::kStaticText, 1014, "Null Hypothesis", kStyleNone, {180, 58, 80, 8}},
      {ControlKind::kDropDownList, 1015, "", kDrop, {265, 56, 110, 60}},
      {ControlKind::kStaticText, 1016, "Test Type", kStyleNone, {180, 76, 80, 8}},
      {ControlKind::kDropDownList, 1017, "", kDrop, {265, 74, 110, 60}},
      {ControlKind::kStaticText, 1018, "Structural Breaks", kStyleNone, {180, 94, 80, 8}},
      {ControlKind::kDropDownList, 1019, "", kDrop, {265, 92, 110, 60}},
      {ControlKind::kStaticText, 1020, "Deterministic Components", kStyleNone, {8, 160, 108, 8}},
      {ControlKind::kDropDownList, 1021, "", kDrop, {118, 158, 90, 80}},
      {ControlKind::kStaticText, 1022, "Number of (Augmenting) Lags", kStyleNone, {8, 178, 108, 8}},
      {ControlKind::kEdit, 1023, "", kStyleNone, {118, 176, 40, 12}},
      {ControlKind::kUpDown, 1024, "", kStyleNone, {158, 176, 10, 12}},
      {ControlKind::kStaticText, 1025, "Method of Lag Selection", kStyleNone, {8, 196, 108, 8}},
      {ControlKind::kDropDownList, 1026, "", kDrop, {118, 194, 90, 80}},
      {ControlKind::kStaticText, 1027, "Signif Level for Marginal Lag", kStyleNone, {8, 214, 108, 8}},
      {ControlKind::kEdit, 1028, "", kStyleNone, {118, 212, 40, 12}},
      {ControlKind::kStaticText, 1029, "Type of Break", kStyleNone, {214, 160, 66, 8}},
      {ControlKind::kDropDownList, 1030, "", kDrop, {282, 158, 95, 60}},
      {ControlKind::kStaticText, 1031, "Number of Breaks", kStyleNone, {214, 178, 66, 8}},
      {ControlKind::kEdit, 1032, "", kStyleNone, {282, 176, 40, 12}},
      {ControlKind::kUpDown, 1033, "", kStyleNone, {322, 176, 10, 12}},
  };
  return t;
}
