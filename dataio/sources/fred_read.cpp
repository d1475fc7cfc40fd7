#include "dataio/sources/fred_read.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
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
  std::string id, title, start, end, frequency;
  bool found = false;
  ForEachFREDLine(page, [&](const FREDReplyLine& line) {
    if (!line.Holds("<series ")) return true;
    id = line.Attribute(" id=", SeriesHeader::kNameBytes);
    title = line.Attribute(" title=", SeriesHeader::kCommentBytes);
    start = line.Attribute(" observation_start=", 16);
    end = line.Attribute(" observation_end=", 16);
    frequency = line.Attribute(" frequency_short=", 3);
    found = true;
    return false;
  });
  page.Clear();
  int y0 = 0, m0 = 0, d0 = 0, y1 = 0, m1 = 0, d1 = 0;
  if (!found || !ParseFREDDate(start, y0, m0, d0) || !ParseFREDDate(end, y1, m1, d1)) {
    ReportWarning(1830, name);
    return 0;
  }
  if (!id.empty()) std::snprintf(header.name, sizeof header.name, "%s", id.c_str());
  std::snprintf(header.comments[0], sizeof header.comments[0], "%s", title.c_str());
  header.commentCount = 1;
  if (!frequency.empty()) SetFREDFrequency(frequency[0], fileDates);
  fileDates.panelKind = kPanelNone;
  SetFREDStart(y0, m0, d0, fileDates);
  observations = std::max(0, fileDates.EntryOfYMD(y1, m1, d1));
  return 1;
}

int DataFRED::LoadValues(SeriesHeader& header) {
  CONTENT& c = *content_;
  c.values.assign(static_cast<std::size_t>(observations), NAValue);
  c.cursor = 0;
  const std::string url = RequestAddress("/fred/series/observations", header.name);
  // A series stored as all NA would pass a failed request off as data.
  if (!c.page.Open(url, 0)) RaiseError(1803, AddressForMessages(url), ": " + c.page.FailureReason());
  ForEachFREDLine(c.page, [&](const FREDReplyLine& line) {
    if (!line.Holds("<observation ")) return true;
    int year = 0, month = 0, day = 0;
    if (!ParseFREDDate(line.Attribute(" date=", 16), year, month, day)) return true;
    const int entry = fileDates.EntryOfYMD(year, month, day);
    if (entry < 1 || entry > observations) return true;
    double v = 0;
    const std::string text = line.Attribute(" value=", 30);
    if (std::sscanf(text.c_str(), "%lg", &v) != 1 || !std::isfinite(v)) v = NAValue;
    c.values[static_cast<std::size_t>(entry - 1)] = v;
    return true;
  });
  c.page.Clear();
  return 1;
}

int DataFRED::NextValue() {
  CONTENT& c = *content_;
  if (c.cursor >= c.values.size()) return 0;
  value = c.values[c.cursor++];
  return 1;
}
