// "Autocorrelations": CORRELATE on one series and, on request, the graph
// procedure @ACF with the same settings.
#include "gui/framework/dialog_field_rules.h"
#include "gui/framework/help_contexts.h"
#include "wizards/correlation/correlation_templates.h"
#include "wizards/correlation/correlation_wizards.h"
#include "wizards/framework/series_lists.h"
#include "wizards/framework/wizard_dialog.h"
#include "wizards/framework/wizard_lists.h"

namespace {

constexpr int kCorrsControls = 23;
constexpr int kYule = 0;

class CorrsDialogClass : public WizardDialogClass {
 public:
  enum {
    kSeries = 4,
    kStartSpin = 8,
    kEndSpin = 10,
    kOptions = 11,
    kNumber = 13,
    kMethod = 15,
    kCorrs = 17,
    kPartials = 19,
    kQStats = 20,
    kDfcLabel = 21,
    kDfc = 22,
    kGraph = 23
  };

  explicit CorrsDialogClass(WindowHost& host) : WizardDialogClass(host, CorrsDialogTemplate(), kCorrsControls) {}

  void InitDialog() override {
    const CorrsSettings& saved = SavedCorrsSettings();
    SubclassFramedGroup(kOptions);
    FillSeriesCombo(kSeries);
    FillComboFromEnumerator(kCorrs, SeriesNameEnumerator, nullptr);
    FillComboFromEnumerator(kPartials, SeriesNameEnumerator, nullptr);
    AddComboItems(kMethod, "Yule\nBurg");
    SetComboSelection(kMethod, saved.method);
    startSpin_ = kStartSpin;
    endSpin_ = kEndSpin;
    seriesControl_ = kSeries;
    SetCheck(kGraph, saved.graph);
    if (saved.number > 0) SetFieldTextF(kNumber, "%ld", saved.number);
    SetCheck(kQStats, saved.qstats);
    if (saved.dfc > 0) SetFieldTextF(kDfc, "%ld", saved.dfc);
    ShowDegreesCorrection();
    FocusControl(kSeries);
  }

  int OnControl(int control, int message, int code) override {
    if (message == kControlStep && (control == kStartSpin || control == kEndSpin))
      SpinDateField(control, control == kStartSpin, kRangeSeries, nullptr, code);
    else if (control == kQStats || control == kGraph)
      ToggleCheck(control);
    ShowDegreesCorrection();
    return 1;
  }

  int Validate() override {
    if (!RequireSelection(kSeries)) return 0;
    if (!CheckDateFields(kStartSpin, kEndSpin)) return 0;
    double value = 0;
    if (GetRealField(kNumber, &value, kNoNumberBound, false, 1) < 0) return 0;
    if (IsChecked(kQStats) && GetRealField(kDfc, &value, kNoNumberBound, false, 0) < 0) return 0;
    return GetNewNameField(kCorrs, 0) && GetNewNameField(kPartials, 0);
  }

  void ApplyResults() override {
    CorrsSettings& saved = SavedCorrsSettings();
    StartWizardLists();
    AddSelectedSeries(kSeries, 1);
    AddRangeFields();
    BeginInsertion();
    double value = 0;
    saved.number = GetRealField(kNumber, &value, kNoNumberBound, false, 1) == 0 ? static_cast<int>(value) : -1;
    if (saved.number >= 0) AddFormatted(WizardOptions(), "NUMBER=%ld", saved.number);
    saved.qstats = IsChecked(kQStats) ? 1 : 0;
    if (saved.qstats) {
      WizardOptions().Add("QSTATS");
      saved.dfc = GetRealField(kDfc, &value, kNoNumberBound, false, 0) == 0 ? static_cast<int>(value) : -1;
      if (saved.dfc >= 0) AddFormatted(WizardOptions(), "DFC=%ld", saved.dfc);
    }
    AddWizardOption(FieldText(kCorrs).substr(0, 16).c_str(), "CORRS=");
    AddWizardOption(FieldText(kPartials).substr(0, 16).c_str(), "PARTIALS=");
    saved.method = GetComboSelection(kMethod) == 1 ? 1 : kYule;
    if (saved.method == kYule) WizardOptions().Add("METHOD=YULE");
    WriteInstructionLine("CORRELATE", &WizardOptions(), &WizardParameters(), 0);
    saved.graph = IsChecked(kGraph) ? 1 : 0;
    if (saved.graph) {
      StartWizardLists();
      AddSelectedSeries(kSeries, 1);
      AddRangeFields();
      if (saved.number > 0) AddFormatted(WizardOptions(), "NUMBER=%ld", saved.number);
      if (saved.method == kYule) WizardOptions().Add("METHOD=YULE");
      if (saved.qstats) {
        WizardOptions().Add("QSTATS");
        if (saved.dfc > 0) AddFormatted(WizardOptions(), "DFC=%ld", saved.dfc);
      }
      WriteInstructionLine("@ACF", &WizardOptions(), &WizardParameters(), 0);
    }
    EndInsertion();
  }

  int GetHelpTopic(int* context, const char** topic) override {
    *context = kCorrelationsHelpContext;
    *topic = "dialogautocorrelationswizard";
    return 1;
  }

 private:
  void ShowDegreesCorrection() {
    const bool on = IsChecked(kQStats);
    for (const int n : {kDfcLabel, kDfc}) {
      SetControlShown(n, on);
      EnableControl(n, on);
    }
  }
};

}  // namespace

CorrsSettings& SavedCorrsSettings() {
  static CorrsSettings settings;
  return settings;
}

std::unique_ptr<WizardDialogClass> MakeCorrsDialog(WindowHost& host) {
  return std::make_unique<CorrsDialogClass>(host);
}

void RunCorrsWizard(WindowHost& host) { MakeCorrsDialog(host)->RunModal(); }
