/*
 * Builds the addresses of the browser lists, fetches the pages and turns them into items.
 * Category, source and release lists are read line by line in ParseList, while series lists and
 * observations are parsed as whole XML documents. LoadSeriesList gives each item its calendar and
 * count, and ReadSeriesValues needs both to place the fetched values, so the list comes first.
 */
#include "dataio/sources/fred_browsers.h"

#include <algorithm>
#include <cctype>
#include <utility>

#include <tinyxml.h>

#include "core/app/window_requests.h"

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
  // Cleared before the fetch, so a failed one leaves an empty list rather than the previous page's
  // items.
  items_.clear();
  URLPage page;
  if (!page.Open(url, 0)) return 0;
  // The closing space keeps longer element names out: "<category " does not match "<categories ".
  std::string tag = "<" + word + " ";
  for (char& c : tag) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  // One record serves every line, as the lists have always been read.
  FREDListItem item;
  ForEachFREDLine(page, [&](const FREDReplyLine& line) {
    if (!line.Holds(tag.c_str())) return true;
    // The leading space matters: without it "id=" would also be found inside "parent_id=".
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

namespace {

// The page as a reply with that root; a reply that is not one is shown as
// a page that could not be opened.
bool ParseShown(const URLPage& page, const std::string& url, const char* root, TiXmlDocument& reply) {
  // The document belongs to the caller, because the elements read from it later live only as long
  // as it does.
  std::string reason;
  if (ParseFREDReply(page, root, reply, reason)) return true;
  Requests().Alert(("Can't Open Page " + AddressForMessages(url) + "\n" + reason).c_str());
  return false;
}

}  // namespace

int FREDSeriesBrowser::LoadSeriesList() {
  items_.clear();
  URLPage page;
  const std::string url = ListURL();
  TiXmlDocument reply;
  if (!page.Open(url, 0) || !ParseShown(page, url, "seriess", reply)) return 0;
  // Declared outside the loop because ReadFREDSeries changes only the scheme when it knows the
  // frequency letter. The undated values serve until the first known letter.
  CalendarScheme calendar;
  calendar.scheme = kSchemeUndated;
  calendar.periods = 1;
  calendar.startYear = 2000;
  calendar.startPeriod = 1;
  calendar.startDay = 1;
  calendar.base = 1;
  for (const TiXmlElement* e : FREDChildren(*reply.RootElement(), "series")) {
    FREDSeriesLine series;
    // A series without dates has no entries to show.
    if (!ReadFREDSeries(*e, series, calendar)) continue;
    FREDSeriesItem item;
    item.name = series.id;
    item.title = series.title;
    item.calendar = calendar;
    item.count = series.count;
    items_.push_back(std::move(item));
  }
  return 1;
}

int FREDSeriesBrowser::ReadSeriesValues(const FREDSeriesItem& item, double* values, int count) const {
  // Filled before the request, so a failed fetch still leaves defined values. A negative count
  // gives an empty range.
  std::fill(values, values + std::max(0, count), NAValue);
  URLPage page;
  const std::string url = FREDRequestAddress("/fred/series/observations", "series_id=" + FREDQueryValue(item.name));
  TiXmlDocument reply;
  if (!page.Open(url, 0) || !ParseShown(page, url, "observations", reply)) return 0;
  // Entries start at 1, so entry 3 goes to values[2]. The smaller of the two counts bounds the
  // entries, which keeps the index inside the caller's array; dates absent from the reply stay NA.
  for (const FREDObservation& o : ReadFREDObservations(*reply.RootElement(), item.calendar, std::min(count, item.count)))
    values[o.entry - 1] = o.value;
  return 1;
}
