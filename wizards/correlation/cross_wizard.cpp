// "Cross Correlations": CROSS on two series and, on request, the graph
// procedure @CROSSCORR over as many lags as the larger lag bound.
#include <cstdlib>

#include "core/text/format.h"
#include "gui/framework/dialog_field_rules.h"
#include "gui/framework/help_contexts.h"
#include "wizards/correlation/correlation_templates.h"
#include "wizards/correlation/correlation_wizards.h"
#include "wizards/framework/series_lists.h"
#include "wizards/framework/wizard_dialog.h"
#include "wizards/framework/wizard_lists.h"

namespace {

constexpr int kCrossControls = 26;
constexpr int kLagNotSet = -32766;

class CrossDialogClass : public WizardDialogClass {
 public:
  enum {
    kSeries1 = 4,
    kSeries2 = 6,
    kStartSpin = 10,
    kEndSpin = 12,
    kResults = 14,
    kFrom = 16,
    kTo = 18,
    kQStats = 21,
    kDfcLabel = 22,
    kDfc = 23,
    kGraph = 24,
    kCentred = 25,
    kCovariances = 26
  };

  explicit CrossDialogClass(WindowHost& host) : WizardDialogClass(host, CrossDialogTemplate(), kCrossControls) {}

  void InitDialog() override {
    const CrossSettings& saved = SavedCrossSettings();
    FillSeriesCombo(kSeries1);
    FillSeriesCombo(kSeries2);
    FillComboFromEnumerator(kResults, SeriesNameEnumerator, nullptr);
    startSpin_ = kStartSpin;
    endSpin_ = kEndSpin;
    seriesControl_ = kSeries1;
    if (saved.fromLag != kLagNotSet) SetFieldTextF(kFrom, "%ld", saved.fromLag);
    if (saved.toLag != kLagNotSet) SetFieldTextF(kTo, "%ld", saved.toLag);
    SetCheck(kCentred, saved.centred);
    SetCheck(kCovariances, saved.covariances);
    SetCheck(kQStats, saved.qstats);
    SetCheck(kGraph, saved.graph);
    if (saved.dfc >= 0) SetFieldTextF(kDfc, "%ld", saved.dfc);
    FocusControl(kSeries1);
    ShowDegreesCorrection();
  }

  int OnControl(int control, int message, int code) override {
    if (message == kControlStep && (control == kStartSpin || control == kEndSpin))
      SpinDateField(control, control == kStartSpin, kRangeSeries, nullptr, code);
    else if (control == kQStats || control == kGraph || control == kCentred || control == kCovariances)
      ToggleCheck(control);
    ShowDegreesCorrection();
    return 1;
  }

  int Validate() override {
    if (!CheckDateFields(kStartSpin, kEndSpin)) return 0;
    if (!RequireSelection(kSeries1) || !RequireSelection(kSeries2)) return 0;
    if (!GetNewNameField(kResults, 0)) return 0;
    double value = 0;
    if (GetRealField(kFrom, &value, kNoNumberBound, false, kNoNumberBound) < 0) return 0;
    if (GetRealField(kTo, &value, kNoNumberBound, false, kNoNumberBound) < 0) return 0;
    if (IsChecked(kQStats) && GetRealField(kDfc, &value, kNoNumberBound, false, 0) < 0) return 0;
    return 1;
  }

  void ApplyResults() override {
    CrossSettings& saved = SavedCrossSettings();
    StartWizardLists();
    AddSeriesAndRange();
    saved.fromLag = ReadLag(kFrom);
    saved.toLag = ReadLag(kTo);
    if (saved.fromLag != kLagNotSet) AddFormatted(WizardOptions(), "FROM=%ld", saved.fromLag);
    if (saved.toLag != kLagNotSet) AddFormatted(WizardOptions(), "TO=%ld", saved.toLag);
    char name[17] = {};
    if (GetNameField(kResults, name, false) == 0) {
      char option[64];
      FormatToBuffer(option, sizeof option, "%s=%s", "RESULTS", name);
      WizardOptions().Add(option);
    }
    saved.centred = IsChecked(kCentred) ? 1 : 0;
    if (!saved.centred) WizardOptions().Add("NOCENTER");
    saved.covariances = IsChecked(kCovariances) ? 1 : 0;
    if (saved.covariances) WizardOptions().Add("COVARIANCES");
    saved.qstats = IsChecked(kQStats) ? 1 : 0;
    if (saved.qstats) {
      WizardOptions().Add("QSTATS");
      double value = 0;
      const bool given = GetRealField(kDfc, &value, kNoNumberBound, false, 0) == 0 && value > 0;
      saved.dfc = given ? static_cast<int>(value) : -1;
      if (saved.dfc > 0) AddFormatted(WizardOptions(), "DFC=%ld", saved.dfc);
    }
    BeginInsertion();
    WriteInstructionLine("CROSS", &WizardOptions(), &WizardParameters(), 0);
    saved.graph = IsChecked(kGraph) ? 1 : 0;
    if (saved.graph) {
      StartWizardLists();
      AddSeriesAndRange();
      int lags = 0;
      for (const int lag : {saved.fromLag, saved.toLag})
        if (lag != kLagNotSet && std::abs(lag) > lags) lags = std::abs(lag);
      if (lags > 0) AddFormatted(WizardOptions(), "NUMBER=%ld", lags);
      WriteInstructionLine("@CROSSCORR", &WizardOptions(), &WizardParameters(), 0);
    }
    EndInsertion();
  }

  int GetHelpTopic(int* context, const char** topic) override {
    *context = kCrossCorrelationsHelpContext;
    *topic = "dialogcrosscorrelationswizard";
    return 1;
  }

 private:
  void AddSeriesAndRange() {
    AddSelectedSeries(kSeries1, 0);
    AddSelectedSeries(kSeries2, 0);
    AddRangeFields();
  }
  int ReadLag(int n) {
    double value = 0;
    return GetRealField(n, &value, kNoNumberBound, false, kNoNumberBound) == 0 ? static_cast<int>(value) : kLagNotSet;
  }
  void ShowDegreesCorrection() {
    const bool on = IsChecked(kQStats);
    for (const int n : {kDfcLabel, kDfc}) {
      SetControlShown(n, on);
      EnableControl(n, on);
    }
  }
};

}  // namespace

CrossSettings& SavedCrossSettings() {
  static CrossSettings settings;
  return settings;
}

std::unique_ptr<WizardDialogClass> MakeCrossDialog(WindowHost& host) {
  return std::make_unique<CrossDialogClass>(host);
}

void RunCrossWizard(WindowHost& host) { MakeCrossDialog(host)->RunModal(); }
