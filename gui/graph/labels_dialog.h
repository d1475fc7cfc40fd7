#pragma once
// "Labels": the four title texts of quick graphs (header, subheader,
// bottom and left axis), each with its font, chosen in the font dialog
// and kept in the graph settings' roles.
#include <cstdint>

#include "gui/framework/dialog.h"

class LabelsDialogClass : public EDialog {
 public:
  static constexpr int kRows = 4;
  // Controls by dialog number (the id is 1000 + n; OK and Cancel are
  // platform::kOkId, kCancelId). Each row: its label, text field and
  // "Font" button.
  enum Control : int {
    kHeaderLabel = 3,
    kHeaderText = 4,
    kHeaderFont = 5,
    kSubheaderLabel = 6,
    kSubheaderText = 7,
    kSubheaderFont = 8,
    kBottomLabel = 9,
    kBottomText = 10,
    kBottomFont = 11,
    kLeftLabel = 12,
    kLeftText = 13,
    kLeftFont = 14,
    kControls = kLeftFont
  };

  explicit LabelsDialogClass(WindowHost& host);
  static platform::DialogTemplate Template();

  void InitDialog() override;
  // A "Font" button: the font dialog from its row's font; on OK the row
  // takes the chosen font.
  int OnControl(int control, int message, int code) override;
  void ApplyResults() override;

 private:
  std::int32_t fonts_[kRows] = {};
};

// Runs the dialog modally; 1 for OK.
int RunLabelsDialog(WindowHost& host);
