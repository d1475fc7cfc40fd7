#include "wizards/graph/graph_dialog.h"

#include <string>

#include "core/app/framework_hooks.h"
#include "gui/framework/dialog_field_rules.h"
#include "gui/framework/help_contexts.h"
#include "gui/framework/string_array.h"
#include "language/values/series_value.h"
#include "wizards/framework/wizard_lists.h"
#include "wizards/graph/graph_choices.h"
#include "wizards/graph/graph_dialog_template.h"

namespace {

// GetRealField's value for "no bound".

const DialogTabPage kGraphPages[DialogTabSet::kPages] = {
    {"Labels", 17, 26, 0},
    {"Key/Legend", 27, 29, 0},
    {"Time Axis", 30, 37, 0},
    {"Y Axis", 38, 47, 0},
};

template <std::size_t N>
void FillChoices(EDialog& dialog, int n, const std::array<GraphChoice, N>& choices, int selected) {
  dialog.ResetCombo(n);
  for (const GraphChoice& c : choices) dialog.AddComboItems(n, c.text);
  dialog.SetComboSelection(n, selected);
}

// The chosen row of a drop-down list, the first when none.
int ChosenRow(EDialog& dialog, int n) {
  const int row = dialog.GetComboSelection(n);
  return row < 0 ? 0 : row;
}

bool HasNonBlank(const std::string& text) { return text.find_first_not_of(' ') != std::string::npos; }

}  // namespace

GraphWizardSettings& SavedGraphWizardSettings() {
  static GraphWizardSettings settings;
  return settings;
}

GraphDialogClass::GraphDialogClass(WindowHost& host)
    : WizardDialogClass(host, GraphDialogTemplate(), kControls), tabs_(kGraphPages) {}

GraphDialogClass::~GraphDialogClass() = default;

void GraphDialogClass::InitDialog() {
  const GraphWizardSettings& saved = SavedGraphWizardSettings();
  available_ = std::make_unique<SeriesSelectList>();
  baseList_ = std::make_unique<GraphItemSelectList>(&base_);
  overlayList_ = std::make_unique<GraphItemSelectList>(&overlay_);
  AttachSelectList(kBase, baseList_.get());
  AttachSelectList(kAvailable, available_.get());
  AttachSelectList(kOverlay, overlayList_.get());
  baseList_->ResetView();
  available_->ResetView();
  overlayList_->ResetView();

  FillChoices(*this, kBaseStyle, kGraphStyles, saved.baseStyle);
  FillChoices(*this, kOverlayStyle, kGraphStyles, saved.overlayStyle);
  FillChoices(*this, kKeyPosition, kGraphKeyPositions, saved.keyPosition);
  FillChoices(*this, kTimeLabels, kGraphTimeLabels, saved.timeLabels);
  FillChoices(*this, kValueLabels, kGraphValueLabels, saved.valueLabels);
  FillChoices(*this, kValueTicks, kGraphValueTicks, saved.valueTicks);
  SetCheck(kSameScale, saved.sameScale);
  SetCheck(kKeyBox, saved.keyBox);

  AttachTabControl(kPages, &tabs_);
  SelectTabPage(kPages, 0);
  UpdateControls();
}

void GraphDialogClass::OnTabPageSelected(int page) {
  // The series of the grid and shading combos go in when their page first
  // shows: with thousands of series, filling them at opening would cost
  // more than a frame.
  if (page != kTimeAxisPage || seriesCombosFilled_) return;
  seriesCombosFilled_ = true;
  FillComboFromEnumerator(kGrid, OptionalSeriesNameEnumerator, nullptr);
  FillComboFromEnumerator(kShade, OptionalSeriesNameEnumerator, nullptr);
}

void GraphDialogClass::UpdateControls() {
  const bool numbers = GetComboSelection(kTimeLabels) == 1;
  EnableControl(kFirstNumberLabel, numbers);
  EnableControl(kFirstNumber, numbers);
  const bool overlay = overlay_.Count() > 0;
  EnableControl(kOverlayStyle, overlay);
  EnableControl(kSameScale, overlay);
}

void GraphDialogClass::AddSeries(GraphItemList& list, int control) {
  SeriesList& series = *static_cast<SeriesList*>(available_->List());
  if (series.SelectedCount() == 0) {
    AlertHook("Select a series first");
    FocusControl(kAvailable);
    return;
  }
  for (int i = 0; i < series.Count(); ++i)
    if (series.IsSelected(i)) list.Add(series.SeriesAt(i));
  ListContentsChanged(control);
}

void GraphDialogClass::RemoveSeries(GraphItemList& list, int control) {
  if (list.SelectedCount() == 0) {
    AlertHook("Select variable to drop");
    FocusControl(control);
    return;
  }
  list.RemoveSelected();
  ListContentsChanged(control);
}

int GraphDialogClass::OnControl(int control, int message, int code) {
  switch (control) {
    case kAddBase: AddSeries(base_, kBase); break;
    case kAddOverlay: AddSeries(overlay_, kOverlay); break;
    case kRemoveBase: RemoveSeries(base_, kBase); break;
    case kRemoveOverlay: RemoveSeries(overlay_, kOverlay); break;
    case kSameScale:
    case kKeyBox: ToggleCheck(control); break;
    default: break;
  }
  UpdateControls();
  return 1;
}

bool GraphDialogClass::OptionalNumber(int n, double* value, double min) {
  return GetRealField(n, value, kNoNumberBound, false, min) >= 0;
}

int GraphDialogClass::Validate() {
  double value = 0;
  for (const int n : {kHeader, kSubheader, kVerticalLabel, kHorizontalLabel, kFooter})
    if (!CheckTextOptionField(n)) return 0;
  return CheckExpressionField(kGrid) && CheckExpressionField(kShade) && OptionalNumber(kFirstNumber, &value, kNoNumberBound) &&
         OptionalNumber(kMaximum, &value, kNoNumberBound) && OptionalNumber(kMinimum, &value, kNoNumberBound) &&
         OptionalNumber(kLogBase, &value, 0);
}

void GraphDialogClass::ApplyResults() {
  GraphWizardSettings& saved = SavedGraphWizardSettings();
  saved.baseStyle = ChosenRow(*this, kBaseStyle);
  saved.overlayStyle = ChosenRow(*this, kOverlayStyle);
  saved.keyPosition = ChosenRow(*this, kKeyPosition);
  saved.timeLabels = ChosenRow(*this, kTimeLabels);
  saved.valueLabels = ChosenRow(*this, kValueLabels);
  saved.valueTicks = ChosenRow(*this, kValueTicks);
  saved.sameScale = IsChecked(kSameScale) != 0;

  StartWizardLists();
  WizardParameters().AddFormat("%d", base_.Count() + overlay_.Count());
  AddWizardOption(kGraphStyles[static_cast<std::size_t>(saved.baseStyle)].word, "STYLE=");
  if (overlay_.Count() > 0) {
    AddWizardOption(kGraphStyles[static_cast<std::size_t>(saved.overlayStyle)].word, "OVERLAY=");
    if (overlay_.Count() > 1) WizardOptions().AddFormat("OVCOUNT=%d", overlay_.Count());
    if (saved.sameScale) WizardOptions().Add("OVSAME");
  }
  AddTextOption(kHeader, "HEADER");
  AddTextOption(kSubheader, "SUBHEADER");
  AddTextOption(kVerticalLabel, "VLABEL");
  AddTextOption(kHorizontalLabel, "HLABEL");
  AddTextOption(kFooter, "FOOTER");
  if (const char* key = kGraphKeyPositions[static_cast<std::size_t>(saved.keyPosition)].word) {
    WizardOptions().AddFormat("KEY=%s", key);
    // The box is remembered only when a key is shown.
    saved.keyBox = IsChecked(kKeyBox) != 0;
    if (!saved.keyBox) WizardOptions().Add("NOKBOX");
  }
  double value = 0;
  if (saved.timeLabels == 2) {
    WizardOptions().Add("NOTICKS");
  } else if (saved.timeLabels == 1) {
    WizardOptions().Add("NODATES");
    if (GetRealField(kFirstNumber, &value, kNoNumberBound, false, kNoNumberBound) == 0)
      WizardOptions().AddFormat("NUMBER=%ld", static_cast<long>(value));
  }
  const std::string grid = FieldText(kGrid), shade = FieldText(kShade);
  if (HasNonBlank(grid)) WizardOptions().Add(("GRID=" + grid).c_str());
  if (HasNonBlank(shade)) WizardOptions().Add(("SHADE=" + shade).c_str());
  if (const char* scale = kGraphValueLabels[static_cast<std::size_t>(saved.valueLabels)].word)
    WizardOptions().AddFormat("SCALE=%s", scale);
  if (const char* ticks = kGraphValueTicks[static_cast<std::size_t>(saved.valueTicks)].word) WizardOptions().Add(ticks);
  const struct {
    int n;
    const char* format;
  } numbers[] = {{kMaximum, "MAX=%g"}, {kMinimum, "MIN=%g"}, {kLogBase, "LOG=%g"}};
  for (const auto& f : numbers)
    if (GetRealField(f.n, &value, kNoNumberBound, false, kNoNumberBound) == 0) WizardOptions().AddFormat(f.format, value);

  BeginInsertion();
  WriteInstructionLine("GRAPH", &WizardOptions(), &WizardParameters(), 0);
  for (const GraphItemList* list : {&base_, &overlay_}) {
    for (int i = 0; i < list->Count(); ++i) {
      WizardParameters().Clear();
      if (SERIES* s = list->SeriesAt(i)) WizardParameters().Add(s->DisplayName());
      WriteInstructionLine("#", nullptr, &WizardParameters(), 0);
    }
  }
  EndInsertion();
}

int GraphDialogClass::GetHelpTopic(int* context, const char** topic) {
  *context = kGraphWizardHelpContext;
  *topic = "dialoggraphwizard";
  return 1;
}

void RunGraphWizard(WindowHost& host) {
  GraphDialogClass dialog(host);
  dialog.RunModal();
}
