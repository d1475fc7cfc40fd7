#pragma once
// The FRED browser's list windows: the categories under a category, the
// service's data sources and the releases of a source, one line per item
// of the list read from the service. A line opened (double click or
// Enter) leads one level down: a category to its series and its
// subcategories, a source to its releases, a release to its series.
#include <memory>
#include <string>

#include "dataio/sources/fred_browsers.h"
#include "gui/lines/list_document.h"

class FREDCategoryWindow : public EListDocument {
 public:
  // The subcategories of the category with that id ("0": the root).
  FREDCategoryWindow(WindowHost& host, const std::string& categoryId);

  // Reads the list from the service (a failed fetch is shown); on success
  // the lines are the items in reply order, none selected, shown at the
  // next refresh. 1 when at least one item was read.
  int Reload();

  int GetItemText(int row, std::string& text, int* selected) override;
  // The item's series window, when it has series, then its subcategories,
  // when it has any.
  void OpenLine(int line) override;
  // The refresh after a command shows lines reloaded since.
  void OnAppNotify(int code, int argument) override;

  const FREDCategoryBrowser& List() const { return *list_; }

 protected:
  FREDCategoryWindow(WindowHost& host, std::unique_ptr<FREDCategoryBrowser> list);
  // The item behind a line; null outside the list.
  const FREDListItem* LineItem(int line) const;

 private:
  std::unique_ptr<FREDCategoryBrowser> list_;
};

// The data sources of the service.
class FREDSourceWindow : public FREDCategoryWindow {
 public:
  explicit FREDSourceWindow(WindowHost& host);
  // The source's releases, when it has any.
  void OpenLine(int line) override;
};

// The releases of one data source.
class FREDReleaseWindow : public FREDCategoryWindow {
 public:
  FREDReleaseWindow(WindowHost& host, const std::string& sourceId);
  // The release's series, also when it has none.
  void OpenLine(int line) override;
};

// Data Browsers/FRED(online): the root categories as "FRED - Main
// Categories", or the alert "Can't open FRED browser".
void OpenFREDBrowser(WindowHost& host);
// Data Browsers/FRED(other sources): the data sources as "FRED - Data
// Sources", or the alert "Can't Open FRED Browser".
void OpenFREDSourcesBrowser(WindowHost& host);
