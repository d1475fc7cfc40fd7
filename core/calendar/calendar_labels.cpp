// Entry labels, frequency texts and range descriptions.
#include <cstdio>
#include <string>

#include "core/calendar/calendar_scheme.h"

namespace {

std::string SkipLeadingBlanks(const char* text) {
  while (*text == ' ') ++text;
  return text;
}

// "%0*ld": the value zero-padded to a width, the sign counted in it.
std::string ZeroPadded(long long value, int width) {
  std::string digits = std::to_string(value < 0 ? -value : value);
  // The sign takes one place: -7 in width 3 gives "-07". A number longer than the width is kept
  // whole.
  const int zeros = width - (value < 0 ? 1 : 0) - static_cast<int>(digits.size());
  if (zeros > 0) digits.insert(0, static_cast<std::size_t>(zeros), '0');
  return value < 0 ? "-" + digits : digits;
}

// A negative count would turn into a huge unsigned length, so it is taken as 0.
std::string Blanks(int count) { return std::string(count > 0 ? count : 0, ' '); }

}  // namespace

// The result indexes kFrequencyTable, so these numbers and the order of its rows must change
// together. An irregular calendar without a day table counts as undated and gives 0; with one it
// reaches the last default.
int CalendarScheme::FrequencyClass() const {
  if (IsUndated()) return 0;
  switch (scheme) {
    case kSchemePeriodsPerYear:
      switch (periods) {
        case 1: return 1;
        case 2: return 2;
        case 4: return 3;
        case 12: return 4;
        default: return 5;
      }
    case kSchemeDaysPerWeek:
      // One day per week shares the weekly class with a seven-day step.
      return periods == 1 ? 8 : 6;
    case kSchemeEveryNDays:
      switch (periods) {
        case 1: return 7;
        case 7: return 8;
        case 14: return 9;
        default: return 10;
      }
    case kSchemeEveryNYears:
      return 11;
    default:
      return 12;
  }
}

std::string CalendarScheme::FrequencyText(bool codeOnly) const {
  const FrequencyRow& row = kFrequencyTable[FrequencyClass()];
  if (codeOnly) return row.code;
  char description[31];
  // Only rows that take the number hold a %ld and may serve as a format with an argument; the
  // others are printed as plain text.
  if (row.takesNumber)
    std::snprintf(description, sizeof description, row.description, static_cast<long>(periods));
  else
    std::snprintf(description, sizeof description, "%s", row.description);
  char text[64];
  if (panelKind == kPanelIndividuals)
    std::snprintf(text, sizeof text, "Panel(%ld) of %s", static_cast<long>(panelSize), description);
  else if (panelKind == kPanelIntraday)
    std::snprintf(text, sizeof text, "%ld/Day of %s", static_cast<long>(panelSize), description);
  else
    return description;
  return text;
}

std::string CalendarScheme::FormatEntryDate(int entry, bool asDate) const {
  char text[48];
  if (!asDate) {
    std::snprintf(text, sizeof text, "%10ld", static_cast<long>(entry));
    return SkipLeadingBlanks(text);
  }
  const CalendarDate date = SplitPanelEntry(entry, nullptr);
  // Years print signed: an entry far before the start must not show as a
  // huge unsigned year.
  if (IsDayBased())
    std::snprintf(text, sizeof text, "%4d:%02d:%02d", date.year, date.period, date.day);
  else if (scheme == kSchemePeriodsPerYear || scheme == kSchemeEveryNYears)
    std::snprintf(text, sizeof text, "%4d:%02d", date.year, date.period);
  else
    std::snprintf(text, sizeof text, "%10ld", static_cast<long>(date.dayNumber));
  // Years under 1000 are padded to four places by the format, and the blanks are dropped here.
  return SkipLeadingBlanks(text);
}

std::string CalendarScheme::EntryToText(int entry, bool asDate) const {
  if (!asDate || panelKind == kPanelNone) return FormatEntryDate(entry, asDate);
  int index = 1;
  const CalendarDate date = SplitPanelEntry(entry, &index);
  if (panelKind == kPanelIndividuals) {
    // The whole entry is passed on because FormatEntryDate splits off the panel index itself. With
    // 20 entries per individual, base 1 and undated entries, entry 23 reads "2//03". Intraday
    // labels put the date first and the sub-period after it.
    const std::string datePart =
        IsUndated() ? ZeroPadded(date.dayNumber, panelDigits) : FormatEntryDate(entry, true);
    return std::to_string(index) + "//" + datePart;
  }
  return FormatEntryDate(entry, true) + "//" + ZeroPadded(index, panelDigits);
}

int CalendarScheme::DateLabelWidth(bool asDate) const {
  if (IsUndated()) return 7;
  if (IsDatedIrregular()) return 10;
  // Entry 999 serves as the sample, with one column added for spacing. A monthly calendar from
  // 2000:01 gives "2083:03", hence 8.
  return static_cast<int>(EntryToText(999, asDate).size()) + 1;
}

std::string CalendarScheme::DescribeRange(int first, int last, int mode) const {
  const std::string from = EntryToText(first, true);
  const std::string to = EntryToText(last, true);
  if (mode == 2) return FrequencyText(false) + " Data From " + from + " To " + to;
  // The length of the first label alone sets the gap: two blanks after "2000:01", one after
  // "2000:01:15". Any mode but 0 and 2 puts the frequency code in front.
  const int w = from.size() <= 7 ? 2 : 1;
  if (mode == 0) return from + Blanks(w) + to;
  return FrequencyText(true) + Blanks(w) + from + Blanks(w) + to;
}
