/*
 * Builds the control records of wizard dialogs from short factory calls that all go through Make,
 * which turns a control number into its platform id. A wizard collects these records in a vector,
 * with AddSampleRange adding a ready block of six, and passes it to WizardDialogTemplate, which
 * places them behind OK and Cancel.
 */
#include "wizards/framework/wizard_template.h"

#include <utility>

namespace wizardtemplate {

using platform::ControlKind;
using platform::DialogControl;

namespace {
constexpr int kRowHeight = 12;
constexpr int kComboDrop = 90;
DialogControl Make(ControlKind kind, int n, const char* text, unsigned style, int x, int y, int w, int h) {
  return {kind, platform::DialogControlId(n), text, style, {x, y, w, h}};
}
}  // namespace

DialogControl Label(int n, const char* text, int x, int y, int w) {
  // Two units down and 8 high, the text sits in the middle of a 12-unit row, level with an edit
  // field at the same y.
  return Make(ControlKind::kStaticText, n, text, platform::kStyleNone, x, y + 2, w, 8);
}
DialogControl Edit(int n, int x, int y, int w) {
  return Make(ControlKind::kEdit, n, "", platform::kStyleNone, x, y, w, kRowHeight);
}
DialogControl MultiLineEdit(int n, int x, int y, int w, int h) {
  return Make(ControlKind::kEdit, n, "", platform::kStyleMultiLine | platform::kStyleVScroll, x, y, w, h);
}
DialogControl Spin(int n, int x, int y) { return Make(ControlKind::kUpDown, n, "", platform::kStyleNone, x, y, 10, kRowHeight); }
DialogControl DropDown(int n, int x, int y, int w) {
  return Make(ControlKind::kDropDownList, n, "", platform::kStyleVScroll, x, y, w, kComboDrop);
}
DialogControl EditCombo(int n, int x, int y, int w) {
  return Make(ControlKind::kComboBox, n, "", platform::kStyleVScroll, x, y, w, kComboDrop);
}
DialogControl Check(int n, const char* text, int x, int y, int w) {
  return Make(ControlKind::kCheckBox, n, text, platform::kStyleNone, x, y, w, 10);
}
DialogControl Radio(int n, const char* text, int x, int y, int w) {
  return Make(ControlKind::kRadioButton, n, text, platform::kStyleNone, x, y, w, 10);
}
DialogControl Group(int n, const char* text, int x, int y, int w, int h) {
  return Make(ControlKind::kGroupBox, n, text, platform::kStyleNone, x, y, w, h);
}
DialogControl Button(int n, const char* text, int x, int y, int w) {
  return Make(ControlKind::kPushButton, n, text, platform::kStyleNone, x, y, w, 14);
}

// Takes six control numbers, so the next free one is n + 6. Each spin touches the right side of
// its edit field and follows it in number, which SpinDateField needs. Across, the start field and
// spin cover x to x + 66, and the end pair covers x + 72 to x + 138.
void AddSampleRange(std::vector<DialogControl>& controls, int n, int x, int y) {
  controls.push_back(Label(n, "Sample Start and End", x, y, 120));
  controls.push_back(Label(n + 1, "(Leave Blank for Full Range)", x, y + 10, 120));
  controls.push_back(Edit(n + 2, x, y + 22, 56));
  controls.push_back(Spin(n + 3, x + 56, y + 22));
  controls.push_back(Edit(n + 4, x + 72, y + 22, 56));
  controls.push_back(Spin(n + 5, x + 128, y + 22));
}

}  // namespace wizardtemplate

platform::DialogTemplate WizardDialogTemplate(const char* title, int width, int height,
                                              std::vector<platform::DialogControl> controls) {
  platform::DialogTemplate t;
  t.title = title;
  t.rect = {0, 0, width, height};
  t.controls = {
      {platform::ControlKind::kPushButton, platform::kOkId, "OK", platform::kStyleDefault, {width - 116, height - 20, 50, 14}},
      {platform::ControlKind::kPushButton, platform::kCancelId, "Cancel", platform::kStyleNone, {width - 58, height - 20, 50, 14}},
  };
  for (platform::DialogControl& c : controls) t.controls.push_back(std::move(c));
  return t;
}
