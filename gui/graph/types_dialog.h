#pragma once
// "Graph Types": the time-series graph type and scatter type of quick
// graphs, and whether graphs show colours or patterns.
#include "gui/framework/dialog.h"

class TypesDialogClass : public EDialog {
 public:
  // Controls by dialog number (the id is 1000 + n; OK and Cancel are
  // platform::kOkId, kCancelId): each group's box, then its radio buttons
  // in the order of its choices.
  enum Control : int {
    kTimeSeriesGroup = 3,
    kFirstTimeSeriesType = 4,  // eight types
    kScatterGroup = 12,
    kFirstScatterType = 13,  // three types
    kRepresentationGroup = 16,
    kFirstRepresentation = 17,  // patterns, colours
    kControls = kFirstRepresentation + 1
  };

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
