/*
 * Holds the two process-wide lists from which a wizard's instruction is written. StartWizardLists
 * has to run before a new instruction is collected, since the adding functions only append and
 * would otherwise mix in earlier entries.
 */
#include "wizards/framework/wizard_lists.h"

#include <cstring>
#include <string>

#include "core/text/string_helpers.h"
#include "language/values/workspace_calendar.h"

namespace {
StringArray& OptionList() {
  static StringArray list;
  return list;
}
StringArray& ParameterList() {
  static StringArray list;
  return list;
}
}  // namespace

StringArray& WizardOptions() { return OptionList(); }
StringArray& WizardParameters() { return ParameterList(); }

void StartWizardLists() {
  OptionList().Clear();
  ParameterList().Clear();
}

// Only the text decides whether something is added: a null or blank text returns 0 even when a
// prefix is given.
int AddWizardOption(const char* text, const char* prefix) {
  const std::string trimmed = TrimBoth(text ? text : "", 0);
  if (trimmed.empty()) return 0;
  std::string option = prefix ? prefix : "";
  option += trimmed;
  OptionList().Add(option.c_str());
  return 1;
}

void AddRangeParameters(int start, int end) {
  constexpr int kNotGiven = -32766;
  StringArray& parameters = ParameterList();
  if (start == kNotGiven && end == kNotGiven) {
    parameters.Add("/");
    return;
  }
  const CalendarScheme& calendar = WorkspaceCalendar();
  // A start without an end gives two parameters, the start's date label and "*".
  parameters.Add(start == kNotGiven ? "*" : calendar.EntryToText(start, true).c_str());
  parameters.Add(end == kNotGiven ? "*" : calendar.EntryToText(end, true).c_str());
}
