/*
 * Lets the user sort series into a base and an overlay list, set a style and labels for them, and
 * writes the result as a GRAPH instruction. The buttons handled in OnControl move series from
 * available_ into base_ or overlay_, and the select lists show those two item lists without owning
 * them. Validate checks the typed fields before ApplyResults reads them again to build the
 * options. The drop-down choices are held as row numbers in SavedGraphWizardSettings, and the same
 * numbers index the choice tables when the option words are written.
 */
#include "wizards/graph/graph_dialog.h"

#include <string>

#include "core/app/window_requests.h"
#include "gui/framework/dialog_field_rules.h"
#include "gui/framework/string_array.h"
#include "language/values/series_value.h"
#include "wizards/framework/wizard_lists.h"
#include "wizards/framework/wizard_setup.h"
#include "wizards/graph/graph_choices.h"
#include "wizards/graph/graph_dialog_template.h"
#include "wizards/graph/graph_menu_commands.h"
#include "wizards/wizard_commands.h"

namespace {

// GetRealField's value for "no bound".

const DialogTabPage kGraphPages[DialogTabSet::kPages] = {
    {"Labels", 17, 26, 0},
    {"Key/Legend", 27, 29, 0},
    {"Time Axis", 30, 37, 0},
    {"Y Axis", 38, 47, 0},
};

// Items go in by table order, so a combo row is also an index into the table; ApplyResults relies
// on that. The reset keeps earlier items from shifting the rows.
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

// An empty text and one of spaces alone both give npos, hence false; a tab counts as non-blank.
bool HasNonBlank(const std::string& text) { return text.find_first_not_of(' ') != std::string::npos; }

}  // namespace

GraphDialogClass::GraphDialogClass(WindowHost& host)
    : WizardDialogClass(host, GraphDialogTemplate(), kGraphWizardControls), tabs_(kGraphPages) {}

GraphDialogClass::~GraphDialogClass() = default;

void GraphDialogClass::InitDialog() {
  const GraphWizardSettings& saved = SavedGraphWizardSettings();
  available_ = std::make_unique<SeriesSelectList>();
  // The select lists point at base_ and overlay_, which are declared before them in the class and
  // so outlive them on destruction.
  baseList_ = std::make_unique<GraphItemSelectList>(&base_);
  overlayList_ = std::make_unique<GraphItemSelectList>(&overlay_);
  AttachSelectList(kGraphWizardBase, baseList_.get());
  AttachSelectList(kGraphWizardAvailable, available_.get());
  AttachSelectList(kGraphWizardOverlay, overlayList_.get());
  baseList_->ResetView();
  available_->ResetView();
  overlayList_->ResetView();

  FillChoices(*this, kGraphWizardBaseStyle, kGraphStyles, saved.baseStyle);
  FillChoices(*this, kGraphWizardOverlayStyle, kGraphStyles, saved.overlayStyle);
  FillChoices(*this, kGraphWizardKeyPosition, kGraphKeyPositions, saved.keyPosition);
  FillChoices(*this, kGraphWizardTimeLabels, kGraphTimeLabels, saved.timeLabels);
  FillChoices(*this, kGraphWizardValueLabels, kGraphValueLabels, saved.valueLabels);
  FillChoices(*this, kGraphWizardValueTicks, kGraphValueTicks, saved.valueTicks);
  SetCheck(kGraphWizardSameScale, saved.sameScale);
  SetCheck(kGraphWizardKeyBox, saved.keyBox);

  AttachTabControl(kGraphWizardPages, &tabs_);
  SelectTabPage(kGraphWizardPages, 0);
  // Runs after the saved choices are restored: with "Numbers" saved, the first-number field opens
  // enabled. The overlay controls start disabled, as no series has been added yet.
  UpdateControls();
}

void GraphDialogClass::OnTabPageSelected(int page) {
  // The series of the grid and shading combos go in when their page first
  // shows: with thousands of series, filling them at opening would cost
  // more than a frame.
  if (page != kTimeAxisPage || seriesCombosFilled_) return;
  // Without the flag each return to the page would fill the combos again.
  seriesCombosFilled_ = true;
  FillComboFromEnumerator(kGraphWizardGrid, OptionalSeriesNameEnumerator, nullptr);
  FillComboFromEnumerator(kGraphWizardShade, OptionalSeriesNameEnumerator, nullptr);
}

void GraphDialogClass::UpdateControls() {
  // Row 1 of kGraphTimeLabels is "Numbers", the one style that has a first number.
  const bool numbers = GetComboSelection(kGraphWizardTimeLabels) == 1;
  EnableControl(kGraphWizardFirstNumberLabel, numbers);
  EnableControl(kGraphWizardFirstNumber, numbers);
  const bool overlay = overlay_.Count() > 0;
  EnableControl(kGraphWizardOverlayStyle, overlay);
  EnableControl(kGraphWizardSameScale, overlay);
}

void GraphDialogClass::AddSeries(GraphItemList& list, int control) {
  // The cast holds as long as SeriesSelectList keeps a SeriesList behind List().
  SeriesList& series = *static_cast<SeriesList*>(available_->List());
  if (series.SelectedCount() == 0) {
    Requests().Alert("Select a series first");
    FocusControl(kGraphWizardAvailable);
    return;
  }
  // Copies the selected series in the order of the available list. They stay available and
  // selected here, so the same ones can be added to the other list next.
  for (int i = 0; i < series.Count(); ++i)
    if (series.IsSelected(i)) list.Add(series.SeriesAt(i));
  ListContentsChanged(control);
}

void GraphDialogClass::RemoveSeries(GraphItemList& list, int control) {
  if (list.SelectedCount() == 0) {
    Requests().Alert("Select variable to drop");
    FocusControl(control);
    return;
  }
  list.RemoveSelected();
  ListContentsChanged(control);
}

// Add and Remove change the overlay count and the time-label list changes the selection, so
// UpdateControls follows any message rather than chosen ones.
int GraphDialogClass::OnControl(int control, int message, int code) {
  switch (control) {
    case kGraphWizardAddBase: AddSeries(base_, kGraphWizardBase); break;
    case kGraphWizardAddOverlay: AddSeries(overlay_, kGraphWizardOverlay); break;
    case kGraphWizardRemoveBase: RemoveSeries(base_, kGraphWizardBase); break;
    case kGraphWizardRemoveOverlay: RemoveSeries(overlay_, kGraphWizardOverlay); break;
    case kGraphWizardSameScale:
    case kGraphWizardKeyBox: ToggleCheck(control); break;
    default: break;
  }
  UpdateControls();
  return 1;
}

bool GraphDialogClass::OptionalNumber(int n, double* value, double min) {
  // A result of 0 means a number was read, as ApplyResults uses it; a blank field passes with
  // another result that is not negative.
  return GetRealField(n, value, kNoNumberBound, false, min) >= 0;
}

int GraphDialogClass::Validate() {
  double value = 0;
  for (const int n : {kGraphWizardHeader, kGraphWizardSubheader, kGraphWizardVerticalLabel, kGraphWizardHorizontalLabel, kGraphWizardFooter})
    if (!CheckTextOptionField(n)) return 0;
  // Fields are checked whichever page is showing, and the first number even while it is disabled.
  // The log base is the one number with a lower bound, 0.
  return CheckExpressionField(kGraphWizardGrid) && CheckExpressionField(kGraphWizardShade) && OptionalNumber(kGraphWizardFirstNumber, &value, kNoNumberBound) &&
         OptionalNumber(kGraphWizardMaximum, &value, kNoNumberBound) && OptionalNumber(kGraphWizardMinimum, &value, kNoNumberBound) &&
         OptionalNumber(kGraphWizardLogBase, &value, 0);
}

void GraphDialogClass::ApplyResults() {
  GraphWizardSettings& saved = SavedGraphWizardSettings();
  saved.baseStyle = ChosenRow(*this, kGraphWizardBaseStyle);
  saved.overlayStyle = ChosenRow(*this, kGraphWizardOverlayStyle);
  saved.keyPosition = ChosenRow(*this, kGraphWizardKeyPosition);
  saved.timeLabels = ChosenRow(*this, kGraphWizardTimeLabels);
  saved.valueLabels = ChosenRow(*this, kGraphWizardValueLabels);
  saved.valueTicks = ChosenRow(*this, kGraphWizardValueTicks);
  // Remembered even when the overlay is empty, though OVSAME is then not written.
  saved.sameScale = IsChecked(kGraphWizardSameScale) != 0;

  StartWizardLists();
  // GRAPH takes the number of series as its parameter: two in the base and one in the overlay give
  // 3. It must equal the number of "#" lines written below.
  WizardParameters().AddFormat("%d", base_.Count() + overlay_.Count());
  AddWizardOption(kGraphStyles[static_cast<std::size_t>(saved.baseStyle)].word, "STYLE=");
  if (overlay_.Count() > 0) {
    AddWizardOption(kGraphStyles[static_cast<std::size_t>(saved.overlayStyle)].word, "OVERLAY=");
    // The count is written from two overlay series up; with a single one OVERLAY= stands alone.
    if (overlay_.Count() > 1) WizardOptions().AddFormat("OVCOUNT=%d", overlay_.Count());
    if (saved.sameScale) WizardOptions().Add("OVSAME");
  }
  AddTextOption(kGraphWizardHeader, "HEADER");
  AddTextOption(kGraphWizardSubheader, "SUBHEADER");
  AddTextOption(kGraphWizardVerticalLabel, "VLABEL");
  AddTextOption(kGraphWizardHorizontalLabel, "HLABEL");
  AddTextOption(kGraphWizardFooter, "FOOTER");
  if (const char* key = kGraphKeyPositions[static_cast<std::size_t>(saved.keyPosition)].word) {
    WizardOptions().AddFormat("KEY=%s", key);
    // The box is remembered only when a key is shown.
    saved.keyBox = IsChecked(kGraphWizardKeyBox) != 0;
    if (!saved.keyBox) WizardOptions().Add("NOKBOX");
  }
  double value = 0;
  if (saved.timeLabels == 2) {
    WizardOptions().Add("NOTICKS");
  } else if (saved.timeLabels == 1) {
    WizardOptions().Add("NODATES");
    // A blank field leaves NUMBER= out. The cast drops the fraction, so 12.7 becomes NUMBER=12.
    if (GetRealField(kGraphWizardFirstNumber, &value, kNoNumberBound, false, kNoNumberBound) == 0)
      WizardOptions().AddFormat("NUMBER=%ld", static_cast<long>(value));
  }
  const std::string grid = FieldText(kGraphWizardGrid), shade = FieldText(kGraphWizardShade);
  // The text goes out as typed, so a series name and a formula are handled alike. If the Time Axis
  // page was never opened the field is blank and no option is written.
  if (HasNonBlank(grid)) WizardOptions().Add(("GRID=" + grid).c_str());
  if (HasNonBlank(shade)) WizardOptions().Add(("SHADE=" + shade).c_str());
  if (const char* scale = kGraphValueLabels[static_cast<std::size_t>(saved.valueLabels)].word)
    WizardOptions().AddFormat("SCALE=%s", scale);
  if (const char* ticks = kGraphValueTicks[static_cast<std::size_t>(saved.valueTicks)].word) WizardOptions().Add(ticks);
  const struct {
    int n;
    const char* format;
  } numbers[] = {{kGraphWizardMaximum, "MAX=%g"}, {kGraphWizardMinimum, "MIN=%g"}, {kGraphWizardLogBase, "LOG=%g"}};
  // Validate has already applied the bounds, so the numbers are read without any. A maximum typed
  // as 2.50 is written as MAX=2.5, and a blank field writes nothing.
  for (const auto& f : numbers)
    if (GetRealField(f.n, &value, kNoNumberBound, false, kNoNumberBound) == 0) WizardOptions().AddFormat(f.format, value);

  BeginInsertion();
  WriteInstructionLine("GRAPH", &WizardOptions(), &WizardParameters(), 0);
  // Base before overlay: the instruction line carries only counts, so the order of the lines is
  // what tells the two groups apart.
  for (const GraphItemList* list : {&base_, &overlay_}) {
    for (int i = 0; i < list->Count(); ++i) {
      // The parameter list is shared and still holds the series count at first, then the previous
      // name; without the clearing these would appear on the next "#" line.
      WizardParameters().Clear();
      // A null series still gets its "#" line, without a name, which keeps the number of lines
      // equal to the count given to GRAPH.
      if (SERIES* s = list->SeriesAt(i)) WizardParameters().Add(s->DisplayName());
      WriteInstructionLine("#", nullptr, &WizardParameters(), 0);
    }
  }
  EndInsertion();
}

int GraphDialogClass::GetHelpTopic(int* context, const char** topic) {
  return WizardCommands().HelpOf(command::kGraphWizard, context, topic);
}

void RunGraphWizard(WindowHost& host) { RunWizardDialog<GraphDialogClass>(host); }
