#include "wizards/graph/graph_dialog_template.h"

using platform::ControlKind;
using platform::DialogControl;
using platform::kStyleNone;

namespace {

DialogControl GraphStatic(int n, const char* text, int x, int y, int w) {
  return {ControlKind::kStaticText, 1000 + n, text, kStyleNone, {x, y, w, 8}};
}
DialogControl GraphEdit(int n, int x, int y, int w) { return {ControlKind::kEdit, 1000 + n, "", kStyleNone, {x, y, w, 12}}; }
DialogControl GraphDropDown(int n, int x, int y, int w) {
  return {ControlKind::kDropDownList, 1000 + n, "", kStyleNone, {x, y, w, 100}};
}
DialogControl GraphButton(int n, const char* text, int x, int y) {
  return {ControlKind::kPushButton, 1000 + n, text, kStyleNone, {x, y, 60, 14}};
}
DialogControl GraphList(int n, int x, int y, int w, int h) {
  return {ControlKind::kDialogList, 1000 + n, "", platform::kStyleVScroll, {x, y, w, h}};
}
DialogControl GraphCheck(int n, const char* text, int x, int y) {
  return {ControlKind::kCheckBox, 1000 + n, text, kStyleNone, {x, y, 120, 10}};
}

}  // namespace

platform::DialogTemplate GraphDialogTemplate() {
  platform::DialogTemplate t;
  t.title = "Graph Wizard";
  t.rect = {0, 0, 500, 296};
  // Rows of the pages: a label at the left, its field beside it.
  constexpr int kRow0 = 162, kStep = 18, kField = 140;
  t.controls = {
      {ControlKind::kPushButton, 1, "OK", platform::kStyleDefault, {380, 276, 50, 14}},
      {ControlKind::kPushButton, 2, "Cancel", kStyleNone, {440, 276, 50, 14}},
      GraphStatic(3, "Base Style/Series", 8, 6, 120),
      GraphDropDown(4, 8, 16, 120),
      GraphList(5, 8, 32, 120, 92),
      GraphButton(6, "<< Add <<", 134, 44),
      GraphButton(7, ">> Remove >>", 134, 64),
      GraphStatic(8, "Available Series", 200, 6, 100),
      GraphList(9, 200, 16, 100, 108),
      GraphButton(10, ">> Add >>", 306, 44),
      GraphButton(11, "<< Remove <<", 306, 64),
      GraphStatic(12, "Overlay Style/Series", 372, 6, 120),
      GraphDropDown(13, 372, 16, 120),
      GraphList(14, 372, 32, 120, 92),
      GraphCheck(15, "Same Scale as Base?", 372, 128),
      {ControlKind::kFolderTabs, 1016, "", kStyleNone, {8, 142, 484, 128}},
      // "Labels"
      GraphStatic(17, "Header", 16, kRow0 + 2, 110),
      GraphEdit(18, kField, kRow0, 340),
      GraphStatic(19, "Subheader", 16, kRow0 + kStep + 2, 110),
      GraphEdit(20, kField, kRow0 + kStep, 340),
      GraphStatic(21, "Vertical Axis", 16, kRow0 + 2 * kStep + 2, 110),
      GraphEdit(22, kField, kRow0 + 2 * kStep, 340),
      GraphStatic(23, "Horizontal Axis", 16, kRow0 + 3 * kStep + 2, 110),
      GraphEdit(24, kField, kRow0 + 3 * kStep, 340),
      GraphStatic(25, "Footer", 16, kRow0 + 4 * kStep + 2, 110),
      GraphEdit(26, kField, kRow0 + 4 * kStep, 340),
      // "Key/Legend"
      GraphStatic(27, "Position", 16, kRow0 + 2, 110),
      GraphDropDown(28, kField, kRow0, 150),
      GraphCheck(29, "Box Around Key?", 16, kRow0 + kStep),
      // "Time Axis"
      GraphStatic(30, "Style for Time Axis Label", 16, kRow0 + 2, 120),
      GraphDropDown(31, kField, kRow0, 100),
      GraphStatic(32, "Number for first entry", 16, kRow0 + kStep + 2, 120),
      GraphEdit(33, kField, kRow0 + kStep, 60),
      GraphStatic(34, "Series/Formula for Grid Lines", 16, kRow0 + 2 * kStep + 2, 120),
      {ControlKind::kComboBox, 1035, "", kStyleNone, {kField, kRow0 + 2 * kStep, 200, 100}},
      GraphStatic(36, "Series/Formula for Shaded Zones", 16, kRow0 + 3 * kStep + 2, 120),
      {ControlKind::kComboBox, 1037, "", kStyleNone, {kField, kRow0 + 3 * kStep, 200, 100}},
      // "Y Axis"
      GraphStatic(38, "Position of Value Labels", 16, kRow0 + 2, 120),
      GraphDropDown(39, kField, kRow0, 100),
      GraphStatic(40, "Style for Value Ticks", 16, kRow0 + kStep + 2, 120),
      GraphDropDown(41, kField, kRow0 + kStep, 100),
      GraphStatic(42, "Maximum Scale Value", 16, kRow0 + 2 * kStep + 2, 120),
      GraphEdit(43, kField, kRow0 + 2 * kStep, 80),
      GraphStatic(44, "Minimum Scale Value", 16, kRow0 + 3 * kStep + 2, 120),
      GraphEdit(45, kField, kRow0 + 3 * kStep, 80),
      GraphStatic(46, "Logarithm for Log Scale", 16, kRow0 + 4 * kStep + 2, 120),
      GraphEdit(47, kField, kRow0 + 4 * kStep, 80),
  };
  return t;
}
