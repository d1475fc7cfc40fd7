/*
 * Turns the text of a date field into a calendar entry and back. Reading and stepping share one
 * parser but treat the bounds differently: ReadDateField refuses an entry outside them, while
 * StepDateField pulls it back to the nearest one.
 */
#include "gui/framework/date_field.h"

namespace {

// -1 blank, 0 malformed, 1 with the entry: a bare number is the entry
// itself, a date with a year part goes through the calendar.
int EntryOfText(const std::string& text, const CalendarScheme& calendar, int& entry) {
  CalendarDate date;
  int index = 1;
  const int parsed = calendar.ParseDate(text.c_str(), date, &index);
  if (parsed != 1) return parsed;
  if (date.period == 0 && date.day == 0) {
    entry = date.year;
  } else {
    entry = calendar.EntryOfDate(date);
    if (calendar.panelKind != kPanelNone) entry = calendar.ComposeEntry(entry, index);
  }
  return 1;
}

int Clamp(int entry, int lowest, int highest) {
  // The lower bound is applied last, so it wins if the two ever cross.
  if (highest != kNoDateBound && entry > highest) entry = highest;
  if (lowest != kNoDateBound && entry < lowest) entry = lowest;
  return entry;
}

}  // namespace

DateFieldValue ReadDateField(const std::string& text, const CalendarScheme& calendar, int lowest, int highest,
                             bool emptyAllowed) {
  // Stays unset by the parser unless it returns 1, so the blank and malformed cases are settled
  // before the entry is compared.
  int entry = 0;
  const int parsed = EntryOfText(text.substr(0, 20), calendar, entry);
  if (parsed < 0) {
    if (emptyAllowed) return {1, kNoDateBound, ""};
    return {-1, kNoDateBound, "Illegal Date"};
  }
  if (parsed == 0) return {-1, kNoDateBound, "Illegal Date"};
  if (lowest != kNoDateBound && entry < lowest) return {-1, kNoDateBound, "Date Too Small"};
  if (highest != kNoDateBound && entry > highest) return {-1, kNoDateBound, "Date Too Large"};
  return {0, entry, ""};
}

std::string DateFieldText(const CalendarScheme& calendar, int entry, int lowest, int highest, bool asDate) {
  return calendar.EntryToText(Clamp(entry, lowest, highest), asDate);
}

DateFieldStep StepDateField(const std::string& text, const CalendarScheme& calendar, int step, int lowest,
                            int highest, int defaultEntry, bool asDate) {
  int entry = defaultEntry;
  const int parsed = EntryOfText(text.substr(0, 80), calendar, entry);
  if (parsed == 0) return {false, "", "Bad Date Field"};
  if (parsed < 0) entry = defaultEntry;
  // The step comes before the clamp: entry 10 moved by 5 with a highest of 12 shows 12, and a
  // blank field steps from the default entry.
  return {true, DateFieldText(calendar, entry + step, lowest, highest, asDate), ""};
}
