#pragma once
// "Graph Types": the time-series graph type and scatter type of quick
// graphs, and whether graphs show colours or patterns.
#include "gui/framework/dialog.h"

class TypesDialogClass : public EDialog {
 public:
  static constexpr int kControls = 18;
  // The first radio button of each group; the group's box comes before it.
  static constexpr int kFirstTimeSeriesType = 4, kFirstScatterType = 13, kFirstRepresentation = 17;

  explicit TypesDialogClass(WindowHost& host);
  static platform::DialogTemplate Template();

  void InitDialog() override;
  // A radio button takes its group's choice.
  int OnControl(int control, int message, int code) override;
  void ApplyResults() override;

 private:
  // Time-series type, scatter type, representation (0 patterns, 1 colours).
  int choices_[3] = {};
};

// Runs the dialog modally; 1 for OK.
int RunTypesDialog(WindowHost& host);
