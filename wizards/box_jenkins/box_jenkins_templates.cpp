/*
 * Builds the layouts of two dialogs as plain data: the main Box-Jenkins dialog and the smaller one
 * for a single transfer or intervention item. Each function fills a local template with a title, a
 * frame and a list of controls, then returns it by value, so the calls share no state and can come
 * in any order. A control is given by its kind, id, caption, style and rectangle. Nothing here
 * reads input or reacts to a button; code that handles the dialogs finds the controls through
 * their ids.
 */
#include "wizards/box_jenkins/box_jenkins_templates.h"

using platform::ControlKind;
using platform::kStyleNone;

// OK and Cancel carry the platform's own ids, while the other controls pass theirs through
// DialogControlId. A new control needs an id of its own, because the id is what tells otherwise
// similar fields apart: the edit boxes, spins and lists all have empty captions.
platform::DialogTemplate BoxJenkDialogTemplate() {
  platform::DialogTemplate t;
  t.title = "Box-Jenkins";
  // Rectangles are x, y, width, height, and the controls have to fit inside this frame. Cancel,
  // the one furthest down and to the right together with OK, ends at 360 + 50 = 410 across and 280
  // + 14 = 294 down, which leaves a small margin within 420 by 300.
  t.rect = {0, 0, 420, 300};
  // Used by the regressors field alone, whose box of 92 by 50 has room for several lines; the
  // other edit boxes are 12 high and hold one.
  constexpr unsigned kMulti = platform::kStyleMultiLine;
  // Each spin control starts where its edit box ends: the AR count runs from 106 to 136 and its
  // spin sits at 136. The four ARMA rows are 16 apart (130, 146, 162, 178), with labels 2 lower to
  // line up with the text, so a moved row must take its label, count, spin and lag box along. By
  // the two notes, a count of 3 stands for lags 1, 2 and 3, while "1 12" in the right box names
  // just those two lags. Group boxes are separate controls, so moving one does not move its
  // contents.
  t.controls = {
      {ControlKind::kPushButton, platform::kOkId, "OK", platform::kStyleDefault, {300, 280, 50, 14}},
      {ControlKind::kPushButton, platform::kCancelId, "Cancel", kStyleNone, {360, 280, 50, 14}},
      {ControlKind::kStaticText, platform::DialogControlId(kBoxJenkSeriesLabel), "Series", kStyleNone, {8, 10, 30, 8}},
      {ControlKind::kDropDownList, platform::DialogControlId(kBoxJenkSeries), "", platform::kStyleVScroll, {40, 8, 100, 120}},
      {ControlKind::kStaticText, platform::DialogControlId(kBoxJenkSampleLabel), "Sample Start and End", kStyleNone, {150, 4, 100, 8}},
      {ControlKind::kStaticText, platform::DialogControlId(kBoxJenkSampleNote), "(Leave Blank for Full Range)", kStyleNone, {150, 26, 110, 8}},
      {ControlKind::kEdit, platform::DialogControlId(kBoxJenkStart), "", kStyleNone, {150, 13, 50, 12}},
      {ControlKind::kUpDown, platform::DialogControlId(kBoxJenkStartSpin), "", kStyleNone, {200, 13, 10, 12}},
      {ControlKind::kEdit, platform::DialogControlId(kBoxJenkEnd), "", kStyleNone, {215, 13, 50, 12}},
      {ControlKind::kUpDown, platform::DialogControlId(kBoxJenkEndSpin), "", kStyleNone, {265, 13, 10, 12}},
      {ControlKind::kGroupBox, platform::DialogControlId(kBoxJenkDifferencingGroup), "Differencing", kStyleNone, {8, 38, 130, 76}},
      {ControlKind::kRadioButton, platform::DialogControlId(kBoxJenkNoDifferencing), "None", kStyleNone, {14, 50, 110, 10}},
      {ControlKind::kRadioButton, platform::DialogControlId(kBoxJenkOneRegular), "One Regular (1-L)", kStyleNone, {14, 62, 110, 10}},
      {ControlKind::kRadioButton, platform::DialogControlId(kBoxJenkTwoRegular), "Two Regular (1-L)^2", kStyleNone, {14, 74, 110, 10}},
      {ControlKind::kRadioButton, platform::DialogControlId(kBoxJenkOneSeasonal), "One Seasonal(1-L^s)", kStyleNone, {14, 86, 110, 10}},
      {ControlKind::kRadioButton, platform::DialogControlId(kBoxJenkRegularAndSeasonal), "One Regular,One Seasonal", kStyleNone, {14, 98, 120, 10}},
      {ControlKind::kRadioButton, platform::DialogControlId(kBoxJenkNoConstant), "No Constant/Zero Mean", kStyleNone, {146, 42, 110, 10}},
      {ControlKind::kRadioButton, platform::DialogControlId(kBoxJenkEstimatedConstant), "Estimated Constant", kStyleNone, {146, 54, 110, 10}},
      {ControlKind::kRadioButton, platform::DialogControlId(kBoxJenkRemoveMean), "Remove Mean", kStyleNone, {146, 66, 110, 10}},
      {ControlKind::kGroupBox, platform::DialogControlId(kBoxJenkEstimationGroup), "Estimation Options", kStyleNone, {146, 80, 130, 34}},
      {ControlKind::kRadioButton, platform::DialogControlId(kBoxJenkLeastSquares), "Conditional Least Squares", kStyleNone, {152, 90, 120, 10}},
      {ControlKind::kRadioButton, platform::DialogControlId(kBoxJenkMaximumLikelihood), "Maximum Likelihood", kStyleNone, {152, 101, 120, 10}},
      {ControlKind::kGroupBox, platform::DialogControlId(kBoxJenkArmaGroup), "ARMA Components", kStyleNone, {8, 118, 278, 100}},
      {ControlKind::kEdit, platform::DialogControlId(kBoxJenkArCount), "", kStyleNone, {106, 130, 30, 12}},
      {ControlKind::kUpDown, platform::DialogControlId(kBoxJenkArSpin), "", kStyleNone, {136, 130, 10, 12}},
      {ControlKind::kStaticText, platform::DialogControlId(kBoxJenkArLabel), "Autoregressive", kStyleNone, {14, 132, 90, 8}},
      {ControlKind::kEdit, platform::DialogControlId(kBoxJenkArLags), "", kStyleNone, {152, 130, 126, 12}},
      {ControlKind::kEdit, platform::DialogControlId(kBoxJenkMaCount), "", kStyleNone, {106, 146, 30, 12}},
      {ControlKind::kUpDown, platform::DialogControlId(kBoxJenkMaSpin), "", kStyleNone, {136, 146, 10, 12}},
      {ControlKind::kStaticText, platform::DialogControlId(kBoxJenkMaLabel), "Moving Average", kStyleNone, {14, 148, 90, 8}},
      {ControlKind::kEdit, platform::DialogControlId(kBoxJenkMaLags), "", kStyleNone, {152, 146, 126, 12}},
      {ControlKind::kEdit, platform::DialogControlId(kBoxJenkSarCount), "", kStyleNone, {106, 162, 30, 12}},
      {ControlKind::kUpDown, platform::DialogControlId(kBoxJenkSarSpin), "", kStyleNone, {136, 162, 10, 12}},
      {ControlKind::kStaticText, platform::DialogControlId(kBoxJenkSarLabel), "Seasonal Autoregressive", kStyleNone, {14, 164, 90, 8}},
      {ControlKind::kEdit, platform::DialogControlId(kBoxJenkSarLags), "", kStyleNone, {152, 162, 126, 12}},
      {ControlKind::kEdit, platform::DialogControlId(kBoxJenkSmaCount), "", kStyleNone, {106, 178, 30, 12}},
      {ControlKind::kUpDown, platform::DialogControlId(kBoxJenkSmaSpin), "", kStyleNone, {136, 178, 10, 12}},
      {ControlKind::kStaticText, platform::DialogControlId(kBoxJenkSmaLabel), "Seasonal Moving Average", kStyleNone, {14, 180, 90, 8}},
      {ControlKind::kEdit, platform::DialogControlId(kBoxJenkSmaLags), "", kStyleNone, {152, 178, 126, 12}},
      {ControlKind::kStaticText, platform::DialogControlId(kBoxJenkCountsNote), "Left Box for Consecutive Lags (1 to number)", kStyleNone, {14, 194, 264, 8}},
      {ControlKind::kStaticText, platform::DialogControlId(kBoxJenkLagsNote), "Right Box for Specific Lags (separate by blanks)", kStyleNone,
       {14, 204, 264, 8}},
      {ControlKind::kPushButton, platform::DialogControlId(kBoxJenkClearSettings), "Clear Settings", kStyleNone, {8, 224, 60, 14}},
      {ControlKind::kStaticText, platform::DialogControlId(kBoxJenkResidualsLabel), "Residuals To", kStyleNone, {8, 248, 50, 8}},
      {ControlKind::kComboBox, platform::DialogControlId(kBoxJenkResiduals), "", platform::kStyleVScroll, {60, 246, 80, 100}},
      {ControlKind::kStaticText, platform::DialogControlId(kBoxJenkDefineEquationLabel), "Define Equation", kStyleNone, {150, 248, 60, 8}},
      {ControlKind::kEdit, platform::DialogControlId(kBoxJenkDefineEquation), "", kStyleNone, {212, 246, 64, 12}},
      {ControlKind::kGroupBox, platform::DialogControlId(kBoxJenkOtherInputs), "Other Inputs", kStyleNone, {292, 38, 120, 236}},
      {ControlKind::kStaticText, platform::DialogControlId(kBoxJenkTransferLabel), "Transfer/Intervention Form", kStyleNone, {298, 48, 108, 8}},
      {ControlKind::kDialogList, platform::DialogControlId(kBoxJenkTransferList), "", platform::kStyleVScroll, {298, 58, 108, 60}},
      {ControlKind::kPushButton, platform::DialogControlId(kBoxJenkAddTransfer), "<< Add <<", kStyleNone, {298, 122, 46, 14}},
      {ControlKind::kPushButton, platform::DialogControlId(kBoxJenkRemoveTransfer), ">> Remove >>", kStyleNone, {348, 122, 58, 14}},
      {ControlKind::kStaticText, platform::DialogControlId(kBoxJenkRegressorsLabel), "Regression Form", kStyleNone, {298, 144, 90, 8}},
      {ControlKind::kEdit, platform::DialogControlId(kBoxJenkRegressors), "", kMulti, {298, 154, 92, 50}},
      {ControlKind::kPushButton, platform::DialogControlId(kBoxJenkEditRegressors), "...", kStyleNone, {392, 154, 14, 12}},
      {ControlKind::kPushButton, platform::DialogControlId(kBoxJenkGlsOptions), "GLS Options", kStyleNone, {298, 210, 60, 14}},
      {ControlKind::kCheckBox, platform::DialogControlId(kBoxJenkApplyDifferences), "Apply Differences to These", kStyleNone, {298, 230, 110, 10}},
  };
  // The caller receives a template of its own and can change it without affecting later calls.
  return t;
}

// Describes one input series by three numbers, captioned with the usual transfer function letters:
// s for the numerator lags, r for the denominator lags and b for the delay. With b = 2, for
// example, the input first acts two periods later. The ids come from a set separate from the main
// dialog's, with the prefix kBJTransfer.
platform::DialogTemplate BJTransferDialogTemplate() {
  platform::DialogTemplate t;
  t.title = "Transfer/Intervention Item";
  // The button row sets the height: it starts at 90 and ends at 104, inside 110.
  t.rect = {0, 0, 200, 110};
  // Rows are 18 apart (8, 26, 44, 62), and the fields share a left edge at 90. The series list is
  // given a height of 120, which from y 8 reaches past the bottom of the dialog; that figure takes
  // in the opened list, so it must not be cut down to the height of the closed box.
  t.controls = {
      {ControlKind::kPushButton, platform::kOkId, "OK", platform::kStyleDefault, {84, 90, 50, 14}},
      {ControlKind::kPushButton, platform::kCancelId, "Cancel", kStyleNone, {142, 90, 50, 14}},
      {ControlKind::kStaticText, platform::DialogControlId(kBJTransferSeriesLabel), "Series", kStyleNone, {8, 10, 70, 8}},
      {ControlKind::kDropDownList, platform::DialogControlId(kBJTransferSeries), "", platform::kStyleVScroll, {90, 8, 100, 120}},
      {ControlKind::kStaticText, platform::DialogControlId(kBJTransferNumeratorLabel), "Numerator Lags (s)", kStyleNone, {8, 28, 80, 8}},
      {ControlKind::kEdit, platform::DialogControlId(kBJTransferNumerator), "", kStyleNone, {90, 26, 40, 12}},
      {ControlKind::kUpDown, platform::DialogControlId(kBJTransferNumeratorSpin), "", kStyleNone, {130, 26, 10, 12}},
      {ControlKind::kStaticText, platform::DialogControlId(kBJTransferDenominatorLabel), "Denominator Lags (r)", kStyleNone, {8, 46, 80, 8}},
      {ControlKind::kEdit, platform::DialogControlId(kBJTransferDenominator), "", kStyleNone, {90, 44, 40, 12}},
      {ControlKind::kUpDown, platform::DialogControlId(kBJTransferDenominatorSpin), "", kStyleNone, {130, 44, 10, 12}},
      {ControlKind::kStaticText, platform::DialogControlId(kBJTransferDelayLabel), "Delay (b)", kStyleNone, {8, 64, 80, 8}},
      {ControlKind::kEdit, platform::DialogControlId(kBJTransferDelay), "", kStyleNone, {90, 62, 40, 12}},
      {ControlKind::kUpDown, platform::DialogControlId(kBJTransferDelaySpin), "", kStyleNone, {130, 62, 10, 12}},
  };
  return t;
}
