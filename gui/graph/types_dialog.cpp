/*
 * Offers the graph type, scatter type and representation as groups of radio buttons. One table
 * describes the groups, and its order is also the order of choices_ and of the box rectangles in
 * Template. InitDialog loads choices_ from the settings, OnControl changes it as buttons are
 * pressed, and ApplyResults writes it back.
 */
#include "gui/graph/types_dialog.h"

#include <vector>

#include "graphics/settings/graph_settings.h"
#include "graphics/settings/quick_graph_settings.h"

namespace {

using platform::ControlKind;
using platform::kStyleNone;

struct TypeGroup {
  const char* title;
  int first;  // the first radio button's control
  std::vector<const char*> choices;
};

// A choice's position in its list is the number stored in the settings, so reordering the texts
// changes what stored values mean. "Step" is number 6 and has control 4 + 6 = 10.
const TypeGroup kTypeGroups[] = {
    {"Time Series Type", TypesDialogClass::kFirstTimeSeriesType,
     {"&Line Graph", "&Filled Line Graph", "&Bar Graph", "&Stacked Bar Graph", "O&verlapping Bar Graph",
      "&High-Low-Close", "Step", "Symbols"}},
    {"Scatter Type", TypesDialogClass::kFirstScatterType, {"&Dots", "S&ymbols", "Co&nnected"}},
    {"Representation", TypesDialogClass::kFirstRepresentation, {"&Patterns", "&Colors"}},
};

}  // namespace

TypesDialogClass::TypesDialogClass(WindowHost& host) : EDialog(host, Template(), kControls) {}

platform::DialogTemplate TypesDialogClass::Template() {
  platform::DialogTemplate t;
  t.title = "Graph Types";
  t.rect = {0, 0, 220, 170};
  t.controls = {
      {ControlKind::kPushButton, platform::kOkId, "OK", platform::kStyleDefault, {40, 150, 50, 14}},
      {ControlKind::kPushButton, platform::kCancelId, "Cancel", kStyleNone, {130, 150, 50, 14}},
  };
  // Left, top, width and height of each box, in the order of kTypeGroups.
  const int boxes[][4] = {{6, 4, 100, 140}, {114, 4, 100, 60}, {114, 70, 100, 46}};
  for (int g = 0; g < 3; ++g) {
    const TypeGroup& group = kTypeGroups[g];
    const int* box = boxes[g];
    // The box's number is one below its first button: 13 - 1 = 12 is kScatterGroup.
    t.controls.push_back({ControlKind::kGroupBox, platform::DialogControlId(group.first - 1), group.title, kStyleNone,
                          {box[0], box[1], box[2], box[3]}});
    for (std::size_t i = 0; i < group.choices.size(); ++i)
      t.controls.push_back({ControlKind::kRadioButton, platform::DialogControlId(group.first + static_cast<int>(i)), group.choices[i],
                            kStyleNone, {box[0] + 8, box[1] + 12 + static_cast<int>(i) * 15, box[2] - 14, 10}});
  }
  return t;
}

void TypesDialogClass::InitDialog() {
  choices_[0] = QuickGraphs().timeSeriesType;
  choices_[1] = QuickGraphs().scatterType;
  // Any nonzero setting selects the second button, "Colors".
  choices_[2] = TheGraphSettings()[GraphSettings::kColor] ? 1 : 0;
  for (int g = 0; g < 3; ++g) {
    const TypeGroup& group = kTypeGroups[g];
    for (std::size_t i = 0; i < group.choices.size(); ++i)
      SetCheck(group.first + static_cast<int>(i), static_cast<int>(i) == choices_[g] ? 1 : 0);
  }
}

int TypesDialogClass::OnControl(int control, int message, int code) {
  for (int g = 0; g < 3; ++g) {
    const TypeGroup& group = kTypeGroups[g];
    const int count = static_cast<int>(group.choices.size());
    // The groups' control ranges do not overlap, so a control matches one group at most; OK and
    // other controls change no choice. Control 15 gives 15 - 13 = 2, "Connected".
    if (control < group.first || control >= group.first + count) continue;
    choices_[g] = control - group.first;
    // The whole group is set again, which clears the button chosen before.
    for (int i = 0; i < count; ++i) SetCheck(group.first + i, i == choices_[g] ? 1 : 0);
  }
  return 1;
}

void TypesDialogClass::ApplyResults() {
  QuickGraphs().timeSeriesType = choices_[0];
  QuickGraphs().scatterType = choices_[1];
  TheGraphSettings()[GraphSettings::kColor] = choices_[2];
}

int RunTypesDialog(WindowHost& host) {
  TypesDialogClass dialog(host);
  return dialog.RunModal();
}
