#pragma once
// Recognising numbers, missing values and dates in the text of a table
// cell. The classification follows a fixed table of scan patterns tried in
// order; it is written out by hand so that a million cells scan in
// milliseconds, and gives what those patterns give.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "core/calendar/calendar_scheme.h"

// Positions (1-3, 0 absent) of the year, the period and the day in a date
// text; all 0 for year, period, day in that order.
struct DateOrder {
  int year = 0, period = 0, day = 0;
  bool IsSet() const { return year || period || day; }
};

// Sets the ranks from an order text such as "mdy" or "y/q"; false (ranks
// cleared) when the text names no field.
bool ParseDateOrderText(const char* text, DateOrder& order);

// The kind (a ReadCellKind with kReadFromText for a recognised number,
// missing value or date) of a cell text. A text that opens with a double
// quote, an apostrophe or a caret is normalised in place to apostrophes:
// an unclosed one gets its closing apostrophe behind it, within the
// `room` bytes `text` may hold (one that fills them loses its last
// character to it). `length` is strlen(text).
int ClassifyCellText(char* text, std::size_t length, std::size_t room = 256);
// A missing-value text spelled nan (any case, in quotes or not): a number
// that is none, which files of other programs hold where a value is
// missing and which a reader tells once.
bool IsNaNSpelling(std::string_view text);

// The same for a text that is not normalised (read-only); quoted texts
// are copied to a local buffer first.
int ClassifyCellTextView(const char* text, std::size_t length);

// The number at the start of the text (blanks skipped, a D exponent read
// as E); NA when the text does not start with one.
double ScanCellNumber(const char* text, std::size_t length);

// A text that holds nothing but a decimal number (FORTRAN D exponents
// allowed): true with the value.
bool ParseWholeNumber(const char* text, std::size_t length, double& value, bool& integer);

// A text that ClassifyCellText has put between apostrophes ('7', '2.5')
// and that holds a finite number: true with the value. Files that quote
// every field quote their numbers too, and mean them as numbers.
bool ParseQuotedNumber(const char* text, double& value);

// A plain number where it stands in a line: an optional minus, digits with
// an optional point, an optional exponent after e or E; it is scanned and
// converted in one pass. The position after it, with the value and kind
// ParseWholeNumber gives that text; null when the text does not start so,
// or the value is not finite or out of range (other readings decide then).
const char* ScanPlainNumber(const char* p, const char* end, double& value, bool& integer);

// The date of a date text (kinds 4-6) by a date order: one leading
// non-digit skipped, then up to three numbers with one separator
// character after each of the first two. A year alone gets period 1.
// 0 when the text is not a date, or names none: a month outside 1-12, a
// day outside its month, a period below 1, or a year past
// kDayNumberYearLimit.
int ScanCellDate(const char* text, std::size_t length, const DateOrder& order, CalendarDate& date);
