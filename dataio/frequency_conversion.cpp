// The conversion step: every observation a reader reads is placed into the
// target's calendar here, copied, compacted by one of seven methods or by
// selecting one sub-period, or expanded. Weights are the shares of each
// observation's period that fall into a target period, so observations that
// straddle period boundaries are split between them.
#include <algorithm>
#include <cmath>

#include "core/calendar/calendar_conversion.h"
#include "core/messages/errors.h"
#include "core/text/format.h"
#include "core/text/na_value.h"
#include "dataio/base_read.h"
#include "dataio/data_target.h"

namespace {

bool SameCalendar(const CalendarScheme& a, const CalendarScheme& b) {
  return a.base == b.base && a.panelKind == b.panelKind && a.panelSize == b.panelSize && a.scheme == b.scheme &&
         a.periods == b.periods && a.startYear == b.startYear && a.startPeriod == b.startPeriod &&
         a.startDay == b.startDay && a.dayTable == b.dayTable && a.dayTableEntries == b.dayTableEntries;
}

bool SameDate(const CalendarDate& a, const CalendarDate& b) {
  return a.year == b.year && a.period == b.period && a.day == b.day && a.dayNumber == b.dayNumber;
}

// Calendars whose entries compare by their spans of days: dated, not panel
// data, not irregular, and not two periods-per-year calendars nested in
// each other (those compare by periods).
bool ComparesByDays(const CalendarScheme& a, const CalendarScheme& b) {
  const auto plain = [](const CalendarScheme& c) {
    return c.panelKind == kPanelNone && !c.IsUndated() && c.scheme != kSchemeIrregular;
  };
  const bool nested = a.scheme == kSchemePeriodsPerYear && b.scheme == kSchemePeriodsPerYear &&
                      (a.periods % b.periods == 0 || b.periods % a.periods == 0);
  return plain(a) && plain(b) && !nested;
}

// The share of span b that span a covers, or 2 when b starts at or after
// the end of a, -2 when b ends at or before its start.
double SpanShare(double a0, double a1, double b0, double b1) {
  if (b0 >= a1) return 2;
  if (a0 >= b1) return -2;
  return std::fabs(std::min(a1, b1) - std::max(a0, b0)) / (b1 - b0);
}

const char* ModeWord(int mode) {
  switch (mode) {
    case kConvertWithDates: return "Copy with dates";
    case kConvertNoDates:
    case kConvertPanelNoDates: return "Copy without dates";
    case kConvertExpand: return "Expand";
    default: return "Compact";
  }
}

// How a compaction method makes one period of several observations.
const char* CompactionWords(int mode) {
  switch (mode) {
    case kCompactGeometric: return "geometric means";
    case kCompactSum: return "summing";
    case kCompactMaximum: return "taking the maximum";
    case kCompactMinimum: return "taking the minimum";
    case kCompactFirst: return "taking the first observation";
    case kCompactLast: return "taking the last observation";
    default: return "averaging";
  }
}

// Both calendars place observations by dates that have day spans.
bool PlacesByDaySpans(const CalendarScheme& c) {
  return c.panelKind == kPanelNone && !c.IsUndated() && c.scheme != kSchemeIrregular && !c.dayTable;
}

}  // namespace

int CompareDateFrequencies(const CalendarScheme& file, const CalendarScheme& target) {
  if (!file.IsUndated() && !target.IsUndated()) {
    const double f = file.ObservationsPerYear();
    const double t = target.ObservationsPerYear();
    if (f == t) return kConvertWithDates;
    return f > t ? kCompactAverage : kConvertExpand;
  }
  if (file.panelKind == kPanelIndividuals && target.panelKind == kPanelIndividuals) return kConvertPanelNoDates;
  return kConvertNoDates;
}

namespace {

// Each entry is one day: nothing of one is spread over another calendar
// of single days.
bool OneDayEntries(const CalendarScheme& c) {
  return c.panelKind == kPanelNone &&
         (c.scheme == kSchemeDaysPerWeek || (c.scheme == kSchemeEveryNDays && c.periods == 1));
}

}  // namespace

void EBaseRead::SetupDateConversion() {
  int compared = CompareDateFrequencies(fileDates, targetDates);
  // Days of a week of fewer days are days of the target: each date goes to
  // its day, and the days the file has none of stay empty.
  if (compared == kConvertExpand && OneDayEntries(fileDates) && OneDayEntries(targetDates)) compared = kConvertWithDates;
  conversionMode = compared == kCompactAverage ? compactMethod : compared;
  WarnAboutPlacement();
  if (!messages) return;
  if (conversionMode == kConvertSelect) {
    PrintOutput("Select entry %d", selectEntry);
  } else {
    PrintOutput("%s", ModeWord(conversionMode));
  }
  PrintOutput(" from %s ", fileDates.FrequencyText(false).c_str());
  PrintOutput("%s ", fileDates.EntryToText(1, true).c_str());
  PrintOutput("to %s ", targetDates.FrequencyText(false).c_str());
  PrintOutput("%s\n", targetDates.EntryToText(1, true).c_str());
}

void EBaseRead::WarnAboutPlacement() {
  if (warnCompaction && !compactionWarned_ && conversionMode >= kCompactAverage && conversionMode <= kCompactLast) {
    compactionWarned_ = true;
    // Days into a week of fewer days: each day goes to its own entry, and
    // the days the calendar has none for are left out, not averaged.
    if (OneDayEntries(fileDates) && OneDayEntries(targetDates))
      ReportWarning(3465, fileDates.FrequencyText(false), targetDates.FrequencyText(false),
                    targetDates.FrequencyText(false));
    else
      ReportWarning(3142, fileDates.FrequencyText(false), targetDates.FrequencyText(false),
                    CompactionWords(conversionMode));
  }
  if (warnExpansion && !expansionWarned_ && conversionMode == kConvertExpand) {
    expansionWarned_ = true;
    ReportWarning(3351, fileDates.FrequencyText(false), targetDates.FrequencyText(false));
  }
  if (!warnBeforeCalendar || beforeCalendarWarned_ || conversionMode == kConvertNoDates ||
      conversionMode == kConvertPanelNoDates || !PlacesByDaySpans(fileDates) || !PlacesByDaySpans(targetDates))
    return;
  // Observations are in date order: those that end by the start of entry
  // 1 come first, and the count stops at the first one that does not.
  double start = 0, end = 0;
  targetDates.DateSpan(targetDates.EntryToDate(1), start, end);
  long before = 0;
  CalendarDate first, date;
  for (int i = 0; ObservationDate(i, date); ++i, ++before) {
    double from = 0, to = 0;
    fileDates.DateSpan(date, from, to);
    if (to > start) break;
    if (before == 0) first = date;
  }
  if (before == 0) return;
  beforeCalendarWarned_ = true;
  ReportWarning(3141, before, before == 1 ? "observation" : "observations", targetDates.EntryToText(1, true),
                fileDates.EntryToText(fileDates.EntryOfDate(first), true));
}

bool EBaseRead::ObservationDate(int i, CalendarDate& date) {
  if (i >= observations) return false;
  date = fileDates.EntryToDate(i + 1);
  return true;
}

void EBaseRead::SetObservation(int fileEntry) {
  // Copying observation k to entry k reads no date of the observation.
  if (conversionMode == kConvertNoDates) return;
  currentDate = fileDates.SplitPanelEntry(fileEntry, &subPeriod);
}

int EBaseRead::ConvertStep(EDataTarget& target, int e, ImportCell& cell) {
  if (!target.WantsEntry(e)) return e;
  const int mode = conversionMode;
  const bool bySpans = mode != kConvertNoDates && mode != kConvertPanelNoDates && SpansUsable();
  const double x = cell.raw;
  int c = e;
  for (;;) {
    if (!target.IsEntrySkipped(c)) {
      double f;
      if (mode == kConvertNoDates) {
        f = 0;
      } else if (mode == kConvertPanelNoDates) {
        int individual = 1;
        targetDates.SplitPanelEntry(c, &individual);
        if (subPeriod < individual) return e;
        f = subPeriod == individual ? 0 : -2;
      } else if (mode == kConvertExpand) {
        f = Overlap(c, true, bySpans);
      } else {
        f = Overlap(c, false, bySpans);
        if (f < 0 || f > 1) f = -f;
      }
      if (f <= 1 && c != e) {
        FlushPeriod(target, e, cell);
        e = c;
      }
      if (f > 1) return e;
      if (f >= 0) {
        bool missingPeriod = false;
        if (cell.state == kCellWanted && cell.weight >= 0 && (mode == kConvertSelect || !IsNA(x))) {
          switch (mode) {
            case kConvertPanelNoDates:
            case kConvertNoDates:
            case kConvertWithDates:
            case kCompactLast:
              cell.value = x;
              cell.weight = 1;
              break;
            case kCompactMaximum:
              if (cell.weight == 0 || x > cell.value) {
                cell.value = x;
                cell.weight = 1;
              }
              break;
            case kCompactMinimum:
              if (cell.weight == 0 || x < cell.value) {
                cell.value = x;
                cell.weight = 1;
              }
              break;
            case kCompactFirst:
              if (cell.weight == 0) {
                cell.value = x;
                cell.weight = 1;
              }
              break;
            case kConvertSelect:
              cell.weight += f;
              if (std::trunc(cell.weight) == selectEntry) {
                cell.value = x;
                cell.weight = selectEntry + 1;
              }
              break;
            case kCompactGeometric:
              if (x <= 0) {
                cell.weight = -1;
                missingPeriod = true;
                break;
              }
              // The logarithm of the observation itself, also when it is
              // split over several periods.
              cell.value = cell.weight == 0 ? f * std::log(x) : cell.value + f * std::log(x);
              cell.weight += f;
              break;
            default:  // average, sum, expand
              cell.value = cell.weight == 0 ? f * x : cell.value + f * x;
              cell.weight += f;
              break;
          }
        }
        if (!missingPeriod && f == 0) {
          FlushPeriod(target, e, cell);
          return e + 1;
        }
      }
    }
    ++c;
    if (!target.WantsEntry(c)) return e;
  }
}

bool EBaseRead::SpansUsable() {
  if (!spansChecked_ || !SameCalendar(spanFile_, fileDates) || !SameCalendar(spanTarget_, targetDates)) {
    spanFile_ = fileDates;
    spanTarget_ = targetDates;
    spansChecked_ = true;
    spansUsable_ = ComparesByDays(fileDates, targetDates);
    spans_[0] = spans_[1] = TargetSpan();
    spanDate_ = CalendarDate{-1, -1, -1, -1};
  }
  return spansUsable_;
}

double EBaseRead::Overlap(int c, bool expand, bool bySpans) {
  if (!bySpans) {
    int individual = 1;
    const CalendarDate date = targetDates.SplitPanelEntry(c, &individual);
    return expand ? EntryOverlapFraction(subPeriod, currentDate, fileDates, individual, date, targetDates)
                  : EntryOverlapFraction(individual, date, targetDates, subPeriod, currentDate, fileDates);
  }
  if (!SameDate(spanDate_, currentDate)) {
    fileDates.DateSpan(currentDate, observationStart_, observationEnd_);
    spanDate_ = currentDate;
  }
  const TargetSpan* span = spans_[0].entry == c && c != 0 ? &spans_[0] : spans_[1].entry == c && c != 0 ? &spans_[1] : nullptr;
  if (!span) {
    TargetSpan& fresh = spans_[nextSpan_];
    nextSpan_ ^= 1;
    fresh.entry = c;
    targetDates.DateSpan(targetDates.EntryToDate(c), fresh.start, fresh.end);
    span = &fresh;
  }
  return expand ? SpanShare(observationStart_, observationEnd_, span->start, span->end)
                : SpanShare(span->start, span->end, observationStart_, observationEnd_);
}

void EBaseRead::FlushPeriod(EDataTarget& target, int e, ImportCell& cell) {
  if (cell.state != kCellWanted) return;
  const int mode = conversionMode;
  if (cell.weight < 0) {
    cell.value = NAValue;
  } else if ((mode == kCompactAverage || mode == kCompactGeometric) && cell.weight > 0) {
    cell.value /= cell.weight;
    if (mode == kCompactGeometric) cell.value = std::exp(cell.value);
  }
  target.StoreValue(e, cell);
  cell.weight = 0;
  cell.value = NAValue;
}

void EBaseRead::FlushOpenPeriod(EDataTarget& target, int e, ImportCell& cell, int partialMode) {
  const bool store = partialMode == kPartialWhenWeighted ? cell.weight > 0
                     : partialMode == kPartialWhenWanted ? target.WantsEntry(e) != 0
                                                         : false;
  if (store) FlushPeriod(target, e, cell);
}
