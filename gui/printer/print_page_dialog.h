#pragma once
// "PrintPageDialog": the pages to print, typed as a list ("1-3, 7") or all
// of them. A list becomes page numbers, a range written as first,
// EPrinterJob::kRangeTo, last (an open range without its last), the whole
// ended by EPrinterJob::kListEnd.
#include <string>
#include <vector>

#include "gui/framework/dialog.h"

class PrintPageDialogClass : public EDialog {
 public:
  // Controls by dialog number (the id is 1000 + n; OK and Cancel are
  // platform::kOkId, kCancelId).
  enum Control : int {
    kAllPages = 3,
    kPageList = 4,
    kPageLabel = 5,
    kExampleLabel = 6,
    kFrame = 7,
    kCheckBox = 8,
    kCheckLabel = 9,
    kControls = kCheckLabel
  };
  static constexpr std::size_t kLongestList = 255;

  // What a page list's first fault is: none, a comma without a number
  // before it, a minus sign with none or inside a range; at its position.
  struct ParseResult {
    enum Fault { kNone, kMisplacedComma, kMisplacedMinus } fault = kNone;
    std::size_t position = 0;
  };
  // Reads the text into the list (null: only checks it). Blanks and commas
  // end numbers, other characters are passed over; a minus sign after a
  // number begins a range, also when a blank ended the number ("3 -4" is
  // 3 to 4).
  static ParseResult ParsePageList(const std::string& text, std::vector<int>* list);
  // The alert of a fault ("Misplaced ,", "Misplaced -").
  static const char* FaultText(ParseResult::Fault fault);

  PrintPageDialogClass(WindowHost& host, std::vector<int>* list);
  static platform::DialogTemplate Template();

  void InitDialog() override;
  int OnControl(int control, int message, int code) override;
  // A list with a fault: its alert, the text from the fault on selected,
  // and the dialog stays open.
  int Validate() override;
  void ApplyResults() override;

 private:
  std::string ListText();
  std::vector<int>* list_;
};

// Runs the dialog modally; on OK the caller's list holds the pages (only
// kListEnd for all of them). 1 for OK, 0 cancelled. The frame's documents
// get notice 1027 afterwards, as after any command.
int RunPrintPageDialog(WindowHost& host, std::vector<int>& list);
