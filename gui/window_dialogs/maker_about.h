#pragma once
// The maker's About box that both programs show: the logo, the line of
// products, a product and version line, the maker's contact lines and OK.
#include "platform/dialogs.h"

struct MakerAbout {
  // Controls by dialog number (OK is platform::kOkId); only the version
  // line may change when the box opens.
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

  // The box titled title, versionLine the version line's text.
  static platform::DialogTemplate Template(const char* title, const char* versionLine);
};
