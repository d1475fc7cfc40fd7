#pragma once
// The rules of a dialog's date field, on the field's text: reading it as an
// entry of a calendar within bounds, showing an entry, and the spin
// button's step. kNoDateBound (-32766) stands for no value or no bound.
#include <string>

#include "core/calendar/calendar_scheme.h"

inline constexpr int kNoDateBound = -32766;

struct DateFieldValue {
  int status;          // 0 a date, 1 empty (allowed), -1 an error
  int entry;           // the entry; kNoDateBound when empty
  std::string error;   // "Illegal Date", "Date Too Small", "Date Too Large"
};

// Reads at most 20 characters of the text.
DateFieldValue ReadDateField(const std::string& text, const CalendarScheme& calendar, int lowest, int highest,
                             bool emptyAllowed);
// The text that shows the entry, clamped into the bounds.
std::string DateFieldText(const CalendarScheme& calendar, int entry, int lowest, int highest, bool asDate);

struct DateFieldStep {
  bool ok;
  std::string text;   // the new text when ok
  std::string error;  // "Bad Date Field" otherwise
};
// The entry of the text (of at most 80 characters; the default entry when
// empty) moved by step and clamped into the bounds.
DateFieldStep StepDateField(const std::string& text, const CalendarScheme& calendar, int step, int lowest,
                            int highest, int defaultEntry, bool asDate);
