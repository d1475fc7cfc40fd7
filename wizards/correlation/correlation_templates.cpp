#include "wizards/correlation/correlation_templates.h"

#include "wizards/framework/wizard_template.h"

using platform::ControlKind;
using platform::DialogControl;
using platform::kStyleNone;

namespace {

DialogControl CorrLabel(int n, const char* text, int x, int y, int w) {
  return {ControlKind::kStaticText, 1000 + n, text, kStyleNone, {x, y, w, 8}};
}
DialogControl CorrCombo(ControlKind kind, int n, int x, int y, int w) {
  return {kind, 1000 + n, "", kStyleNone, {x, y, w, 80}};
}
// Plain check boxes: the wizards set their marks themselves.
DialogControl CorrCheck(int n, const char* text, int x, int y, int w) {
  return {ControlKind::kCheckBox, 1000 + n, text, kStyleNone, {x, y, w, 10}};
}

platform::DialogTemplate CorrFrame(const char* title, int w, int h) {
  platform::DialogTemplate t;
  t.title = title;
  t.rect = {0, 0, w, h};
  t.controls = {
      {ControlKind::kPushButton, platform::kOkId, "OK", platform::kStyleDefault, {w - 120, h - 20, 50, 14}},
      {ControlKind::kPushButton, platform::kCancelId, "Cancel", kStyleNone, {w - 60, h - 20, 50, 14}},
  };
  return t;
}

// Two labels from control n, then the start and end fields with spins.
void CorrDateFields(platform::DialogTemplate& t, int n, const char* title, const char* note, int x, int y) {
  t.controls.push_back(CorrLabel(n, title, x, y, 150));
  t.controls.push_back(CorrLabel(n + 1, note, x, y + 10, 150));
  t.controls.push_back(wizardtemplate::Edit(n + 2, x, y + 22, 50));
  t.controls.push_back(wizardtemplate::Spin(n + 3, x + 50, y + 22));
  t.controls.push_back(wizardtemplate::Edit(n + 4, x + 66, y + 22, 50));
  t.controls.push_back(wizardtemplate::Spin(n + 5, x + 116, y + 22));
}

}  // namespace

platform::DialogTemplate CorrsDialogTemplate() {
  platform::DialogTemplate t = CorrFrame("Autocorrelations Wizard", 300, 210);
  t.controls.push_back(CorrLabel(kCorrsSeriesLabel, "Series", 8, 8, 100));
  t.controls.push_back(CorrCombo(ControlKind::kDropDownList, kCorrsSeries, 8, 18, 120));
  CorrDateFields(t, kCorrsSampleLabel, "Sample Start and End", "(Leave Blank for Full Range)", 150, 8);
  t.controls.push_back({ControlKind::kGroupBox, 1000 + kCorrsOptions, "Options", kStyleNone, {8, 50, 284, 130}});
  t.controls.push_back(CorrLabel(kCorrsNumberLabel, "Number to Compute", 16, 64, 100));
  t.controls.push_back(wizardtemplate::Edit(kCorrsNumber, 120, 62, 40));
  t.controls.push_back(CorrLabel(kCorrsMethodLabel, "Estimation Method", 16, 80, 100));
  t.controls.push_back(CorrCombo(ControlKind::kDropDownList, kCorrsMethod, 120, 78, 80));
  t.controls.push_back(CorrLabel(kCorrsCorrelationsLabel, "Correlations to", 16, 96, 100));
  t.controls.push_back(CorrCombo(ControlKind::kComboBox, kCorrsCorrelations, 120, 94, 100));
  t.controls.push_back(CorrLabel(kCorrsPartialsLabel, "Partial Corrs to", 16, 112, 100));
  t.controls.push_back(CorrCombo(ControlKind::kComboBox, kCorrsPartials, 120, 110, 100));
  t.controls.push_back(CorrCheck(kCorrsQStats, "Compute Q-Statistic", 16, 130, 100));
  t.controls.push_back(CorrLabel(kCorrsDfcLabel, "Degrees Correction", 130, 130, 70));
  t.controls.push_back(wizardtemplate::Edit(kCorrsDfc, 204, 128, 40));
  t.controls.push_back(CorrCheck(kCorrsGraph, "Do Graph", 16, 148, 100));
  return t;
}

platform::DialogTemplate CrossDialogTemplate() {
  platform::DialogTemplate t = CorrFrame("Cross-Correlations/Covariances", 320, 230);
  t.controls.push_back(CorrLabel(kCrossSeries1Label, "Series 1", 8, 8, 100));
  t.controls.push_back(CorrCombo(ControlKind::kDropDownList, kCrossSeries1, 8, 18, 120));
  t.controls.push_back(CorrLabel(kCrossSeries2Label, "Series 2", 8, 36, 100));
  t.controls.push_back(CorrCombo(ControlKind::kDropDownList, kCrossSeries2, 8, 46, 120));
  CorrDateFields(t, kCrossSampleLabel, "Sample Start and End", "(Leave Blank for Full Range)", 160, 8);
  t.controls.push_back(CorrLabel(kCrossResultsLabel, "Save Statistics to", 160, 46, 100));
  t.controls.push_back(CorrCombo(ControlKind::kComboBox, kCrossResults, 160, 56, 120));
  t.controls.push_back(CorrLabel(kCrossFromLabel, "From Lag", 8, 72, 60));
  t.controls.push_back(wizardtemplate::Edit(kCrossFrom, 70, 70, 40));
  t.controls.push_back(CorrLabel(kCrossToLabel, "To Lag", 130, 72, 40));
  t.controls.push_back(wizardtemplate::Edit(kCrossTo, 172, 70, 40));
  t.controls.push_back(CorrLabel(kCrossLagNote, "Lags are the number of periods that Series 2 is ", 8, 88, 300));
  t.controls.push_back(CorrLabel(kCrossLeadNote, "behind Series 1. Use negative numbers for leads.", 8, 98, 300));
  t.controls.push_back(CorrCheck(kCrossQStats, "Compute Q-Statistic", 8, 116, 100));
  t.controls.push_back(CorrLabel(kCrossDfcLabel, "Degrees Correction", 120, 116, 70));
  t.controls.push_back(wizardtemplate::Edit(kCrossDfc, 194, 114, 40));
  t.controls.push_back(CorrCheck(kCrossGraph, "Do Graph", 8, 132, 100));
  t.controls.push_back(CorrCheck(kCrossCentred, "With Means Subtracted from Data", 8, 148, 160));
  t.controls.push_back(CorrCheck(kCrossCovariances, "Compute Covariances, not Correlations", 8, 164, 180));
  return t;
}

platform::DialogTemplate CreateDialogTemplate() {
  platform::DialogTemplate t = CorrFrame("Data Creation", 300, 170);
  t.controls.push_back(CorrLabel(kCreateNameLabel, "Create", 8, 8, 100));
  t.controls.push_back(CorrCombo(ControlKind::kComboBox, kCreateName, 8, 18, 120));
  t.controls.push_back(CorrLabel(kCreateAsLabel, "As", 8, 36, 100));
  t.controls.push_back(CorrCombo(ControlKind::kDropDownList, kCreateAs, 8, 46, 120));
  CorrDateFields(t, kCreateSampleLabel, "Sample Start and End", "(Leave Blank for Full Range)", 150, 8);
  CorrDateFields(t, kCreateDummyLabel, "Start and End for 1.0 Value", "(Can Leave Blank for Open-ended Range)", 150, 70);
  return t;
}
