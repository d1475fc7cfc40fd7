// The layout scan: finds the dates in the first column (or row) of the
// range, collects how they are spaced and ordered, and derives the file's
// calendar from that.
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "core/calendar/day_numbers.h"
#include "core/messages/errors.h"
#include "core/text/format.h"
#include "dataio/shared_text.h"
#include "dataio/table_read.h"

long long DateOrderKey(const CalendarDate& date) {
  if (date.day != 0) return DateToDayNumber(date.year, date.period, date.day);
  return static_cast<long long>(date.year) * 1000 + date.period;
}

bool ETableRead::DateAt(int position, CalendarDate& date) {
  const int kind = (organization == kOrganizeRows ? GetCell(topRow, position) : GetCell(position, leftColumn)) & 0xFF;
  return kind >= kReadYearDate && kind <= kReadYearMonthDayDate && CellDate(date);
}

void ETableRead::ScanDates(int first, int last) {
  stats_ = DateStatistics();
  largestDate_ = CalendarDate();
  for (int p = first; p <= last; ++p) {
    const int at = ObservationPosition(p);
    CalendarDate date;
    if (DateAt(at, date)) {
      AddDate(date, at);
      continue;
    }
    if (!stats_.noDateYet) {
      ++stats_.cells;
      ++stats_.gaps;
      stats_.dayRun = 0;
      stats_.ascendingRun = 0;
    }
  }
}

void ETableRead::ScanLayout() {
  const bool acrossRows = organization == kOrganizeRows;
  const int last = acrossRows ? (rightColumn == kLastRowOrColumn ? cells_.Columns() - 1 : rightColumn)
                              : (bottomRow == kLastRowOrColumn ? cells_.Rows() - 1 : bottomRow);
  const int first = acrossRows ? leftColumn : topRow;
  const bool labels = labelMode == 1 || labelMode == 2;
  order_.clear();
  ScanDates(first, last);
  // Rows out of date order that are not panel data are read in date
  // order: the statistics are those of the rows so ordered.
  if (organization != kOrganizeSeriesOnLines && OrderByDates(first + (labels ? 1 : 0), last)) ScanDates(first, last);
  // Observations: from the first date on; without dates every cell of the
  // scan but a label row (or column).
  observations = stats_.noDateYet ? std::max(0, last - first + 1 - (labels ? 1 : 0)) : stats_.cells;
  ChooseFileDates();
  if (stats_.noDateYet && warnUnreadDates) WarnAboutUnreadDates(first, last);
  if (!stats_.noDateYet) {
    hasDateColumn = true;
    emptyEntries = stats_.missing;
    if (!datesNoted_) PrintOutput("Spreadsheet file contains dates.\n");
    datesNoted_ = true;
  }
}

ETableRead::FoundDates ETableRead::FindFileDates() {
  // What a scan leaves for the read, put back after the look.
  const DateStatistics stats = stats_;
  const CalendarDate largest = largestDate_;
  std::vector<int> order = order_;
  const int orderFirst = orderFirst_;
  const CalendarScheme dates = fileDates;
  const bool descending = descendingDates, dated = hasDateColumn, noted = datesNoted_, warn = warnUnreadDates;
  const int count = observations, empty = emptyEntries;
  datesNoted_ = true;
  warnUnreadDates = false;
  ScanLayout();
  const FoundDates found{fileDates, stats_.AllDescending()};
  stats_ = stats;
  largestDate_ = largest;
  order_ = std::move(order);
  orderFirst_ = orderFirst;
  fileDates = dates;
  descendingDates = descending;
  hasDateColumn = dated;
  datesNoted_ = noted;
  warnUnreadDates = warn;
  observations = count;
  emptyEntries = empty;
  return found;
}

void ETableRead::WarnAboutUnreadDates(int first, int last) {
  if (organization == kOrganizeSeriesOnLines) return;
  const bool acrossRows = organization == kOrganizeRows;
  for (int p = first; p <= last; ++p) {
    const int kind = (acrossRows ? GetCell(topRow, p) : GetCell(p, leftColumn)) & 0xFF;
    if (kind == kReadMissing || (kind >= kReadEmpty && kind <= kReadEmptyOther)) continue;
    if (p == first && kind == kReadLabel) continue;  // the column's heading
    if (kind < kReadYearDate || kind > kReadYearMonthDayDate) return;
    const std::string text = SharedText();
    std::string where = acrossRows ? "Row " : "Column ";
    // The heading of the date column (or row) is its first cell.
    const int heading = GetCell(topRow, leftColumn);
    if ((heading & 0xFF) == kReadLabel) where += SeriesNameOfLabel(SharedText());
    else where += std::to_string((acrossRows ? topRow : leftColumn) + 1);
    const std::string order = DateOrderText()[0] ? std::string("under DATEFORM=\"") + DateOrderText() + "\""
                                                 : std::string("in the order year, month, day");
    ReportWarning(3291, where, text, order);
    return;
  }
}

void ETableRead::AddDate(const CalendarDate& date, int position) {
  DateStatistics& s = stats_;
  const long long d = DateOrderKey(date);
  ++s.cells;
  ++s.dates;
  s.lastDate = s.cells;
  if (s.noDateYet) {
    s.noDateYet = false;
    s.first = date;
    s.firstCell = position;
    s.firstHasDay = date.day != 0;
    s.smallest = s.largest = s.previous = d;
    largestDate_ = date;
    s.ascendingRun = s.longestAscendingRun = 1;
    s.dayRun = s.longestDayRun = date.day != 0 ? 1 : 0;
  } else {
    if (d < s.previous) {
      ++s.descending;
      s.ascendingRun = 1;
    } else {
      ++s.ascendingRun;
    }
    s.longestAscendingRun = std::max(s.longestAscendingRun, s.ascendingRun);
    // A date met again (the read leaves its row out) neither spaces the
    // dates nor breaks a run of days.
    if (d == s.previous) ++s.repeats;
    if (date.day != 0 && d != s.previous) {
      // Consecutive in the direction the data run.
      const bool next = s.descending ? d == s.previous - 1 : d == s.previous + 1;
      s.dayRun = next ? s.dayRun + 1 : 1;
      s.longestDayRun = std::max(s.longestDayRun, s.dayRun);
    }
    if (d < s.smallest) {
      s.smallest = d;
      s.first = date;
      s.firstCell = position;
    }
    if (d > s.largest) {
      s.largest = d;
      largestDate_ = date;
    }
    s.previous = d;
  }
  s.largestPeriod = std::max<int>(s.largestPeriod, date.period);
  s.largestDay = std::max<int>(s.largestDay, date.day);
}

void ETableRead::ChooseFileDates() {
  CalendarScheme& f = fileDates;
  f = CalendarScheme();
  f.scheme = kSchemeUndated;
  f.base = 1;
  f.periods = 1;
  f.panelKind = kPanelNone;
  f.startYear = 1;
  descendingDates = false;
  const DateStatistics& s = stats_;
  if (s.noDateYet) return;
  const CalendarDate start = s.first;
  const bool allDescending = s.AllDescending();
  descendingDates = allDescending;
  const int n = allDescending || s.descending == 0 ? s.lastDate : s.longestAscendingRun;
  // The dates that place rows: n less the dates met again in a row.
  const int distinct = allDescending || s.descending == 0 ? std::max(1, n - s.repeats) : n;
  const bool hasDays = start.day != 0;
  if (!hasDays && s.largestPeriod > 1) {
    f.scheme = kSchemePeriodsPerYear;
    if (start.period - 1 + distinct > s.largestPeriod) {
      f.periods = s.largestPeriod;
    } else if (targetDates.scheme == kSchemePeriodsPerYear && targetDates.periods >= s.largestPeriod) {
      f.periods = targetDates.periods;
    } else {
      f.periods = s.largestPeriod > 4 ? 12 : s.largestPeriod > 2 ? 4 : s.largestPeriod > 1 ? 2 : 1;
    }
    f.SetStartFields({start.year, start.period, 1, 0});
  } else if (!hasDays) {
    f.scheme = kSchemePeriodsPerYear;
    f.periods = 1;
    f.SetStartFields({start.year, 1, 1, 0});
  } else {
    const long long spacing = distinct > 1 ? (s.largest - s.smallest) / (distinct - 1) : 1;
    if (spacing < 7) {
      f.scheme = s.longestDayRun <= 5 ? kSchemeDaysPerWeek : kSchemeEveryNDays;
      f.periods = s.longestDayRun <= 5 ? 5 : 1;
    } else if (spacing <= 10) {
      f.scheme = kSchemeEveryNDays;
      f.periods = 7;
    } else if (spacing <= 20) {
      f.scheme = kSchemeEveryNDays;
      f.periods = 14;
    } else {
      f.scheme = kSchemePeriodsPerYear;
      f.periods = spacing <= 40 ? 12 : spacing <= 120 ? 4 : spacing <= 200 ? 2 : 1;
    }
    f.SetStartDate(start);
  }
  const CalendarDate& top = largestDate_;
  const int lastEntry = top.day != 0 ? f.EntryOfYMD(top.year, top.period, top.day)
                                     : f.EntryOfYearPeriod(top.year, f.periods == 1 ? 1 : top.period);
  stats_.missing = lastEntry - n;
  // Panel data need a positive panel size: dates whose largest falls
  // before the earliest one's entries (a period past the year's count)
  // make none.
  if (s.descending > 0 && !allDescending && lastEntry >= 1) {
    f.panelKind = kPanelIndividuals;
    f.panelSize = lastEntry;
    f.UpdatePanelDigits();
  }
}
