// "Cross Correlations": CROSS on two series and, on request, the graph
// procedure @CROSSCORR over as many lags as the larger lag bound.
#include <cstdlib>

#include "core/text/format.h"
#include "gui/framework/dialog_field_rules.h"
#include "wizards/correlation/correlation_dialog.h"
#include "wizards/correlation/correlation_menu_commands.h"
#include "wizards/correlation/correlation_templates.h"
#include "wizards/correlation/correlation_wizards.h"
#include "wizards/framework/series_lists.h"
#include "wizards/framework/wizard_lists.h"
#include "wizards/framework/wizard_setup.h"
#include "wizards/wizard_commands.h"

namespace {

// Must equal the default of the lags in CrossSettings. Lags may be negative, so -1 is a real lag
// here and cannot mark a blank field.
constexpr int kLagNotSet = -32766;

// Works on two series, and ApplyResults writes up to two lines from them. AddSeriesAndRange starts
// both lines alike, and the lags stored for CROSS are used again to size the graph.
class CrossDialogClass : public CorrelationDialogClass {
 public:
  explicit CrossDialogClass(WindowHost& host)
      : CorrelationDialogClass(host, CrossDialogTemplate(), kCrossControls,
                               {kCrossStartSpin, kCrossEndSpin, kCrossQStats, kCrossDfcLabel, kCrossDfc,
                                {kCrossQStats, kCrossGraph, kCrossCentred, kCrossCovariances}}) {}

  void InitDialog() override {
    const CrossSettings& saved = SavedCrossSettings();
    FillSeriesCombo(kCrossSeries1);
    FillSeriesCombo(kCrossSeries2);
    FillComboFromEnumerator(kCrossResults, SeriesNameEnumerator, nullptr);
    startSpin_ = kCrossStartSpin;
    endSpin_ = kCrossEndSpin;
    seriesControl_ = kCrossSeries1;
    // Only the marker leaves the field blank; zero and negative lags are shown as numbers.
    if (saved.fromLag != kLagNotSet) SetFieldTextF(kCrossFrom, "%ld", saved.fromLag);
    if (saved.toLag != kLagNotSet) SetFieldTextF(kCrossTo, "%ld", saved.toLag);
    SetCheck(kCrossCentred, saved.centred);
    SetCheck(kCrossCovariances, saved.covariances);
    SetCheck(kCrossQStats, saved.qstats);
    SetCheck(kCrossGraph, saved.graph);
    if (saved.dfc >= 0) SetFieldTextF(kCrossDfc, "%ld", saved.dfc);
    FocusControl(kCrossSeries1);
    ShowDegreesCorrection();
  }

  int Validate() override {
    if (!CheckDateFields(kCrossStartSpin, kCrossEndSpin)) return 0;
    if (!RequireSelection(kCrossSeries1) || !RequireSelection(kCrossSeries2)) return 0;
    if (!GetNewNameField(kCrossResults, 0)) return 0;
    double value = 0;
    // Neither lag is given a numeric bound, so leads (negative lags) pass as well as lags.
    if (GetRealField(kCrossFrom, &value, kNoNumberBound, false, kNoNumberBound) < 0) return 0;
    if (GetRealField(kCrossTo, &value, kNoNumberBound, false, kNoNumberBound) < 0) return 0;
    return DegreesCorrectionValid();
  }

  void ApplyResults() override {
    CrossSettings& saved = SavedCrossSettings();
    StartWizardLists();
    AddSeriesAndRange();
    saved.fromLag = ReadLag(kCrossFrom);
    saved.toLag = ReadLag(kCrossTo);
    if (saved.fromLag != kLagNotSet) AddFormatted(WizardOptions(), "FROM=%ld", saved.fromLag);
    if (saved.toLag != kLagNotSet) AddFormatted(WizardOptions(), "TO=%ld", saved.toLag);
    char name[17] = {};
    // An answer of 0 means a name was read; otherwise the RESULTS option is left out. At most 16
    // characters fit in name, so the option takes up to 24 of the buffer's 64.
    if (GetNameField(kCrossResults, name, false) == 0) {
      char option[64];
      FormatToBuffer(option, sizeof option, "%s=%s", "RESULTS", name);
      WizardOptions().Add(option);
    }
    saved.centred = IsChecked(kCrossCentred) ? 1 : 0;
    // Only the unticked box writes an option, while for covariances, below, it is the ticked one.
    if (!saved.centred) WizardOptions().Add("NOCENTER");
    saved.covariances = IsChecked(kCrossCovariances) ? 1 : 0;
    if (saved.covariances) WizardOptions().Add("COVARIANCES");
    saved.qstats = IsChecked(kCrossQStats) ? 1 : 0;
    if (saved.qstats) {
      WizardOptions().Add("QSTATS");
      double value = 0;
      // A correction of zero or less counts as not given and is stored as -1. The cast drops
      // fractions: 2.9 writes DFC=2, while 0.5 is stored as 0 and writes no DFC.
      const bool given = ReadDegreesCorrection(value) && value > 0;
      saved.dfc = given ? static_cast<int>(value) : -1;
      if (saved.dfc > 0) AddFormatted(WizardOptions(), "DFC=%ld", saved.dfc);
    }
    BeginInsertion();
    WriteInstructionLine("CROSS", &WizardOptions(), &WizardParameters(), 0);
    saved.graph = IsChecked(kCrossGraph) ? 1 : 0;
    if (saved.graph) {
      // Without a fresh start the graph procedure would get the options of CROSS; it is given only
      // the series, the range and NUMBER.
      StartWizardLists();
      AddSeriesAndRange();
      int lags = 0;
      // Takes the larger distance from zero, so lags from -12 to 8 give NUMBER=12. Unset lags are
      // skipped, as the marker's size would otherwise win; if both are unset or zero, lags stays 0
      // and NUMBER is omitted.
      for (const int lag : {saved.fromLag, saved.toLag})
        if (lag != kLagNotSet && std::abs(lag) > lags) lags = std::abs(lag);
      if (lags > 0) AddFormatted(WizardOptions(), "NUMBER=%ld", lags);
      WriteInstructionLine("@CROSSCORR", &WizardOptions(), &WizardParameters(), 0);
    }
    EndInsertion();
  }

  int GetHelpTopic(int* context, const char** topic) override {
    return WizardCommands().HelpOf(command::kCrossCorrelationsWizard, context, topic);
  }

 private:
  // The order matters: the first series, the second, then the range, the same for both
  // instructions.
  void AddSeriesAndRange() {
    AddSelectedSeries(kCrossSeries1, 0);
    AddSelectedSeries(kCrossSeries2, 0);
    AddRangeFields();
  }
  // The cast cuts towards zero, so -3.7 becomes -3. Any answer but 0 from GetRealField, such as
  // for a blank field, gives the marker.
  int ReadLag(int n) {
    double value = 0;
    return GetRealField(n, &value, kNoNumberBound, false, kNoNumberBound) == 0 ? static_cast<int>(value) : kLagNotSet;
  }
};

}  // namespace

std::unique_ptr<WizardDialogClass> MakeCrossDialog(WindowHost& host) {
  return std::make_unique<CrossDialogClass>(host);
}

void RunCrossWizard(WindowHost& host) { RunWizardDialog<CrossDialogClass>(host); }
