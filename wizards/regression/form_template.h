#pragma once
// Controls of the regression and statistics wizards' templates, by dialog
// number (n of 3 or more has the id 1000 + n), in dialog units.
#include "platform/dialogs.h"

namespace formtemplate {

using platform::ControlKind;
using platform::DialogControl;

inline DialogControl Button(int n, const char* text, int x, int y, int w) {
  return {ControlKind::kPushButton, platform::DialogControlId(n), text, n == 1 ? platform::kStyleDefault : platform::kStyleNone, {x, y, w, 14}};
}
inline DialogControl Label(int n, const char* text, int x, int y, int w) {
  return {ControlKind::kStaticText, platform::DialogControlId(n), text, platform::kStyleNone, {x, y + 2, w, 8}};
}
inline DialogControl Edit(int n, int x, int y, int w) {
  return {ControlKind::kEdit, platform::DialogControlId(n), "", platform::kStyleNone, {x, y, w, 12}};
}
inline DialogControl TextBox(int n, int x, int y, int w, int h) {
  return {ControlKind::kEdit, platform::DialogControlId(n), "", platform::kStyleMultiLine | platform::kStyleVScroll, {x, y, w, h}};
}
inline DialogControl Spin(int n, int x, int y) {
  return {ControlKind::kUpDown, platform::DialogControlId(n), "", platform::kStyleNone, {x, y, 10, 12}};
}
// A list to pick from, and a combo that also takes typed text.
inline DialogControl DropList(int n, int x, int y, int w) {
  return {ControlKind::kDropDownList, platform::DialogControlId(n), "", platform::kStyleVScroll, {x, y, w, 120}};
}
inline DialogControl Combo(int n, int x, int y, int w) {
  return {ControlKind::kComboBox, platform::DialogControlId(n), "", platform::kStyleVScroll, {x, y, w, 120}};
}
// The wizard sets the mark itself.
inline DialogControl Check(int n, const char* text, int x, int y, int w) {
  return {ControlKind::kCheckBox, platform::DialogControlId(n), text, platform::kStyleNone, {x, y, w, 10}};
}

}  // namespace formtemplate
