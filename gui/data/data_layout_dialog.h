#pragma once
// "List Which Series": the layout of a data window's list. Names matching
// a pattern, comments including words, one frequency, start and end years
// and the sort order; it works on a copy of the layout and writes it back
// on OK. The frequency, year and sort choices are remembered for the run.
#include "gui/data/series_list_entry.h"
#include "gui/framework/dialog.h"

class DataDocDialogClass : public EDialog {
 public:
  // Controls by dialog number (the id is 1000 + n; OK and Cancel are
  // platform::kOkId, kCancelId; no control has the number 3).
  enum Control : int {
    kNameCheck = 4,
    kNamePattern = 5,
    kCommentCheck = 6,
    kCommentText = 7,
    kFrequencyLabel = 8,
    kFrequency = 9,
    kStartCheck = 10,
    kStartYear = 11,
    kEndCheck = 12,
    kEndYear = 13,
    kSortLabel = 14,
    kSortOrder = 15,
    kControls = kSortOrder
  };
  // Frequency choices.
  enum Frequency { kAll, kMonthly, kQuarterly, kAnnual, kDaily, kWeekly };

  DataDocDialogClass(WindowHost& host, SeriesListLayout* layout);
  static platform::DialogTemplate Template();
  void InitDialog() override;
  int OnControl(int control, int message, int code) override;
  int Validate() override;
  void ApplyResults() override;
  int GetHelpTopic(int* context, const char** topic) override;

 private:
  // A ticked year filter needs a year of at least 1; -1 after the alert.
  int ReadYear(int check, int field, int* year);
  SeriesListLayout* layout_;
  SeriesListLayout edited_;
  int startYear_ = 0, endYear_ = 0;
};

// 1 with the layout changed, 0 cancelled.
int RunDataLayoutDialog(WindowHost& host, SeriesListLayout* layout);
