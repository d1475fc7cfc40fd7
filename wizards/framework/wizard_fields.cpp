// The field checks of WizardDialogClass: date fields and their spins,
// target names, expressions, text options and variable lists.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>

#include "core/app/window_requests.h"
#include "core/text/format.h"
#include "core/text/string_helpers.h"
#include "gui/framework/dialog_field_rules.h"
#include "core/messages/numbered_alert.h"
#include "gui/framework/string_array.h"
#include "language/expressions/check_expression_text.h"
#include "language/interpreter/entry_range.h"
#include "language/interpreter/smpl_state.h"
#include "language/values/series_value.h"
#include "language/values/symbols.h"
#include "language/values/workspace_calendar.h"
#include "wizards/framework/series_lists.h"
#include "wizards/framework/wizard_dialog.h"
#include "wizards/framework/wizard_lists.h"
#include "wizards/framework/wizard_text.h"

namespace {

// Stands for an entry nobody supplied. AddRangeFields hands it on unchanged, so it has to equal
// the kNotGiven that AddRangeParameters tests for.
constexpr int kFieldNotGiven = -32766;
// Type ids the checks ask for.
constexpr int kFieldSeriesType = 23;
constexpr int kFieldExpressionType = 45;
// A text option that holds both kinds of quote cannot be written.
constexpr int kBothQuotesMessage = 1975;

// The sample as the language would complete an open range.
SampleRange FieldSampleBounds() {
  EntryRange range;
  range.Init();
  range.ApplySmplDefaultsQuiet();
  return range;
}

}  // namespace

// Works in two steps: the mode picks the bounds and sometimes a start value, then the tail fills
// in what is still missing. On return bounds.first and startValue are set whatever the mode, while
// bounds.last can still be kFieldNotGiven when the mode leaves the range open, so callers must be
// ready for that.
void WizardDialogClass::DefaultEntryRange(int mode, SampleRange& bounds, int isStart, int& startValue,
                                          const SampleRange* given) {
  bounds.first = bounds.last = kFieldNotGiven;
  startValue = kFieldNotGiven;
  const SmplState& smpl = Smpl();
  switch (mode) {
    case kRangeSeries: {
      SERIES* s = seriesControl_ ? SelectedSeries(seriesControl_) : nullptr;
      // A series whose defined range is reversed or does not start at entry 1 or later has nothing
      // to offer, so the sample takes its place, as it does when no series is selected.
      if (s && s->definedLast >= s->definedFirst && s->definedFirst > 0) {
        bounds.first = s->definedFirst;
        bounds.last = s->definedLast;
      } else {
        bounds = FieldSampleBounds();
      }
      break;
    }
    case kRangeOpenEnded: {
      // Only the lower end is set; bounds.last keeps the marker.
      bounds.first = smpl.start != kFieldNotGiven ? smpl.start : 1;
      startValue = isStart ? bounds.first : (smpl.end != kFieldNotGiven ? smpl.end : 1);
      break;
    }
    case kRangeAfterGiven: {
      const bool givenEnds = given && given->last != kFieldNotGiven;
      // With neither a given sample nor the end of an earlier range there is nothing to continue
      // from. Past this test, given is non-null whenever smplGiven is off, which the use of
      // given->last below relies on.
      if (!smpl.smplGiven && !givenEnds) {
        bounds = FieldSampleBounds();
        break;
      }
      bounds.first = 1;
      // A given range of 1 to 120 makes the field start at 121, the entry after it, unless
      // smplGiven puts the sample's own ends first.
      if (smpl.smplGiven) startValue = isStart ? smpl.start : smpl.end;
      else startValue = given->last + 1;
      break;
    }
    case kRangeGiven: {
      if (smpl.smplGiven) {
        bounds.first = smpl.start;
        bounds.last = smpl.end;
      } else if (given) {
        EntryRange range;
        range.Init();
        range.first = given->first;
        range.last = given->last;
        // Defaults are applied only when the end is missing, so a complete given range is kept as
        // it came.
        if (range.last == kFieldNotGiven) range.ApplySmplDefaultsQuiet();
        bounds = range;
      } else {
        bounds = FieldSampleBounds();
      }
      break;
    }
    default: bounds = FieldSampleBounds(); break;
  }
  bounds.mask = nullptr;
  // An end field starts at the last entry when that is known; a start field, or the end field of
  // an open range, starts at the first. Bounds of 10 to 50 give 10 with isStart set and 50
  // without.
  if (startValue == kFieldNotGiven) {
    if (isStart || bounds.last == kFieldNotGiven) startValue = bounds.first != kFieldNotGiven ? bounds.first : 1;
    else startValue = bounds.last;
  }
  if (bounds.first == kFieldNotGiven) bounds.first = 1;
}

// The date field is the control numbered just below its spin, so a template has to number the two
// as a pair, the way AddSampleRange does with n + 2 and n + 3.
void WizardDialogClass::SpinDateField(int spin, int isStart, int mode, const SampleRange* given, int step) {
  SampleRange bounds;
  int startValue = 0;
  DefaultEntryRange(mode, bounds, isStart, startValue, given);
  // An empty field takes the start value plus the step.
  StepDateField(spin - 1, WorkspaceCalendar(), step, bounds.first, bounds.last, startValue, 1);
}

int WizardDialogClass::CheckDateFields(int startSpin, int endSpin) {
  const CalendarScheme& calendar = WorkspaceCalendar();
  int start = kFieldNotGiven, end = kFieldNotGiven;
  // The start is read first because it becomes the lower bound for the end: with a start at entry
  // 20, the end is read against 20 instead of 1.
  if (GetDateField(startSpin - 1, calendar, 1, kNoIntegerBound, &start, true) < 0) return 0;
  if (GetDateField(endSpin - 1, calendar, start, kNoIntegerBound, &end, true) < 0) return 0;
  // A blank end passes only while the sample has a default length to complete it from.
  if (end == kFieldNotGiven && Smpl().defaultLength == kFieldNotGiven)
    return RefuseField(endSpin - 1, "You need to include an entry range.\nNo previous instruction has set one");
  return 1;
}

void WizardDialogClass::AddRangeFields() {
  const CalendarScheme& calendar = WorkspaceCalendar();
  int start = kFieldNotGiven, end = kFieldNotGiven;
  // A field that cannot be read counts as not given and the caller is not told, so run
  // CheckDateFields first if a bad date should stop the wizard.
  if (GetDateField(startSpin_ - 1, calendar, 1, kNoIntegerBound, &start, true) < 0) start = kFieldNotGiven;
  if (GetDateField(endSpin_ - 1, calendar, start, kNoIntegerBound, &end, true) < 0) end = kFieldNotGiven;
  AddRangeParameters(start, end);
}

// Accepts a name that is unused or already belongs to a variable of the wanted type, so an
// existing series can be a target again but the name of another kind of symbol cannot. A read
// result of 1 is accepted without any lookup. Returns 0 when the field is refused.
int WizardDialogClass::GetVariableNameField(int n, int typeId, int required) {
  char name[17] = {};
  const int read = GetNameField(n, name, required == 1);
  if (read < 0) return 0;
  if (read == 1) return 1;
  SymbolEntry entry;
  if (!LookupSymbol(name, &entry, symbolscope::kGlobal)) return 1;
  if (IsVariableCode(entry.code) && entry.typeId == typeId) return 1;
  char text[300];
  FormatToBuffer(text, sizeof text, "%s is already in use as a %s", name,
                 DescribeSymbolType(entry.code, entry.typeId).c_str());
  return RefuseField(n, text);
}

int WizardDialogClass::GetNewNameField(int n, int required) { return GetVariableNameField(n, kFieldSeriesType, required); }

// A blank field passes, which makes the expression optional; GetRequiredTextField is the
// counterpart that insists on text.
int WizardDialogClass::CheckExpressionField(int n) {
  const std::string text = FieldText(n);
  if (IsBlankString(text.c_str())) return 1;
  if (CheckExpressionText(text.c_str(), kFieldExpressionType)) return 1;
  FocusControl(n);
  return 0;
}

int WizardDialogClass::GetRequiredTextField(int n, int typeId) {
  const std::string text = FieldText(n);
  if (IsBlankString(text.c_str())) {
    Requests().Alert("This field must not be empty");
    FocusControl(n);
    return 0;
  }
  if (CheckExpressionText(text.c_str(), typeId)) return 1;
  FocusControl(n);
  return 0;
}

int WizardDialogClass::CheckTextOptionField(int n) {
  const std::string text = FieldText(n);
  // Either kind of quote alone is fine, because QuotedText then encloses the text in the other
  // kind.
  if (text.find('"') == std::string::npos || text.find('\'') == std::string::npos) return 1;
  ShowNumberedAlert(kBothQuotesMessage, text.c_str());
  SelectFieldText(n, 0, 32767);
  FocusControl(n);
  return 0;
}

void WizardDialogClass::AddTextOption(int n, const char* key) {
  const std::string text = FieldText(n);
  if (IsBlankString(text.c_str())) return;
  // QuotedText escapes nothing, so the text should have passed CheckTextOptionField before. Key
  // title with the text GDP adds title="GDP".
  WizardOptions().Add((std::string(key) + '=' + QuotedText(text, '"')).c_str());
}

void WizardDialogClass::AddNameOption(int n, const char* key) {
  char name[17] = {};
  // Any result but 0 adds nothing, so a field without a usable name simply leaves the option out.
  if (GetNameField(n, name, false) != 0) return;
  std::string option = key;
  option += '=';
  option += name;
  WizardOptions().Add(option.c_str());
}

void WizardDialogClass::AddNameParameter(int n) {
  char name[17] = {};
  if (GetNameField(n, name, false) == 0) WizardParameters().Add(name);
}

// A field that cannot be read also gives 0, so callers cannot tell it from a typed zero.
int WizardDialogClass::FieldInteger(int n) {
  double value = 0;
  if (GetRealField(n, &value, kNoNumberBound, false, kNoNumberBound) != 0) return 0;
  constexpr double kLow = std::numeric_limits<int>::min(), kHigh = std::numeric_limits<int>::max();
  // The clamp has to come before the cast, because converting a double outside the range of int is
  // undefined. 2.9 becomes 2, -2.9 becomes -2 and 1e12 becomes 2147483647.
  return static_cast<int>(std::trunc(std::clamp(value, kLow, kHigh)));
}

int WizardDialogClass::ReadVariableListField(int n, DepvarList& list) {
  if (list.ParseNames(FieldText(n).c_str())) return 1;
  FocusControl(n);
  return 0;
}

void WizardDialogClass::WriteListField(int n, const DepvarList& list) {
  StringArray names;
  list.AppendNamesTo(names);
  SetMultilineText(n, JoinWithBlanks(names).c_str());
}

// Cuts the text at each separator and skips the empty pieces that neighbouring separators leave.
// "1, 2;3" yields 1, an empty piece between comma and blank, then 2 and 3. A blank field succeeds
// with no values; after a failure, values holds the numbers read before the bad piece.
int WizardDialogClass::GetWeightsField(int n, std::vector<double>& values) {
  values.clear();
  const std::string text = FieldText(n);
  std::size_t i = 0;
  while (i < text.size()) {
    const std::size_t end = text.find_first_of(" ,;\n\r\t", i);
    const std::size_t stop = end == std::string::npos ? text.size() : end;
    const std::string piece = text.substr(i, stop - i);
    if (!piece.empty()) {
      double value = 0;
      if (ParseBoundedNumber(piece.c_str(), &value, true, kNoNumberBound, kNoNumberBound) != kNumberRead) {
        Requests().Alert("Ill-Formatted Number. Note: you can't use expressions here");
        // Equal ends make an empty selection, which marks where the bad piece begins.
        SelectFieldText(n, static_cast<int>(i), static_cast<int>(i));
        FocusControl(n);
        return 0;
      }
      values.push_back(value);
    }
    // Steps over the separator; after the last piece this lies past the end and stops the loop.
    i = stop + 1;
  }
  return 1;
}
