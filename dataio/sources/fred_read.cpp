#include "dataio/sources/fred_read.h"

#include <cstdio>
#include <string>
#include <vector>

#include "core/messages/errors.h"
#include "core/text/na_value.h"
#include "dataio/data_target.h"
#include "dataio/shared_text.h"
#include "dataio/sources/fred_reply.h"
#include "dataio/sources/url_page.h"

namespace {

std::string RequestAddress(const char* path, const std::string& series) {
  return FREDRequestAddress(path, "series_id=" + FREDQueryValue(series));
}

}  // namespace

struct DataFRED::CONTENT {
  URLPage page;
  std::vector<double> values;
  std::size_t cursor = 0;
  int nextName = 0;
};

DataFRED::DataFRED() : content_(std::make_unique<CONTENT>()) {}
DataFRED::~DataFRED() = default;

int DataFRED::Open() {
  seriesCount = 100000;
  content_->nextName = 0;
  return 1;
}

int DataFRED::NextSeries(SeriesHeader& header) {
  if (!target_ || !target_->GetRequestedName(content_->nextName)) return 0;
  ++content_->nextName;
  std::snprintf(header.name, sizeof header.name, "%s", SharedText());
  return 1;
}

void DataFRED::ReadSeries(EDataTarget& target) {
  target_ = &target;
  ESeriesRead::ReadSeries(target);
}

int DataFRED::ReadHeader(SeriesHeader& header) {
  const std::string name = header.name;
  URLPage& page = content_->page;
  const std::string url = RequestAddress("/fred/series", name);
  if (!page.Open(url, 1)) {
    // The service answers a series it does not know with an error status;
    // any other failure says nothing about the series.
    if (!page.RefusedByServer()) RaiseError(1803, AddressForMessages(url), ": " + page.FailureReason());
    ReportWarning(1830, name);
    return 0;
  }
  FREDSeriesLine series;
  bool found = false;
  ForEachFREDLine(page, [&](const FREDReplyLine& line) {
    if (!line.Holds("<series ")) return true;
    found = ReadFREDSeriesLine(line, series, fileDates);
    return false;
  });
  page.Clear();
  if (!found) {
    ReportWarning(1830, name);
    return 0;
  }
  if (!series.id.empty()) std::snprintf(header.name, sizeof header.name, "%s", series.id.c_str());
  std::snprintf(header.comments[0], sizeof header.comments[0], "%s", series.title.c_str());
  header.commentCount = 1;
  observations = series.count;
  return 1;
}

int DataFRED::LoadValues(SeriesHeader& header) {
  CONTENT& c = *content_;
  c.values.assign(static_cast<std::size_t>(observations), NAValue);
  c.cursor = 0;
  const std::string url = RequestAddress("/fred/series/observations", header.name);
  // A series stored as all NA would pass a failed request off as data.
  if (!c.page.Open(url, 0)) RaiseError(1803, AddressForMessages(url), ": " + c.page.FailureReason());
  ReadFREDObservations(c.page, fileDates, c.values.data(), observations);
  c.page.Clear();
  return 1;
}

int DataFRED::NextValue() {
  CONTENT& c = *content_;
  if (c.cursor >= c.values.size()) return 0;
  value = c.values[c.cursor++];
  return 1;
}
