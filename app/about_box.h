#pragma once
// Help/About: the modal box "About ZOLT" with the product's logo, its line
// of products, the maker's contact lines, and the product and version.
#include "gui/framework/dialog.h"

class AboutClass : public EDialog {
 public:
  // Controls by dialog number (the id is 1000 + n; OK is platform::kOkId).
  // Only the version line changes; the rest are the template's texts.
  enum Control : int {
    kVersionLine = 3,  // the product and its version
    kLogo = 4,
    kProductLine = 5,
    kCopyright = 6,
    kMaker = 7,
    kStreet = 8,
    kTown = 9,
    kWeb = 10,
    kMail = 11,
    kFrame = 12,
    kControls = kFrame
  };

  explicit AboutClass(WindowHost& host);
  static platform::DialogTemplate Template();

  void InitDialog() override;
};

// The product and version the box and the program's files name.
inline constexpr const char* kProductName = "Korvane Pro (32-bit)";
inline constexpr const char* kProductVersion = "9.20e";

// Shows the box until OK; 1.
int RunAboutBox(WindowHost& host);
