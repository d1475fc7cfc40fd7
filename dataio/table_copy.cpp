#include "dataio/table_copy.h"

#include <string>
#include <vector>

#include "core/app/window_requests.h"
#include "core/messages/errors.h"
#include "core/text/na_value.h"
#include "dataio/copy_positions.h"
#include "core/messages/range_errors.h"

namespace {

struct CopiedSeries {
  CopySeriesInfo info;
  SeriesTrack track;  // of a valid series
};

}  // namespace

void ETableCopy::Copy(ECopySource& source) {
  const int n = source.SeriesCount();
  // Every series asked for is written: one without values as a column
  // (or row) of missing values, so that none goes missing unseen. The
  // valid ones make the common calendar and range.
  std::vector<CopiedSeries> series;
  series.reserve(static_cast<std::size_t>(n > 0 ? n : 0));
  CopyCalendar common;
  const CopiedSeries* firstValid = nullptr;
  for (int i = 0; i < n; ++i) {
    CopiedSeries s;
    source.GetSeriesInfo(s.info, nullptr);
    if (s.info.valid) {
      if (!firstValid)
        common.Start(s.info.calendar, s.info.firstWrite, s.info.lastWrite);
      else
        common.Merge(s.info.calendar, s.info.firstWrite, s.info.lastWrite);
    }
    series.push_back(s);
    if (s.info.valid && !firstValid) firstValid = &series.back();
  }
  if (n <= 0) ReportWarning(510, source.NoSeriesDetail().c_str());
  else if (!firstValid) ReportEmptyRange();
  for (CopiedSeries& s : series)
    if (s.info.valid) s.track = common.Track(s.info.calendar, s.info.firstWrite, s.info.lastWrite);

  calendar = common.Calendar();
  firstIndividual = common.FirstIndividual();
  lastIndividual = common.LastIndividual();
  firstEntry = common.EntryAt(common.First(), 1);
  lastEntry = common.EntryAt(common.Last(), 1);

  // A position is written when it is an entry of the common calendar that
  // the source's mask includes.
  const auto counted = [&](long long p, int individual) {
    return common.IsEntry(p) && source.EntryIncluded(common.EntryAt(p, individual));
  };
  // The positions written, in order.
  const auto walkCounted = [&](const auto& visit) {
    if (firstValid)
      common.Walk([&](long long p, int individual) {
        if (counted(p, individual)) visit(p, individual);
      });
  };
  int observations = 0;
  walkCounted([&](long long, int) { ++observations; });

  CopyOptions options;
  if (!source.GetOptions(options)) return;
  AdjustOptions(options);
  const bool bare = BareNumbers();
  const bool dates = options.withDates != 0 && !bare;
  const int dateWidth = dates ? calendar.DateLabelWidth(true) : 0;

  std::string line;
  for (int t = 0; t < titleLines && source.ReadTextLine(line); ++t) AddComment(line.c_str(), nullptr);

  Requests().ProgressBegin("Copying Data");
  const int count = static_cast<int>(series.size());
  const int dateShift = dates ? 1 : 0;
  char label[24];

  const auto writeValue = [&](std::int32_t r, std::int32_t c, CopiedSeries& s, long long p, int individual) {
    source.GetValue(s.track.EntryAt(p, individual), s.info);
    if (IsNA(s.info.value))
      WriteNA(r, c);
    else
      WriteReal(r, c, s.info.value, nullptr);
  };
  // Every series is written over the whole common range, in rows as in
  // columns, so that a value stands at its own date whatever the other
  // series' ranges: before or after a series, or all through one without
  // values, its entries are missing values, written as those within it
  // are; only a position that is none of its entries (a month of a
  // quarterly series) is an empty cell, or NA among bare numbers.
  const auto writeCell = [&](std::int32_t r, std::int32_t c, CopiedSeries& s, long long p, int individual) {
    if (s.info.valid && s.track.Contains(p, individual))
      writeValue(r, c, s, p, individual);
    else if (bare || (s.info.valid ? s.track.IsEntry(p) : common.IsEntry(p)))
      WriteNA(r, c);
    else
      WriteEmpty(r, c);
  };

  if (options.organization == kCopyRows) {
    BeginFile(count + dateShift, observations + 1);
    BeginColumns();
    if (dates && blockSize == 0) {
      BeginRow(0);
      WriteEmpty(0, 0);
      int k = 1;
      walkCounted([&](long long p, int) {
        common.Label(p, label);
        WriteDate(0, k++, label);
      });
      EndRow(0);
    }
    for (int i = 0; i < count; ++i) {
      CopiedSeries& s = series[static_cast<std::size_t>(i)];
      const std::int32_t r = i + dateShift;
      Requests().ProgressStep(i + 1);
      BeginRow(r);
      if (blockSize == 0 && !bare) WriteLabel(r, 0, s.info.name);
      int k = 0;
      walkCounted([&](long long p, int individual) {
        if (blockSize > 0 && k % blockSize == 0) {
          BeginBlock(r, k);
          if (dates) {
            common.Label(p, label);
            WriteDate(r, k, label);
          }
        }
        writeCell(r, k + 1, s, p, individual);
        ++k;
      });
      EndRow(r);
    }
  } else {
    BeginFile(observations + 1, count + dateShift);
    BeginColumns();
    if (blockSize == 0 && !bare) {
      BeginRow(0);
      if (dates) WriteSeriesName(0, "", 7, dateWidth, &calendar);
      for (int i = 0; i < count; ++i)
        WriteSeriesName(i + dateShift, series[static_cast<std::size_t>(i)].info.name, 8, 14, nullptr);
      EndRow(0);
    }
    Requests().ProgressRange(0, observations);
    std::int32_t r = 0;
    walkCounted([&](long long p, int individual) {
      ++r;
      Requests().ProgressStep(r);
      BeginRow(r);
      if (dates) {
        common.Label(p, label);
        WriteDate(r, 0, label);
      }
      for (int i = 0; i < count; ++i) {
        if (blockSize > 0 && i % blockSize == 0) BeginBlock(r, i);
        writeCell(r, i + dateShift, series[static_cast<std::size_t>(i)], p, individual);
      }
      EndRow(r);
    });
  }
  EndFile();
  CloseOutput();
  Requests().ProgressEnd();
}
