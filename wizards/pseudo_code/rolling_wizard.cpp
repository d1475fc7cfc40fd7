/*
 * Writes the skeleton of a rolling analysis loop: COMPUTE lines for the span and the range, a DO
 * loop with placeholder text for the user's own steps, and INFOBOX lines if a progress box is
 * wanted. InitDialog fills the fields from the saved settings, OnControl keeps loopType_ and the
 * dependent controls current, Validate checks the input, and ApplyResults reads the fields again
 * and emits the text. ReadRange serves both of the last two, so a blank date means the same entry
 * in each. The option and parameter lists are reused from one instruction to the next and have to
 * be emptied in between.
 */
#include "wizards/pseudo_code/rolling_wizard.h"

#include <string>

#include "gui/framework/dialog_field_rules.h"
#include "gui/framework/string_array.h"
#include "language/values/type_key.h"
#include "language/values/workspace_calendar.h"
#include "wizards/framework/wizard_lists.h"
#include "wizards/framework/wizard_setup.h"
#include "wizards/framework/wizard_template.h"
#include "wizards/pseudo_code/pseudo_code_menu_commands.h"
#include "wizards/pseudo_code/skeleton_text.h"
#include "wizards/wizard_commands.h"

using platform::ControlKind;
using platform::kStyleNone;

namespace {

// The order must match LoopType, since the selected index is used directly as loopType_.
constexpr const char* kRollingTypeItems = "Fixed start, moving end\nMoving window, fixed span";
constexpr int kRollingTitleLimit = 255;


}  // namespace

platform::DialogTemplate RollingWizardDialogClass::Template() {
  platform::DialogTemplate t;
  t.title = "Rolling Analysis Pseudo-code Generator";
  t.rect = {0, 0, 300, 200};
  t.controls = {
      {ControlKind::kPushButton, platform::kOkId, "OK", platform::kStyleDefault, {180, 180, 50, 14}},
      {ControlKind::kPushButton, platform::kCancelId, "Cancel", kStyleNone, {240, 180, 50, 14}},
      wizardtemplate::Label(kLoopTypeLabel, "Loop Type", 8, 8, 100),
      {ControlKind::kDropDownList, platform::DialogControlId(kLoopType), "", kStyleNone, {110, 8, 150, 80}},
      wizardtemplate::Label(kLoopVariableLabel, "Loop Variable Name", 8, 26, 100),
      wizardtemplate::Edit(kLoopVariable, 110, 26, 70),
      wizardtemplate::Label(kSpanLabel, "Hold Back Span Name", 8, 44, 100),
      wizardtemplate::Edit(kSpanName, 110, 44, 70),
      wizardtemplate::Label(kSpanEquals, "=", 184, 44, 8),
      wizardtemplate::Edit(kSpan, 194, 44, 50),
      {ControlKind::kGroupBox, platform::DialogControlId(kRangeGroup), "Usable Range for Analysis", kStyleNone, {6, 62, 140, 44}},
      wizardtemplate::Edit(kStart, 40, 74, 60),
      {ControlKind::kUpDown, platform::DialogControlId(kStartSpin), "", kStyleNone, {100, 74, 10, 12}},
      wizardtemplate::Edit(kEnd, 40, 90, 60),
      {ControlKind::kUpDown, platform::DialogControlId(kEndSpin), "", kStyleNone, {100, 90, 10, 12}},
      wizardtemplate::Label(kStartLabel, "Start", 12, 74, 26),
      wizardtemplate::Label(kEndLabel, "End", 12, 90, 26),
      {ControlKind::kGroupBox, platform::DialogControlId(kNamesGroup), "Usable Range Variable Names", kStyleNone, {152, 62, 140, 44}},
      wizardtemplate::Edit(kStartName, 158, 74, 70),
      wizardtemplate::Edit(kEndName, 158, 90, 70),
      {ControlKind::kCheckBox, platform::DialogControlId(kProgress), "Include Progress Bar?", platform::kStyleAuto, {8, 114, 120, 10}},
      wizardtemplate::Label(kTitleLabel, "Title", 8, 130, 40),
      wizardtemplate::Edit(kTitle, 50, 130, 240),
  };
  return t;
}

RollingWizardDialogClass::RollingWizardDialogClass(WindowHost& host)
    : WizardDialogClass(host, Template(), kControls) {}

void RollingWizardDialogClass::InitDialog() {
  const RollingWizardSettings& saved = SavedRollingWizardSettings();
  AddComboItems(kLoopType, kRollingTypeItems);
  SetComboSelection(kLoopType, saved.loopType);
  // UpdateControls reads this member and not the list, so it has to be set before the call at the
  // end.
  loopType_ = saved.loopType;
  SetFieldText(kLoopVariable, "TIME");
  SetFieldText(kSpanName, "SPAN");
  SetFieldTextF(kSpan, "%ld", saved.span);
  startSpin_ = kStartSpin;
  endSpin_ = kEndSpin;
  // Zero is no control number in this dialog: there is no series field for the date handling to
  // refer to.
  seriesControl_ = 0;
  SetCheck(kProgress, saved.progress);
  FocusControl(kLoopType);
  UpdateControls();
}

void RollingWizardDialogClass::UpdateControls() {
  // The title is used in the progress box alone, so it takes input only while that box is asked
  // for.
  EnableControl(kTitle, IsChecked(kProgress) != 0);
  // One field serves both loop types: with a fixed start it holds the number of entries kept back
  // at the end of the range, with a moving window the length of the window.
  SetFieldText(kSpanLabel, loopType_ == kMovingWindow ? "Span Variable Name" : "Hold Back Span Name");
}

int RollingWizardDialogClass::OnControl(int control, int message, int code) {
  if (message == kControlStep && (control == kStartSpin || control == kEndSpin)) {
    SpinDateField(control, control == kStartSpin, kRangeOpenEnded, nullptr, code);
    return 1;
  }
  if (control == kLoopType) {
    const int chosen = GetComboSelection(kLoopType);
    if (chosen >= 0) loopType_ = chosen;
  } else if (control != kProgress) {
    // The other fields change nothing in the dialog's layout, so only the loop type and the
    // progress box go on to UpdateControls. The progress box has kStyleAuto and flips by itself;
    // here its state is only read.
    return 1;
  }
  UpdateControls();
  return 1;
}

// A blank field comes back as kNoIntegerBound and is replaced by the matching end of the default
// sample. The start has to be settled first, because it is the lower bound for the end field. On a
// 0 return the two results must not be used.
int RollingWizardDialogClass::ReadRange(int& start, int& end) {
  SampleRange bounds;
  int unused = 0;
  DefaultEntryRange(kRangeSample, bounds, 1, unused, nullptr);
  const CalendarScheme& calendar = WorkspaceCalendar();
  if (GetDateField(kStart, calendar, 1, kNoIntegerBound, &start, true) < 0) return 0;
  if (start == kNoIntegerBound) start = bounds.first;
  if (GetDateField(kEnd, calendar, start, kNoIntegerBound, &end, true) < 0) return 0;
  if (end == kNoIntegerBound) end = bounds.last;
  return 1;
}

int RollingWizardDialogClass::Validate() {
  for (const int n : {kLoopVariable, kSpanName, kStartName, kEndName})
    if (!GetVariableNameField(n, typeid_::kInteger, 1)) return 0;
  if (!CheckDateFields(kStartSpin, kEndSpin)) return 0;
  int start = 0, end = 0;
  if (!ReadRange(start, end)) return 0;
  double span = 0;
  // The span must lie between 1 and the number of entries in the range: start 11 and end 110 allow
  // at most 110 - 11 + 1 = 100.
  return GetRealField(kSpan, &span, end - start + 1, false, 1) >= 0;
}

void RollingWizardDialogClass::ApplyResults() {
  RollingWizardSettings& saved = SavedRollingWizardSettings();
  const int type = loopType_;
  saved.loopType = type;
  saved.progress = IsChecked(kProgress);
  const bool progress = saved.progress != 0;
  const std::string title = progress ? FieldText(kTitle).substr(0, kRollingTitleLimit) : std::string();
  // Each buffer holds a name of up to 16 characters and its terminating zero.
  char loop[17] = {}, span[17] = {}, rs[17] = {}, re[17] = {};
  GetNameField(kLoopVariable, loop, true);
  GetNameField(kSpanName, span, true);
  GetNameField(kStartName, rs, true);
  GetNameField(kEndName, re, true);
  double n = 0;
  // No bounds are applied on this second reading, as Validate has already checked them. A nonzero
  // result counts as no number and gives 0; the cast below drops a fraction, so 36.5 is saved as
  // 36.
  if (GetRealField(kSpan, &n, kNoNumberBound, false, kNoNumberBound) != 0) n = 0;
  saved.span = static_cast<long>(n);
  int start = 0, end = 0;
  // Leaving here inserts no text, though the settings have already been saved.
  if (!ReadRange(start, end)) return;
  const CalendarScheme& calendar = WorkspaceCalendar();
  const std::string d1 = calendar.EntryToText(start, true), d2 = calendar.EntryToText(end, true);

  StartWizardLists();
  StringArray& options = WizardOptions();
  StringArray& parameters = WizardParameters();
  BeginInsertion();
  parameters.AddFormat("%s=%ld", span, saved.span);
  WriteInstructionLine("COMPUTE", nullptr, &parameters, 0);
  parameters.Clear();
  parameters.AddFormat("%s=%s", rs, d1.c_str());
  WriteInstructionLine("COMPUTE", nullptr, &parameters, 0);
  parameters.Clear();
  parameters.AddFormat("%s=%s", re, d2.c_str());
  WriteInstructionLine("COMPUTE", nullptr, &parameters, 0);
  WriteTextLine("\n", 0);
  WriteTextLine("Initialize anything needed for holding results", 0);
  WriteTextLine("\n", 0);

  // The first value of the loop variable, built as an expression of names so that the generated
  // program follows later edits of its COMPUTE lines. For entries 1 to 120 and a span of 24, a
  // fixed start gives 120-24 = 96, so the first calculation covers 1 to 96; a moving window gives
  // 1+24-1 = 24, so the first window covers 1 to 24. Both loops run up to 120.
  const std::string loopStart =
      type == kFixedStart ? std::string(re) + "-" + span : std::string(rs) + "+" + span + "-1";
  if (progress) {
    // The list still holds the assignment of the range end from the last COMPUTE line.
    parameters.Clear();
    options.Add("ACTION=DEFINE,PROGRESS");
    options.AddFormat("LOWER=%s", loopStart.c_str());
    options.AddFormat("UPPER=%s", re);
    if (!title.empty()) parameters.Add(("\"" + title + "\"").c_str());
    WriteInstructionLine("INFOBOX", &options, &parameters, 0);
  }
  // Starts both lists afresh, so that the INFOBOX options and title do not reach the DO line.
  StartWizardLists();
  parameters.AddFormat("%s=%s,%s", loop, loopStart.c_str(), re);
  WriteInstructionLine("DO", nullptr, &parameters, 0);

  const std::string l = loop;
  WriteTextLine("\n", 1);
  // The moving form agrees with the start expression: at loop value 24 with span 24 it names the
  // range 24-(24-1) = 1 to 24.
  if (type == kFixedStart) WriteTextLine(("Do calculation over range " + std::string(rs) + " to " + l).c_str(), 1);
  else WriteTextLine(("Do calculation over range " + l + "-(" + span + "-1) to " + l).c_str(), 1);
  WriteTextLine("\n", 1);
  WriteTextLine(("\nDo bookkeeping here. Save results for entry " + l + "\n").c_str(), 1);
  WriteTextLine("\n", 1);

  StartWizardLists();
  // The box is updated at level 1, inside the loop, after the user's steps for that entry.
  if (progress) {
    options.AddFormat("CURRENT=%s", loop);
    WriteInstructionLine("INFOBOX", &options, nullptr, 1);
    WriteTextLine("\n", 1);
  }
  StartWizardLists();
  parameters.Add(loop);
  WriteInstructionLine("END DO", nullptr, &parameters, 0);
  // The box may go only after the loop has ended, hence this line follows END DO and stands at
  // level 0.
  if (progress) InsertSkeletonLine(*this, 0, "INFOBOX(ACTION=REMOVE)\n");
  EndInsertion();
}

int RollingWizardDialogClass::GetHelpTopic(int* context, const char** topic) {
  return WizardCommands().HelpOf(command::kRollingAnalysis, context, topic);
}

void RunRollingWizard(WindowHost& host) { RunWizardDialog<RollingWizardDialogClass>(host); }
