#pragma once
// Whether the first column of a table (or the first row, for a table read
// across rows) holds dates, and in which written form. Every table reader
// and the import dialog ask this one function, so that a form read in one
// place is read in all of them.
//
// Forms read:
// - numbers joined by separators, as the cells' own date kinds (1970Q1,
//   1970:1, 2020M1, 2020-01, 2020-01-31, 01/31/2020 under a DATEFORM);
// - quarter labels: 1970-Q1, 1970 Q1, 1970/Q1, 1970-q1, Q1 1970, Q1-1970;
// - month labels: Jan 2020, January 2020, 2020-Jan, Jan-2020, 2020 Jan;
// - numbers that are dates as a column: plain years (2000, "2000"),
//   year and month packed (202001), year point month (2020.01);
// - under a DATEFORM without separators between year and period ("yq",
//   "ym"): packed numbers 19701 and 202001.
// A DATEFORM names the order of the year (y), the period (q quarter, m
// month, p period) and the day (d); a letter Q between them stands for the
// quarter's own mark ("y-Qq": 1970-Q1). Its period letter fixes the
// frequency (q: 4 a year, m: 12).
//
// Numbers are taken for dates only where the whole column reads as such
// and runs as dates do (ascending, descending, or starting again for the
// next individual of a panel); a column of ids (3, 1, 2) or of prices is
// never dates.
#include <functional>
#include <string>
#include <string_view>

#include "core/calendar/calendar_scheme.h"
#include "dataio/cell_text.h"

// One cell of the column as the decision sees it.
struct DateCell {
  int kind = 0;            // the ReadCellKind (low byte) of the cell
  std::string_view text;   // a text cell's text (quotes as apostrophes); empty for numbers
  double value = 0;        // a number cell's value
};

// The form the column's dates are written in.
enum class DateColumnKind {
  kNone,       // no dates
  kCellDates,  // numbers joined by separators, read by the date order
  kLabels,     // quarter or month labels, or numbers that are dates as a column
};

struct DateColumnForm {
  DateColumnKind kind = DateColumnKind::kNone;
  // Periods a year the form fixes (4 for quarter marks and the q of a
  // DATEFORM, 12 for month names, M marks and its m, 1 for plain years);
  // 0 leaves the frequency to the dates' spacing.
  int periods = 0;
  // Labels: the period stands before the year (Q1 1970, Jan 2020).
  bool periodFirst = false;
  // Labels: numbers packed without separators are read (202001, and
  // 19701 under "yq").
  bool packed = false;
  // Labels: bare 4-digit numbers are years.
  bool years = false;
  // Labels: reals with two decimals are year point month (2020.01).
  bool yearPointMonth = false;
  // Read by the DATEFORM given (not guessed): two plain numbers in its
  // order are a date (01 2020 under "m y").
  bool fromDateForm = false;
  // The date order of kCellDates (from the DATEFORM; unset: y, p, d).
  DateOrder order;
  // The DATEFORM text that reads the column ("y-Qq", "m y", "ym", "y"),
  // as the import dialog shows it; empty for kNone and for cell dates
  // without a DATEFORM.
  std::string formText;
  // Cells that look like dates and are not read: for kNone the first cell
  // of the data when it looks like one (or the labels of a form that read
  // too few of them), else those the form chosen does not read; how many
  // and the first (its index).
  long unread = 0;
  int firstUnread = -1;

  bool IsDates() const { return kind != DateColumnKind::kNone; }
};

// The form a read takes until a layout scan decides: numbers joined by
// separators in the reader's date order.
inline DateColumnForm CellDatesForm() {
  DateColumnForm form;
  form.kind = DateColumnKind::kCellDates;
  return form;
}

// The form of the cells 0 to count - 1 (`cellAt` gives each; its text
// need live only until the next call). `dateForm`: the DATEFORM text or
// null. Texts before the first cell that look like no date (a heading)
// are no part of the column. Without a DATEFORM, numbers are guessed to
// be dates only when `guessNumbers` (a reader passes false where a column
// of years would be wanted as a series: an undated workspace, a series
// asked for by the column's heading).
DateColumnForm DecideDateColumn(int count, const std::function<DateCell(int)>& cellAt, const char* dateForm,
                                bool guessNumbers = true);

// The date of one cell under the form; false when it holds none (an
// empty cell, a heading, a text of another form). Quarters and months get
// day 0; a year alone gets period 1.
bool ReadDateCell(const DateCell& cell, const DateColumnForm& form, CalendarDate& date);

// True when a cell's text looks like a date (digits with month names,
// quarter or week marks, or separators) whether or not any form reads it:
// a column of such texts that is not read is told.
bool LooksLikeDate(const DateCell& cell);
