/*
 * Builds the recurring pieces of dialog templates from positions the caller gives. Frame makes the
 * template with its two buttons, and DateFields or the caller then appends further controls to it.
 */
#include "wizards/framework/series_template.h"

#include "wizards/framework/wizard_template.h"

namespace seriestemplate {

using platform::ControlKind;
using platform::kStyleNone;

platform::DialogControl Label(int n, const char* text, int x, int y, int w) {
  return {ControlKind::kStaticText, platform::DialogControlId(n), text, kStyleNone, {x, y, w, 8}};
}

platform::DialogControl List(ControlKind kind, int n, int x, int y, int w) {
  return {kind, platform::DialogControlId(n), "", kStyleNone, {x, y, w, 80}};
}

platform::DialogTemplate Frame(const char* title, int w, int h) {
  platform::DialogTemplate t;
  t.title = title;
  t.rect = {0, 0, w, h};
  // Both buttons are placed from the right and bottom edges: with w = 200, OK spans 80 to 130 and
  // Cancel 140 to 190.
  t.controls = {
      {ControlKind::kPushButton, platform::kOkId, "OK", platform::kStyleDefault, {w - 120, h - 20, 50, 14}},
      {ControlKind::kPushButton, platform::kCancelId, "Cancel", kStyleNone, {w - 60, h - 20, 50, 14}},
  };
  return t;
}

void DateFields(platform::DialogTemplate& t, int n, const char* title, const char* note, int x, int y) {
  t.controls.push_back(Label(n, title, x, y, 150));
  t.controls.push_back(Label(n + 1, note, x, y + 10, 150));
  // Each spin is numbered right after its edit field, because the wizards take the control before
  // a spin as its date field.
  t.controls.push_back(wizardtemplate::Edit(n + 2, x, y + 22, 50));
  t.controls.push_back(wizardtemplate::Spin(n + 3, x + 50, y + 22));
  t.controls.push_back(wizardtemplate::Edit(n + 4, x + 66, y + 22, 50));
  t.controls.push_back(wizardtemplate::Spin(n + 5, x + 116, y + 22));
}

}  // namespace seriestemplate
