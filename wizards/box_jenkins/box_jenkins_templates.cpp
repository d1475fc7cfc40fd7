#include "wizards/box_jenkins/box_jenkins_templates.h"

using platform::ControlKind;
using platform::kStyleNone;

platform::DialogTemplate BoxJenkDialogTemplate() {
  platform::DialogTemplate t;
  t.title = "Box-Jenkins";
  t.rect = {0, 0, 420, 300};
  constexpr unsigned kMulti = platform::kStyleMultiLine;
  t.controls = {
      {ControlKind::kPushButton, 1, "OK", platform::kStyleDefault, {300, 280, 50, 14}},
      {ControlKind::kPushButton, 2, "Cancel", kStyleNone, {360, 280, 50, 14}},
      {ControlKind::kStaticText, 1003, "Series", kStyleNone, {8, 10, 30, 8}},
      {ControlKind::kDropDownList, 1004, "", platform::kStyleVScroll, {40, 8, 100, 120}},
      {ControlKind::kStaticText, 1005, "Sample Start and End", kStyleNone, {150, 4, 100, 8}},
      {ControlKind::kStaticText, 1006, "(Leave Blank for Full Range)", kStyleNone, {150, 26, 110, 8}},
      {ControlKind::kEdit, 1007, "", kStyleNone, {150, 13, 50, 12}},
      {ControlKind::kUpDown, 1008, "", kStyleNone, {200, 13, 10, 12}},
      {ControlKind::kEdit, 1009, "", kStyleNone, {215, 13, 50, 12}},
      {ControlKind::kUpDown, 1010, "", kStyleNone, {265, 13, 10, 12}},
      {ControlKind::kGroupBox, 1011, "Differencing", kStyleNone, {8, 38, 130, 76}},
      {ControlKind::kRadioButton, 1012, "None", kStyleNone, {14, 50, 110, 10}},
      {ControlKind::kRadioButton, 1013, "One Regular (1-L)", kStyleNone, {14, 62, 110, 10}},
      {ControlKind::kRadioButton, 1014, "Two Regular (1-L)^2", kStyleNone, {14, 74, 110, 10}},
      {ControlKind::kRadioButton, 1015, "One Seasonal(1-L^s)", kStyleNone, {14, 86, 110, 10}},
      {ControlKind::kRadioButton, 1016, "One Regular,One Seasonal", kStyleNone, {14, 98, 120, 10}},
      {ControlKind::kRadioButton, 1017, "No Constant/Zero Mean", kStyleNone, {146, 42, 110, 10}},
      {ControlKind::kRadioButton, 1018, "Estimated Constant", kStyleNone, {146, 54, 110, 10}},
      {ControlKind::kRadioButton, 1019, "Remove Mean", kStyleNone, {146, 66, 110, 10}},
      {ControlKind::kGroupBox, 1020, "Estimation Options", kStyleNone, {146, 80, 130, 34}},
      {ControlKind::kRadioButton, 1021, "Conditional Least Squares", kStyleNone, {152, 90, 120, 10}},
      {ControlKind::kRadioButton, 1022, "Maximum Likelihood", kStyleNone, {152, 101, 120, 10}},
      {ControlKind::kGroupBox, 1023, "ARMA Components", kStyleNone, {8, 118, 278, 100}},
      {ControlKind::kEdit, 1024, "", kStyleNone, {106, 130, 30, 12}},
      {ControlKind::kUpDown, 1025, "", kStyleNone, {136, 130, 10, 12}},
      {ControlKind::kStaticText, 1026, "Autoregressive", kStyleNone, {14, 132, 90, 8}},
      {ControlKind::kEdit, 1027, "", kStyleNone, {152, 130, 126, 12}},
      {ControlKind::kEdit, 1028, "", kStyleNone, {106, 146, 30, 12}},
      {ControlKind::kUpDown, 1029, "", kStyleNone, {136, 146, 10, 12}},
      {ControlKind::kStaticText, 1030, "Moving Average", kStyleNone, {14, 148, 90, 8}},
      {ControlKind::kEdit, 1031, "", kStyleNone, {152, 146, 126, 12}},
      {ControlKind::kEdit, 1032, "", kStyleNone, {106, 162, 30, 12}},
      {ControlKind::kUpDown, 1033, "", kStyleNone, {136, 162, 10, 12}},
      {ControlKind::kStaticText, 1034, "Seasonal Autoregressive", kStyleNone, {14, 164, 90, 8}},
      {ControlKind::kEdit, 1035, "", kStyleNone, {152, 162, 126, 12}},
      {ControlKind::kEdit, 1036, "", kStyleNone, {106, 178, 30, 12}},
      {ControlKind::kUpDown, 1037, "", kStyleNone, {136, 178, 10, 12}},
      {ControlKind::kStaticText, 1038, "Seasonal Moving Average", kStyleNone, {14, 180, 90, 8}},
      {ControlKind::kEdit, 1039, "", kStyleNone, {152, 178, 126, 12}},
      {ControlKind::kStaticText, 1040, "Left Box for Consecutive Lags (1 to number)", kStyleNone, {14, 194, 264, 8}},
      {ControlKind::kStaticText, 1041, "Right Box for Specific Lags (separate by blanks)", kStyleNone,
       {14, 204, 264, 8}},
      {ControlKind::kPushButton, 1042, "Clear Settings", kStyleNone, {8, 224, 60, 14}},
      {ControlKind::kStaticText, 1043, "Residuals To", kStyleNone, {8, 248, 50, 8}},
      {ControlKind::kComboBox, 1044, "", platform::kStyleVScroll, {60, 246, 80, 100}},
      {ControlKind::kStaticText, 1045, "Define Equation", kStyleNone, {150, 248, 60, 8}},
      {ControlKind::kEdit, 1046, "", kStyleNone, {212, 246, 64, 12}},
      {ControlKind::kGroupBox, 1047, "Other Inputs", kStyleNone, {292, 38, 120, 236}},
      {ControlKind::kStaticText, 1048, "Transfer/Intervention Form", kStyleNone, {298, 48, 108, 8}},
      {ControlKind::kDialogList, 1049, "", platform::kStyleVScroll, {298, 58, 108, 60}},
      {ControlKind::kPushButton, 1050, "<< Add <<", kStyleNone, {298, 122, 46, 14}},
      {ControlKind::kPushButton, 1051, ">> Remove >>", kStyleNone, {348, 122, 58, 14}},
      {ControlKind::kStaticText, 1052, "Regression Form", kStyleNone, {298, 144, 90, 8}},
      {ControlKind::kEdit, 1053, "", kMulti, {298, 154, 92, 50}},
      {ControlKind::kPushButton, 1054, "...", kStyleNone, {392, 154, 14, 12}},
      {ControlKind::kPushButton, 1055, "GLS Options", kStyleNone, {298, 210, 60, 14}},
      {ControlKind::kCheckBox, 1056, "Apply Differences to These", kStyleNone, {298, 230, 110, 10}},
  };
  return t;
}

platform::DialogTemplate BJTransferDialogTemplate() {
  platform::DialogTemplate t;
  t.title = "Transfer/Intervention Item";
  t.rect = {0, 0, 200, 110};
  t.controls = {
      {ControlKind::kPushButton, 1, "OK", platform::kStyleDefault, {84, 90, 50, 14}},
      {ControlKind::kPushButton, 2, "Cancel", kStyleNone, {142, 90, 50, 14}},
      {ControlKind::kStaticText, 1003, "Series", kStyleNone, {8, 10, 70, 8}},
      {ControlKind::kDropDownList, 1004, "", platform::kStyleVScroll, {90, 8, 100, 120}},
      {ControlKind::kStaticText, 1005, "Numerator Lags (s)", kStyleNone, {8, 28, 80, 8}},
      {ControlKind::kEdit, 1006, "", kStyleNone, {90, 26, 40, 12}},
      {ControlKind::kUpDown, 1007, "", kStyleNone, {130, 26, 10, 12}},
      {ControlKind::kStaticText, 1008, "Denominator Lags (r)", kStyleNone, {8, 46, 80, 8}},
      {ControlKind::kEdit, 1009, "", kStyleNone, {90, 44, 40, 12}},
      {ControlKind::kUpDown, 1010, "", kStyleNone, {130, 44, 10, 12}},
      {ControlKind::kStaticText, 1011, "Delay (b)", kStyleNone, {8, 64, 80, 8}},
      {ControlKind::kEdit, 1012, "", kStyleNone, {90, 62, 40, 12}},
      {ControlKind::kUpDown, 1013, "", kStyleNone, {130, 62, 10, 12}},
  };
  return t;
}
