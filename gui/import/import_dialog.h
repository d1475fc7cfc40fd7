#pragma once
// The spreadsheet import dialog that a data window's, wizard's or data-file
// manager's target shows over its reader before a table is read: the
// organization, the cell range, the sheet, the date form of the date
// column, the file's and the target's dates and the compaction method.
// OK hands the choices to the reader; Cancel declines the import.
#include <functional>
#include <memory>
#include <string>

#include "core/calendar/calendar_scheme.h"
#include "gui/framework/dialog.h"

class DataPreviewTable;
class EBaseRead;
class EDataTarget;
class ETableRead;

// Edits a calendar in the date dialog under the title; 1 accepted.
using ImportDateEditor = std::function<int(const char* title, CalendarScheme& scheme)>;

// The help pages of the dialog: where the data wizard shows it, and where
// a data window imports into itself.
inline constexpr const char* kImportWizardHelpTopic = "dialogdataotherwizard";
inline constexpr const char* kImportWindowHelpTopic = "dialogdataimport";

class ImportDialogClass : public EDialog {
 public:
  // Over the target's reader, F1 showing the help topic; the target's
  // dates are set by hand in the date dialog unless another editor is
  // given.
  ImportDialogClass(WindowHost& host, EDataTarget& target, const char* helpTopic,
                    ImportDateEditor editDates = nullptr);
  ~ImportDialogClass() override;

  void InitDialog() override;
  int OnControl(int control, int message, int code) override;
  int Validate() override;
  void ApplyResults() override;
  int GetHelpTopic(int* context, const char** topic) override;

  const CalendarScheme& TargetDates() const { return targetDates_; }
  int DatesConfirmed() const { return datesConfirmed_; }

 private:
  void ShowOrganizations();
  void ChooseOrganization(int choice);
  void ShowRange();
  void FillSheets();
  void GuessForm();
  void ShowDates();
  void LookForFileDates();
  void AdoptFileDates();
  void UpdateCompaction();
  void Reload(bool selectSheet);
  // The four range fields into the shown values; false after an alert.
  bool ReadRange();
  void ApplyRange();
  void ApplyDateForm();
  void DetectFileDates();
  void SetTargetDates();
  void StepRangeField(int control, int step);
  void TogglePreview();
  // The range's start in the preview, from fields that hold numbers.
  void ShowRangeInPreview();

  EDataTarget& target_;
  EBaseRead& reader_;
  ETableRead* table_;  // the reader when it reads tables (date forms, reloads)
  const char* helpTopic_;
  ImportDateEditor editDates_;
  std::unique_ptr<DataPreviewTable> preview_;  // made on first use
  int previewShown_ = 0;
  int organization_ = 0;
  int headerRows_ = 0, skipColumns_ = 0, bottomRow_ = 0, rightColumn_ = 0;  // the last two from 1
  int rows_ = 0, columns_ = 0;
  CalendarScheme fileDates_, targetDates_;
  int fileHasDates_ = 0;
  bool fileReversed_ = false;
  // The file's dates shown were found by looking; the reader holds no scan
  // of them.
  bool datesUntaken_ = false;
  // The target's dates are the file's, taken over an undated target (which
  // the second keeps): a later Detect File Dates takes them anew, or gives
  // the undated target back when the person wants the data undated.
  bool targetFromFile_ = false;
  CalendarScheme undatedTarget_;
  int datesConfirmed_ = 0;
  int compactionEnabled_ = 0;
  int sheet_ = 0;
  std::string dateForm_;
};

// The import dialog run modally over the target's reader: 1 to read, 0
// declined (the target's ConfirmImport answer).
int RunImportDialog(WindowHost& host, EDataTarget& target, const char* helpTopic,
                    ImportDateEditor editDates = nullptr);
