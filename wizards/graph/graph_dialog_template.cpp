/*
 * Lays out the graph wizard as data: the series lists with their styles and buttons above, a tab
 * control with four pages below, and OK and Cancel at the bottom. Small helpers build one control
 * each with a fixed height and style, and GraphDialogTemplate strings them together into the
 * template that GraphDialogClass passes to its base class. The controls of the four pages share
 * the same rows, and the tab control shows one page at a time. Their order matters: kGraphPages in
 * the dialog names the pages by ranges that match places in this list.
 */
#include "wizards/graph/graph_dialog_template.h"

using platform::ControlKind;
using platform::DialogControl;
using platform::kStyleNone;

namespace {

// A label 8 units high. Callers place it 2 units below the top of the field beside it, so that the
// two texts line up.
DialogControl GraphStatic(int n, const char* text, int x, int y, int w) {
  return {ControlKind::kStaticText, platform::DialogControlId(n), text, kStyleNone, {x, y, w, 8}};
}
// A one-line edit; 12 units of height leave 6 free in a page row of 18.
DialogControl GraphEdit(int n, int x, int y, int w) { return {ControlKind::kEdit, platform::DialogControlId(n), "", kStyleNone, {x, y, w, 12}}; }
// The 100 units count the opened list, not the closed field, which is why the next control may
// start 16 or 18 units further down.
DialogControl GraphDropDown(int n, int x, int y, int w) {
  return {ControlKind::kDropDownList, platform::DialogControlId(n), "", kStyleNone, {x, y, w, 100}};
}
// The fixed width of 60 fits the gaps between the lists: 134 to 194 lies between the base list,
// ending at 128, and the available list, starting at 200.
DialogControl GraphButton(int n, const char* text, int x, int y) {
  return {ControlKind::kPushButton, platform::DialogControlId(n), text, kStyleNone, {x, y, 60, 14}};
}
// The one helper that sets a scroll bar, since the number of series has no limit here.
DialogControl GraphList(int n, int x, int y, int w, int h) {
  return {ControlKind::kDialogList, platform::DialogControlId(n), "", platform::kStyleVScroll, {x, y, w, h}};
}
// The caption is part of the control, so a check box needs no label and can start at the label
// column.
DialogControl GraphCheck(int n, const char* text, int x, int y) {
  return {ControlKind::kCheckBox, platform::DialogControlId(n), text, kStyleNone, {x, y, 120, 10}};
}

}  // namespace

// Counting OK and Cancel as 1 and 2, the tab control is 16th and the "Header" label 17th, which is
// where the "Labels" range of 17 to 26 in kGraphPages begins. The next pages have 3, 8 and 10
// controls and give 27 to 29, 30 to 37 and 38 to 47. A control added or removed here shifts the
// places after it, so the ranges must be changed along with it.
platform::DialogTemplate GraphDialogTemplate() {
  platform::DialogTemplate t;
  t.title = "Graph Wizard";
  // The buttons end at 276 + 14 = 290 and at 440 + 50 = 490, inside the 500 by 296 of the dialog.
  t.rect = {0, 0, 500, 296};
  // Rows of the pages: a label at the left, its field beside it.
  constexpr int kRow0 = 162, kStep = 18, kField = 140;
  // A page has room for five rows: the fifth starts at 162 + 4 * 18 = 234 and its edit ends at
  // 246, within the tab control, which reaches from 142 to 270. Labels start at 16 and are at most
  // 120 wide, so they end at 136, just before the fields at 140.
  t.controls = {
      {ControlKind::kPushButton, platform::kOkId, "OK", platform::kStyleDefault, {380, 276, 50, 14}},
      {ControlKind::kPushButton, platform::kCancelId, "Cancel", kStyleNone, {440, 276, 50, 14}},
      GraphStatic(kGraphWizardBaseStyleLabel, "Base Style/Series", 8, 6, 120),
      GraphDropDown(kGraphWizardBaseStyle, 8, 16, 120),
      GraphList(kGraphWizardBase, 8, 32, 120, 92),
      GraphButton(kGraphWizardAddBase, "<< Add <<", 134, 44),
      GraphButton(kGraphWizardRemoveBase, ">> Remove >>", 134, 64),
      GraphStatic(kGraphWizardAvailableLabel, "Available Series", 200, 6, 100),
      GraphList(kGraphWizardAvailable, 200, 16, 100, 108),
      GraphButton(kGraphWizardAddOverlay, ">> Add >>", 306, 44),
      GraphButton(kGraphWizardRemoveOverlay, "<< Remove <<", 306, 64),
      GraphStatic(kGraphWizardOverlayStyleLabel, "Overlay Style/Series", 372, 6, 120),
      GraphDropDown(kGraphWizardOverlayStyle, 372, 16, 120),
      GraphList(kGraphWizardOverlay, 372, 32, 120, 92),
      GraphCheck(kGraphWizardSameScale, "Same Scale as Base?", 372, 128),
      {ControlKind::kFolderTabs, platform::DialogControlId(kGraphWizardPages), "", kStyleNone, {8, 142, 484, 128}},
      // "Labels"
      GraphStatic(kGraphWizardHeaderLabel, "Header", 16, kRow0 + 2, 110),
      GraphEdit(kGraphWizardHeader, kField, kRow0, 340),
      GraphStatic(kGraphWizardSubheaderLabel, "Subheader", 16, kRow0 + kStep + 2, 110),
      GraphEdit(kGraphWizardSubheader, kField, kRow0 + kStep, 340),
      GraphStatic(kGraphWizardVerticalLabelTitle, "Vertical Axis", 16, kRow0 + 2 * kStep + 2, 110),
      GraphEdit(kGraphWizardVerticalLabel, kField, kRow0 + 2 * kStep, 340),
      GraphStatic(kGraphWizardHorizontalLabelTitle, "Horizontal Axis", 16, kRow0 + 3 * kStep + 2, 110),
      GraphEdit(kGraphWizardHorizontalLabel, kField, kRow0 + 3 * kStep, 340),
      GraphStatic(kGraphWizardFooterLabel, "Footer", 16, kRow0 + 4 * kStep + 2, 110),
      GraphEdit(kGraphWizardFooter, kField, kRow0 + 4 * kStep, 340),
      // "Key/Legend"
      GraphStatic(kGraphWizardKeyPositionLabel, "Position", 16, kRow0 + 2, 110),
      GraphDropDown(kGraphWizardKeyPosition, kField, kRow0, 150),
      GraphCheck(kGraphWizardKeyBox, "Box Around Key?", 16, kRow0 + kStep),
      // "Time Axis"
      GraphStatic(kGraphWizardTimeLabelsTitle, "Style for Time Axis Label", 16, kRow0 + 2, 120),
      GraphDropDown(kGraphWizardTimeLabels, kField, kRow0, 100),
      GraphStatic(kGraphWizardFirstNumberLabel, "Number for first entry", 16, kRow0 + kStep + 2, 120),
      GraphEdit(kGraphWizardFirstNumber, kField, kRow0 + kStep, 60),
      GraphStatic(kGraphWizardGridLabel, "Series/Formula for Grid Lines", 16, kRow0 + 2 * kStep + 2, 120),
      {ControlKind::kComboBox, platform::DialogControlId(kGraphWizardGrid), "", kStyleNone, {kField, kRow0 + 2 * kStep, 200, 100}},
      GraphStatic(kGraphWizardShadeLabel, "Series/Formula for Shaded Zones", 16, kRow0 + 3 * kStep + 2, 120),
      {ControlKind::kComboBox, platform::DialogControlId(kGraphWizardShade), "", kStyleNone, {kField, kRow0 + 3 * kStep, 200, 100}},
      // "Y Axis"
      GraphStatic(kGraphWizardValueLabelsTitle, "Position of Value Labels", 16, kRow0 + 2, 120),
      GraphDropDown(kGraphWizardValueLabels, kField, kRow0, 100),
      GraphStatic(kGraphWizardValueTicksLabel, "Style for Value Ticks", 16, kRow0 + kStep + 2, 120),
      GraphDropDown(kGraphWizardValueTicks, kField, kRow0 + kStep, 100),
      GraphStatic(kGraphWizardMaximumLabel, "Maximum Scale Value", 16, kRow0 + 2 * kStep + 2, 120),
      GraphEdit(kGraphWizardMaximum, kField, kRow0 + 2 * kStep, 80),
      GraphStatic(kGraphWizardMinimumLabel, "Minimum Scale Value", 16, kRow0 + 3 * kStep + 2, 120),
      GraphEdit(kGraphWizardMinimum, kField, kRow0 + 3 * kStep, 80),
      GraphStatic(kGraphWizardLogBaseLabel, "Logarithm for Log Scale", 16, kRow0 + 4 * kStep + 2, 120),
      GraphEdit(kGraphWizardLogBase, kField, kRow0 + 4 * kStep, 80),
  };
  return t;
}
