#pragma once
// "Export Organization": whether an export writes the series down the page
// or across it and labels the observations with dates. The choice is
// remembered for the rest of the run.
#include "dataio/copy_source.h"
#include "gui/framework/dialog.h"

class ExportDialogClass : public EDialog {
 public:
  // Controls by dialog number (the id is 1000 + n; OK and Cancel are
  // platform::kOkId, kCancelId).
  enum Control : int {
    kSeriesGroup = 3,
    kWriteLabel = 4,
    kDownPage = 5,
    kAcrossPage = 6,
    kDateLabels = 7,
    kControls = kDateLabels
  };

  ExportDialogClass(WindowHost& host, CopyOptions& options);
  static platform::DialogTemplate Template();

  void InitDialog() override;
  int OnControl(int control, int message, int code) override;
  void ApplyResults() override;
  int GetHelpTopic(int* context, const char** topic) override;

 private:
  CopyOptions& options_;
  int organization_;
  int dateLabels_;
};

// 1 with the organisation and the date labels in the options, 0 cancelled.
int RunExportDialog(WindowHost& host, CopyOptions& options);
