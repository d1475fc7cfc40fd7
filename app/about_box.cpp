/*
 * Fills the About dialog's version line at initialisation from the two product constants;
 * RunAboutBox runs it modally on the stack.
 */
#include "app/about_box.h"

AboutClass::AboutClass(WindowHost& host) : EDialog(host, Template(), kControls) {}

platform::DialogTemplate AboutClass::Template() { return MakerAbout::Template("About ZOLT", ""); }

void AboutClass::InitDialog() { SetFieldTextF(kVersionLine, "%s, Version %s", kProductName, kProductVersion); }

int RunAboutBox(WindowHost& host) {
  AboutClass box(host);
  return box.RunModal();
}
