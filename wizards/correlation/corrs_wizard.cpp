// "Autocorrelations": CORRELATE on one series and, on request, the graph
// procedure @ACF with the same settings.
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

// Index of Yule in the method combo, which InitDialog fills with Yule first and Burg second; the
// two must stay in step.
constexpr int kYule = 0;

// InitDialog shows the saved settings, Validate only checks the fields, and ApplyResults reads
// them again, so no parsed value is carried between the two. ApplyResults stores what it reads in
// the saved settings and builds the @ACF line from those stored values, which is why they must be
// updated before the graph step.
class CorrsDialogClass : public CorrelationDialogClass {
 public:
  explicit CorrsDialogClass(WindowHost& host)
      : CorrelationDialogClass(host, CorrsDialogTemplate(), kCorrsControls,
                               {kCorrsStartSpin, kCorrsEndSpin, kCorrsQStats, kCorrsDfcLabel, kCorrsDfc, {kCorrsQStats, kCorrsGraph}}) {}

  void InitDialog() override {
    const CorrsSettings& saved = SavedCorrsSettings();
    SubclassFramedGroup(kCorrsOptions);
    FillSeriesCombo(kCorrsSeries);
    FillComboFromEnumerator(kCorrsCorrelations, SeriesNameEnumerator, nullptr);
    FillComboFromEnumerator(kCorrsPartials, SeriesNameEnumerator, nullptr);
    AddComboItems(kCorrsMethod, "Yule\nBurg");
    SetComboSelection(kCorrsMethod, saved.method);
    startSpin_ = kCorrsStartSpin;
    endSpin_ = kCorrsEndSpin;
    seriesControl_ = kCorrsSeries;
    SetCheck(kCorrsGraph, saved.graph);
    // The -1 that marks a blank number fails this test, so the field stays empty instead of
    // showing -1.
    if (saved.number > 0) SetFieldTextF(kCorrsNumber, "%ld", saved.number);
    SetCheck(kCorrsQStats, saved.qstats);
    if (saved.dfc > 0) SetFieldTextF(kCorrsDfc, "%ld", saved.dfc);
    ShowDegreesCorrection();
    FocusControl(kCorrsSeries);
  }

  // The first check that fails ends the method with 0. GetRealField refuses a number with a
  // negative answer, while ApplyResults takes 0 to mean that a value was read; other answers pass
  // here and are stored there as -1.
  int Validate() override {
    if (!RequireSelection(kCorrsSeries)) return 0;
    if (!CheckDateFields(kCorrsStartSpin, kCorrsEndSpin)) return 0;
    double value = 0;
    if (GetRealField(kCorrsNumber, &value, kNoNumberBound, false, 1) < 0) return 0;
    if (!DegreesCorrectionValid()) return 0;
    return GetNewNameField(kCorrsCorrelations, 0) && GetNewNameField(kCorrsPartials, 0);
  }

  void ApplyResults() override {
    CorrsSettings& saved = SavedCorrsSettings();
    StartWizardLists();
    AddSelectedSeries(kCorrsSeries, 1);
    AddRangeFields();
    BeginInsertion();
    double value = 0;
    // The cast drops a fraction, so an entry of 24.7 is remembered as 24 and written as NUMBER=24.
    saved.number = GetRealField(kCorrsNumber, &value, kNoNumberBound, false, 1) == 0 ? static_cast<int>(value) : -1;
    if (saved.number >= 0) AddFormatted(WizardOptions(), "NUMBER=%ld", saved.number);
    saved.qstats = IsChecked(kCorrsQStats) ? 1 : 0;
    // The correction is read only with the Q statistics ticked. Otherwise no DFC option is written
    // and saved.dfc keeps its earlier value for the next opening.
    if (saved.qstats) {
      WizardOptions().Add("QSTATS");
      saved.dfc = ReadDegreesCorrection(value) ? static_cast<int>(value) : -1;
      if (saved.dfc >= 0) AddFormatted(WizardOptions(), "DFC=%ld", saved.dfc);
    }
    // Both result names are cut to 16 characters before they become options; a longer text loses
    // its tail.
    AddWizardOption(FieldText(kCorrsCorrelations).substr(0, 16).c_str(), "CORRS=");
    AddWizardOption(FieldText(kCorrsPartials).substr(0, 16).c_str(), "PARTIALS=");
    // Anything but index 1, including no selection, counts as Yule. For Burg no METHOD option is
    // written at all.
    saved.method = GetComboSelection(kCorrsMethod) == 1 ? 1 : kYule;
    if (saved.method == kYule) WizardOptions().Add("METHOD=YULE");
    WriteInstructionLine("CORRELATE", &WizardOptions(), &WizardParameters(), 0);
    saved.graph = IsChecked(kCorrsGraph) ? 1 : 0;
    if (saved.graph) {
      // The lists are begun again for the second line, and the series and range added anew,
      // because @ACF is not given the CORRS and PARTIALS names of the first.
      StartWizardLists();
      AddSelectedSeries(kCorrsSeries, 1);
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
    return WizardCommands().HelpOf(command::kAutocorrelationsWizard, context, topic);
  }

};

}  // namespace

std::unique_ptr<WizardDialogClass> MakeCorrsDialog(WindowHost& host) {
  return std::make_unique<CorrsDialogClass>(host);
}

void RunCorrsWizard(WindowHost& host) { RunWizardDialog<CorrsDialogClass>(host); }
