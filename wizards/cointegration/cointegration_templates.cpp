/*
 * Builds the three dialog layouts from shared pieces: a frame with the buttons and variables, a
 * block of sample fields, and a block of procedure controls. Each public function starts from the
 * frame, appends its blocks and own controls, and returns the finished template by value. Controls
 * after the buttons are appended in ascending dialog number, matching the enums in the header. The
 * layouts hold no values or behaviour; the dialog classes supply those by control number.
 */
#include "wizards/cointegration/cointegration_templates.h"

#include "wizards/framework/series_template.h"
#include "wizards/framework/wizard_template.h"

using platform::ControlKind;
using platform::kStyleNone;
using seriestemplate::Label;
using seriestemplate::List;

namespace {

// OK, Cancel, the variables (label, field, "...") on top.
platform::DialogTemplate CointFrame(const char* title, int h) {
  platform::DialogTemplate t;
  t.title = title;
  t.rect = {0, 0, 320, h};
  // The buttons hang from the bottom edge: with h = 230 they start at 210 and end at 224, so a
  // taller dialog moves them down by itself.
  t.controls = {
      {ControlKind::kPushButton, platform::kOkId, "OK", platform::kStyleDefault, {200, h - 20, 50, 14}},
      {ControlKind::kPushButton, platform::kCancelId, "Cancel", kStyleNone, {260, h - 20, 50, 14}},
      Label(kCointVariablesLabel, "Endogenous Variables", 8, 8, 120),
      {ControlKind::kEdit, platform::DialogControlId(kCointVariables), "", platform::kStyleMultiLine, {8, 18, 280, 30}},
      {ControlKind::kPushButton, platform::DialogControlId(kCointEditVariables), "...", kStyleNone, {292, 18, 18, 14}},
  };
  return t;
}

// The sample fields from control n: the two labels, then start and end
// with their spins.
void CointSampleFields(platform::DialogTemplate& t, int n, int x, int y) {
  // Takes six consecutive numbers from n, so the enums must keep label, note, start, spin, end,
  // spin in this order. With n = 8 the start field is 10 and the end spin 13; VORN passes 10 and
  // gets 12 and 15.
  t.controls.push_back(Label(n, "Sample Start and End", x, y, 120));
  t.controls.push_back(Label(n + 1, "(Leave Blank for Full Range)", x, y + 10, 120));
  t.controls.push_back(wizardtemplate::Edit(n + 2, x, y + 22, 50));
  // Each spin touches the right edge of its 50-wide field. With x = 160 the start field ends at
  // 210, where its spin begins, and the end field starts at 226.
  t.controls.push_back(wizardtemplate::Spin(n + 3, x + 50, y + 22));
  t.controls.push_back(wizardtemplate::Edit(n + 4, x + 66, y + 22, 50));
  t.controls.push_back(wizardtemplate::Spin(n + 5, x + 116, y + 22));
}

// The shared controls of the test and estimation dialogs: the procedure list,
// the sample, the deterministic terms and the lags.
void CointProcedureControls(platform::DialogTemplate& t, const char* listTitle) {
  // Uses up numbers 6 to 18, which is why the controls special to the test and estimation dialogs
  // start at 19.
  t.controls.push_back(Label(kCointProceduresLabel, listTitle, 8, 56, 120));
  t.controls.push_back({ControlKind::kDialogList, platform::DialogControlId(kCointProcedures), "", platform::kStyleVScroll, {8, 66, 130, 48}});
  CointSampleFields(t, kCointSampleLabel, 160, 56);
  t.controls.push_back(Label(kCointDeterministicLabel, "Deterministic Components", 8, 122, 120));
  t.controls.push_back(List(ControlKind::kDropDownList, kCointDeterministic, 8, 132, 130));
  t.controls.push_back(Label(kCointLagLabel, "Number of Lags", 160, 122, 140));
  t.controls.push_back(wizardtemplate::Edit(kCointLags, 160, 132, 40));
  t.controls.push_back(wizardtemplate::Spin(kCointLagSpin, 200, 132));
}

}  // namespace

platform::DialogTemplate VORNDialogTemplate() {
  // VORN shares only the frame. Its own controls reuse numbers from 6 up with other meanings (9 is
  // the lags field here but the sample note in CointControl), so CointProcedureControls can't be
  // added to this dialog.
  platform::DialogTemplate t = CointFrame("VORN Wizard", 150);
  t.controls.push_back(Label(kVORNDeterministicLabel, "Standard Deterministic Components", 8, 56, 140));
  t.controls.push_back(List(ControlKind::kDropDownList, kVORNDeterministic, 8, 66, 140));
  t.controls.push_back(Label(kVORNLagsLabel, "Lags", 8, 88, 60));
  t.controls.push_back(wizardtemplate::Edit(kVORNLags, 8, 98, 40));
  CointSampleFields(t, kVORNSampleLabel, 160, 56);
  return t;
}

platform::DialogTemplate CointTestDialogTemplate() {
  // The last row of fields starts at 194 and the buttons at 210, so a further row needs a greater
  // height.
  platform::DialogTemplate t = CointFrame("Cointegration Test Wizard", 230);
  CointProcedureControls(t, "Testing Procedure");
  t.controls.push_back(Label(kCointTestMethodLabel, "Method of Lag Selection", 8, 154, 120));
  t.controls.push_back(List(ControlKind::kDropDownList, kCointTestMethod, 8, 164, 130));
  t.controls.push_back(Label(kCointTestSignifLabel, "Signif Level for Marginal Lag", 160, 154, 120));
  t.controls.push_back(wizardtemplate::Edit(kCointTestSignif, 160, 164, 40));
  t.controls.push_back(Label(kCointTestBreakLabel, "Type of Break", 8, 184, 120));
  t.controls.push_back(List(ControlKind::kDropDownList, kCointTestBreak, 8, 194, 130));
  t.controls.push_back(Label(kCointTestBreaksLabel, "Number of Breaks", 160, 184, 120));
  t.controls.push_back(wizardtemplate::Edit(kCointTestBreaks, 160, 194, 40));
  t.controls.push_back(wizardtemplate::Spin(kCointTestBreaksSpin, 200, 194));
  return t;
}

platform::DialogTemplate CointEstimateDialogTemplate() {
  // Numbers from 19 up overlap those of the test dialog: 20 is the rank here and the lag-selection
  // method there. Constants of one dialog must not be used on the other.
  platform::DialogTemplate t = CointFrame("Cointegration Estimation Wizard", 210);
  CointProcedureControls(t, "Estimation Procedure");
  t.controls.push_back(Label(kCointEstimateRankLabel, "Rank of Cointegration Space", 8, 154, 120));
  t.controls.push_back(wizardtemplate::Edit(kCointEstimateRank, 8, 164, 40));
  t.controls.push_back(wizardtemplate::Spin(kCointEstimateRankSpin, 48, 164));
  t.controls.push_back(Label(kCointEstimateEquationsLabel, "Error Correction Equations", 160, 154, 120));
  t.controls.push_back(wizardtemplate::Edit(kCointEstimateEquations, 160, 164, 100));
  return t;
}
