#include "app/about_box.h"

namespace {

using platform::ControlKind;
using platform::kStyleNone;

}  // namespace

AboutClass::AboutClass(WindowHost& host) : EDialog(host, Template(), kControls) {}

platform::DialogTemplate AboutClass::Template() {
  platform::DialogTemplate t;
  t.title = "About ZOLT";
  t.rect = {0, 0, 240, 150};
  t.controls = {
      {ControlKind::kGroupBox, 1000 + kFrame, "", kStyleNone, {6, 4, 228, 118}},
      {ControlKind::kStaticText, 1000 + kLogo, "ZOLT", kStyleNone, {14, 14, 60, 16}},
      {ControlKind::kStaticText, 1000 + kProductLine, "Econometrics and time-series analysis", kStyleNone,
       {14, 32, 212, 8}},
      {ControlKind::kStaticText, 1000 + kVersionLine, "", kStyleNone, {14, 44, 212, 8}},
      {ControlKind::kStaticText, 1000 + kCopyright, "Copyright Quenmark Software", kStyleNone, {14, 58, 212, 8}},
      {ControlKind::kStaticText, 1000 + kMaker, "Quenmark Software", kStyleNone, {14, 72, 212, 8}},
      {ControlKind::kStaticText, 1000 + kStreet, "12 Harbour Lane", kStyleNone, {14, 82, 212, 8}},
      {ControlKind::kStaticText, 1000 + kTown, "Port Ellis", kStyleNone, {14, 92, 212, 8}},
      {ControlKind::kStaticText, 1000 + kWeb, "www.quenmark.example", kStyleNone, {14, 102, 106, 8}},
      {ControlKind::kStaticText, 1000 + kMail, "support@quenmark.example", kStyleNone, {120, 102, 106, 8}},
      {ControlKind::kPushButton, platform::kOkId, "OK", platform::kStyleDefault, {95, 128, 50, 14}},
  };
  return t;
}

void AboutClass::InitDialog() { SetFieldTextF(kVersionLine, "%s, Version %s", kProductName, kProductVersion); }

int RunAboutBox(WindowHost& host) {
  AboutClass box(host);
  return box.RunModal();
}
