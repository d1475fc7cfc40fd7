#include "wizards/framework/picker_templates.h"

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

platform::DialogTemplate DepvarDialogTemplate() {
  platform::DialogTemplate t;
  t.title = "Select Variables";
  t.rect = {0, 0, 310, 190};
  t.controls = {
      {ControlKind::kPushButton, 1, "OK", platform::kStyleDefault, {190, 170, 50, 14}},
      {ControlKind::kPushButton, 2, "Cancel", kStyleNone, {250, 170, 50, 14}},
      PickerLabel(1003, "Variables", 8, 6, 100),
      PickerList(1004, 8),
      PickerLabel(1005, "Available Series", 192, 6, 100),
      PickerList(1006, 192),
      PickerButton(1007, "<< Add <<", 123, 30),
      PickerButton(1008, ">> Remove >>", 123, 50),
      PickerButton(1009, "Move Up", 123, 90),
      PickerButton(1010, "Move Down", 123, 110),
  };
  return t;
}

platform::DialogTemplate RegressorsDialogTemplate() {
  platform::DialogTemplate t;
  t.title = "Select Regressors";
  t.rect = {0, 0, 310, 190};
  t.controls = {
      {ControlKind::kPushButton, 1, "OK", platform::kStyleDefault, {190, 170, 50, 14}},
      {ControlKind::kPushButton, 2, "Cancel", kStyleNone, {250, 170, 50, 14}},
      PickerLabel(1003, "Variables", 8, 6, 100),
      PickerList(1004, 8),
      PickerLabel(1005, "Available Series", 192, 6, 100),
      PickerList(1006, 192),
      PickerButton(1007, "<< Add <<", 123, 30),
      PickerButton(1008, "<< Add Lags <<", 123, 50),
      PickerButton(1009, ">> Remove >>", 123, 70),
  };
  return t;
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
