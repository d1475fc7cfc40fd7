#pragma once
// What the FRED browser windows show and fetch, without the windows: the
// lists of categories, data sources and releases, and the series lists
// whose values are fetched on demand. All requests go to the FRED base
// address with the FRED key of the web-service settings.
#include <string>
#include <vector>

#include "core/calendar/calendar_scheme.h"

// One line of a category, source or release list.
struct FREDListItem {
  std::string name;      // at most 199 characters
  std::string id;        // at most 9
  std::string parentId;  // at most 9
};

// The list of kind "category" on a category id (the root is "0"); the
// base of the source and release lists.
class FREDCategoryBrowser {
 public:
  FREDCategoryBrowser(std::string kind, std::string id) : kind_(std::move(kind)), id_(std::move(id)) {}
  virtual ~FREDCategoryBrowser() = default;

  // The address of this list.
  virtual std::string ListURL() const;

  // Fetches the page (a failure is shown) and reads one item from every
  // line that holds the element "<word "; an attribute that a line lacks
  // keeps the value of the line before. 1 when the page was fetched and
  // at least one item read.
  int ParseList(const std::string& url, const std::string& word);

  const std::string& Kind() const { return kind_; }
  const std::string& Id() const { return id_; }
  const std::vector<FREDListItem>& Items() const { return items_; }

 private:
  std::string kind_, id_;
  std::vector<FREDListItem> items_;
};

// The data sources of the service.
class FREDSourceBrowser : public FREDCategoryBrowser {
 public:
  FREDSourceBrowser() : FREDCategoryBrowser("source", "") {}
  std::string ListURL() const override;
};

// The releases of one data source.
class FREDReleaseBrowser : public FREDCategoryBrowser {
 public:
  explicit FREDReleaseBrowser(std::string sourceId) : FREDCategoryBrowser("release", std::move(sourceId)) {}
  std::string ListURL() const override;
};

// One series of a series list.
struct FREDSeriesItem {
  std::string name;   // the series id, at most 31 characters
  std::string title;  // at most 80
  CalendarScheme calendar;
  int count = 0;  // observations: the entry of the end date
};

// The series of a category or a release ("category" or "release").
class FREDSeriesBrowser {
 public:
  FREDSeriesBrowser(std::string kind, std::string id) : kind_(std::move(kind)), id_(std::move(id)) {}

  std::string ListURL() const;
  // Fetches the list (a failure is shown) and reads every series in page
  // order; a frequency letter the service adds later keeps the calendar
  // of the series before it. 1 when the page was fetched, also with no
  // series in it.
  int LoadSeriesList();
  // All `count` values NA, then the item's observations from the service
  // at their entries of its calendar (entries 1 to the smaller of its
  // count and `count`). 1 when the page was fetched.
  int ReadSeriesValues(const FREDSeriesItem& item, double* values, int count) const;

  const std::vector<FREDSeriesItem>& Items() const { return items_; }

 private:
  std::string kind_, id_;
  std::vector<FREDSeriesItem> items_;
};
