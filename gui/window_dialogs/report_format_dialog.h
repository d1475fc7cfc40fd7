#pragma once
// "Report Formatting": the number width and the decimals of a report
// window's numbers; either may be left empty (the report's own choice),
// not both. A number's text in the grid holds at most 255 characters, so
// wider numbers, or more decimals than fit them, are refused.
#include "core/report/spread_report.h"
#include "gui/framework/dialog.h"

class ReportFormatDialogClass : public EDialog {
 public:
  // Controls by dialog number (the id is 1000 + n; OK and Cancel are
  // platform::kOkId, kCancelId).
  enum Control : int {
    kWidthLabel = 3,
    kWidth = 4,
    kWidthSpin = 5,
    kDecimalsLabel = 6,
    kDecimals = 7,
    kDecimalsSpin = 8,
    kControls = kDecimalsSpin
  };
  // The smallest width and decimals a field takes.
  static constexpr int kMinimumWidth = 4, kMinimumDecimals = 0;
  // The largest: the grid's display text, and the decimals after "0.".
  static constexpr int kMaximumWidth = SPREADREPORT::kDisplayBytes - 1, kMaximumDecimals = kMaximumWidth - 2;

  // Each value, or -1 for an empty field, in and out.
  ReportFormatDialogClass(WindowHost& host, int* width, int* decimals);
  static platform::DialogTemplate Template();

  void InitDialog() override;
  int OnControl(int control, int message, int code) override;
  int Validate() override;
  void ApplyResults() override;

 private:
  // A spin's step: up from empty to the minimum, down from the minimum to empty.
  void Step(int n, int step, int minimum);

  int* width_;
  int* decimals_;
  double readWidth_ = 0, readDecimals_ = 0;
  int widthEmpty_ = 0, decimalsEmpty_ = 0;
};

// 1 with the new width and decimals (-1: empty), 0 cancelled.
int RunReportFormatDialog(WindowHost& host, int* width, int* decimals);
