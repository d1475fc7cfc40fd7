/*
 * Asks for the pages to print and turns the typed text into a coded list of page numbers and
 * markers. The same parser serves twice: Validate runs it without a list to find the first fault,
 * and ApplyResults runs it again to fill the caller's list. ApplyResults ignores the parser's
 * result, so it relies on Validate having accepted the same text. The caller's list must outlive
 * the dialog, which keeps only a pointer to it.
 */
#include "gui/printer/print_page_dialog.h"

#include <cctype>

#include "gui/framework/document.h"
#include "gui/framework/document_manager.h"
#include "gui/framework/message_boxes.h"
#include "graphics/printing/printer_job.h"

namespace {

using platform::ControlKind;
using platform::kStyleNone;

}  // namespace

// Works in one pass: "1-3, 7" gives 1, kRangeTo, 3, 7, kListEnd. A fault returns at once and
// leaves the list without its kListEnd.
PrintPageDialogClass::ParseResult PrintPageDialogClass::ParsePageList(const std::string& text,
                                                                      std::vector<int>* list) {
  const auto append = [&](int value) {
    if (list) list->push_back(value);
  };
  int number = 0;
  bool hasNumber = false;
  // A minus sign may follow: after a digit, and after a blank that ended
  // a number which did not end a range.
  bool minusAllowed = false;
  bool inRange = false;
  // A blank just ended a number, so a comma now has one before it.
  bool endedByBlank = false;
  const auto endNumber = [&] {
    append(number);
    number = 0;
    hasNumber = false;
    inRange = false;
  };
  for (std::size_t i = 0; i < text.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (std::isdigit(c)) {
      number = number * 10 + (c - '0');
      hasNumber = true;
      minusAllowed = true;
      endedByBlank = false;
    } else if (c == ' ') {
      // A blank with no number pending changes nothing, so "1- 3" is still the range 1 to 3.
      if (!hasNumber) continue;
      // Taken before endNumber clears inRange: in "1-3 -5" the second minus must be refused, at
      // position 4.
      minusAllowed = !inRange;
      endNumber();
      endedByBlank = true;
    } else if (c == ',') {
      // "1 , 2" passes because the blank already stored the 1; in "1-," there is no number for the
      // comma to end.
      if (!hasNumber && !endedByBlank) return {ParseResult::kMisplacedComma, i};
      if (hasNumber) endNumber();
      minusAllowed = endedByBlank = false;
    } else if (c == '-') {
      if (inRange || !minusAllowed) return {ParseResult::kMisplacedMinus, i};
      // In "3 -4" the blank has already stored the 3, so it is not stored again.
      if (hasNumber) append(number);
      append(EPrinterJob::kRangeTo);
      number = 0;
      hasNumber = minusAllowed = endedByBlank = false;
      inRange = true;
    }
  }
  if (hasNumber) append(number);
  append(EPrinterJob::kListEnd);
  return {};
}

const char* PrintPageDialogClass::FaultText(ParseResult::Fault fault) {
  return fault == ParseResult::kMisplacedComma ? "Misplaced ," : "Misplaced -";
}

PrintPageDialogClass::PrintPageDialogClass(WindowHost& host, std::vector<int>* list)
    : EDialog(host, Template(), kControls), list_(list) {}

platform::DialogTemplate PrintPageDialogClass::Template() {
  platform::DialogTemplate t;
  t.title = "Print Pages";
  t.rect = {0, 0, 180, 92};
  t.controls = {
      {ControlKind::kPushButton, platform::kOkId, "OK", platform::kStyleDefault, {10, 72, 50, 14}},
      {ControlKind::kPushButton, platform::kCancelId, "Cancel", kStyleNone, {120, 72, 50, 14}},
      {ControlKind::kPushButton, platform::DialogControlId(kAllPages), "&All Pages", kStyleNone, {65, 72, 50, 14}},
      {ControlKind::kEdit, platform::DialogControlId(kPageList), "", kStyleNone, {50, 14, 120, 12}},
      {ControlKind::kStaticText, platform::DialogControlId(kPageLabel), "&Pages", kStyleNone, {10, 16, 38, 8}},
      {ControlKind::kStaticText, platform::DialogControlId(kExampleLabel), "For example 1-3, 7", kStyleNone, {50, 30, 120, 8}},
      {ControlKind::kGroupBox, platform::DialogControlId(kFrame), "", kStyleNone, {4, 4, 172, 62}},
      {ControlKind::kCheckBox, platform::DialogControlId(kCheckBox), "", kStyleNone, {10, 46, 10, 10}},
      {ControlKind::kPushButton, platform::DialogControlId(kCheckLabel), "Number Pages", kStyleNone, {22, 45, 80, 12}},
  };
  return t;
}

std::string PrintPageDialogClass::ListText() {
  // Zeroed and one byte longer than the count passed, so a text of full length still ends in a
  // null.
  char text[kLongestList + 1] = {};
  GetFieldText(kPageList, text, static_cast<int>(kLongestList));
  return text;
}

void PrintPageDialogClass::InitDialog() {
  ClearFieldText(kPageList);
  SetCheck(kCheckBox, 0);
  FocusControl(kPageList);
}

int PrintPageDialogClass::OnControl(int control, int message, int code) {
  if (control == kCheckLabel) {
    // The label is a push button of its own, so a click on it has to switch the check box from
    // here.
    ToggleCheck(kCheckBox);
  } else if (control == kAllPages) {
    // An empty field stands for all pages: it passes Validate and parses to kListEnd alone.
    ClearFieldText(kPageList);
    return 0;  // ends the dialog with OK
  }
  return 1;
}

int PrintPageDialogClass::Validate() {
  const std::string text = ListText();
  if (text.empty()) return 1;
  const ParseResult result = ParsePageList(text, nullptr);
  if (result.fault == ParseResult::kNone) return 1;
  ShowAlertBox(FaultText(result.fault));
  SelectFieldText(kPageList, static_cast<int>(result.position), static_cast<int>(text.size()));
  FocusControl(kPageList);
  return 0;
}

void PrintPageDialogClass::ApplyResults() {
  list_->clear();
  ParsePageList(ListText(), list_);
}

int RunPrintPageDialog(WindowHost& host, std::vector<int>& list) {
  PrintPageDialogClass dialog(host, &list);
  const int result = dialog.RunModal();
  host.Documents().Broadcast(EDocument::kRefreshNotice, 0);
  return result;
}
