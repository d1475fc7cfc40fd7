#include "wizards/box_jenkins/box_jenkins_templates.h"

using platform::ControlKind;
using platform::kStyleNone;

platform::DialogTemplate BoxJenkDialogTemplate() {
  platform::DialogTemplate t;
  t.title = "Box-Jenkins";
  t.rect = {0, 0, 420, 300};
  constexpr unsigned kMulti = platform::kStyleMultiLine;
  t.controls = {
      {ControlKind::kPushButton, platform::kOkId, "OK", platform::kStyleDefault, {300, 280, 50, 14}},
      {ControlKind::kPushButton, platform::kCancelId, "Cancel", kStyleNone, {360, 280, 50, 14}},
      {ControlKind::kStaticText, 1000 + kBoxJenkSeriesLabel, "Series", kStyleNone, {8, 10, 30, 8}},
      {ControlKind::kDropDownList, 1000 + kBoxJenkSeries, "", platform::kStyleVScroll, {40, 8, 100, 120}},
      {ControlKind::kStaticText, 1000 + kBoxJenkSampleLabel, "Sample Start and End", kStyleNone, {150, 4, 100, 8}},
      {ControlKind::kStaticText, 1000 + kBoxJenkSampleNote, "(Leave Blank for Full Range)", kStyleNone, {150, 26, 110, 8}},
      {ControlKind::kEdit, 1000 + kBoxJenkStart, "", kStyleNone, {150, 13, 50, 12}},
      {ControlKind::kUpDown, 1000 + kBoxJenkStartSpin, "", kStyleNone, {200, 13, 10, 12}},
      {ControlKind::kEdit, 1000 + kBoxJenkEnd, "", kStyleNone, {215, 13, 50, 12}},
      {ControlKind::kUpDown, 1000 + kBoxJenkEndSpin, "", kStyleNone, {265, 13, 10, 12}},
      {ControlKind::kGroupBox, 1000 + kBoxJenkDifferencingGroup, "Differencing", kStyleNone, {8, 38, 130, 76}},
      {ControlKind::kRadioButton, 1000 + kBoxJenkNoDifferencing, "None", kStyleNone, {14, 50, 110, 10}},
      {ControlKind::kRadioButton, 1000 + kBoxJenkOneRegular, "One Regular (1-L)", kStyleNone, {14, 62, 110, 10}},
      {ControlKind::kRadioButton, 1000 + kBoxJenkTwoRegular, "Two Regular (1-L)^2", kStyleNone, {14, 74, 110, 10}},
      {ControlKind::kRadioButton, 1000 + kBoxJenkOneSeasonal, "One Seasonal(1-L^s)", kStyleNone, {14, 86, 110, 10}},
      {ControlKind::kRadioButton, 1000 + kBoxJenkRegularAndSeasonal, "One Regular,One Seasonal", kStyleNone, {14, 98, 120, 10}},
      {ControlKind::kRadioButton, 1000 + kBoxJenkNoConstant, "No Constant/Zero Mean", kStyleNone, {146, 42, 110, 10}},
      {ControlKind::kRadioButton, 1000 + kBoxJenkEstimatedConstant, "Estimated Constant", kStyleNone, {146, 54, 110, 10}},
      {ControlKind::kRadioButton, 1000 + kBoxJenkRemoveMean, "Remove Mean", kStyleNone, {146, 66, 110, 10}},
      {ControlKind::kGroupBox, 1000 + kBoxJenkEstimationGroup, "Estimation Options", kStyleNone, {146, 80, 130, 34}},
      {ControlKind::kRadioButton, 1000 + kBoxJenkLeastSquares, "Conditional Least Squares", kStyleNone, {152, 90, 120, 10}},
      {ControlKind::kRadioButton, 1000 + kBoxJenkMaximumLikelihood, "Maximum Likelihood", kStyleNone, {152, 101, 120, 10}},
      {ControlKind::kGroupBox, 1000 + kBoxJenkArmaGroup, "ARMA Components", kStyleNone, {8, 118, 278, 100}},
      {ControlKind::kEdit, 1000 + kBoxJenkArCount, "", kStyleNone, {106, 130, 30, 12}},
      {ControlKind::kUpDown, 1000 + kBoxJenkArSpin, "", kStyleNone, {136, 130, 10, 12}},
      {ControlKind::kStaticText, 1000 + kBoxJenkArLabel, "Autoregressive", kStyleNone, {14, 132, 90, 8}},
      {ControlKind::kEdit, 1000 + kBoxJenkArLags, "", kStyleNone, {152, 130, 126, 12}},
      {ControlKind::kEdit, 1000 + kBoxJenkMaCount, "", kStyleNone, {106, 146, 30, 12}},
      {ControlKind::kUpDown, 1000 + kBoxJenkMaSpin, "", kStyleNone, {136, 146, 10, 12}},
      {ControlKind::kStaticText, 1000 + kBoxJenkMaLabel, "Moving Average", kStyleNone, {14, 148, 90, 8}},
      {ControlKind::kEdit, 1000 + kBoxJenkMaLags, "", kStyleNone, {152, 146, 126, 12}},
      {ControlKind::kEdit, 1000 + kBoxJenkSarCount, "", kStyleNone, {106, 162, 30, 12}},
      {ControlKind::kUpDown, 1000 + kBoxJenkSarSpin, "", kStyleNone, {136, 162, 10, 12}},
      {ControlKind::kStaticText, 1000 + kBoxJenkSarLabel, "Seasonal Autoregressive", kStyleNone, {14, 164, 90, 8}},
      {ControlKind::kEdit, 1000 + kBoxJenkSarLags, "", kStyleNone, {152, 162, 126, 12}},
      {ControlKind::kEdit, 1000 + kBoxJenkSmaCount, "", kStyleNone, {106, 178, 30, 12}},
      {ControlKind::kUpDown, 1000 + kBoxJenkSmaSpin, "", kStyleNone, {136, 178, 10, 12}},
      {ControlKind::kStaticText, 1000 + kBoxJenkSmaLabel, "Seasonal Moving Average", kStyleNone, {14, 180, 90, 8}},
      {ControlKind::kEdit, 1000 + kBoxJenkSmaLags, "", kStyleNone, {152, 178, 126, 12}},
      {ControlKind::kStaticText, 1000 + kBoxJenkCountsNote, "Left Box for Consecutive Lags (1 to number)", kStyleNone, {14, 194, 264, 8}},
      {ControlKind::kStaticText, 1000 + kBoxJenkLagsNote, "Right Box for Specific Lags (separate by blanks)", kStyleNone,
       {14, 204, 264, 8}},
      {ControlKind::kPushButton, 1000 + kBoxJenkClearSettings, "Clear Settings", kStyleNone, {8, 224, 60, 14}},
      {ControlKind::kStaticText, 1000 + kBoxJenkResidualsLabel, "Residuals To", kStyleNone, {8, 248, 50, 8}},
      {ControlKind::kComboBox, 1000 + kBoxJenkResiduals, "", platform::kStyleVScroll, {60, 246, 80, 100}},
      {ControlKind::kStaticText, 1000 + kBoxJenkDefineEquationLabel, "Define Equation", kStyleNone, {150, 248, 60, 8}},
      {ControlKind::kEdit, 1000 + kBoxJenkDefineEquation, "", kStyleNone, {212, 246, 64, 12}},
      {ControlKind::kGroupBox, 1000 + kBoxJenkOtherInputs, "Other Inputs", kStyleNone, {292, 38, 120, 236}},
      {ControlKind::kStaticText, 1000 + kBoxJenkTransferLabel, "Transfer/Intervention Form", kStyleNone, {298, 48, 108, 8}},
      {ControlKind::kDialogList, 1000 + kBoxJenkTransferList, "", platform::kStyleVScroll, {298, 58, 108, 60}},
      {ControlKind::kPushButton, 1000 + kBoxJenkAddTransfer, "<< Add <<", kStyleNone, {298, 122, 46, 14}},
      {ControlKind::kPushButton, 1000 + kBoxJenkRemoveTransfer, ">> Remove >>", kStyleNone, {348, 122, 58, 14}},
      {ControlKind::kStaticText, 1000 + kBoxJenkRegressorsLabel, "Regression Form", kStyleNone, {298, 144, 90, 8}},
      {ControlKind::kEdit, 1000 + kBoxJenkRegressors, "", kMulti, {298, 154, 92, 50}},
      {ControlKind::kPushButton, 1000 + kBoxJenkEditRegressors, "...", kStyleNone, {392, 154, 14, 12}},
      {ControlKind::kPushButton, 1000 + kBoxJenkGlsOptions, "GLS Options", kStyleNone, {298, 210, 60, 14}},
      {ControlKind::kCheckBox, 1000 + kBoxJenkApplyDifferences, "Apply Differences to These", kStyleNone, {298, 230, 110, 10}},
  };
  return t;
}

platform::DialogTemplate BJTransferDialogTemplate() {
  platform::DialogTemplate t;
  t.title = "Transfer/Intervention Item";
  t.rect = {0, 0, 200, 110};
  t.controls = {
      {ControlKind::kPushButton, platform::kOkId, "OK", platform::kStyleDefault, {84, 90, 50, 14}},
      {ControlKind::kPushButton, platform::kCancelId, "Cancel", kStyleNone, {142, 90, 50, 14}},
      {ControlKind::kStaticText, 1000 + kBJTransferSeriesLabel, "Series", kStyleNone, {8, 10, 70, 8}},
      {ControlKind::kDropDownList, 1000 + kBJTransferSeries, "", platform::kStyleVScroll, {90, 8, 100, 120}},
      {ControlKind::kStaticText, 1000 + kBJTransferNumeratorLabel, "Numerator Lags (s)", kStyleNone, {8, 28, 80, 8}},
      {ControlKind::kEdit, 1000 + kBJTransferNumerator, "", kStyleNone, {90, 26, 40, 12}},
      {ControlKind::kUpDown, 1000 + kBJTransferNumeratorSpin, "", kStyleNone, {130, 26, 10, 12}},
      {ControlKind::kStaticText, 1000 + kBJTransferDenominatorLabel, "Denominator Lags (r)", kStyleNone, {8, 46, 80, 8}},
      {ControlKind::kEdit, 1000 + kBJTransferDenominator, "", kStyleNone, {90, 44, 40, 12}},
      {ControlKind::kUpDown, 1000 + kBJTransferDenominatorSpin, "", kStyleNone, {130, 44, 10, 12}},
      {ControlKind::kStaticText, 1000 + kBJTransferDelayLabel, "Delay (b)", kStyleNone, {8, 64, 80, 8}},
      {ControlKind::kEdit, 1000 + kBJTransferDelay, "", kStyleNone, {90, 62, 40, 12}},
      {ControlKind::kUpDown, 1000 + kBJTransferDelaySpin, "", kStyleNone, {130, 62, 10, 12}},
  };
  return t;
}
