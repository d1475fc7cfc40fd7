#include "dataio/series_read.h"

#include <algorithm>
#include <string>

#include "core/app/framework_hooks.h"
#include "core/io/unit.h"
#include "core/messages/errors.h"
#include "core/text/format.h"
#include "dataio/data_target.h"
#include "dataio/shared_text.h"

void ESeriesRead::ReadSeries(EDataTarget& target) {
  if (!Open()) return;
  target.reader = this;
  ProgressBeginHook("Processing Data");
  if (seriesCount > 0) ProgressRangeHook(0, seriesCount);
  const int wanted = target.RequestedSeriesCount();
  int read = 0;
  SeriesHeader header;
  for (seriesNumber = 0;; ++seriesNumber) {
    header = SeriesHeader();
    if (!NextSeries(header)) break;
    ProgressStepHook(seriesNumber + 1);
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
  ProgressEndHook();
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

void ESeriesRead::ReadOneSeries(EDataTarget& target, ImportCell& cell, SeriesHeader& header) {
  target.BeginSeries(cell);
  ProgressTextHook(SharedText());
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
  if (conversionMode == kConvertWithDates && cell.state == kCellWanted && OneToOne(fileDates, targetDates) &&
      targetDates.EntryOfDate(fileDates.EntryToDate(1)) == entry) {
    // Observation i lands on entry + i - 1: a run the target takes whole
    // goes to it at once, as the conversion step would store it.
    const int n = std::min(observations, target.PlainRunEnd(entry) - entry + 1);
    if (n > 0) {
      run_.resize(static_cast<std::size_t>(n));
      bool ended = false;
      for (; i <= n; ++i) {
        if (!NextValue()) {
          ended = true;
          break;
        }
        const double x = ValueKind() == kReadMissing ? NAValue : target.FilterValue(Value());
        run_[static_cast<std::size_t>(i - 1)] = IsNA(x) ? NAValue : x;
      }
      const int read = i - 1;
      entry += read;
      // As below, the last observation taken is stored only when it has a
      // value; one that the loop below goes on from is stored all the same.
      const bool more = !ended && i <= observations && target.WantsEntry(entry);
      const int store = !more && read > 0 && IsNA(run_[static_cast<std::size_t>(read - 1)]) ? read - 1 : read;
      target.StoreRun(entry - read, cell, run_.data(), store);
      if (ended) {
        ReportMissingObservation(i, header);
        i = observations + 1;
      }
    }
  }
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
