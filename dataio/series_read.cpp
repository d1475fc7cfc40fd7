#include "dataio/series_read.h"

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
  LoadValues(header, nullptr, 0);
  cell.weight = 0;
  cell.value = NAValue;
  int entry = target.FirstEntry();
  for (int i = 1; i <= observations && target.WantsEntry(entry); ++i) {
    if (!NextValue()) {
      const std::string at = fileDates.IsUndated() ? std::to_string(i) : fileDates.EntryToText(i, true);
      if (unit && unit->IoUnit()->endOfFile) RaiseError(1810, static_cast<long>(seriesNumber + 1), header.name, at);
      ReportWarning(1818, static_cast<long>(seriesNumber + 1), header.name, at);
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
