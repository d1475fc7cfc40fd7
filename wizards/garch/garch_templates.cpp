/*
 * Describes the two GARCH dialogs as data. GARCHUVDialogTemplate and GARCHMVDialogTemplate each
 * hand GarchTemplate a title, a height and a table of controls, and get back a filled
 * platform::DialogTemplate; nothing here opens a window or keeps state. GarchTemplate adds what
 * the two have in common: the width, the OK and Cancel buttons, and a style worked out from each
 * control's kind and height. The control numbers are the ones the dialog classes use to reach
 * their fields, so a number's control kind has to suit what those classes do with it.
 */
#include "wizards/garch/garch_templates.h"

#include <initializer_list>

using platform::ControlKind;

namespace {

// One row of a layout table: a control without its style, which GarchTemplate works out. The
// tables fill the fields by position, so a field moved here must move in both tables too.
struct GarchTemplateControl {
  int n;  // the dialog number
  ControlKind kind;
  // The caption of a label, button or check box; edits, spins and lists have an empty string.
  const char* text;
  // Left, top, width and height, measured from the dialog's own corner.
  platform::Rect rect;
};

// Given to edits more than 12 units high; the tables themselves never name a style.
constexpr unsigned kGarchMulti = platform::kStyleMultiLine;

// OK and Cancel, then the controls in the order given.
platform::DialogTemplate GarchTemplate(const char* title, int height,
                                       std::initializer_list<GarchTemplateControl> controls) {
  platform::DialogTemplate t;
  t.title = title;
  // The right-hand column of both layouts ends at 316 + 122 = 438, so a width of 445 leaves a
  // margin of 7. A wider column needs a wider dialog.
  t.rect = {0, 0, 445, height};
  // The buttons are placed from the bottom edge: a height of 250 puts them at 230 to 244, a height
  // of 290 at 270 to 284. A change of height moves them along, so the tables need to keep only the
  // last 20 units free at their place.
  t.controls = {
      {ControlKind::kPushButton, platform::kOkId, "OK", platform::kStyleDefault, {325, height - 20, 50, 14}},
      {ControlKind::kPushButton, platform::kCancelId, "Cancel", platform::kStyleNone, {385, height - 20, 50, 14}},
  };
  // The rows are copied into t.controls here because the array behind an initializer_list lives
  // only until the caller's full expression ends.
  for (const GarchTemplateControl& c : controls) {
    unsigned style = platform::kStyleNone;
    // The height alone decides: the 24-unit fields for lists of variables become multi-line, while
    // a 12-unit field such as the sample start stays on one line. Making a one-line edit taller
    // therefore also changes how it behaves.
    if (c.kind == ControlKind::kEdit && c.rect.height > 12) style = kGarchMulti;
    // A long list of series or choices may not fit in the opened list, so both kinds of drop-down
    // get a scroll bar.
    if (c.kind == ControlKind::kDropDownList || c.kind == ControlKind::kComboBox) style = platform::kStyleVScroll;
    // The table holds plain dialog numbers; DialogControlId turns them into the identifiers the
    // platform uses. Controls keep the order of the table, after OK and Cancel.
    t.controls.push_back({c.kind, platform::DialogControlId(c.n), c.text, style, c.rect});
  }
  return t;
}

// Short names that keep a table row on one line. A kList offers only its own items, while a kCombo
// also takes typed text, as a name for new residuals needs.
constexpr ControlKind kLabel = ControlKind::kStaticText;
constexpr ControlKind kEdit = ControlKind::kEdit;
constexpr ControlKind kButton = ControlKind::kPushButton;
constexpr ControlKind kSpin = ControlKind::kUpDown;
constexpr ControlKind kList = ControlKind::kDropDownList;
constexpr ControlKind kCombo = ControlKind::kComboBox;
constexpr ControlKind kCheck = ControlKind::kCheckBox;

}  // namespace

// The layout for one dependent series, which is picked from a drop-down list. Labels mostly sit 2
// units below the top of their field so that the texts line up, and a spin starts where its edit
// ends: the edit for q runs from 92 to 122 and its spin is at 122. From q down, the rows are 18
// units apart while the lists are 60 high, so a list's height counts its opened part and overlaps
// the rows beneath.
platform::DialogTemplate GARCHUVDialogTemplate() {
  return GarchTemplate(
      "GARCH(Univariate) Wizard", 250,
      {
          {kGARCHUVDependentLabel, kLabel, "Dependent Variable", {8, 8, 80, 8}},
          {kGARCHUVDependent, kList, "", {92, 6, 100, 120}},
          {kGARCHUVMeanModelLabel, kLabel, "Mean Model Variables", {8, 24, 80, 8}},
          {kGARCHUVMeanModel, kEdit, "", {92, 22, 186, 24}},
          {kGARCHUVMeanButton, kButton, "...", {280, 22, 14, 12}},
          {kGARCHUVVarianceShiftLabel, kLabel, "Variance Shift Variables", {8, 52, 84, 8}},
          {kGARCHUVVarianceShift, kEdit, "", {92, 50, 186, 24}},
          {kGARCHUVVarianceButton, kButton, "...", {280, 50, 14, 12}},
          {kGARCHUVSampleLabel, kLabel, "Sample Start and End", {8, 80, 80, 8}},
          {kGARCHUVSampleNote, kLabel, "(Leave Blank for Full Range)", {8, 90, 100, 8}},
          {kGARCHUVStart, kEdit, "", {112, 80, 50, 12}},
          {kGARCHUVStartSpin, kSpin, "", {162, 80, 10, 12}},
          {kGARCHUVEnd, kEdit, "", {178, 80, 50, 12}},
          {kGARCHUVEndSpin, kSpin, "", {228, 80, 10, 12}},
          {kGARCHUVQLabel, kLabel, "Lagged u^2 (q)", {8, 108, 80, 8}},
          {kGARCHUVQ, kEdit, "", {92, 106, 30, 12}},
          {kGARCHUVQSpin, kSpin, "", {122, 106, 10, 12}},
          {kGARCHUVPLabel, kLabel, "Lagged Variance (p)", {150, 108, 80, 8}},
          {kGARCHUVP, kEdit, "", {232, 106, 30, 12}},
          {kGARCHUVPSpin, kSpin, "", {262, 106, 10, 12}},
          {kGARCHUVIgarchLabel, kLabel, "I-GARCH", {8, 126, 80, 8}},
          {kGARCHUVIgarch, kList, "", {92, 124, 90, 60}},
          {kGARCHUVModelTypeLabel, kLabel, "Model Type", {8, 144, 80, 8}},
          {kGARCHUVModelType, kList, "", {92, 142, 110, 60}},
          {kGARCHUVAsymmetric, kCheck, "Asymmetric Effects", {210, 144, 90, 10}},
          {kGARCHUVDistributionLabel, kLabel, "Distribution", {8, 162, 80, 8}},
          {kGARCHUVDistribution, kList, "", {92, 160, 90, 60}},
          {kGARCHUVShapeLabel, kLabel, "Shape(Blank=Estimated)", {190, 162, 90, 8}},
          {kGARCHUVShape, kEdit, "", {280, 160, 30, 12}},
          {kGARCHUVMethodLabel, kLabel, "Estimation Method", {8, 180, 80, 8}},
          {kGARCHUVMethod, kList, "", {92, 178, 90, 60}},
          {kGARCHUVIterationsLabel, kLabel, "Iterations", {190, 180, 60, 8}},
          {kGARCHUVIterations, kEdit, "", {280, 178, 30, 12}},
          {kGARCHUVPreliminaryMethodLabel, kLabel, "(Preliminary) Estimation Method", {8, 198, 122, 8}},
          {kGARCHUVPreliminaryMethod, kList, "", {132, 196, 70, 60}},
          {kGARCHUVPreliminaryLabel, kLabel, "Iterations", {210, 198, 60, 8}},
          {kGARCHUVPreliminaryIterations, kEdit, "", {280, 196, 30, 12}},
          {kGARCHUVResidualsLabel, kLabel, "Residuals To", {316, 8, 122, 8}},
          {kGARCHUVResiduals, kCombo, "", {316, 18, 122, 80}},
          {kGARCHUVVariancesLabel, kLabel, "Variances To", {316, 36, 122, 8}},
          {kGARCHUVVariances, kCombo, "", {316, 46, 122, 80}},
          {kGARCHUVRobust, kCheck, "Robust (HAC) Standard Errors", {316, 70, 122, 10}},
          {kGARCHUVLagsLabel, kLabel, "Lags/Bandwidth", {316, 86, 66, 8}},
          {kGARCHUVLags, kEdit, "", {386, 84, 34, 12}},
          {kGARCHUVLagWindowLabel, kLabel, "Lag Window Type", {316, 102, 122, 8}},
          {kGARCHUVLagWindow, kList, "", {316, 112, 122, 60}},
          {kGARCHUVShowOutput, kCheck, "Show Standard Output", {316, 140, 122, 10}},
          {kGARCHUVShowVcv, kCheck, "Show VCV of Coefficients", {316, 154, 122, 10}},
      });
}

// The layout for several dependent series, typed or picked into a 24-unit edit. That field pushes
// the rows below it down by 12 units against the univariate layout, and the row for the univariate
// models adds 18 more, so Distribution is at 190 here and at 160 there. Residuals, variances and
// standardized residuals go to plain edits of 12 units, which therefore stay on one line. The
// model type list is 120 high because it has eleven choices.
platform::DialogTemplate GARCHMVDialogTemplate() {
  return GarchTemplate(
      "Multivariate GARCH Wizard", 290,
      {
          {kGARCHMVDependentsLabel, kLabel, "Dependent Variable(s)", {8, 8, 80, 8}},
          {kGARCHMVDependents, kEdit, "", {92, 6, 186, 24}},
          {kGARCHMVDependentsButton, kButton, "...", {280, 6, 14, 12}},
          {kGARCHMVMeanModelLabel, kLabel, "Mean Model Variables", {8, 36, 80, 8}},
          {kGARCHMVMeanModel, kEdit, "", {92, 34, 186, 24}},
          {kGARCHMVMeanButton, kButton, "...", {280, 34, 14, 12}},
          {kGARCHMVVarianceShiftLabel, kLabel, "Variance Shift Variables", {8, 64, 84, 8}},
          {kGARCHMVVarianceShift, kEdit, "", {92, 62, 186, 24}},
          {kGARCHMVVarianceButton, kButton, "...", {280, 62, 14, 12}},
          {kGARCHMVSampleLabel, kLabel, "Sample Start and End", {8, 92, 80, 8}},
          {kGARCHMVSampleNote, kLabel, "(Leave Blank for Full Range)", {8, 102, 100, 8}},
          {kGARCHMVStart, kEdit, "", {112, 92, 50, 12}},
          {kGARCHMVStartSpin, kSpin, "", {162, 92, 10, 12}},
          {kGARCHMVEnd, kEdit, "", {178, 92, 50, 12}},
          {kGARCHMVEndSpin, kSpin, "", {228, 92, 10, 12}},
          {kGARCHMVQLabel, kLabel, "Lagged u^2 (q)", {8, 120, 80, 8}},
          {kGARCHMVQ, kEdit, "", {92, 118, 30, 12}},
          {kGARCHMVQSpin, kSpin, "", {122, 118, 10, 12}},
          {kGARCHMVPLabel, kLabel, "Lagged Variance (p)", {150, 120, 80, 8}},
          {kGARCHMVP, kEdit, "", {232, 118, 30, 12}},
          {kGARCHMVPSpin, kSpin, "", {262, 118, 10, 12}},
          {kGARCHMVIgarchLabel, kLabel, "I-GARCH", {8, 138, 80, 8}},
          {kGARCHMVIgarch, kList, "", {92, 136, 90, 60}},
          {kGARCHMVModelTypeLabel, kLabel, "Model Type", {8, 156, 80, 8}},
          {kGARCHMVModelType, kList, "", {92, 154, 110, 120}},
          {kGARCHMVUnivariateLabel, kLabel, "Univariate Models", {8, 174, 80, 8}},
          {kGARCHMVUnivariateModels, kList, "", {92, 172, 110, 80}},
          {kGARCHMVAsymmetric, kCheck, "Asymmetric Effects", {210, 156, 90, 10}},
          {kGARCHMVDistributionLabel, kLabel, "Distribution", {8, 192, 80, 8}},
          {kGARCHMVDistribution, kList, "", {92, 190, 90, 60}},
          {kGARCHMVShapeLabel, kLabel, "Shape(Blank=Estimated)", {190, 192, 90, 8}},
          {kGARCHMVShape, kEdit, "", {280, 190, 30, 12}},
          {kGARCHMVMethodLabel, kLabel, "Estimation Method", {8, 210, 80, 8}},
          {kGARCHMVMethod, kList, "", {92, 208, 90, 60}},
          {kGARCHMVIterationsLabel, kLabel, "Iterations", {190, 210, 60, 8}},
          {kGARCHMVIterations, kEdit, "", {280, 208, 30, 12}},
          {kGARCHMVPreliminaryMethodLabel, kLabel, "(Preliminary) Estimation Method", {8, 228, 122, 8}},
          {kGARCHMVPreliminaryMethod, kList, "", {132, 226, 70, 60}},
          {kGARCHMVPreliminaryLabel, kLabel, "Iterations", {210, 228, 60, 8}},
          {kGARCHMVPreliminaryIterations, kEdit, "", {280, 226, 30, 12}},
          {kGARCHMVResidualsLabel, kLabel, "Residuals To", {316, 8, 122, 8}},
          {kGARCHMVResiduals, kEdit, "", {316, 18, 122, 12}},
          {kGARCHMVVariancesLabel, kLabel, "Variances To", {316, 34, 122, 8}},
          {kGARCHMVVariances, kEdit, "", {316, 44, 122, 12}},
          {kGARCHMVStdResidualsLabel, kLabel, "Std. Residuals To", {316, 60, 122, 8}},
          {kGARCHMVStdResiduals, kEdit, "", {316, 70, 122, 12}},
          {kGARCHMVStandardizationLabel, kLabel, "Standardization Method", {316, 86, 122, 8}},
          {kGARCHMVStandardization, kList, "", {316, 96, 122, 40}},
          {kGARCHMVRobust, kCheck, "Robust (HAC) Standard Errors", {316, 118, 122, 10}},
          {kGARCHMVLagsLabel, kLabel, "Lags/Bandwidth", {316, 134, 66, 8}},
          {kGARCHMVLags, kEdit, "", {386, 132, 34, 12}},
          {kGARCHMVLagWindowLabel, kLabel, "Lag Window Type", {316, 150, 122, 8}},
          {kGARCHMVLagWindow, kList, "", {316, 160, 122, 60}},
          {kGARCHMVShowOutput, kCheck, "Show Standard Output", {316, 188, 122, 10}},
          {kGARCHMVShowVcv, kCheck, "Show VCV of Coefficients", {316, 202, 122, 10}},
      });
}
