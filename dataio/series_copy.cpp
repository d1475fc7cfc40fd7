/*
 * Drives a copy from a source to a writer, one series after another. The source describes a series
 * and delivers its values in blocks; the writer's steps run in the order BeginFile, BeginSeries,
 * WriteValues, EndSeries, EndFile. A series with no valid range gets a warning and none of the
 * series steps.
 */
#include <algorithm>
#include <cstdint>

#include "core/app/window_requests.h"
#include "core/messages/errors.h"
#include "core/messages/range_errors.h"
#include "core/text/na_value.h"
#include "dataio/base_copy.h"

namespace {

// Values taken from the source and handed to the writer at a time.
constexpr int kValuesABlock = 4096;

}  // namespace

void ESeriesCopy::AddComment(const char* text, SeriesHeader* header) {
  if (header) header->AddComment(text);
}

void ESeriesCopy::Copy(ECopySource& source) {
  BeginFile();
  const int n = source.SeriesCount();
  if (n <= 0) ReportWarning(510, source.NoSeriesDetail().c_str());
  Requests().ProgressBegin("Copying Data");
  Requests().ProgressRange(0, n);
  for (int i = 0; i < n; ++i) {
    Requests().ProgressStep(i + 1);
    CopySeriesInfo info;
    SeriesHeader header;
    source.GetSeriesInfo(info, &header);
    if (!info.valid) {
      ReportEmptyRange();
      continue;
    }
    std::string line;
    // Title lines must be in the header before BeginSeries receives it.
    for (int t = 0; t < titleLines && source.ReadTextLine(line); ++t) AddComment(line.c_str(), &header);
    BeginSeries(info, header);
    double values[kValuesABlock];
    for (std::int64_t entry = info.firstWrite; entry <= info.lastWrite; entry += kValuesABlock) {
      // The last block is cut to what remains: entries 1 to 5000 go as 4096 and then 904.
      const int count = static_cast<int>(std::min<std::int64_t>(kValuesABlock, info.lastWrite - entry + 1));
      source.GetValues(static_cast<int>(entry), count, info, values);
      for (int k = 0; k < count; ++k)
        if (IsNA(values[k])) values[k] = NAValue;
      WriteValues(values, count);
    }
    EndSeries(info);
  }
  EndFile();
  Requests().ProgressEnd();
}
