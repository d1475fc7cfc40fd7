#include "wizards/framework/picker_templates.h"

#include <initializer_list>

using platform::ControlKind;
using platform::DialogControl;
using platform::kStyleNone;

namespace {

DialogControl PickerButton(int id, const char* text, int x, int y) {
  return {ControlKind::kPushButton, id, text, kStyleNone, {x, y, 64, 14}};
}
DialogControl PickerLabel(int id, const char* text, int x, int y, int w) {
  return {ControlKind::kStaticText, id, text, kStyleNone, {x, y, w, 8}};
}
DialogControl PickerList(int id, int x) {
  return {ControlKind::kDialogList, id, "", platform::kStyleVScroll, {x, 18, 110, 140}};
}

}  // namespace

namespace {

// The two pickers' layout: the chosen list (4) left, the available series
// (6) right, the buttons (7 on) between them.
platform::DialogTemplate TwoListPickerTemplate(const char* title, std::initializer_list<const char*> buttons) {
  platform::DialogTemplate t;
  t.title = title;
  t.rect = {0, 0, 310, 190};
  t.controls = {
      {ControlKind::kPushButton, 1, "OK", platform::kStyleDefault, {190, 170, 50, 14}},
      {ControlKind::kPushButton, 2, "Cancel", kStyleNone, {250, 170, 50, 14}},
      PickerLabel(1003, "Variables", 8, 6, 100),
      PickerList(1004, 8),
      PickerLabel(1005, "Available Series", 192, 6, 100),
      PickerList(1006, 192),
  };
  int id = 1007, y = 30;
  for (const char* button : buttons) {
    t.controls.push_back(PickerButton(id++, button, 123, y));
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
  t.controls = {
      {ControlKind::kPushButton, 1, "OK", platform::kStyleDefault, {120, 76, 50, 14}},
      {ControlKind::kPushButton, 2, "Cancel", kStyleNone, {180, 76, 50, 14}},
      PickerLabel(1003, "Lags of ", 8, 8, 30),
      PickerLabel(1004, "", 38, 8, 60),
      {ControlKind::kEdit, 1005, "", kStyleNone, {8, 22, 224, 12}},
      PickerLabel(1006, "Use positive numbers for lags (for x(t-1), use 1)", 8, 42, 224),
      PickerLabel(1007, "You can use m TO n to show a range, like 1 TO 6", 8, 54, 224),
  };
  return t;
}
