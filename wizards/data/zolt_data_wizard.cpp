/*
 * Folds the selected series into one ZOLTDataWiz, a common calendar with the entries they share,
 * lets ZOLTWizardClass settle target dates, range and compaction over it, and then writes the
 * instruction lines. The dialog works between two calendars, fileDates_ from the series and
 * target_ for the result, and its range fields hold labels of target_. Validate stores the range
 * and ApplyResults the compaction code, so RunZOLTDataWizard reads them only after RunModal
 * succeeds. Nothing is inserted when the dialog is cancelled or there is no input window.
 */
#include "wizards/data/zolt_data_wizard.h"

#include <algorithm>
#include <string>
#include <vector>

#include "core/app/window_requests.h"
#include "core/calendar/calendar_conversion.h"
#include "core/text/string_helpers.h"
#include "dataio/base_read.h"
#include "gui/data_file/zolt_data_document.h"
#include "gui/framework/message_boxes.h"
#include "gui/framework/string_array.h"
#include "gui/window_dialogs/date_dialog.h"
#include "language/values/workspace_calendar.h"
#include "wizards/data/calendar_wizard.h"
#include "wizards/data/data_menu_commands.h"
#include "wizards/data/data_wizard.h"
#include "wizards/framework/text_window_sink.h"
#include "wizards/framework/wizard_text.h"
#include "wizards/wizard_commands.h"

using platform::ControlKind;
using platform::kStyleNone;

namespace {

// The row order fixes the code: ApplyResults adds 1 to the row, so Sum in row 2 gives code 3 for
// CompactionKeyword. A row added or moved here shifts the codes after it.
constexpr const char* kCompactionItems =
    "Average\nGeometric Average\nSum\nMaximum\nMinimum\nFirst Subperiod\nLast Subperiod";

bool IsUndatedTarget(const CalendarScheme& c) { return c.scheme == kSchemeUndated && c.panelKind == kPanelNone; }

std::string EntryLabel(const CalendarScheme& calendar, int entry) {
  const std::string text = calendar.EntryToText(entry, true);
  return TrimBoth(text.c_str(), 0);
}

}  // namespace

// The static keeps the chosen row from one run of the dialog to the next while the program lives;
// InitDialog reads it and ApplyResults writes it.
int& SavedZOLTCompaction() {
  static int choice = 0;
  return choice;
}

void ZOLTDataWiz::GetTargetDates(CalendarScheme& scheme) { scheme = WorkspaceCalendar(); }

// Answers for the workspace, not for the file; InitDialog locks the target dates when the result
// is 1.
int ZOLTDataWiz::FileHasDates() { return WorkspaceCalendar().IsUndated() ? 0 : 1; }

// Each spin control is numbered one above its edit field (7 and 8, 9 and 10), and OnControl relies
// on that to find the field.
platform::DialogTemplate ZOLTWizardClass::Template() {
  using K = ControlKind;
  platform::DialogTemplate t;
  t.title = "ZOLT Data File Wizard";
  t.rect = {0, 0, 260, 130};
  t.controls = {
      {K::kPushButton, platform::kOkId, "OK", platform::kStyleDefault, {140, 110, 50, 14}},
      {K::kPushButton, platform::kCancelId, "Cancel", kStyleNone, {200, 110, 50, 14}},
      {K::kGroupBox, platform::DialogControlId(kTargetGroup), "Target Dates", kStyleNone, {6, 4, 248, 32}},
      {K::kStaticText, platform::DialogControlId(kTargetText), "", kStyleNone, {12, 18, 180, 8}},
      {K::kPushButton, platform::DialogControlId(kSetTarget), "Set...", kStyleNone, {198, 15, 50, 14}},
      {K::kGroupBox, platform::DialogControlId(kRangeGroup), "Range of Data to Read", kStyleNone, {6, 40, 248, 32}},
      {K::kEdit, platform::DialogControlId(kFirst), "", kStyleNone, {12, 54, 60, 12}},
      {K::kUpDown, platform::DialogControlId(kFirstSpin), "", kStyleNone, {72, 54, 10, 12}},
      {K::kEdit, platform::DialogControlId(kLast), "", kStyleNone, {100, 54, 60, 12}},
      {K::kUpDown, platform::DialogControlId(kLastSpin), "", kStyleNone, {160, 54, 10, 12}},
      {K::kStaticText, platform::DialogControlId(kCompactLabel), "Compact by", kStyleNone, {12, 82, 50, 8}},
      {K::kDropDownList, platform::DialogControlId(kCompaction), "", kStyleNone, {64, 80, 110, 100}},
  };
  return t;
}

ZOLTWizardClass::ZOLTWizardClass(WindowHost& host, ZOLTDataWiz& data)
    : EDialog(host, Template(), kControls), data_(data) {}

void ZOLTWizardClass::InitDialog() {
  data_.GetFileDates(fileDates_);
  data_.GetTargetDates(target_);
  workspaceDated_ = data_.FileHasDates();
  // A dated workspace fixes the target: the Set button is disabled and targetSet_ is 0, so no
  // CALENDAR line follows. Otherwise the file's own dates become the target and are written out.
  if (workspaceDated_) {
    EnableControl(kSetTarget, false);
    targetSet_ = 0;
  } else {
    targetSet_ = 1;
    target_ = fileDates_;
  }
  ShowTargetDates();
  AddComboItems(kCompaction, kCompactionItems);
  SetComboSelection(kCompaction, SavedZOLTCompaction());
  UpdateCompaction();
  SetRangeFields(1, data_.entries, fileDates_, target_);
}

void ZOLTWizardClass::ShowTargetDates() {
  const std::string frequency = target_.FrequencyText(false);
  if (target_.IsUndated())
    SetFieldTextF(kTargetText, "%s Data", frequency.c_str());
  else
    SetFieldTextF(kTargetText, "%s Data From %s", frequency.c_str(), target_.FormatEntryDate(1, true).c_str());
}

// The range is given in entries of one calendar and shown as labels of another. The last argument
// of ConvertEntry is true for the start of a range and false for its end. A result below 1 is
// raised to 1, so data from before the target's first entry begins at that entry.
void ZOLTWizardClass::SetRangeFields(int first, int last, const CalendarScheme& from, const CalendarScheme& to) {
  const int a = std::max(ConvertEntry(first, from, to, true), 1);
  const int b = std::max(ConvertEntry(last, from, to, false), 1);
  SetFieldText(kFirst, EntryLabel(to, a).c_str());
  SetFieldText(kLast, EntryLabel(to, b).c_str());
}

void ZOLTWizardClass::UpdateCompaction() {
  // The conditional binds last, so both terms are tested together: series of differing frequencies
  // enable compaction whatever the target, and otherwise the comparison of file with target must
  // give 1.
  compactionEnabled_ = data_.compaction || CompareDateFrequencies(fileDates_, target_) == 1 ? 1 : 0;
  EnableControl(kCompactLabel, compactionEnabled_ != 0);
  EnableControl(kCompaction, compactionEnabled_ != 0);
}

int ZOLTWizardClass::ReadRangeField(int n, int* entry) {
  *entry = kNoIntegerBound;
  // Any result from 0 up passes here, while Validate accepts only 0, so a blank field is no error
  // at this point and leaves kNoIntegerBound for OnControl to test.
  return GetDateField(n, target_, 1, kNoIntegerBound, entry, true) >= 0;
}

int ZOLTWizardClass::OnControl(int control, int message, int code) {
  if (message == kControlStep && (control == kFirstSpin || control == kLastSpin)) {
    // A blank field starts from the file's first or last entry.
    const int start = control == kFirstSpin ? std::max(ConvertEntry(1, fileDates_, target_, true), 1)
                                            : std::max(ConvertEntry(data_.entries, fileDates_, target_, false), 1);
    // The field is the control before the spin: kFirstSpin 8 steps kFirst 7, kLastSpin 10 steps
    // kLast 9.
    StepDateField(control - 1, target_, code, 1, kNoIntegerBound, start, 1);
    return 1;
  }
  if (control != kSetTarget || message != kControlCommand) return 1;
  // The fields are read before the date dialog runs, because their text is in labels of the old
  // target and could not be read under the new one.
  int first = kNoIntegerBound, last = kNoIntegerBound;
  const bool rangeRead = ReadRangeField(kFirst, &first) && ReadRangeField(kLast, &last);
  const CalendarScheme old = target_;
  CalendarScheme chosen = target_;
  // The dialog edits a copy, so a cancel leaves the target, the range and the compaction as they
  // were.
  if (!RunDateDialog(Host(), "Target", &chosen, workspaceDated_)) return 1;
  target_ = chosen;
  targetSet_ = 1;
  ShowTargetDates();
  // A faulty or blank field takes the file's whole range again.
  if (rangeRead && first != kNoIntegerBound && last != kNoIntegerBound) SetRangeFields(first, last, old, target_);
  else SetRangeFields(1, data_.entries, fileDates_, target_);
  // A new target may have another frequency, which can switch the compaction controls on or off.
  UpdateCompaction();
  return 1;
}

// Refuses the results by returning 0: when the user denies that an undated target is meant, when
// the first field is empty, or when either field does not read as an entry of the target. On
// success first_ and last_ hold entries of target_.
int ZOLTWizardClass::Validate() {
  if (IsUndatedTarget(target_)) {
    if (AskYesNo("No dates are set for target. Is that correct?", 0) != 1) return 0;
    targetSet_ = 1;
  }
  if (IsFieldEmpty(kFirst)) return 0;
  if (GetDateField(kFirst, target_, 1, kNoIntegerBound, &first_, false) != 0) return 0;
  return GetDateField(kLast, target_, 1, kNoIntegerBound, &last_, false) == 0;
}

void ZOLTWizardClass::ApplyResults() {
  compactionCode_ = 0;
  // Code 0 stands for no compaction and leaves the COMPACT option out; the saved choice is then
  // not touched either.
  if (!compactionEnabled_) return;
  // With no row selected a negative index becomes row 0, Average.
  const int chosen = std::max(GetComboSelection(kCompaction), 0);
  SavedZOLTCompaction() = chosen;
  compactionCode_ = chosen + 1;
}

int ZOLTWizardClass::GetHelpTopic(int* context, const char** topic) {
  return WizardCommands().HelpOf(command::kDataZoltFormatWizard, context, topic);
}

int RunZOLTDataWizard(WindowHost& host, int noCheckData) {
  ZOLTDataDocument* window = ZOLTDataDocument::CurrentDataFileWindow();
  if (!window) {
    Requests().Alert("Open the file with File-Open\nSelect the series you want to read\nThen choose this wizard");
    return 0;
  }
  const std::vector<int> selected = window->SelectedEntries();
  if (selected.empty()) {
    Requests().Alert("In the ZOLT Data File Window, select the series you want to read\nThen choose this wizard");
    return 0;
  }
  StringArray parameters, options;
  // SetRangePlaceholders later fills the first two parameters with the range labels, so both must
  // be in place before any series name is added.
  parameters.Add("");
  parameters.Add("");
  ZOLTDataWiz data;
  // The shared range so far, in entries of data.calendar. The first series sets both; each later
  // one can only narrow it.
  int start = 1, end = 0;
  bool firstSeries = true;
  for (const int item : selected) {
    const SeriesListEntry* entry = window->Entry(item);
    if (!entry) continue;
    parameters.Add(TrimRight(entry->name, 0).c_str());
    const CalendarScheme& calendar = entry->dates;
    const int n = entry->observations;
    if (firstSeries) {
      data.calendar = calendar;
      start = 1;
      end = n;
      firstSeries = false;
      continue;
    }
    // For example, if the first series has 100 entries and the next covers entries 11 to 120 of
    // the same calendar, start becomes 11 and end 100.
    start = std::max(start, ConvertEntry(1, calendar, data.calendar, true));
    end = std::min(end, ConvertEntry(n, calendar, data.calendar, false));
    // Once set, the flag stays set. The comparison must come before data.calendar is replaced by
    // the common calendar below.
    if (!data.compaction) {
      const int compare = CompareDateFrequencies(calendar, data.calendar);
      if (compare == 1 || compare == 9) data.compaction = 1;
    }
    CalendarScheme common;
    CommonCalendar(calendar, data.calendar, common);
    // The range is carried over into the common calendar while data.calendar still holds the old
    // one; assigning first would lose the calendar that start and end are counted in.
    start = ConvertEntry(start, data.calendar, common, true);
    end = ConvertEntry(end, data.calendar, common, false);
    data.calendar = common;
  }
  // The dialog counts the file's entries from 1, so the calendar is moved to the start of the
  // shared range: 11 to 100 becomes 90 entries.
  data.calendar.MoveStart(start);
  data.entries = end - start + 1;

  ZOLTWizardClass dialog(host, data);
  if (!dialog.RunModal()) return 0;
  ETextDocument* input = WizardInputWindow(host);
  if (!input) return 0;
  TextWindowSink sink(*input);
  WizardText text(&sink);
  text.BeginInsertion();
  sink.Insert("OPEN DATA \"" + window->Path() + "\"\n");
  // CALENDAR goes ahead of DATA, whose range labels are written in the target's dates.
  if (dialog.TargetDatesSet()) WriteCalendarInstruction(text, dialog.TargetDates());
  SetRangePlaceholders(parameters, dialog.FirstEntry(), dialog.LastEntry(), dialog.TargetDates());
  options.Add("FORMAT=ZOLT");
  if (dialog.CompactionCode() > 0) options.Add((std::string("COMPACT=") + CompactionKeyword(dialog.CompactionCode())).c_str());
  text.WriteInstructionLine("DATA", &options, &parameters, 0);
  if (!noCheckData) text.WriteCheckDataLines();
  text.EndInsertion();
  return 1;
}

// Passes 1 for noCheckData, so the menu command writes no "Check data" lines.
void OpenZOLTDataWizard(WindowHost& host) { RunZOLTDataWizard(host, 1); }
