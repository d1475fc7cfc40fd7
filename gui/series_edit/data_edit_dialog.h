#pragma once
// "Data Editor Layout": a series editor's observations per row, number
// width and decimal width, each with its up-down; an empty field is
// automatic.
#include "gui/framework/dialog.h"

class TSEditDocument;

class DataEditDialogClass : public EDialog {
 public:
  // Controls by dialog number (the id is 1000 + n; OK and Cancel are
  // platform::kOkId, kCancelId): three rows of a label, a field, a spin.
  enum Control : int {
    kRowLengthLabel = 3,
    kRowLength = 4,
    kRowLengthSpin = 5,
    kNumberWidthLabel = 6,
    kNumberWidth = 7,
    kNumberWidthSpin = 8,
    kDecimalWidthLabel = 9,
    kDecimalWidth = 10,
    kDecimalWidthSpin = 11,
    kControls = kDecimalWidthSpin
  };
  // The least number width and decimal width a step gives.
  static constexpr int kLeastNumberWidth = 4, kLeastDecimals = 0;

  DataEditDialogClass(WindowHost& host, TSEditDocument& document);
  static platform::DialogTemplate Template();

  void InitDialog() override;
  int OnControl(int control, int message, int code) override;
  int Validate() override;
  void ApplyResults() override;

 private:
  // One step of the row length: by one, or to the neighbouring multiple
  // of the calendar's row length.
  void StepRowLength(int up);
  // One step of a width field; below least it empties.
  void StepWidth(int n, int up, int least);

  TSEditDocument& document_;
  int rowLength_ = -1;
  int numberWidth_ = -1;
  int decimalWidth_ = -1;
};

// 1 when the layout was accepted and applied to the document.
int RunDataEditDialog(WindowHost& host, TSEditDocument& document);
