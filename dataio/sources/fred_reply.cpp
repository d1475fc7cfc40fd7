#include "dataio/sources/fred_reply.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <vector>

#include "core/calendar/day_numbers.h"
#include "core/text/na_value.h"
#include "dataio/read_records.h"
#include "dataio/sources/quoted_xml_value.h"
#include "dataio/sources/web_service_settings.h"

std::string FREDQueryValue(const std::string& text) {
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

std::string FREDRequestAddress(const std::string& path, const std::string& fields) {
  const WebServiceSettings& settings = CurrentWebServiceSettings();
  std::string base = settings.fredAddress;
  while (!base.empty() && base.back() == '/') base.pop_back();
  return base + path + "?" + (fields.empty() ? "" : fields + "&") + "api_key=" + FREDQueryValue(settings.fredKey);
}

void FREDReplyLine::Assign(std::string_view text) {
  text_.assign(text);
  lower_ = text_;
  for (char& c : lower_) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
}

std::string FREDReplyLine::Attribute(const char* name, int size) const {
  const std::size_t at = lower_.find(name);
  if (at == std::string::npos) return {};
  std::vector<char> value(static_cast<std::size_t>(size));
  CopyQuotedXmlValue(value.data(), text_.c_str() + at + std::char_traits<char>::length(name), size);
  return value.data();
}

bool ParseFREDDate(const std::string& text, int& year, int& month, int& day) {
  return std::sscanf(text.c_str(), "%d-%d-%d", &year, &month, &day) == 3;
}

void SetFREDFrequency(char letter, CalendarScheme& c) {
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

void SetFREDStart(int year, int month, int day, CalendarScheme& c) {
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

bool ReadFREDSeriesLine(const FREDReplyLine& line, FREDSeriesLine& series, CalendarScheme& calendar) {
  int y0 = 0, m0 = 0, d0 = 0, y1 = 0, m1 = 0, d1 = 0;
  if (!ParseFREDDate(line.Attribute(" observation_start=", 16), y0, m0, d0) ||
      !ParseFREDDate(line.Attribute(" observation_end=", 16), y1, m1, d1))
    return false;
  series.id = line.Attribute(" id=", SeriesHeader::kNameBytes);
  series.title = line.Attribute(" title=", SeriesHeader::kCommentBytes);
  const std::string frequency = line.Attribute(" frequency_short=", 3);
  if (!frequency.empty()) SetFREDFrequency(frequency[0], calendar);
  calendar.panelKind = kPanelNone;
  SetFREDStart(y0, m0, d0, calendar);
  series.count = std::max(0, calendar.EntryOfYMD(y1, m1, d1));
  return true;
}

void ReadFREDObservations(const URLPage& page, const CalendarScheme& calendar, double* values, int count) {
  ForEachFREDLine(page, [&](const FREDReplyLine& line) {
    if (!line.Holds("<observation ")) return true;
    int year = 0, month = 0, day = 0;
    if (!ParseFREDDate(line.Attribute(" date=", 16), year, month, day)) return true;
    const int entry = calendar.EntryOfYMD(year, month, day);
    if (entry < 1 || entry > count) return true;
    double v = 0;
    const std::string text = line.Attribute(" value=", 30);
    if (std::sscanf(text.c_str(), "%lg", &v) != 1 || !std::isfinite(v)) v = NAValue;
    values[entry - 1] = v;
    return true;
  });
}
