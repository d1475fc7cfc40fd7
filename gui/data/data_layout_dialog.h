#pragma once
// "List Which Series": the layout of a data window's list. Names matching
// a pattern, comments including words, one frequency, start and end years
// and the sort order; it works on a copy of the layout and writes it back
// on OK. The frequency, year and sort choices are remembered for the run.
#include "gui/data/series_list_entry.h"
#include "gui/framework/dialog.h"

class DataDocDialogClass : public EDialog {
 public:
  static constexpr int kControls = 15;
  // Controls.
  static constexpr int kNameCheck = 4, kNamePattern = 5;
  static constexpr int kCommentCheck = 6, kCommentText = 7;
  static constexpr int kFrequency = 9;
  static constexpr int kStartCheck = 10, kStartYear = 11;
  static constexpr int kEndCheck = 12, kEndYear = 13;
  static constexpr int kSortOrder = 15;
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
