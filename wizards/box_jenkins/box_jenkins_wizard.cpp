/*
 * Builds one BOXJENK instruction, with its supplementary "#" lines, from the choices made in a
 * dialog. InitDialog loads the remembered settings into the controls, and OnControl keeps the
 * radio choices and the transfer list in members as they change. Validate reads the lag lists and
 * regressors into members that ApplyResults then uses, so it has to succeed first. ApplyResults
 * alone writes the remembered settings, so a cancelled dialog leaves them as they were.
 */
#include "wizards/box_jenkins/box_jenkins_wizard.h"

#include <string>

#include "core/app/requests_override.h"
#include "language/values/type_key.h"
#include "wizards/box_jenkins/box_jenkins_menu_commands.h"
#include "wizards/box_jenkins/box_jenkins_templates.h"
#include "wizards/box_jenkins/lag_vector_text.h"
#include "wizards/framework/pickers.h"
#include "wizards/framework/series_lists.h"
#include "wizards/framework/wizard_lists.h"
#include "wizards/framework/wizard_setup.h"
#include "wizards/wizard_commands.h"

namespace {

// These counts must match the runs of consecutive control numbers and the option table, because a
// choice is found by subtracting the first control of its run.
constexpr int kDifferencingChoices = 5;
constexpr int kConstantChoices = 3;
constexpr int kMaximumLikelihoodChoice = 1;

// The options of the differencing choices; None writes nothing.
constexpr const char* kDifferencingOptions[kDifferencingChoices] = {nullptr, "DIFFS=1", "DIFFS=2", "SDIFFS=1",
                                                                    "DIFFS=1,SDIFFS=1"};
// The ARMA parts in control order.
constexpr const char* kArmaOptions[4] = {"AR", "MA", "SAR", "SMA"};

// The regression form read while the person works in the dialog: a fault
// is not reported then, only on OK.
class BoxJenkQuietAlerts : public RequestsOverride {
 public:
  // Drops the message and returns 1 at once, so a parse of half-typed text can go on without
  // interrupting.
  int Alert(const char*) override { return 1; }
};

}  // namespace

BoxJenkDialogClass::BoxJenkDialogClass(WindowHost& host)
    : RegressionWizardDialogClass(host, BoxJenkDialogTemplate(), kBoxJenkControls) {}

BoxJenkDialogClass::~BoxJenkDialogClass() = default;

void BoxJenkDialogClass::InitDialog() {
  for (auto& lags : specificLags_) lags.clear();
  transferRecords_.clear();
  // The list refers to transferRecords_ and the select list points to the list, so they are made
  // in this order, over records already emptied.
  transferItems_ = std::make_unique<TransferItemList>(transferRecords_);
  transferList_ = std::make_unique<TransferItemSelectList>(transferItems_.get());
  AttachSelectList(kBoxJenkTransferList, transferList_.get());
  ListContentsChanged(kBoxJenkTransferList);
  for (const int group : {kBoxJenkDifferencingGroup, kBoxJenkEstimationGroup, kBoxJenkArmaGroup, kBoxJenkOtherInputs}) SubclassFramedGroup(group);

  const BoxJenkSettings& saved = SavedBoxJenkSettings();
  differencing_ = saved.differencing;
  constant_ = saved.constant;
  estimation_ = saved.estimation;
  SetRadioGroup(kBoxJenkNoDifferencing, kDifferencingChoices, differencing_);
  SetRadioGroup(kBoxJenkNoConstant, kConstantChoices, constant_);
  SetRadioGroup(kBoxJenkLeastSquares, 2, estimation_);
  // The stride of four leads to the count fields 24, 28, 32 and 36, for AR, MA, SAR and SMA.
  for (int k = 0; k < 4; ++k)
    SetFieldTextF(kBoxJenkArCount + k * kPartStride, "%ld", saved.counts[static_cast<std::size_t>(k)]);
  SetCheck(kBoxJenkApplyDifferences, saved.applyDifferences);

  startSpin_ = kBoxJenkStartSpin;
  endSpin_ = kBoxJenkEndSpin;
  seriesControl_ = kBoxJenkSeries;
  FillSeriesCombo(kBoxJenkSeries);
  FillComboFromEnumerator(kBoxJenkResiduals, SeriesNameEnumerator, nullptr);

  regressors_.Clear();
  // Runs late because it reads differencing_, the transfer list and the regressor field, which
  // must all be set up by now.
  UpdateApplyDifferences();
  FocusControl(kBoxJenkSeries);
}

// Parses the regressor field afresh rather than trusting regressors_, since the text may have been
// typed over. The box is enabled only with some differencing and at least one transfer row or
// regressor; differencing_ 2 with one transfer row is enough.
void BoxJenkDialogClass::UpdateApplyDifferences() {
  bool on = false;
  if (differencing_ != 0) {
    BoxJenkQuietAlerts quiet;
    int error = 0;
    // Text that does not parse counts as no regressors, so no partly read form is left in the
    // list.
    if (!regressors_.ParseText(FieldText(kBoxJenkRegressors).c_str(), &error)) regressors_.Clear();
    on = transferItems_->Count() > 0 || regressors_.Count() > 0;
  }
  EnableControl(kBoxJenkApplyDifferences, on);
}

// Clears the lag texts as well as the counts, because a lag list left behind would take precedence
// over its count in ApplyResults.
void BoxJenkDialogClass::ClearSettings() {
  for (int k = 0; k < 4; ++k) {
    SetFieldText(kBoxJenkArCount + k * kPartStride, "0");
    ClearFieldText(kBoxJenkArLags + k * kPartStride);
  }
}

int BoxJenkDialogClass::OnControl(int control, int message, int code) {
  if (message == kControlStep) {
    // The date spins go through the series range. The ARMA spins are 25, 29, 33 and 37, the values
    // for which control - 25 divides by four, and each one steps the count field numbered just
    // below it.
    if (control == kBoxJenkStartSpin || control == kBoxJenkEndSpin) {
      SpinDateField(control, control == kBoxJenkStartSpin, kRangeSeries, nullptr, code);
    } else if (control > kBoxJenkArCount && control <= kBoxJenkArCount + 3 * kPartStride + 1 &&
               (control - kBoxJenkArCount - 1) % kPartStride == 0) {
      StepIntegerField(control - 1, code, 0, kNoIntegerBound, 0);
    }
    UpdateApplyDifferences();
    // Steps end here, so they never reach the radio and button cases below.
    return 1;
  }
  if (control >= kBoxJenkNoDifferencing && control < kBoxJenkNoDifferencing + kDifferencingChoices) {
    // The choice is the offset in the run: control 15 gives 3, which is SDIFFS=1 in the option
    // table.
    differencing_ = control - kBoxJenkNoDifferencing;
    SetRadioGroup(kBoxJenkNoDifferencing, kDifferencingChoices, differencing_);
  } else if (control >= kBoxJenkNoConstant && control < kBoxJenkNoConstant + kConstantChoices) {
    constant_ = control - kBoxJenkNoConstant;
    SetRadioGroup(kBoxJenkNoConstant, kConstantChoices, constant_);
  } else if (control == kBoxJenkLeastSquares || control == kBoxJenkMaximumLikelihood) {
    estimation_ = control - kBoxJenkLeastSquares;
    SetRadioGroup(kBoxJenkLeastSquares, 2, estimation_);
  } else if (control == kBoxJenkClearSettings) {
    ClearSettings();
  } else if (control == kBoxJenkAddTransfer) {
    TransferItem item;
    // The item is added only when the dialog ends with OK. Rebuild must then run before the
    // control is told, since the new record has no row until it does.
    if (RunBJTransferDialog(Host(), item)) {
      transferRecords_.push_back(item);
      transferItems_->Rebuild();
      ListContentsChanged(kBoxJenkTransferList);
    }
  } else if (control == kBoxJenkRemoveTransfer) {
    // RemoveSelected rebuilds the rows itself, so only the control still has to be told.
    transferItems_->RemoveSelected();
    ListContentsChanged(kBoxJenkTransferList);
  } else if (control == kBoxJenkEditRegressors) {
    EditRegressors(kBoxJenkRegressors, regressors_);
  } else if (control == kBoxJenkGlsOptions) {
    // Sets maximum likelihood and the apply box, which ApplyResults needs for the GLS option, and
    // drops the constant. GLS is still written only if regressors are given.
    estimation_ = kMaximumLikelihoodChoice;
    constant_ = 0;
    SetRadioGroup(kBoxJenkLeastSquares, 2, estimation_);
    SetRadioGroup(kBoxJenkNoConstant, kConstantChoices, constant_);
    SetCheck(kBoxJenkApplyDifferences, 1);
  } else if (control == kBoxJenkApplyDifferences) {
    ToggleCheck(kBoxJenkApplyDifferences);
  }
  UpdateApplyDifferences();
  return 1;
}

// Stops at the first field that fails. The counts are only checked here and read again in
// ApplyResults, while the specific lags and regressors stay in their members for it.
int BoxJenkDialogClass::Validate() {
  if (!RequireSelection(kBoxJenkSeries) || !CheckDateFields(kBoxJenkStartSpin, kBoxJenkEndSpin)) return 0;
  double value = 0;
  for (int k = 0; k < 4; ++k)
    if (GetRealField(kBoxJenkArCount + k * kPartStride, &value, kNoNumberBound, false, 0) < 0) return 0;
  for (int k = 0; k < 4; ++k)
    if (!ReadLagListField(*this, kBoxJenkArLags + k * kPartStride, specificLags_[static_cast<std::size_t>(k)])) return 0;
  if (!GetNewNameField(kBoxJenkResiduals, 0) || !GetVariableNameField(kBoxJenkDefineEquation, typeid_::kEquation, 0) ||
      !ReadRegressorField(kBoxJenkRegressors, regressors_))
    return 0;
  // The two kinds of input exclude each other, so ApplyResults has at most one of them to write.
  if (regressors_.Count() > 0 && transferItems_->Count() > 0) {
    Requests().Alert("You can't use both transfer terms and other regressors");
    FocusControl(kBoxJenkRegressors);
    return 0;
  }
  return 1;
}

void BoxJenkDialogClass::ApplyResults() {
  StartWizardLists();
  StringArray& options = WizardOptions();
  StringArray& parameters = WizardParameters();
  BoxJenkSettings& saved = SavedBoxJenkSettings();
  const bool regressors = regressors_.Count() > 0;
  const bool inputs = transferItems_->Count() > 0;

  // The entry for no differencing is null and must be skipped.
  if (kDifferencingOptions[differencing_]) options.Add(kDifferencingOptions[differencing_]);
  saved.differencing = differencing_;
  if (inputs) options.AddFormat("INPUTS=%d", transferItems_->Count());
  // The box is read only when there are regressors or transfer inputs. Without them the remembered
  // choice stays for the next run.
  int apply = saved.applyDifferences;
  if (regressors || inputs) apply = saved.applyDifferences = IsChecked(kBoxJenkApplyDifferences);
  saved.estimation = estimation_;
  const bool maximumLikelihood = estimation_ == kMaximumLikelihoodChoice;
  // GLS replaces three options at once. With regressors and maximum likelihood but the box
  // unchecked, MAXL and REGRESSORS are written instead.
  if (regressors && maximumLikelihood && apply) {
    options.Add("GLS");
  } else {
    if (maximumLikelihood) options.Add("MAXL");
    // The test of differencing_ is needed because UpdateApplyDifferences disables the box without
    // unchecking it.
    if (apply && (regressors || inputs) && differencing_ != 0) options.Add("APPLYDIFFS");
    if (regressors) options.Add("REGRESSORS");
  }
  saved.constant = constant_;
  if (constant_ == 1) options.Add("CONST");
  if (constant_ == 2) options.Add("DEMEAN");
  for (int k = 0; k < 4; ++k) {
    const auto part = static_cast<std::size_t>(k);
    std::string vector;
    // Specific lags win over the count: "1 TO 4 12" for AR gives AR=||1,2,3,4,12||. The remembered
    // count of that part is then left alone.
    if (LagListToVectorText(specificLags_[part], vector)) {
      options.Add((std::string(kArmaOptions[part]) + "=" + vector).c_str());
      continue;
    }
    double count = 0;
    if (GetRealField(kBoxJenkArCount + k * kPartStride, &count, kNoNumberBound, false, 0) < 0) count = 0;
    // A fraction is cut off by the cast, and a count of zero writes no option.
    saved.counts[part] = static_cast<int>(count);
    if (saved.counts[part] > 0) options.AddFormat("%s=%d", kArmaOptions[part], saved.counts[part]);
  }
  // Room for 16 characters and the terminator; the buffer is used again for the residuals name
  // below.
  char name[17] = {};
  if (GetNameField(kBoxJenkDefineEquation, name, false) == 0) options.AddFormat("DEFINE=%s", name);

  // The order of these calls sets the order of the parameters: series, range, then residuals.
  AddSelectedSeries(kBoxJenkSeries, 1);
  AddRangeFields();
  if (GetNameField(kBoxJenkResiduals, name, false) == 0) parameters.Add(name);

  BeginInsertion();
  WriteInstructionLine("BOXJENK", &options, &parameters, 0);
  // The parameter list is shared by the lines written here, so it must be emptied or the series
  // and range would appear again on the "#" line.
  parameters.Clear();
  if (regressors) {
    regressors_.AppendTextsTo(parameters);
    WriteInstructionLine("#", nullptr, &parameters, 0);
  }
  WriteTransferLines();
  EndInsertion();
}

// Writes one "#" line per row, matching the number given in INPUTS. The tabs of the row text
// become spaces, so a series X with s 1, r 0 and b 2 is written as X 1 0 2.
void BoxJenkDialogClass::WriteTransferLines() {
  StringArray& parameters = WizardParameters();
  for (int row = 0; row < transferItems_->Count(); ++row) {
    std::string text = transferItems_->RowText(row);
    for (char& c : text)
      if (c == '\t') c = ' ';
    parameters.Clear();
    parameters.Add(text.c_str());
    WriteInstructionLine("#", nullptr, &parameters, 0);
  }
}

int BoxJenkDialogClass::GetHelpTopic(int* context, const char** topic) {
  return WizardCommands().HelpOf(command::kBoxJenkinsWizard, context, topic);
}

void RunBoxJenkWizard(WindowHost& host) { RunWizardDialog<BoxJenkDialogClass>(host); }
