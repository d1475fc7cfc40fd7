// The layout scan: finds the dates in the first column (or row) of the
// range, collects how they are spaced and ordered, and derives the file's
// calendar from that.
#include <algorithm>
#include <climits>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "core/calendar/day_numbers.h"
#include "core/calendar/floor_division.h"
#include "core/messages/errors.h"
#include "core/text/format.h"
#include "dataio/data_target.h"
#include "dataio/shared_text.h"
#include "dataio/table_read.h"

long long DateOrderKey(const CalendarDate& date) {
  if (date.day != 0) return DateToDayNumber(date.year, date.period, date.day);
  return static_cast<long long>(date.year) * 1000 + date.period;
}

namespace {

// A cell as the date decision sees it, from what GetCell left.
bool IsNumberCell(int kind) { return (kind & 0xFF) == kReadInteger || (kind & 0xFF) == kReadReal; }

DateCell DecisionCell(int kind, double value) {
  DateCell c;
  c.kind = kind & 0xFF;
  c.value = value;
  if (c.kind != kReadInteger && c.kind != kReadReal) c.text = SharedText();
  return c;
}

}  // namespace

bool ETableRead::DateInCell(int row, int column, CalendarDate& date) {
  const int kind = GetCell(row, column);
  if (dateForm_.kind == DateColumnKind::kCellDates) {
    // The reader's date order, as the dialog or DATEFORM last set it.
    if (dateOrderSet) dateForm_.order = DateOrder{yearRank, periodRank, dayRank};
    else dateForm_.order = DateOrder();
  }
  return ReadDateCell(DecisionCell(kind, value), dateForm_, date);
}

bool ETableRead::DateAt(int position, CalendarDate& date) {
  return organization == kOrganizeRows ? DateInCell(topRow, position, date) : DateInCell(position, DateColumn(), date);
}

bool ETableRead::HoldsIds(int column, int first, int last) {
  std::unordered_map<std::string, int> runs;
  std::string previous;
  bool longRun = false;
  for (int r = first; r <= last; ++r) {
    const int kind = GetCell(r, column);
    const int base = kind & 0xFF;
    if (r == first && base == kReadLabel) continue;  // the heading
    std::string id;
    if (base == kReadLabel && !LooksLikeDate(DecisionCell(kind, value))) id = SharedText();
    else if (base == kReadInteger) id = PrintedNumber(cells_.Get(r, column));
    else return false;
    if (id == previous) {
      longRun = true;
      continue;
    }
    // The first id's rows are a run (a column of distinct numbers or
    // texts is left at its second row), and no id comes back after
    // another's rows.
    if (!runs.empty() && !longRun) return false;
    if (++runs[id] > 1) return false;
    previous = id;
  }
  return longRun && runs.size() > 1;
}

int ETableRead::IndividualOfRow(int row) {
  const int kind = GetCell(row, leftColumn);
  const std::string id = IsNumberCell(kind) ? PrintedNumber(cells_.Get(row, leftColumn)) : std::string(SharedText());
  return individuals_.try_emplace(id, static_cast<int>(individuals_.size()) + 1).first->second;
}

DateColumnForm ETableRead::ColumnDateForm(int column) {
  const bool acrossRows = organization == kOrganizeRows;
  const int last = acrossRows ? (rightColumn == kLastRowOrColumn ? cells_.Columns() - 1 : rightColumn)
                              : (bottomRow == kLastRowOrColumn ? cells_.Rows() - 1 : bottomRow);
  const int first = acrossRows ? leftColumn : topRow;
  const bool labels = labelMode == 1 || labelMode == 2;
  // A column of numbers is wanted as a series, not as dates, by an
  // undated workspace (but a panel's, whose individuals' rows are placed
  // by their dates) or a read that asks for it by its heading.
  bool guessNumbers = !targetDates.IsUndated() || targetDates.panelKind == kPanelIndividuals;
  if (guessNumbers && labels && readingFor_ && readingFor_->RequestedSeriesCount() >= 0 &&
      ((acrossRows ? GetCell(topRow, first) : GetCell(first, column)) & 0xFF) == kReadLabel)
    guessNumbers = !readingFor_->MayWantColumn(SeriesNameOfLabel(SharedText()).c_str());
  DateColumnForm form = DecideDateColumn(
      last - first + 1,
      [&](int i) {
        const int kind = acrossRows ? GetCell(topRow, first + i) : GetCell(first + i, column);
        return DecisionCell(kind, value);
      },
      DateOrderText(), guessNumbers);
  if (form.firstUnread >= 0) form.firstUnread += first;
  return form;
}

bool ETableRead::ObservationDate(int i, CalendarDate& date) {
  if (!hasDateColumn) return EBaseRead::ObservationDate(i, date);
  CalendarDate read;
  if (organization == kOrganizeSeriesOnLines || scanFirst_ + i > scanLast_ || !DateAt(ObservationPosition(scanFirst_ + i), read))
    return false;
  date = fileDates.EntryToDate(EntryOfCellDate(fileDates, read));
  return true;
}

void ETableRead::ScanDates(int first, int last) {
  stats_ = DateStatistics();
  largestDate_ = CalendarDate();
  scanDays_.clear();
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
  idColumn_ = false;
  individuals_.clear();
  dateForm_ = organization == kOrganizeSeriesOnLines ? DateColumnForm() : FirstColumnDateForm();
  // A panel in long form: ids first, then the dates.
  if (organization == kOrganizeColumns && !dateForm_.IsDates() && leftColumn + 1 < cells_.Columns() &&
      HoldsIds(leftColumn, first, last)) {
    const DateColumnForm next = ColumnDateForm(leftColumn + 1);
    if (next.IsDates()) {
      idColumn_ = true;
      dateForm_ = next;
    }
  }
  scanFirst_ = first + (labels ? 1 : 0);
  scanLast_ = last;
  ScanDates(first, last);
  // Rows out of date order that are not panel data are read in date
  // order: the statistics are those of the rows so ordered.
  // (Rows of a panel in long form are placed by their ids and dates.)
  if (organization != kOrganizeSeriesOnLines && !idColumn_ && OrderByDates(first + (labels ? 1 : 0), last))
    ScanDates(first, last);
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
  const DateColumnForm form = dateForm_;
  const bool ids = idColumn_;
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
  dateForm_ = form;
  idColumn_ = ids;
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
  // The cell the decision found unread, else the first of the data when
  // it looks like a date.
  int at = dateForm_.firstUnread;
  for (int p = first; p <= last && at < 0; ++p) {
    const int kind = (acrossRows ? GetCell(topRow, p) : GetCell(p, leftColumn)) & 0xFF;
    if (kind == kReadMissing || (kind >= kReadEmpty && kind <= kReadEmptyOther)) continue;
    if (p == first && kind == kReadLabel && !LooksLikeDate(DecisionCell(kind, value))) continue;  // the heading
    if (!LooksLikeDate(DecisionCell(kind, value))) return;
    at = p;
  }
  if (at < 0) return;
  const CellView cell = acrossRows ? cells_.Get(topRow, at) : cells_.Get(at, leftColumn);
  const int kind = acrossRows ? GetCell(topRow, at) : GetCell(at, leftColumn);
  const std::string text = IsNumberCell(kind) ? PrintedNumber(cell) : std::string(SharedText());
  std::string where = acrossRows ? "Row " : "Column ";
  // The heading of the date column (or row) is its first cell.
  const int heading = GetCell(topRow, leftColumn);
  if ((heading & 0xFF) == kReadLabel) where += SeriesNameOfLabel(SharedText());
  else where += std::to_string((acrossRows ? topRow : leftColumn) + 1);
  const std::string order = DateOrderText()[0] ? std::string("under DATEFORM=\"") + DateOrderText() + "\""
                                               : std::string("in the order year, month, day");
  ReportWarning(3291, where, text, order);
  unreadDatesTold_ = true;
}

void ETableRead::AddDate(const CalendarDate& date, int position) {
  DateStatistics& s = stats_;
  const long long d = DateOrderKey(date);
  if (date.day != 0) scanDays_.push_back(static_cast<std::int32_t>(d));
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
  // A form whose marks name the frequency (Q1, Jan, 2020M1, a DATEFORM's
  // q or m) fixes it; months Jan to Mar alone are no quarters.
  const int formPeriods = dateForm_.periods > 1 && s.largestPeriod <= dateForm_.periods ? dateForm_.periods : 0;
  if (!hasDays && formPeriods > 0) {
    f.scheme = kSchemePeriodsPerYear;
    f.periods = formPeriods;
    f.SetStartFields({start.year, start.period, 1, 0});
  } else if (!hasDays && s.largestPeriod > 1) {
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
    ChooseDayCalendar(f, distinct);
    f.SetStartDate(start);
  }
  const CalendarDate& top = largestDate_;
  const int lastEntry = EntryOfCellDate(f, top);
  stats_.missing = lastEntry - n;
  // Panel data need a positive panel size: dates whose largest falls
  // before the earliest one's entries (a period past the year's count)
  // make none.
  if ((idColumn_ || (s.descending > 0 && !allDescending)) && lastEntry >= 1) {
    f.panelKind = kPanelIndividuals;
    f.panelSize = lastEntry;
    f.UpdatePanelDigits();
  }
}

namespace {

// Calendars of day-dated data from the coarsest to the finest: periods per
// year (1, 2, 4, 12), every 14 and every 7 days, then daily; each with the
// largest average spacing of the dates, in days, that calls for it.
struct DayCalendarChoice {
  int scheme;
  int periods;
  long long mostSpacing;
};
constexpr DayCalendarChoice kDayCalendars[] = {
    {kSchemePeriodsPerYear, 1, LLONG_MAX}, {kSchemePeriodsPerYear, 2, 200}, {kSchemePeriodsPerYear, 4, 120},
    {kSchemePeriodsPerYear, 12, 40},       {kSchemeEveryNDays, 14, 20},     {kSchemeEveryNDays, 7, 10}};
constexpr std::size_t kDaily = std::size(kDayCalendars);
// Dates closer on average than this are daily.
constexpr long long kLeastWeeklySpacing = 7;

}  // namespace

void ETableRead::ChooseDayCalendar(CalendarScheme& f, int observations) {
  const DateStatistics& s = stats_;
  const long long spacing = observations > 1 ? (s.largest - s.smallest) / (observations - 1) : 1;
  // The finest calendar the dates' average spacing does not pass.
  std::size_t choice = kDaily;
  if (spacing >= kLeastWeeklySpacing) {
    choice = kDaily - 1;
    while (choice > 0 && spacing > kDayCalendars[choice].mostSpacing) --choice;
  }
  // A coarser calendar is taken only when the dates are spread as data of
  // its frequency are: each in an entry of its own, and no two closer than
  // three quarters of an entry (neighbours in date order are compared).
  // Rows with gaps are then not read as data of a coarser frequency, which
  // would spread each row over several entries or sum two rows into one.
  // Rows out of order that are not panel data were scanned in date order;
  // panel data keep the spacing's calendar.
  const bool ordered = s.descending == 0 || s.AllDescending();
  const auto fits = [&](const DayCalendarChoice& c) {
    const bool months = c.scheme == kSchemePeriodsPerYear;
    const double least = 0.75 * (months ? 365.25 / c.periods : c.periods);
    const auto entry = [&](std::int32_t d) -> long long {
      if (!months) return -FloorDiv(s.smallest - d, c.periods);
      const YearMonthDay date = DayNumberToDate(d);
      return FloorDiv(static_cast<long long>(date.year) * 12 + date.month - 1, 12 / c.periods);
    };
    long long last = 0;
    for (std::size_t i = 0; i < scanDays_.size(); ++i) {
      if (i > 0 && scanDays_[i] == scanDays_[i - 1]) continue;
      const long long e = entry(scanDays_[i]);
      if (i > 0 && (e == last || std::abs(scanDays_[i] - scanDays_[i - 1]) < least)) return false;
      last = e;
    }
    return true;
  };
  while (ordered && choice < kDaily && !fits(kDayCalendars[choice])) ++choice;
  if (choice < kDaily) {
    f.scheme = kDayCalendars[choice].scheme;
    f.periods = kDayCalendars[choice].periods;
    return;
  }
  // Daily: 5 days a week for runs of at most five consecutive days, unless
  // a date falls on a weekend (which a week of 5 days has no entry for).
  const bool weekend =
      std::any_of(scanDays_.begin(), scanDays_.end(), [](std::int32_t d) { return WeekdayOfDayNumber(d) >= 6; });
  const bool fiveDays = s.longestDayRun <= 5 && !weekend;
  f.scheme = fiveDays ? kSchemeDaysPerWeek : kSchemeEveryNDays;
  f.periods = fiveDays ? 5 : 1;
}
