#include "app/about_box.h"

namespace {

using platform::ControlKind;
using platform::kStyleNone;

// The template's texts the box never changes.
constexpr int kAboutLogo = 1004, kAboutProductLine = 1005, kAboutCopyright = 1006, kAboutMaker = 1007,
              kAboutStreet = 1008, kAboutTown = 1009, kAboutWeb = 1010, kAboutMail = 1011, kAboutFrame = 1012;

}  // namespace

AboutClass::AboutClass(WindowHost& host) : EDialog(host, Template(), kControls) {}

platform::DialogTemplate AboutClass::Template() {
  platform::DialogTemplate t;
  t.title = "About ZOLT";
  t.rect = {0, 0, 240, 150};
  t.controls = {
      {ControlKind::kGroupBox, kAboutFrame, "", kStyleNone, {6, 4, 228, 118}},
      {ControlKind::kStaticText, kAboutLogo, "ZOLT", kStyleNone, {14, 14, 60, 16}},
      {ControlKind::kStaticText, kAboutProductLine, "Econometrics and time-series analysis", kStyleNone,
       {14, 32, 212, 8}},
      {ControlKind::kStaticText, 1003, "", kStyleNone, {14, 44, 212, 8}},
      {ControlKind::kStaticText, kAboutCopyright, "Copyright Quenmark Software", kStyleNone, {14, 58, 212, 8}},
      {ControlKind::kStaticText, kAboutMaker, "Quenmark Software", kStyleNone, {14, 72, 212, 8}},
      {ControlKind::kStaticText, kAboutStreet, "12 Harbour Lane", kStyleNone, {14, 82, 212, 8}},
      {ControlKind::kStaticText, kAboutTown, "Port Ellis", kStyleNone, {14, 92, 212, 8}},
      {ControlKind::kStaticText, kAboutWeb, "www.quenmark.example", kStyleNone, {14, 102, 106, 8}},
      {ControlKind::kStaticText, kAboutMail, "support@quenmark.example", kStyleNone, {120, 102, 106, 8}},
      {ControlKind::kPushButton, platform::kOkId, "OK", platform::kStyleDefault, {95, 128, 50, 14}},
  };
  return t;
}

void AboutClass::InitDialog() { SetFieldTextF(kVersionLine, "%s, Version %s", kProductName, kProductVersion); }

int RunAboutBox(WindowHost& host) {
  AboutClass box(host);
  return box.RunModal();
}
