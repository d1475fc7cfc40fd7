#pragma once
// "Data (ZOLT Format)" (Data/Graphics): for the series selected in the
// native data-file window, the dialog chooses target dates, range and
// compaction, and the wizard writes OPEN DATA, CALENDAR and
// DATA(FORMAT=ZOLT) lines.
#include "core/calendar/calendar_scheme.h"
#include "dataio/data_target.h"
#include "gui/framework/dialog.h"

class WindowHost;

// The chosen series as one: their common calendar, the number of entries
// of their common range, and whether their frequencies differ.
class ZOLTDataWiz : public EDataTarget {
 public:
  void GetFileDates(CalendarScheme& scheme) override { scheme = calendar; }
  // The workspace's calendar, and 1 when it is dated.
  void GetTargetDates(CalendarScheme& scheme) override;
  int FileHasDates() override;
  int ConfirmImport() override { return 1; }
  int ConfirmDates() override { return 1; }

  CalendarScheme calendar;
  int entries = 0;
  int compaction = 0;
};

class ZOLTWizardClass : public EDialog {
 public:
  // Controls by dialog number (the id is 1000 + n; OK and Cancel are
  // platform::kOkId, kCancelId).
  enum Control : int {
    kTargetGroup = 3,
    kTargetText = 4,
    kSetTarget = 5,
    kRangeGroup = 6,
    kFirst = 7,
    kFirstSpin = 8,
    kLast = 9,
    kLastSpin = 10,
    kCompactLabel = 11,
    kCompaction = 12,
    kControls = kCompaction
  };

  ZOLTWizardClass(WindowHost& host, ZOLTDataWiz& data);
  static platform::DialogTemplate Template();

  void InitDialog() override;
  int OnControl(int control, int message, int code) override;
  int Validate() override;
  void ApplyResults() override;
  int GetHelpTopic(int* context, const char** topic) override;

  const CalendarScheme& TargetDates() const { return target_; }
  int TargetDatesSet() const { return targetSet_; }
  int FirstEntry() const { return first_; }
  int LastEntry() const { return last_; }
  int CompactionCode() const { return compactionCode_; }

 private:
  void ShowTargetDates();
  void SetRangeFields(int first, int last, const CalendarScheme& from, const CalendarScheme& to);
  void UpdateCompaction();
  // Field n as an entry of the target (blank: kNoIntegerBound); 0 after a message.
  int ReadRangeField(int n, int* entry);

  ZOLTDataWiz& data_;
  CalendarScheme fileDates_;
  CalendarScheme target_;
  int first_ = 1, last_ = 1;
  int workspaceDated_ = 0;
  int targetSet_ = 0;
  int compactionEnabled_ = 0;
  int compactionCode_ = 0;
};

// The compaction last chosen (0 Average).
int& SavedZOLTCompaction();

int RunZOLTDataWizard(WindowHost& host, int noCheckData);
void OpenZOLTDataWizard(WindowHost& host);
