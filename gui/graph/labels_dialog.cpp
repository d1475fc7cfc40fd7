/*
 * Edits the quick graphs' title texts and their fonts through one table of rows. The template, the
 * loading, the font buttons and the storing all loop over that table and compute control numbers
 * from the row index, so the table's order must match the header's enum. Texts wait in their edit
 * fields and fonts in fonts_ until ApplyResults copies both into the settings.
 */
#include "gui/graph/labels_dialog.h"

#include <string>

#include "graphics/settings/graph_settings.h"
#include "graphics/settings/quick_graph_settings.h"
#include "gui/framework/font_choosers.h"

namespace {

using platform::ControlKind;
using platform::kStyleNone;

struct LabelRow {
  const char* label;
  // A pointer to member, so that one loop can read and write a different string of the settings
  // for each row.
  std::string QuickGraphSettings::*text;
  GraphSettings::Word font;
};

constexpr int kRowControls = 3;
constexpr int kFirstRowControl = LabelsDialogClass::kHeaderLabel;

const LabelRow kLabelRows[LabelsDialogClass::kRows] = {
    {"&Header", &QuickGraphSettings::header, GraphSettings::kHeaderFont},
    {"&Subheader", &QuickGraphSettings::subheader, GraphSettings::kSubheaderFont},
    {"&Bottom", &QuickGraphSettings::bottom, GraphSettings::kHorizontalTitleFont},
    {"&Left Axis", &QuickGraphSettings::left, GraphSettings::kVerticalTitleFont},
};

// Row 2 gives 3 + 2 * 3 + 1 = 10, which is kBottomText; its label is one lower and its font button
// one higher.
int LabelTextControl(int row) { return kFirstRowControl + row * kRowControls + 1; }
int LabelFontControl(int row) { return kFirstRowControl + row * kRowControls + 2; }

}  // namespace

LabelsDialogClass::LabelsDialogClass(WindowHost& host) : EDialog(host, Template(), kControls) {}

platform::DialogTemplate LabelsDialogClass::Template() {
  platform::DialogTemplate t;
  t.title = "Labels";
  t.rect = {0, 0, 260, 100};
  t.controls = {
      {ControlKind::kPushButton, platform::kOkId, "OK", platform::kStyleDefault, {70, 80, 50, 14}},
      {ControlKind::kPushButton, platform::kCancelId, "Cancel", kStyleNone, {140, 80, 50, 14}},
  };
  for (int row = 0; row < kRows; ++row) {
    const int y = 8 + row * 17;
    t.controls.push_back({ControlKind::kStaticText, platform::DialogControlId(LabelTextControl(row) - 1), kLabelRows[row].label, kStyleNone,
                          {8, y + 2, 40, 8}});
    t.controls.push_back({ControlKind::kEdit, platform::DialogControlId(LabelTextControl(row)), "", kStyleNone, {50, y, 160, 12}});
    t.controls.push_back({ControlKind::kPushButton, platform::DialogControlId(LabelFontControl(row)), "Font", kStyleNone, {216, y, 36, 12}});
  }
  return t;
}

void LabelsDialogClass::InitDialog() {
  for (int row = 0; row < kRows; ++row) {
    SetFieldText(LabelTextControl(row), (QuickGraphs().*kLabelRows[row].text).c_str());
    // A working copy: a font chosen later changes only this array, and the settings keep the old
    // one until ApplyResults.
    fonts_[row] = TheGraphSettings()[kLabelRows[row].font];
  }
}

int LabelsDialogClass::OnControl(int control, int message, int code) {
  for (int row = 0; row < kRows; ++row) {
    if (control != LabelFontControl(row)) continue;
    ChooseGraphFont(
        [&](std::int32_t spec) {
          fonts_[row] = spec;
          return 1;
        },
        fonts_[row]);
    FocusControl(LabelTextControl(row));
  }
  return 1;
}

void LabelsDialogClass::ApplyResults() {
  for (int row = 0; row < kRows; ++row) {
    // One zeroed character more than the length passed below, so a title of the full length still
    // ends in a null.
    char text[QuickGraphSettings::kLongestTitle + 1] = {};
    GetFieldText(LabelTextControl(row), text, static_cast<int>(QuickGraphSettings::kLongestTitle));
    QuickGraphs().*kLabelRows[row].text = text;
    TheGraphSettings()[kLabelRows[row].font] = fonts_[row];
  }
}

int RunLabelsDialog(WindowHost& host) {
  LabelsDialogClass dialog(host);
  return dialog.RunModal();
}
