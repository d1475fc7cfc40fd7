#include "dataio/sources/fred_browsers.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <utility>

#include "core/text/na_value.h"
#include "dataio/sources/fred_reply.h"
#include "dataio/sources/url_page.h"

std::string FREDCategoryBrowser::ListURL() const {
  return FREDRequestAddress("/fred/category/children", "category_id=" + FREDQueryValue(id_));
}

std::string FREDSourceBrowser::ListURL() const { return FREDRequestAddress("/fred/sources", ""); }

std::string FREDReleaseBrowser::ListURL() const {
  return FREDRequestAddress("/fred/source/releases", "source_id=" + FREDQueryValue(Id()));
}

int FREDCategoryBrowser::ParseList(const std::string& url, const std::string& word) {
  items_.clear();
  URLPage page;
  if (!page.Open(url, 0)) return 0;
  std::string tag = "<" + word + " ";
  for (char& c : tag) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  // One record serves every line, as the lists have always been read.
  FREDListItem item;
  ForEachFREDLine(page, [&](const FREDReplyLine& line) {
    if (!line.Holds(tag.c_str())) return true;
    if (line.Holds(" id=")) item.id = line.Attribute(" id=", 10);
    if (line.Holds(" name=")) item.name = line.Attribute(" name=", 200);
    if (line.Holds(" parent_id=")) item.parentId = line.Attribute(" parent_id=", 10);
    items_.push_back(item);
    return true;
  });
  return items_.empty() ? 0 : 1;
}

std::string FREDSeriesBrowser::ListURL() const {
  return FREDRequestAddress("/fred/" + kind_ + "/series", kind_ + "_id=" + FREDQueryValue(id_));
}

int FREDSeriesBrowser::LoadSeriesList() {
  items_.clear();
  URLPage page;
  if (!page.Open(ListURL(), 0)) return 0;
  CalendarScheme calendar;
  calendar.scheme = kSchemeUndated;
  calendar.periods = 1;
  calendar.startYear = 2000;
  calendar.startPeriod = 1;
  calendar.startDay = 1;
  calendar.base = 1;
  ForEachFREDLine(page, [&](const FREDReplyLine& line) {
    if (!line.Holds("<series ")) return true;
    int y0 = 0, m0 = 0, d0 = 0, y1 = 0, m1 = 0, d1 = 0;
    // A series without dates has no entries to show.
    if (!ParseFREDDate(line.Attribute(" observation_start=", 16), y0, m0, d0) ||
        !ParseFREDDate(line.Attribute(" observation_end=", 16), y1, m1, d1))
      return true;
    FREDSeriesItem item;
    item.name = line.Attribute(" id=", 32);
    item.title = line.Attribute(" title=", 81);
    const std::string frequency = line.Attribute(" frequency_short=", 3);
    if (!frequency.empty()) SetFREDFrequency(frequency[0], calendar);
    calendar.panelKind = kPanelNone;
    SetFREDStart(y0, m0, d0, calendar);
    item.calendar = calendar;
    item.count = std::max(0, calendar.EntryOfYMD(y1, m1, d1));
    items_.push_back(std::move(item));
    return true;
  });
  return 1;
}

int FREDSeriesBrowser::ReadSeriesValues(const FREDSeriesItem& item, double* values, int count) const {
  std::fill(values, values + std::max(0, count), NAValue);
  URLPage page;
  if (!page.Open(FREDRequestAddress("/fred/series/observations", "series_id=" + FREDQueryValue(item.name)), 0))
    return 0;
  const int last = std::min(count, item.count);
  ForEachFREDLine(page, [&](const FREDReplyLine& line) {
    if (!line.Holds("<observation ")) return true;
    int year = 0, month = 0, day = 0;
    if (!ParseFREDDate(line.Attribute(" date=", 16), year, month, day)) return true;
    const int entry = item.calendar.EntryOfYMD(year, month, day);
    if (entry < 1 || entry > last) return true;
    double v = 0;
    const std::string text = line.Attribute(" value=", 30);
    if (std::sscanf(text.c_str(), "%lg", &v) != 1 || !std::isfinite(v)) v = NAValue;
    values[entry - 1] = v;
    return true;
  });
  return 1;
}
