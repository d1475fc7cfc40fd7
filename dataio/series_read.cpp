#include "dataio/series_read.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "core/app/window_requests.h"
#include "core/io/unit.h"
#include "core/messages/errors.h"
#include "core/text/format.h"
#include "dataio/data_target.h"
#include "dataio/shared_text.h"

void ESeriesRead::ReadSeries(EDataTarget& target) {
  if (!Open()) return;
  target.reader = this;
  Requests().ProgressBegin("Processing Data");
  if (seriesCount > 0) Requests().ProgressRange(0, seriesCount);
  const int wanted = target.RequestedSeriesCount();
  int read = 0;
  SeriesHeader header;
  for (seriesNumber = 0;; ++seriesNumber) {
    header = SeriesHeader();
    if (!NextSeries(header)) break;
    Requests().ProgressStep(seriesNumber + 1);
    ImportCell cell;
    if (!target.AcceptSeries(cell, SharedText())) {
      SkipSeries();
      continue;
    }
    if (!ReadHeader(header)) continue;
    ReadOneSeries(target, cell, header);
    if (++read == wanted) break;
  }
  Close();
  target.Finish();
  Requests().ProgressEnd();
}

namespace {

// Observations and target entries correspond one to one.
bool OneToOne(const CalendarScheme& file, const CalendarScheme& target) {
  return file.scheme == kSchemePeriodsPerYear && target.scheme == kSchemePeriodsPerYear &&
         file.periods == target.periods && file.panelKind == kPanelNone && target.panelKind == kPanelNone;
}

}  // namespace

void ESeriesRead::ReportMissingObservation(int i, const SeriesHeader& header) {
  const std::string at = fileDates.IsUndated() ? std::to_string(i) : fileDates.EntryToText(i, true);
  if (unit && unit->IoUnit()->endOfFile) RaiseError(1810, static_cast<long>(seriesNumber + 1), header.name, at);
  ReportWarning(1818, static_cast<long>(seriesNumber + 1), header.name, at);
}

int ESeriesRead::NextValues(double* values, int n, bool& ended) {
  ended = false;
  for (int k = 0; k < n; ++k) {
    if (!NextValue()) {
      ended = true;
      return k;
    }
    values[k] = ValueKind() == kReadMissing ? NAValue : Value();
  }
  return n;
}

bool ESeriesRead::ReadRuns(EDataTarget& target, ImportCell& cell, const SeriesHeader& header, int& i, int& entry) {
  const int n = std::min(observations - i + 1, target.PlainRunEnd(entry) - entry + 1);
  if (n <= 0) return true;
  const bool filters = target.FiltersValues();
  // Chunks stay in the cache between reading and storing. The last value
  // read is held back (at the front) until more follow: the run's very last
  // one goes through the conversion step, which stores it, or leaves it
  // open, as it would have when read by itself.
  constexpr int kChunk = 4096;
  run_.resize(static_cast<std::size_t>(std::min(n, kChunk)) + 1);
  int held = 0, read = 0;
  bool ended = false;
  while (read < n) {
    const int want = std::min(n - read, kChunk);
    double* to = run_.data() + held;
    const int got = NextValues(to, want, ended);
    for (int k = 0; k < got; ++k) {
      double x = to[k];
      if (filters && !IsNA(x)) x = target.FilterValue(x);
      to[k] = IsNA(x) ? NAValue : x;
    }
    const int have = held + got;
    if (have > 1) target.StoreRun(entry, cell, run_.data(), have - 1);
    if (have > 0) {
      entry += have - 1;
      run_[0] = run_[static_cast<std::size_t>(have - 1)];
      held = 1;
    }
    read += got;
    if (got < want) break;
  }
  i += read;
  if (held) {
    SetObservation(i - 1);
    cell.raw = run_[0];
    entry = ConvertStep(target, entry, cell);
  }
  if (!ended) return true;
  ReportMissingObservation(i, header);
  return false;
}

bool ESeriesRead::SkipToNumberedEntry(ImportCell& cell, const SeriesHeader& header, int& i, int& entry) {
  if (cell.state != kCellWanted || conversionMode != kConvertNoDates || !NumbersUndatedEntries() ||
      fileDates.panelKind != kPanelNone || targetDates.panelKind != kPanelNone)
    return true;
  // Undated calendars count entries from their bases: the file's first
  // value is at entry 1 of a file whose base is the target's.
  const std::int64_t first = std::int64_t{fileDates.base} - targetDates.base + 1;
  for (; i <= observations && first + i - 1 < entry; ++i)
    if (!NextValue()) {
      ReportMissingObservation(i, header);
      return false;
    }
  if (first + i - 1 > entry) entry = static_cast<int>(first + i - 1);
  return true;
}

void ESeriesRead::ReadOneSeries(EDataTarget& target, ImportCell& cell, SeriesHeader& header) {
  target.BeginSeries(cell);
  Requests().ProgressText(SharedText());
  if (messages) {
    PrintOutput("Processing %s\n", SharedText());
    for (int i = 0; i < header.commentCount; ++i) PrintOutput("  %s\n", header.comments[i]);
  }
  target.GetTargetDates(targetDates);
  SetupDateConversion();
  target.CreateSeries(cell);
  LoadValues(header);
  cell.weight = 0;
  cell.value = NAValue;
  int entry = target.FirstEntry();
  int i = 1;
  if (!SkipToNumberedEntry(cell, header, i, entry)) i = observations + 1;
  // Observation i lands on entry + i - 1: copied without dates, or with
  // dates when file and target share the calendar and the first date.
  const bool oneToOne =
      cell.state == kCellWanted &&
      (conversionMode == kConvertNoDates ||
       (conversionMode == kConvertWithDates && OneToOne(fileDates, targetDates) &&
        targetDates.EntryOfDate(fileDates.EntryToDate(1)) == entry));
  if (oneToOne && !ReadRuns(target, cell, header, i, entry)) i = observations + 1;
  for (; i <= observations && target.WantsEntry(entry); ++i) {
    if (!NextValue()) {
      ReportMissingObservation(i, header);
      break;
    }
    SetObservation(i);
    cell.raw = ValueKind() == kReadMissing ? NAValue : target.FilterValue(Value());
    entry = ConvertStep(target, entry, cell);
  }
  // A period that received nothing (the one after the last observation when
  // copying entry by entry) is not stored: it would lengthen an open target
  // by an NA entry.
  if (cell.weight != 0) FlushOpenPeriod(target, entry, cell, kPartialWhenWanted);
  target.FinishSeries(cell, fileDates, &header);
}
