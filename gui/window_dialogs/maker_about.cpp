/*
 * Builds the description of an About box as plain data: a frame, the static lines inside it and an
 * OK button below.
 */
#include "gui/window_dialogs/maker_about.h"

namespace {

using platform::ControlKind;
using platform::DialogControlId;
using platform::kStyleNone;

}  // namespace

// Opens no window itself; the caller gets the filled template by value and runs its own dialog
// from it.
platform::DialogTemplate MakerAbout::Template(const char* title, const char* versionLine) {
  platform::DialogTemplate t;
  t.title = title;
  t.rect = {0, 0, 240, 150};
  // Each rectangle is left, top, width, height. The frame ends at 6 + 228 = 234 across and at 4 +
  // 118 = 122 down, above the button at 128. The two lines at 102 share a row, the first ending at
  // 14 + 106 = 120 where the second begins, so widening one means moving the other.
  t.controls = {
      {ControlKind::kGroupBox, DialogControlId(kFrame), "", kStyleNone, {6, 4, 228, 118}},
      {ControlKind::kStaticText, DialogControlId(kLogo), "ZOLT", kStyleNone, {14, 14, 60, 16}},
      {ControlKind::kStaticText, DialogControlId(kProductLine), "Econometrics and time-series analysis", kStyleNone,
       {14, 32, 212, 8}},
      {ControlKind::kStaticText, DialogControlId(kVersionLine), versionLine, kStyleNone, {14, 44, 212, 8}},
      {ControlKind::kStaticText, DialogControlId(kCopyright), "Copyright Quenmark Software", kStyleNone,
       {14, 58, 212, 8}},
      {ControlKind::kStaticText, DialogControlId(kMaker), "Quenmark Software", kStyleNone, {14, 72, 212, 8}},
      {ControlKind::kStaticText, DialogControlId(kStreet), "12 Harbour Lane", kStyleNone, {14, 82, 212, 8}},
      {ControlKind::kStaticText, DialogControlId(kTown), "Port Ellis", kStyleNone, {14, 92, 212, 8}},
      {ControlKind::kStaticText, DialogControlId(kWeb), "www.quenmark.example", kStyleNone, {14, 102, 106, 8}},
      {ControlKind::kStaticText, DialogControlId(kMail), "support@quenmark.example", kStyleNone, {120, 102, 106, 8}},
      {ControlKind::kPushButton, platform::kOkId, "OK", platform::kStyleDefault, {95, 128, 50, 14}},
  };
  return t;
}
