#include "dataio/sources/fred_browsers.h"

#include <algorithm>
#include <cctype>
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
    FREDSeriesLine series;
    // A series without dates has no entries to show.
    if (!ReadFREDSeriesLine(line, series, calendar)) return true;
    FREDSeriesItem item;
    item.name = series.id;
    item.title = series.title;
    item.calendar = calendar;
    item.count = series.count;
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
  ReadFREDObservations(page, item.calendar, values, std::min(count, item.count));
  return 1;
}
