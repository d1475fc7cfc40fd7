#include "wizards/garch/garch_templates.h"

#include <initializer_list>

using platform::ControlKind;

namespace {

struct GarchTemplateControl {
  ControlKind kind;
  const char* text;
  platform::Rect rect;
};

constexpr unsigned kGarchMulti = platform::kStyleMultiLine;

// OK and Cancel, then the controls numbered from 3 in the order given.
platform::DialogTemplate GarchTemplate(const char* title, int height,
                                       std::initializer_list<GarchTemplateControl> controls) {
  platform::DialogTemplate t;
  t.title = title;
  t.rect = {0, 0, 445, height};
  t.controls = {
      {ControlKind::kPushButton, 1, "OK", platform::kStyleDefault, {325, height - 20, 50, 14}},
      {ControlKind::kPushButton, 2, "Cancel", platform::kStyleNone, {385, height - 20, 50, 14}},
  };
  int id = 1003;
  for (const GarchTemplateControl& c : controls) {
    unsigned style = platform::kStyleNone;
    if (c.kind == ControlKind::kEdit && c.rect.height > 12) style = kGarchMulti;
    if (c.kind == ControlKind::kDropDownList || c.kind == ControlKind::kComboBox) style = platform::kStyleVScroll;
    t.controls.push_back({c.kind, id++, c.text, style, c.rect});
  }
  return t;
}

constexpr ControlKind kLabel = ControlKind::kStaticText;
constexpr ControlKind kEdit = ControlKind::kEdit;
constexpr ControlKind kButton = ControlKind::kPushButton;
constexpr ControlKind kSpin = ControlKind::kUpDown;
constexpr ControlKind kList = ControlKind::kDropDownList;
constexpr ControlKind kCombo = ControlKind::kComboBox;
constexpr ControlKind kCheck = ControlKind::kCheckBox;

}  // namespace

platform::DialogTemplate GARCHUVDialogTemplate() {
  return GarchTemplate(
      "GARCH(Univariate) Wizard", 250,
      {
          {kLabel, "Dependent Variable", {8, 8, 80, 8}},                      // 3
          {kList, "", {92, 6, 100, 120}},                                     // 4
          {kLabel, "Mean Model Variables", {8, 24, 80, 8}},                   // 5
          {kEdit, "", {92, 22, 186, 24}},                                     // 6
          {kButton, "...", {280, 22, 14, 12}},                                // 7
          {kLabel, "Variance Shift Variables", {8, 52, 84, 8}},               // 8
          {kEdit, "", {92, 50, 186, 24}},                                     // 9
          {kButton, "...", {280, 50, 14, 12}},                                // 10
          {kLabel, "Sample Start and End", {8, 80, 80, 8}},                   // 11
          {kLabel, "(Leave Blank for Full Range)", {8, 90, 100, 8}},          // 12
          {kEdit, "", {112, 80, 50, 12}},                                     // 13
          {kSpin, "", {162, 80, 10, 12}},                                     // 14
          {kEdit, "", {178, 80, 50, 12}},                                     // 15
          {kSpin, "", {228, 80, 10, 12}},                                     // 16
          {kLabel, "Lagged u^2 (q)", {8, 108, 80, 8}},                        // 17
          {kEdit, "", {92, 106, 30, 12}},                                     // 18
          {kSpin, "", {122, 106, 10, 12}},                                    // 19
          {kLabel, "Lagged Variance (p)", {150, 108, 80, 8}},                 // 20
          {kEdit, "", {232, 106, 30, 12}},                                    // 21
          {kSpin, "", {262, 106, 10, 12}},                                    // 22
          {kLabel, "I-GARCH", {8, 126, 80, 8}},                               // 23
          {kList, "", {92, 124, 90, 60}},                                     // 24
          {kLabel, "Model Type", {8, 144, 80, 8}},                            // 25
          {kList, "", {92, 142, 110, 60}},                                    // 26
          {kCheck, "Asymmetric Effects", {210, 144, 90, 10}},                 // 27
          {kLabel, "Distribution", {8, 162, 80, 8}},                          // 28
          {kList, "", {92, 160, 90, 60}},                                     // 29
          {kLabel, "Shape(Blank=Estimated)", {190, 162, 90, 8}},              // 30
          {kEdit, "", {280, 160, 30, 12}},                                    // 31
          {kLabel, "Estimation Method", {8, 180, 80, 8}},                     // 32
          {kList, "", {92, 178, 90, 60}},                                     // 33
          {kLabel, "Iterations", {190, 180, 60, 8}},                          // 34
          {kEdit, "", {280, 178, 30, 12}},                                    // 35
          {kLabel, "(Preliminary) Estimation Method", {8, 198, 122, 8}},      // 36
          {kList, "", {132, 196, 70, 60}},                                    // 37
          {kLabel, "Iterations", {210, 198, 60, 8}},                          // 38
          {kEdit, "", {280, 196, 30, 12}},                                    // 39
          {kLabel, "Residuals To", {316, 8, 122, 8}},                         // 40
          {kCombo, "", {316, 18, 122, 80}},                                   // 41
          {kLabel, "Variances To", {316, 36, 122, 8}},                        // 42
          {kCombo, "", {316, 46, 122, 80}},                                   // 43
          {kCheck, "Robust (HAC) Standard Errors", {316, 70, 122, 10}},       // 44
          {kLabel, "Lags/Bandwidth", {316, 86, 66, 8}},                       // 45
          {kEdit, "", {386, 84, 34, 12}},                                     // 46
          {kLabel, "Lag Window Type", {316, 102, 122, 8}},                    // 47
          {kList, "", {316, 112, 122, 60}},                                   // 48
          {kCheck, "Show Standard Output", {316, 140, 122, 10}},              // 49
          {kCheck, "Show VCV of Coefficients", {316, 154, 122, 10}},          // 50
      });
}

platform::DialogTemplate GARCHMVDialogTemplate() {
  return GarchTemplate(
      "Multivariate GARCH Wizard", 290,
      {
          {kLabel, "Dependent Variable(s)", {8, 8, 80, 8}},                   // 3
          {kEdit, "", {92, 6, 186, 24}},                                      // 4
          {kButton, "...", {280, 6, 14, 12}},                                 // 5
          {kLabel, "Mean Model Variables", {8, 36, 80, 8}},                   // 6
          {kEdit, "", {92, 34, 186, 24}},                                     // 7
          {kButton, "...", {280, 34, 14, 12}},                                // 8
          {kLabel, "Variance Shift Variables", {8, 64, 84, 8}},               // 9
          {kEdit, "", {92, 62, 186, 24}},                                     // 10
          {kButton, "...", {280, 62, 14, 12}},                                // 11
          {kLabel, "Sample Start and End", {8, 92, 80, 8}},                   // 12
          {kLabel, "(Leave Blank for Full Range)", {8, 102, 100, 8}},         // 13
          {kEdit, "", {112, 92, 50, 12}},                                     // 14
          {kSpin, "", {162, 92, 10, 12}},                                     // 15
          {kEdit, "", {178, 92, 50, 12}},                                     // 16
          {kSpin, "", {228, 92, 10, 12}},                                     // 17
          {kLabel, "Lagged u^2 (q)", {8, 120, 80, 8}},                        // 18
          {kEdit, "", {92, 118, 30, 12}},                                     // 19
          {kSpin, "", {122, 118, 10, 12}},                                    // 20
          {kLabel, "Lagged Variance (p)", {150, 120, 80, 8}},                 // 21
          {kEdit, "", {232, 118, 30, 12}},                                    // 22
          {kSpin, "", {262, 118, 10, 12}},                                    // 23
          {kLabel, "I-GARCH", {8, 138, 80, 8}},                               // 24
          {kList, "", {92, 136, 90, 60}},                                     // 25
          {kLabel, "Model Type", {8, 156, 80, 8}},                            // 26
          {kList, "", {92, 154, 110, 120}},                                   // 27
          {kLabel, "Univariate Models", {8, 174, 80, 8}},                     // 28
          {kList, "", {92, 172, 110, 80}},                                    // 29
          {kCheck, "Asymmetric Effects", {210, 156, 90, 10}},                 // 30
          {kLabel, "Distribution", {8, 192, 80, 8}},                          // 31
          {kList, "", {92, 190, 90, 60}},                                     // 32
          {kLabel, "Shape(Blank=Estimated)", {190, 192, 90, 8}},              // 33
          {kEdit, "", {280, 190, 30, 12}},                                    // 34
          {kLabel, "Estimation Method", {8, 210, 80, 8}},                     // 35
          {kList, "", {92, 208, 90, 60}},                                     // 36
          {kLabel, "Iterations", {190, 210, 60, 8}},                          // 37
          {kEdit, "", {280, 208, 30, 12}},                                    // 38
          {kLabel, "(Preliminary) Estimation Method", {8, 228, 122, 8}},      // 39
          {kList, "", {132, 226, 70, 60}},                                    // 40
          {kLabel, "Iterations", {210, 228, 60, 8}},                          // 41
          {kEdit, "", {280, 226, 30, 12}},                                    // 42
          {kLabel, "Residuals To", {316, 8, 122, 8}},                         // 43
          {kEdit, "", {316, 18, 122, 12}},                                    // 44
          {kLabel, "Variances To", {316, 34, 122, 8}},                        // 45
          {kEdit, "", {316, 44, 122, 12}},                                    // 46
          {kLabel, "Std. Residuals To", {316, 60, 122, 8}},                   // 47
          {kEdit, "", {316, 70, 122, 12}},                                    // 48
          {kLabel, "Standardization Method", {316, 86, 122, 8}},              // 49
          {kList, "", {316, 96, 122, 40}},                                    // 50
          {kCheck, "Robust (HAC) Standard Errors", {316, 118, 122, 10}},      // 51
          {kLabel, "Lags/Bandwidth", {316, 134, 66, 8}},                      // 52
          {kEdit, "", {386, 132, 34, 12}},                                    // 53
          {kLabel, "Lag Window Type", {316, 150, 122, 8}},                    // 54
          {kList, "", {316, 160, 122, 60}},                                   // 55
          {kCheck, "Show Standard Output", {316, 188, 122, 10}},              // 56
          {kCheck, "Show VCV of Coefficients", {316, 202, 122, 10}},          // 57
      });
}
