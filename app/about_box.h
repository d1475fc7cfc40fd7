#pragma once
// Help/About: the modal box "About ZOLT" with the product's logo, its line
// of products, the maker's contact lines, and the product and version.
#include "gui/framework/dialog.h"
#include "gui/window_dialogs/maker_about.h"

class AboutClass : public EDialog {
 public:
  // Only the version line changes; the rest are the template's texts.
  using enum MakerAbout::Control;

  explicit AboutClass(WindowHost& host);
  static platform::DialogTemplate Template();

  void InitDialog() override;
};

// The product and version the box and the program's files name.
inline constexpr const char* kProductName = "Korvane Pro (32-bit)";
inline constexpr const char* kProductVersion = "9.20e";

// Shows the box until OK; 1.
int RunAboutBox(WindowHost& host);
