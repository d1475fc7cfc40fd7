/*
 * Connects a wizard dialog to the window that receives its text, and handles its series combos. A
 * combo row is the series' position among the listed ones, so preselecting goes through
 * ListedSeriesPosition and reading back through ListedSeriesAt. AddSelectedSeries adds nothing
 * when no row is selected, so RequireSelection has to come first where a series is needed.
 */
#include "wizards/framework/wizard_dialog.h"

#include "core/app/window_requests.h"
#include "language/values/series_value.h"
#include "wizards/framework/series_lists.h"
#include "wizards/framework/text_window_sink.h"
#include "wizards/framework/wizard_lists.h"
#include "wizards/framework/wizard_state.h"

WizardDialogClass::WizardDialogClass(WindowHost& host, platform::DialogTemplate dialog, int n)
    : EDialog(host, std::move(dialog), n), WizardText(nullptr) {
  if (ETextDocument* input = WizardInputWindow(host)) {
    windowSink_ = std::make_unique<TextWindowSink>(*input);
    SetSink(windowSink_.get());
  }
}

// Defined here because the header only declares TextWindowSink, and unique_ptr needs the complete
// type to delete it.
WizardDialogClass::~WizardDialogClass() = default;

std::string DialogFieldText(EDialog& dialog, int n) {
  if (n < 1 || n > dialog.ControlCount() || dialog.Window() == platform::kNoWindow) return {};
  return dialog.Host().System()->TemplateDialogs().Text(dialog.Window(), dialog.ControlToId(n));
}

int WizardDialogClass::RefuseField(int n, const char* message) {
  Requests().Alert(message);
  SelectFieldText(n, 0, 32767);
  FocusControl(n);
  return 0;
}

int WizardDialogClass::FillSeriesCombo(int n) {
  FillComboFromEnumerator(n, SeriesNameEnumerator, nullptr);
  int position = -1;
  if (GetComboCount(n) == 1) {
    position = 0;
  } else {
    const std::vector<std::int32_t> selected = SeriesWindowSelection();
    if (!selected.empty()) position = ListedSeriesPosition(TableSeries(selected.front()));
    if (position < 0) position = ListedSeriesPosition(WizardCurrentSeries());
  }
  // The position is still -1 when neither the window's first selected series nor the current
  // series is listed; no row is preselected then.
  if (position < 0 || position >= GetComboCount(n)) return 0;
  SetComboSelection(n, position);
  return 1;
}

int WizardDialogClass::RequireSelection(int n) {
  if (GetComboSelection(n) >= 0) return 1;
  Requests().Alert("Please Select a Series");
  FocusControl(n);
  return 0;
}

SERIES* WizardDialogClass::SelectedSeries(int n) {
  const int position = GetComboSelection(n);
  return position >= 0 ? ListedSeriesAt(position) : nullptr;
}

void WizardDialogClass::AddSelectedSeries(int n, int remember) {
  SERIES* s = SelectedSeries(n);
  if (!s) return;
  WizardParameters().Add(s->DisplayName());
  if (remember) WizardCurrentSeries() = s;
}
