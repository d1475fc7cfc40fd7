/*
 * Keeps the current series and the last variable list in function-local statics and registers one
 * session reset hook, on first access to either, that clears both.
 */
#include "wizards/framework/wizard_state.h"

#include "language/executor/reset_session.h"

namespace {
SeriesWindowSelectionFn& SelectionReader() {
  static SeriesWindowSelectionFn reader = nullptr;
  return reader;
}
// The list is owned here and deleted, so whatever is stored in LastVariableList must come from
// new.
void ForgetWizardState() {
  WizardCurrentSeries() = nullptr;
  delete LastVariableList();
  LastVariableList() = nullptr;
}
}  // namespace

void WatchWizardStateResets() {
  static const bool hooked = (AddSessionResetHook(ForgetWizardState), true);
  (void)hooked;
}

SERIES*& WizardCurrentSeries() {
  WatchWizardStateResets();
  static SERIES* current = nullptr;
  return current;
}

std::vector<std::int32_t>*& LastVariableList() {
  WatchWizardStateResets();
  static std::vector<std::int32_t>* list = nullptr;
  return list;
}

void SetSeriesWindowSelection(SeriesWindowSelectionFn reader) { SelectionReader() = reader; }

std::vector<std::int32_t> SeriesWindowSelection() {
  return SelectionReader() ? SelectionReader()() : std::vector<std::int32_t>();
}
