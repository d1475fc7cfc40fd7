/*
 * Builds the layouts of the picker dialogs. The two list pickers share one builder and differ only
 * in title and button captions, while the lag dialog is laid out on its own. Control numbers come
 * from the enums in the header, which the dialog classes switch on, so captions and enums must
 * stay in step.
 */
#include "wizards/framework/picker_templates.h"

#include <initializer_list>

using platform::ControlKind;
using platform::DialogControl;
using platform::kStyleNone;

namespace {

DialogControl PickerButton(int n, const char* text, int x, int y) {
  return {ControlKind::kPushButton, platform::DialogControlId(n), text, kStyleNone, {x, y, 64, 14}};
}
DialogControl PickerLabel(int n, const char* text, int x, int y, int w) {
  return {ControlKind::kStaticText, platform::DialogControlId(n), text, kStyleNone, {x, y, w, 8}};
}
// A list at x 8 ends at 118 and the right one starts at 192, which leaves room for the buttons
// from 123 to 187.
DialogControl PickerList(int n, int x) {
  return {ControlKind::kDialogList, platform::DialogControlId(n), "", platform::kStyleVScroll, {x, 18, 110, 140}};
}

}  // namespace

namespace {

// The two pickers' layout: the chosen list left, the available series
// right, the buttons between them.
platform::DialogTemplate TwoListPickerTemplate(const char* title, std::initializer_list<const char*> buttons) {
  platform::DialogTemplate t;
  t.title = title;
  t.rect = {0, 0, 310, 190};
  t.controls = {
      {ControlKind::kPushButton, platform::kOkId, "OK", platform::kStyleDefault, {190, 170, 50, 14}},
      {ControlKind::kPushButton, platform::kCancelId, "Cancel", kStyleNone, {250, 170, 50, 14}},
      PickerLabel(kPickerChosenLabel, "Variables", 8, 6, 100),
      PickerList(kPickerChosen, 8),
      PickerLabel(kPickerAvailableLabel, "Available Series", 192, 6, 100),
      PickerList(kPickerAvailable, 192),
  };
  // Buttons are numbered in caption order from 7 and placed 20 units apart from y 30. In "Select
  // Regressors" the second caption, "<< Add Lags <<", gets number 8, kRegressorsAddLags, at y 50.
  // Reordering the captions without the enum would make a button do another's work.
  int n = kPickerFirstButton, y = 30;
  for (const char* button : buttons) {
    t.controls.push_back(PickerButton(n++, button, 123, y));
    y += 20;
  }
  return t;
}

}  // namespace

platform::DialogTemplate DepvarDialogTemplate() {
  return TwoListPickerTemplate("Select Variables", {"<< Add <<", ">> Remove >>", "Move Up", "Move Down"});
}

platform::DialogTemplate RegressorsDialogTemplate() {
  return TwoListPickerTemplate("Select Regressors", {"<< Add <<", "<< Add Lags <<", ">> Remove >>"});
}

platform::DialogTemplate PickLagsDialogTemplate() {
  platform::DialogTemplate t;
  t.title = "Set Lags";
  t.rect = {0, 0, 240, 96};
  // The caption starts empty at x 38, where the "Lags of " label ends; PickLagsDialogClass fills
  // it with the series name when the dialog opens.
  t.controls = {
      {ControlKind::kPushButton, platform::kOkId, "OK", platform::kStyleDefault, {120, 76, 50, 14}},
      {ControlKind::kPushButton, platform::kCancelId, "Cancel", kStyleNone, {180, 76, 50, 14}},
      PickerLabel(kPickLagsLabel, "Lags of ", 8, 8, 30),
      PickerLabel(kPickLagsCaption, "", 38, 8, 60),
      {ControlKind::kEdit, platform::DialogControlId(kPickLagsLags), "", kStyleNone, {8, 22, 224, 12}},
      PickerLabel(kPickLagsNote, "Use positive numbers for lags (for x(t-1), use 1)", 8, 42, 224),
      PickerLabel(kPickLagsRangeNote, "You can use m TO n to show a range, like 1 TO 6", 8, 54, 224),
  };
  return t;
}
