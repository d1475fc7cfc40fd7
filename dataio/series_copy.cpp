#include "core/app/window_requests.h"
#include "core/messages/errors.h"
#include "dataio/base_copy.h"
#include "core/messages/range_errors.h"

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
    for (int t = 0; t < titleLines && source.ReadTextLine(line); ++t) AddComment(line.c_str(), &header);
    BeginSeries(info, header);
    for (int entry = info.firstWrite; entry <= info.lastWrite; ++entry) {
      source.GetValue(entry, info);
      const double v = IsNA(info.value) ? NAValue : info.value;
      WriteValue(&v);
    }
    EndSeries(info);
  }
  EndFile();
  Requests().ProgressEnd();
}
