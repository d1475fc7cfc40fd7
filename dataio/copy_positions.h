#pragma once
// The common calendar of a table copy and how each series' entries lie on
// it. Positions are absolute: year x periods + period for periods-per-year
// data, the day number for day-based data, the year for every-n-years data
// and the entry number for undated data, so series with different starts
// meet on the same positions. Two-digit start years count as 19xx.
#include <cstdint>

#include "core/calendar/calendar_scheme.h"

enum class PositionKind { kPeriods, kDays, kYears, kEntries };

// One series' entries on the common positions.
struct SeriesTrack {
  CalendarScheme calendar;  // start year made four-digit
  PositionKind kind = PositionKind::kEntries;
  long long first = 0, last = -1;  // positions of the first and last entry to write
  int firstIndividual = 1, lastIndividual = 1;
  int ratio = 1;             // periods: common periods per series period
  long long origin = 0;      // periods: period index of entry 1; years: start year
  int commonPeriods = 1;

  bool IsEntry(long long position) const;
  // The series' own entry number at a position that IsEntry accepts, with
  // the panel individual or intraday sub-period added.
  int EntryAt(long long position, int individual) const;
  bool Contains(long long position, int individual) const {
    return position >= first && position <= last && individual >= firstIndividual &&
           individual <= lastIndividual && IsEntry(position);
  }
};

class CopyCalendar {
 public:
  // The first series sets the calendar and range.
  void Start(const CalendarScheme& calendar, int firstEntry, int lastEntry);
  // Merges a further series into the calendar and range; error 1838 when
  // the calendars cannot share one table.
  void Merge(const CalendarScheme& calendar, int firstEntry, int lastEntry);
  // A series' entries on the final calendar.
  SeriesTrack Track(const CalendarScheme& calendar, int firstEntry, int lastEntry) const;

  const CalendarScheme& Calendar() const { return calendar_; }
  bool IsEntry(long long position) const;
  // The common calendar's entry number at a position, with the individual.
  int EntryAt(long long position, int individual) const;
  // The date label of a position: "%04lu:%02lu", "%04lu:%02lu:%02lu" or
  // "%06lu"; returns its length. buffer holds at least 24 bytes.
  int Label(long long position, char* buffer) const;

  // Calls visit(position, individual) over the range in table order:
  // individuals outermost for panel data, sub-periods innermost for
  // intraday data.
  template <class F>
  void Walk(F&& visit) const {
    if (calendar_.panelKind == kPanelIndividuals) {
      for (int i = firstIndividual_; i <= lastIndividual_; ++i)
        for (long long p = first_; p <= last_; ++p) visit(p, i);
    } else if (calendar_.panelKind == kPanelIntraday) {
      for (long long p = first_; p <= last_; ++p)
        for (int s = 1; s <= subPeriods_; ++s) visit(p, s);
    } else {
      for (long long p = first_; p <= last_; ++p) visit(p, 1);
    }
  }

  long long First() const { return first_; }
  long long Last() const { return last_; }
  int FirstIndividual() const { return firstIndividual_; }
  int LastIndividual() const { return lastIndividual_; }

 private:
  void Rescale(int newPeriods);

  CalendarScheme calendar_;
  PositionKind kind_ = PositionKind::kEntries;
  long long first_ = 0, last_ = -1;
  int firstIndividual_ = 1, lastIndividual_ = 1;
  int subPeriods_ = 1;
};
