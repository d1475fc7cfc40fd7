/*
 * Lets the user edit a wizard's list field by picking from the available series. The field's text
 * is parsed into a list, a picker dialog changes that list in place through a reference, and on OK
 * the list is written back as text. A parse fault stops the path before the picker opens and puts
 * the focus on the field. The regressor picker can also ask for lags, through the same lag-list
 * reader that other dialogs can use on their own fields.
 */
#include "wizards/framework/pickers.h"

#include <algorithm>

#include "core/app/window_requests.h"
#include "language/values/series_value.h"
#include "gui/framework/string_array.h"
#include "wizards/framework/picker_templates.h"

namespace {

// The listed series selected in a picker's available list, in list order.
std::vector<SERIES*> PickerSelectedSeries(const EList& list) {
  // The values of this list are SERIES pointers stored as integers. The result is a copy of them,
  // so changes to the chosen list do not disturb the loop over it.
  std::vector<SERIES*> selected;
  for (int i = 0; i < list.Count(); ++i)
    if (list.IsSelected(i)) selected.push_back(reinterpret_cast<SERIES*>(list.GetValue(i)));
  return selected;
}

// 1 when the list has a selection; else the message, the focus on its
// control, 0.
int PickerHasSelection(EDialog& dialog, const EList& list, int control, const char* message) {
  // OnControl stops on 0 before it changes anything, so the chosen list is left as it was.
  if (list.SelectedCount() > 0) return 1;
  Requests().Alert(message);
  dialog.FocusControl(control);
  return 0;
}

}  // namespace

int DepvarSelectList::FormatItem(EList::Value value, std::string& text) {
  const auto* s = reinterpret_cast<const SERIES*>(value);
  // A null value shows as an empty row.
  text = s ? s->DisplayName() : "";
  return 1;
}

int RegressItemSelect::FormatItem(EList::Value value, std::string& text) {
  text = items_->FormatItemText(static_cast<int>(value));
  return 1;
}

DepvarDialogClass::DepvarDialogClass(WindowHost& host, DepvarList& list)
    : EDialog(host, DepvarDialogTemplate(), kDepvarControls), chosen_(list) {}

DepvarDialogClass::~DepvarDialogClass() = default;

void DepvarDialogClass::InitDialog() {
  // The view works directly on the caller's list, so additions and removals take effect at once
  // and not only on OK.
  chosenList_ = std::make_unique<DepvarSelectList>(&chosen_);
  available_ = std::make_unique<SeriesSelectList>();
  AttachSelectList(kPickerChosen, chosenList_.get());
  AttachSelectList(kPickerAvailable, available_.get());
  FocusControl(kPickerAvailable);
}

// An event from a list acts as the button that goes with it: the available list adds, the chosen
// list removes. Each case that changes the list breaks out to the redraw at the end; the others
// return early.
int DepvarDialogClass::OnControl(int control, int message, int code) {
  EList& available = *available_->List();
  switch (control) {
    case kDepvarAdd:
    case kPickerAvailable: {
      if (!PickerHasSelection(*this, available, kPickerAvailable, "Select a series first")) return 1;
      // AddUnique keeps a series that is already chosen from being listed twice.
      for (SERIES* s : PickerSelectedSeries(available)) chosen_.AddUnique(reinterpret_cast<EList::Value>(s));
      break;
    }
    case kDepvarRemove:
    case kPickerChosen:
      if (!PickerHasSelection(*this, chosen_, kPickerChosen, "Select variable to drop")) return 1;
      chosen_.RemoveSelected();
      break;
    case kDepvarMoveUp: chosen_.MoveSelectedUp(); break;
    case kDepvarMoveDown: chosen_.MoveSelectedDown(); break;
    default: return 1;
  }
  // The list was changed behind its control, which must be told to show the new contents.
  ListContentsChanged(kPickerChosen);
  return 1;
}

int DepvarDialogClass::GetHelpTopic(int* context, const char** topic) {
  *context = kPickerHelpContext;
  *topic = kPickerHelpTopic;
  return 1;
}

RegressorsDialogClass::RegressorsDialogClass(WindowHost& host, RegressItemList& list)
    : WizardDialogClass(host, RegressorsDialogTemplate(), kRegressorsControls), regressors_(list) {}

RegressorsDialogClass::~RegressorsDialogClass() = default;

void RegressorsDialogClass::InitDialog() {
  // Lags from an earlier showing of the dialog are dropped.
  lags_.clear();
  // The series list is owned here and the view only points to it; it is declared before the view,
  // so it is destroyed after it.
  series_ = std::make_unique<SeriesList>(true);
  available_ = std::make_unique<SeriesSelectList>(series_.get(), kWizardListStyle);
  chosenList_ = std::make_unique<RegressItemSelect>(&regressors_);
  AttachSelectList(kPickerChosen, chosenList_.get());
  AttachSelectList(kPickerAvailable, available_.get());
  FocusControl(kPickerAvailable);
}

int RegressorsDialogClass::OnControl(int control, int message, int code) {
  switch (control) {
    case kRegressorsAdd:
    case kPickerAvailable:
    case kRegressorsAddLags: {
      if (!PickerHasSelection(*this, *series_, kPickerAvailable, "Select a series first")) return 1;
      const std::vector<SERIES*> selected = PickerSelectedSeries(*series_);
      if (control == kRegressorsAddLags) {
        // One selected series is named in the lag dialog; several share the general caption, since
        // the same lags go to each of them.
        const std::string caption = selected.size() == 1 ? selected[0]->DisplayName() : "Selected Series";
        // A cancelled lag dialog adds nothing.
        if (!RunPickLagsDialog(Host(), caption, lags_)) return 1;
        for (SERIES* s : selected) regressors_.AddLagList(s, lags_);
      } else {
        // Plain Add enters the series at lag 0, its current value.
        for (SERIES* s : selected) regressors_.AddLag(s, 0);
      }
      break;
    }
    case kRegressorsRemove:
    case kPickerChosen:
      if (!PickerHasSelection(*this, regressors_, kPickerChosen, "Select variable to drop")) return 1;
      regressors_.RemoveItems(0);
      break;
    default: return 1;
  }
  ListContentsChanged(kPickerChosen);
  return 1;
}

int RegressorsDialogClass::GetHelpTopic(int* context, const char** topic) {
  *context = kPickerHelpContext;
  *topic = kPickerHelpTopic;
  return 1;
}

PickLagsDialogClass::PickLagsDialogClass(WindowHost& host, const std::string& caption,
                                         std::vector<std::int32_t>& lags)
    : EDialog(host, PickLagsDialogTemplate(), kPickLagsControls), caption_(caption), lags_(lags) {}

void PickLagsDialogClass::InitDialog() {
  SetFieldText(kPickLagsCaption, caption_.c_str());
  FocusControl(kPickLagsLags);
}

// The lags are parsed straight into the caller's vector, so they are filled by the time RunModal
// returns for OK.
int PickLagsDialogClass::Validate() { return ReadLagListField(*this, kPickLagsLags, lags_); }

int RunPickLagsDialog(WindowHost& host, const std::string& caption, std::vector<std::int32_t>& lags) {
  PickLagsDialogClass dialog(host, caption, lags);
  return dialog.RunModal();
}

int ReadLagListField(EDialog& dialog, int n, std::vector<std::int32_t>& lags) {
  int error = 0;
  if (ParseLagList(DialogFieldText(dialog, n).c_str(), lags, &error)) return 1;
  // Equal start and end select nothing and just place the caret at the position where parsing
  // failed.
  dialog.SelectFieldText(n, error, error);
  dialog.FocusControl(n);
  return 0;
}

// Returns 1 only when the field was rewritten. After a cancel the field keeps its text, though the
// list may already hold changes made in the picker, so a caller should go by the result and not by
// the list.
int WizardDialogClass::EditVariableList(int n, DepvarList& list) {
  if (!list.ParseNames(FieldText(n).c_str())) {
    FocusControl(n);
    return 0;
  }
  DepvarDialogClass picker(Host(), list);
  if (!picker.RunModal()) return 0;
  WriteListField(n, list);
  return 1;
}

int RegressionWizardDialogClass::ReadRegressorField(int n, RegressItemList& list) {
  int error = 0;
  if (list.ParseText(FieldText(n).c_str(), &error)) return 1;
  SelectFieldText(n, error, error);
  FocusControl(n);
  return 0;
}

// Takes the same path as EditVariableList, but a text that cannot be parsed also gets the caret at
// the fault, through ReadRegressorField.
int RegressionWizardDialogClass::EditRegressors(int n, RegressItemList& list) {
  if (!ReadRegressorField(n, list)) return 0;
  RegressorsDialogClass picker(Host(), list);
  if (!picker.RunModal()) return 0;
  SetRegressorField(n, list);
  return 1;
}

// The items' texts are joined with blanks into one string, the form ReadRegressorField parses
// again on the next edit.
void RegressionWizardDialogClass::SetRegressorField(int n, const RegressItemList& list) {
  StringArray texts;
  list.AppendTextsTo(texts);
  SetMultilineText(n, JoinWithBlanks(texts).c_str());
}
