/*
 * Settles with the user how a table is read: InitDialog fills the controls from the reader and the
 * target, OnControl changes them, and on OK Validate reads the range fields before ApplyResults
 * writes the choices to the reader. Two calendars run through it, the file's and the target's. The
 * file's comes from the target, from LookForFileDates or from the full scan in DetectFileDates,
 * and AdoptFileDates may copy it over an undated target. The flags datesUntaken_, targetFromFile_
 * and datesConfirmed_ record how the dates were obtained and decide in ApplyResults whether the
 * reader counts the layout as known.
 */
#include "gui/import/import_dialog.h"

#include <cstdio>
#include <cstdlib>

#include "core/app/window_requests.h"
#include "dataio/base_read.h"
#include "dataio/data_target.h"
#include "dataio/date_fields.h"
#include "dataio/table_read.h"
#include "gui/import/data_preview_table.h"
#include "gui/import/date_form_guess.h"
#include "gui/import/import_dialog_template.h"
#include "gui/window_dialogs/date_dialog.h"
#include "gui/window_dialogs/field_numbers.h"
#include "platform/dialog_units.h"

namespace {

// The order is fixed: ApplyResults adds the list index to kCompactAverage, so Sum, at index 2,
// gives kCompactAverage + 2. A method moved or inserted here needs the same change in those
// constants.
constexpr const char* kCompactionMethods =
    "Average\nGeometric Average\nSum\nMaximum\nMinimum\nFirst Subperiod\nLast Subperiod";
// The method chosen last (its index in the list), for the rest of the run.
int lastCompaction = 0;

// The range fields with their spin buttons.
struct ImportRangeField {
  int field, spin;
};
constexpr ImportRangeField kImportRangeFields[] = {{kImportHeaderRows, kImportHeaderRowsSpin},
                                       {kImportSkipColumns, kImportSkipColumnsSpin},
                                       {kImportBottomRow, kImportBottomRowSpin},
                                       {kImportRightColumn, kImportRightColumnSpin}};

// A panel calendar without dates does not count as undated here, so Validate asks nothing about it
// and AdoptFileDates leaves it alone unless it came from the file.
bool Undated(const CalendarScheme& s) { return s.IsUndated() && s.panelKind == kPanelNone; }

// "Quarterly Data From 1990:01", reversed dates "...(Reversed) from ...",
// "Undated Data" for undated and dayless irregular calendars.
std::string DescribeDates(const CalendarScheme& s, bool reversed) {
  const std::string frequency = s.FrequencyText(false);
  if (s.IsUndated() || (s.scheme == kSchemeIrregular && !s.IsDatedIrregular())) return frequency + " Data";
  return frequency + (reversed ? "(Reversed) from " : " Data From ") + s.EntryToText(1, true);
}

}  // namespace

// target.reader must not be null, since it is dereferenced here; RunImportDialog checks it first.
// table_ stays null for a reader that is not a table reader, and then there is no date search,
// guessed form or preview.
ImportDialogClass::ImportDialogClass(WindowHost& host, EDataTarget& target, const char* helpTopic,
                                     ImportDateEditor editDates)
    : EDialog(host, ImportDialogTemplate(), kImportDialogControls),
      target_(target),
      reader_(*target.reader),
      table_(dynamic_cast<ETableRead*>(target.reader)),
      helpTopic_(helpTopic),
      editDates_(std::move(editDates)) {
  // The member is tested because the parameter has been moved from. The default editor keeps a
  // reference to host, which must outlive the dialog.
  if (!editDates_)
    editDates_ = [&host](const char* title, CalendarScheme& scheme) { return RunDateDialog(host, title, &scheme, 1); };
}

// Defined here, where DataPreviewTable is a complete type, as the unique_ptr needs to delete it.
ImportDialogClass::~ImportDialogClass() = default;

int ImportDialogClass::GetHelpTopic(int* context, const char** topic) {
  *topic = helpTopic_;
  return 1;
}

// The order matters: the range members and the guessed form are in place before LookForFileDates
// runs, and the target's calendar is fetched before AdoptFileDates tests and replaces it.
void ImportDialogClass::InitDialog() {
  ShowOrganizations();
  rows_ = reader_.rows;
  columns_ = reader_.columns;
  const bool limits = reader_.CanLimitCellRange() != 0;
  for (const ImportRangeField& r : kImportRangeFields) {
    EnableControl(r.field, limits);
    EnableControl(r.spin, limits);
  }
  headerRows_ = skipColumns_ = 0;
  bottomRow_ = rows_;
  rightColumn_ = columns_;
  ShowRange();
  FillSheets();
  GuessForm();

  target_.GetFileDates(fileDates_);
  fileReversed_ = table_ && table_->LastDateStatistics().AllDescending();
  target_.GetTargetDates(targetDates_);
  fileHasDates_ = target_.FileHasDates();
  datesConfirmed_ = target_.DatesFixed();
  const bool offers = target_.OffersDateChoice() != 0;
  SetControlShown(kImportUseDates, offers);
  // Decided from the target's own calendar, before AdoptFileDates can replace it with the file's
  // dates.
  SetCheck(kImportUseDates, offers && Undated(targetDates_));
  if (!fileDates_.IsUndated()) AdoptFileDates();
  const bool fixed = target_.DatesFixed() != 0;
  EnableControl(kImportSetTargetDates, !fixed);
  if (fileDates_.IsUndated()) {
    LookForFileDates();
    // Dates found in the file are the undated target's.
    if (!fileDates_.IsUndated()) AdoptFileDates();
  }
  ShowDates();

  AddComboItems(kImportCompaction, kCompactionMethods);
  SetComboSelection(kImportCompaction, lastCompaction);
  SetCheck(kImportCompactCheck, 1);
  compactionEnabled_ = 0;
  EnableControl(kImportCompactCheck, false);
  EnableControl(kImportCompaction, false);
  // Only a table reader has cells to show.
  EnableControl(kImportPreviewButton, table_ != nullptr);
  SetControlShown(kImportPreview, false);
  previewShown_ = 0;
}

void ImportDialogClass::ShowOrganizations() {
  const bool own = reader_.HasOwnOrganizations() != 0;
  // In the order of the radio buttons, because the index is added to kImportByColumns and is also
  // the organization number the reader gets.
  const int plain[kImportOrganizations] = {reader_.CanOrganizeByColumns(), reader_.CanOrganizeByRows(),
                                           reader_.CanReadSeriesOnLines(), reader_.CanReadObservationOnLines()};
  int firstEnabled = -1;
  for (int i = 0; i < kImportOrganizations; ++i) {
    bool enabled = plain[i] != 0;
    if (own) {
      std::string label;
      enabled = reader_.GetOrganizationLabel(i, label) == 1;
      SetFieldText(kImportByColumns + i, label.c_str());
    }
    EnableControl(kImportByColumns + i, enabled);
    if (enabled && firstEnabled < 0) firstEnabled = i;
  }
  organization_ = reader_.GetOrganization();
  // A reader's choice that is out of range or whose button is disabled gives way to the first
  // enabled button, or to 0 when none is enabled. If the reader says 1 but only 2 and 3 are
  // enabled, organization_ becomes 2.
  if (organization_ < 0 || organization_ >= kImportOrganizations || !IsControlEnabled(kImportByColumns + organization_))
    organization_ = firstEnabled < 0 ? 0 : firstEnabled;
  SetRadioGroup(kImportByColumns, kImportOrganizations, organization_);
}

void ImportDialogClass::ShowRange() {
  SetFieldTextF(kImportHeaderRows, "%d", headerRows_);
  SetFieldTextF(kImportSkipColumns, "%d", skipColumns_);
  SetFieldTextF(kImportBottomRow, "%d", bottomRow_);
  SetFieldTextF(kImportRightColumn, "%d", rightColumn_);
}

void ImportDialogClass::FillSheets() {
  ResetCombo(kImportSheet);
  const bool sheets = reader_.HasSheets() != 0;
  if (sheets) {
    for (int i = 0; i < reader_.SheetCount(); ++i) AddComboItems(kImportSheet, reader_.SheetName(i));
    SetComboSelection(kImportSheet, sheet_);
  }
  EnableControl(kImportSheet, sheets);
}

// A form is proposed from the date texts of the range; the reader takes it.
void ImportDialogClass::GuessForm() {
  dateForm_ = table_ ? GuessDateForm(GatherDateFields(*table_)) : std::string();
  const bool found = !dateForm_.empty();
  SetFieldText(kImportDateForm, found ? dateForm_.c_str() : "None Found");
  // Without a form the box is cleared and disabled, so ApplyDateForm does not take the words None
  // Found for a form.
  SetCheck(kImportDateFormCheck, found);
  EnableControl(kImportDateForm, found);
  EnableControl(kImportDateFormCheck, found);
  if (!found) return;
  reader_.SetDateOrderText(dateForm_.c_str());
  reader_.ParseDateOrder();
}

void ImportDialogClass::ShowDates() {
  SetFieldText(kImportFileDates, DescribeDates(fileDates_, fileReversed_).c_str());
  SetFieldText(kImportTargetDates, DescribeDates(targetDates_, false).c_str());
}

// The dates of the range's date column, found as soon as the cells are
// there. The reader does not take them: the read finds them again, or
// Detect File Dates, which may ask about gaps, scans them for it.
void ImportDialogClass::LookForFileDates() {
  if (!table_) return;
  // Uses the range members as last stored, not what is being typed in the fields.
  ApplyRange();
  reader_.targetDates = targetDates_;
  const ETableRead::FoundDates found = table_->FindFileDates();
  fileDates_ = found.dates;
  fileReversed_ = found.reversed;
  // Marks dates that are shown but that the reader has not scanned; DetectFileDates or
  // ApplyResults clears the mark after ScanLayout.
  datesUntaken_ = !fileDates_.IsUndated();
}

// An undated target takes the file's dates, unless its dates are fixed;
// dates it took so are taken anew.
void ImportDialogClass::AdoptFileDates() {
  if (target_.DatesFixed() || !(Undated(targetDates_) || targetFromFile_)) return;
  // Saved only on the first adoption. If quarterly dates were taken and a new scan finds monthly
  // ones, targetDates_ already holds the quarterly calendar, and saving that would lose the
  // undated one.
  if (!targetFromFile_) undatedTarget_ = targetDates_;
  targetDates_ = fileDates_;
  targetFromFile_ = true;
  datesConfirmed_ = 1;
}

void ImportDialogClass::UpdateCompaction() {
  // Only a comparison result of exactly 1 allows compaction. With any other the flag goes to 0,
  // and ApplyResults then ignores the box even if it is checked.
  compactionEnabled_ = CompareDateFrequencies(fileDates_, targetDates_) == 1;
  EnableControl(kImportCompactCheck, compactionEnabled_);
  EnableControl(kImportCompaction, compactionEnabled_);
}

int ImportDialogClass::OnControl(int control, int message, int code) {
  if (message == kControlStep) {
    for (const ImportRangeField& r : kImportRangeFields)
      if (r.spin == control) StepRangeField(r.field, code);
    ShowRangeInPreview();
    return 1;
  }
  for (const ImportRangeField& r : kImportRangeFields)
    if (r.field == control && code == platform::kNotifyChange) ShowRangeInPreview();
  switch (control) {
    case kImportByColumns:
    case kImportByRows:
    case kImportSeriesOnLines:
    case kImportObservationOnLines:
      ChooseOrganization(control - kImportByColumns);
      return 1;
    case kImportSheet:
      if (code == platform::kNotifySelChange && GetComboSelection(kImportSheet) != sheet_) {
        sheet_ = GetComboSelection(kImportSheet);
        Reload(true);
      }
      return 1;
    case kImportDetectFileDates:
      DetectFileDates();
      return 1;
    case kImportSetTargetDates:
      SetTargetDates();
      return 1;
    case kImportCompaction:
      // Stored on selection, so the next dialog starts with this method even if this one is
      // cancelled.
      if (code == platform::kNotifySelChange) lastCompaction = GetComboSelection(kImportCompaction);
      return 1;
    case kImportPreviewButton:
      TogglePreview();
      return 1;
    default:
      return 1;
  }
}

void ImportDialogClass::ChooseOrganization(int choice) {
  if (choice == organization_) return;
  organization_ = choice;
  SetRadioGroup(kImportByColumns, kImportOrganizations, organization_);
  if (reader_.SetOrganization(choice)) Reload(choice != kOrganizeRows);
}

// With 40 rows the header count steps from 0 to 39 and the bottom row from 1 to 40, the same
// bounds ReadRange checks, so the header count alone cannot take up every row.
void ImportDialogClass::StepRangeField(int field, int step) {
  const bool byRows = field == kImportHeaderRows || field == kImportBottomRow;
  const int count = byRows ? rows_ : columns_;
  const int low = field == kImportHeaderRows || field == kImportSkipColumns ? 0 : 1;
  const int high = low == 0 ? count - 1 : count;
  StepIntegerField(field, step, low, high, low);
}

// The cells read again (of the sheet chosen), the range reset to them.
void ImportDialogClass::Reload(bool selectSheet) {
  if (selectSheet) reader_.SelectSheet(sheet_);
  // The sizes come from the new cells only when RestartItems returns true; otherwise the reader's
  // present sizes are used.
  if (table_ && table_->RestartItems()) {
    reader_.rows = table_->Cells().Rows();
    reader_.columns = table_->Cells().Columns();
  }
  rows_ = reader_.rows;
  columns_ = reader_.columns;
  bottomRow_ = rows_;
  rightColumn_ = columns_;
  ShowRange();
  GuessForm();
  LookForFileDates();
  ShowDates();
  EnableControl(kImportSheet, reader_.HasSheets() != 0);
  if (preview_) preview_->Refresh();
}

// Shown: the dialog grows to the preview's width, the button says how to
// hide it again.
void ImportDialogClass::TogglePreview() {
  if (!table_) return;
  // Built on first showing and then kept, so hiding only hides the control, and Reload refreshes
  // it even while hidden.
  if (!preview_) {
    preview_ = std::make_unique<DataPreviewTable>(*table_);
    preview_->AttachTo(*this, kImportPreview);
  }
  previewShown_ = !previewShown_;
  SetControlShown(kImportPreview, previewShown_);
  SetFieldText(kImportPreviewButton, previewShown_ ? "Hide Preview" : "Show Preview");
  if (platform::WindowSystem* system = Host().System(); system && Window() != platform::kNoWindow) {
    platform::DialogSystem& dialogs = system->TemplateDialogs();
    const platform::Rect size = platform::DialogUnitsToPixels(
        {0, 0, previewShown_ ? kImportWideWidth : kImportNarrowWidth, ImportDialogTemplate().rect.height},
        dialogs.BaseUnits(Window()));
    dialogs.ResizeDialog(Window(), size.width, size.height);
  }
  if (previewShown_) ShowRangeInPreview();
}

void ImportDialogClass::ShowRangeInPreview() {
  if (!previewShown_ || !preview_) return;
  char header[16] = {}, skip[16] = {};
  GetFieldText(kImportHeaderRows, header, sizeof header - 1);
  GetFieldText(kImportSkipColumns, skip, sizeof skip - 1);
  char* end = nullptr;
  const long row = std::strtol(header, &end, 10);
  // No number at the start, as in a field just emptied: strtol leaves end at the beginning and the
  // preview stays where it is.
  if (end == header) return;
  const long column = std::strtol(skip, &end, 10);
  if (end == skip) return;
  preview_->ShowRangeStart(static_cast<int>(row), static_cast<int>(column));
}

bool ImportDialogClass::ReadRange() {
  struct Bound {
    int field, low, high;
    int* out;
  };
  const Bound bounds[] = {{kImportHeaderRows, 0, rows_ - 1, &headerRows_},
                          {kImportSkipColumns, 0, columns_ - 1, &skipColumns_},
                          {kImportBottomRow, 1, rows_, &bottomRow_},
                          {kImportRightColumn, 1, columns_, &rightColumn_}};
  for (const Bound& b : bounds)
    if (!ReadWholeNumberField(*this, b.field, b.low, b.high, b.out)) return false;
  return true;
}

void ImportDialogClass::ApplyRange() {
  reader_.organization = organization_;
  reader_.topRow = headerRows_;
  reader_.leftColumn = skipColumns_;
  // The members count from 1 and the reader from 0: of 100 rows, a bottom row of 60 becomes 59,
  // while 100 becomes kLastRowOrColumn. The header count needs no change, as 3 header rows make
  // row 3 the first one read.
  reader_.bottomRow = bottomRow_ == rows_ ? kLastRowOrColumn : bottomRow_ - 1;
  reader_.rightColumn = rightColumn_ == columns_ ? kLastRowOrColumn : rightColumn_ - 1;
}

// The date form typed or guessed, when its box is checked; none otherwise.
void ImportDialogClass::ApplyDateForm() {
  char form[64] = {};
  // With the box unchecked the reader gets an empty form, which replaces any form given to it
  // before.
  if (IsChecked(kImportDateFormCheck)) GetFieldText(kImportDateForm, form, sizeof form - 1);
  reader_.SetDateOrderText(form);
  reader_.ParseDateOrder();
}

// The range, the date form and the target's calendar all go to the reader before ScanLayout, so
// that the scan works with what the dialog now shows.
void ImportDialogClass::DetectFileDates() {
  if (!ReadRange()) return;
  ApplyRange();
  ApplyDateForm();
  reader_.targetDates = targetDates_;
  reader_.ScanLayout();
  fileDates_ = reader_.fileDates;
  fileReversed_ = table_ && table_->LastDateStatistics().AllDescending();
  datesUntaken_ = false;
  fileHasDates_ = !fileDates_.IsUndated();
  if (fileHasDates_ && reader_.emptyEntries > 0) {
    char question[512];
    std::snprintf(question, sizeof question,
                  "File date scheme %s leaves %ld missing observations.\nIf you want data *without gaps*, answer No "
                  "and treat data as undated.\nAnswer Yes if you want to accept data with gaps.",
                  fileDates_.FrequencyText(false).c_str(), static_cast<long>(reader_.emptyEntries));
    reader_.missingAnswer = Requests().AskYesNo(question, 0);
    if (!reader_.missingAnswer) {
      // No gaps wanted: the rows are read in order, undated, and a target
      // that had the file's dates is undated again.
      fileDates_ = CalendarScheme();
      reader_.fileDates = fileDates_;
      fileReversed_ = false;
      fileHasDates_ = 0;
      // Dates set by hand stay; only a calendar adopted from the file is undone.
      if (targetFromFile_) targetDates_ = undatedTarget_;
      targetFromFile_ = false;
      ShowDates();
      UpdateCompaction();
      return;
    }
  }
  AdoptFileDates();
  ShowDates();
  UpdateCompaction();
}

void ImportDialogClass::SetTargetDates() {
  CalendarScheme edited = targetDates_;
  if (!editDates_("Target", edited)) return;
  targetDates_ = edited;
  // From here a later detection leaves these dates alone, unless the calendar set is itself
  // undated, in which case AdoptFileDates can still fill it.
  targetFromFile_ = false;
  datesConfirmed_ = 1;
  ShowDates();
  UpdateCompaction();
}

// Runs before ApplyResults, which relies on the range members that ReadRange stores here.
int ImportDialogClass::Validate() {
  if (!ReadRange()) return 0;
  if (Undated(targetDates_)) {
    if (!Requests().AskYesNo("No dates are set for target. Is that correct?", 0)) return 0;
    datesConfirmed_ = 1;
  }
  return 1;
}

void ImportDialogClass::ApplyResults() {
  ApplyRange();
  ApplyDateForm();
  // Dates found as the dialog opened and taken for the target were seen
  // and accepted with OK: the layout is scanned now, as Detect File Dates
  // scans it (the target following the date form as it stands), and the
  // read asks nothing more about them. Dates set for the target while the
  // file's were only shown: the read finds the file's layout itself, so
  // they place the rows.
  if (datesUntaken_ && targetFromFile_) {
    reader_.targetDates = targetDates_;
    reader_.ScanLayout();
    fileDates_ = reader_.fileDates;
    datesUntaken_ = false;
    // The scan may give a different calendar from the one found at opening, so the target takes it
    // again; targetFromFile_ lets it through.
    AdoptFileDates();
  }
  reader_.datesWanted = IsChecked(kImportUseDates) && !Undated(targetDates_);
  reader_.targetDates = targetDates_;
  // Unconfirmed dates give false, and so does a dated target set by hand over file dates that were
  // only looked up. Confirmed dates after a scan, or a confirmed undated target, give true.
  reader_.layoutKnown = datesConfirmed_ != 0 && !(datesUntaken_ && !Undated(targetDates_));
  const bool compact = compactionEnabled_ && IsChecked(kImportCompactCheck);
  // The method chosen is also the reader's own, which the read's conversion
  // set-up puts in place of plain compaction.
  if (compact) reader_.conversionMode = reader_.compactMethod = kCompactAverage + GetComboSelection(kImportCompaction);
  else if (!fileDates_.IsUndated() && !targetDates_.IsUndated()) reader_.conversionMode = kConvertWithDates;
  else if (fileDates_.panelKind == kPanelIndividuals && targetDates_.panelKind == kPanelIndividuals)
    reader_.conversionMode = kConvertPanelNoDates;
  else reader_.conversionMode = kConvertNoDates;
  reader_.ClearSheetName();
  // The name was cleared first so that no earlier one remains; the first sheet, index 0, is left
  // without a name.
  if (sheet_ > 0 && sheet_ < reader_.SheetCount()) reader_.SetSheetName(reader_.SheetName(sheet_));
}

int RunImportDialog(WindowHost& host, EDataTarget& target, const char* helpTopic, ImportDateEditor editDates) {
  if (!target.reader) return 0;
  ImportDialogClass dialog(host, target, helpTopic, std::move(editDates));
  return dialog.RunModal();
}
