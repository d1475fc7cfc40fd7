#include "dataio/sources/fred_read.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "core/calendar/day_numbers.h"
#include "core/messages/errors.h"
#include "core/text/na_value.h"
#include "dataio/data_target.h"
#include "dataio/shared_text.h"
#include "dataio/sources/quoted_xml_value.h"
#include "dataio/sources/url_page.h"
#include "dataio/sources/web_service_settings.h"

namespace {

// Query values travel percent-encoded: a name cannot add fields of its own.
std::string QueryValue(const std::string& text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string encoded;
  for (unsigned char c : text) {
    if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~') {
      encoded += static_cast<char>(c);
    } else {
      encoded += '%';
      encoded += kHex[c >> 4];
      encoded += kHex[c & 15];
    }
  }
  return encoded;
}

std::string RequestAddress(const char* path, const std::string& series) {
  const WebServiceSettings& settings = CurrentWebServiceSettings();
  std::string base = settings.fredAddress;
  while (!base.empty() && base.back() == '/') base.pop_back();
  return base + path + "?series_id=" + QueryValue(series) + "&api_key=" + QueryValue(settings.fredKey);
}

// One line of a reply, with a lower-case copy to search: element and
// attribute names are found without regard to case.
class ReplyLine {
 public:
  void Assign(std::string_view text) {
    text_.assign(text);
    lower_ = text_;
    for (char& c : lower_) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  // `tag` in lower case.
  bool Holds(const char* tag) const { return lower_.find(tag) != std::string::npos; }
  // The value of the attribute written " name=" (lower case), at most
  // size - 1 characters; empty when the line lacks it.
  std::string Attribute(const char* name, int size) const {
    const std::size_t at = lower_.find(name);
    if (at == std::string::npos) return {};
    std::vector<char> value(static_cast<std::size_t>(size));
    CopyQuotedXmlValue(value.data(), text_.c_str() + at + std::char_traits<char>::length(name), size);
    return value.data();
  }

 private:
  std::string text_, lower_;
};

// Calls `each` with every line of the page, whole however long, until it
// returns false.
template <class F>
void ForEachLine(const URLPage& page, F each) {
  const char* bytes = nullptr;
  const long size = page.Bytes(&bytes);
  ReplyLine line;
  for (long start = 0; start < size;) {
    const char* end = static_cast<const char*>(std::memchr(bytes + start, '\n', static_cast<std::size_t>(size - start)));
    const long stop = end ? end - bytes : size;
    line.Assign(std::string_view(bytes + start, static_cast<std::size_t>(stop - start)));
    if (!each(line)) return;
    start = stop + 1;
  }
}

bool ParseDate(const std::string& text, int& year, int& month, int& day) {
  return std::sscanf(text.c_str(), "%d-%d-%d", &year, &month, &day) == 3;
}

// The calendar a frequency letter names; other letters leave it as it is.
void SetFrequency(char letter, CalendarScheme& c) {
  const auto set = [&c](std::int16_t scheme, std::int32_t periods) {
    c.scheme = scheme;
    c.periods = periods;
  };
  switch (std::toupper(static_cast<unsigned char>(letter))) {
    case 'A': set(kSchemePeriodsPerYear, 1); break;
    case 'Q': set(kSchemePeriodsPerYear, 4); break;
    case 'M': set(kSchemePeriodsPerYear, 12); break;
    case 'W': set(kSchemeDaysPerWeek, 1); break;
    case 'D': set(kSchemeDaysPerWeek, 5); break;
    case 'B': set(kSchemeEveryNDays, 14); break;
    default: break;
  }
}

void SetStart(int year, int month, int day, CalendarScheme& c) {
  if (c.scheme == kSchemePeriodsPerYear) {
    CalendarDate date{year, month, day, 0};
    c.DateToPeriod(date);
    c.SetStartFields({year, date.period, 1, 0});
    c.base = 0;
  } else if (c.IsDayBased()) {
    c.SetStartFields({year, month, day, 0});
    c.base = DateToDayNumber(year, month, day);
  }
}

}  // namespace

struct DataFRED::CONTENT {
  URLPage page;
  std::vector<double> own;  // the values when the caller gives no array
  double* values = nullptr;
  int count = 0;
  int cursor = 0;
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
  ForEachLine(page, [&](const ReplyLine& line) {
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
  if (!found || !ParseDate(start, y0, m0, d0) || !ParseDate(end, y1, m1, d1)) {
    ReportWarning(1830, name);
    return 0;
  }
  if (!id.empty()) std::snprintf(header.name, sizeof header.name, "%s", id.c_str());
  std::snprintf(header.comments[0], sizeof header.comments[0], "%s", title.c_str());
  header.commentCount = 1;
  if (!frequency.empty()) SetFrequency(frequency[0], fileDates);
  fileDates.panelKind = kPanelNone;
  SetStart(y0, m0, d0, fileDates);
  observations = std::max(0, fileDates.EntryOfYMD(y1, m1, d1));
  return 1;
}

int DataFRED::LoadValues(SeriesHeader& header, double* values, int count) {
  CONTENT& c = *content_;
  if (!values) {
    c.own.assign(static_cast<std::size_t>(observations), NAValue);
    values = c.own.data();
    count = observations;
  } else {
    std::fill(values, values + count, NAValue);
  }
  c.values = values;
  c.count = count;
  c.cursor = 0;
  const std::string url = RequestAddress("/fred/series/observations", header.name);
  // A series stored as all NA would pass a failed request off as data.
  if (!c.page.Open(url, 0)) RaiseError(1803, AddressForMessages(url), ": " + c.page.FailureReason());
  ForEachLine(c.page, [&](const ReplyLine& line) {
    if (!line.Holds("<observation ")) return true;
    int year = 0, month = 0, day = 0;
    if (!ParseDate(line.Attribute(" date=", 16), year, month, day)) return true;
    const int entry = fileDates.EntryOfYMD(year, month, day);
    if (entry < 1 || entry > count) return true;
    double v = 0;
    const std::string text = line.Attribute(" value=", 30);
    if (std::sscanf(text.c_str(), "%lg", &v) != 1 || !std::isfinite(v)) v = NAValue;
    values[entry - 1] = v;
    return true;
  });
  c.page.Clear();
  return 1;
}

int DataFRED::NextValue() {
  CONTENT& c = *content_;
  if (c.cursor >= c.count) return 0;
  value = c.values[c.cursor++];
  return 1;
}
