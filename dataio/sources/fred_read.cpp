#include "dataio/sources/fred_read.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include <tinyxml.h>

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
    // The service answers a series it does not know with 400 (404 from a
    // server without the path); any other failure, a server error or a
    // rate limit among them, says nothing about the series.
    const long status = page.ErrorStatus();
    if (status != 400 && status != 404) RaiseError(1803, AddressForMessages(url), ": " + page.FailureReason());
    ReportWarning(1830, name);
    return 0;
  }
  TiXmlDocument reply;
  std::string reason;
  const bool parsed = ParseFREDReply(page, "seriess", reply, reason);
  page.Clear();
  if (!parsed) RaiseError(1803, AddressForMessages(url), ": " + reason);
  const std::vector<const TiXmlElement*> described = FREDChildren(*reply.RootElement(), "series");
  if (described.empty()) {
    ReportWarning(1830, name);
    return 0;
  }
  FREDSeriesLine series;
  if (!ReadFREDSeries(*described.front(), series, fileDates))
    RaiseError(1803, AddressForMessages(url), ": the series' observation dates are not dates of the years 1 to 9999");
  if (!series.id.empty()) std::snprintf(header.name, sizeof header.name, "%s", series.id.c_str());
  std::snprintf(header.comments[0], sizeof header.comments[0], "%s", series.title.c_str());
  header.commentCount = 1;
  observations = series.count;
  return 1;
}

int DataFRED::LoadValues(SeriesHeader& header) {
  CONTENT& c = *content_;
  c.values.clear();
  c.cursor = 0;
  const std::string url = RequestAddress("/fred/series/observations", header.name);
  // A series stored as all NA would pass a failed request off as data.
  if (!c.page.Open(url, 0)) RaiseError(1803, AddressForMessages(url), ": " + c.page.FailureReason());
  TiXmlDocument reply;
  std::string reason;
  const bool parsed = ParseFREDReply(c.page, "observations", reply, reason);
  c.page.Clear();
  if (!parsed) RaiseError(1803, AddressForMessages(url), ": " + reason);
  const std::vector<FREDObservation> held = ReadFREDObservations(*reply.RootElement(), fileDates, observations);
  // The description's end date is only what it says: the series ends at
  // the last observation the reply holds, so a far end date costs nothing.
  int last = 0;
  for (const FREDObservation& o : held) last = std::max(last, o.entry);
  observations = last;
  c.values.assign(static_cast<std::size_t>(last), NAValue);
  for (const FREDObservation& o : held) c.values[static_cast<std::size_t>(o.entry - 1)] = o.value;
  return 1;
}

int DataFRED::NextValue() {
  CONTENT& c = *content_;
  if (c.cursor >= c.values.size()) return 0;
  value = c.values[c.cursor++];
  return 1;
}
