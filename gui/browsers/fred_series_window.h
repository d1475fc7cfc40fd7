#pragma once
// The FRED browser's series window: the series of a category or a release
// as a series-list window, each line a series of the service with its
// title, frequency and dates. Graphs, views, copies, drags and exports
// take the values from the service each time they ask for them.
#include <string>

#include "dataio/sources/fred_browsers.h"
#include "gui/data/data_document.h"

class FREDSeriesWindow : public EDataDocument {
 public:
  // kind "category" or "release"; the list is read at once (a failed
  // fetch is shown and leaves it empty).
  FREDSeriesWindow(WindowHost& host, const std::string& kind, const std::string& id);

  // The series of the list from the service, one entry each in reply
  // order; 1 when the list page was fetched, also with no series in it.
  int RebuildList() override;
  // A series of the service: all NA, then its observations at their
  // entries of the entry's calendar (still NA when they cannot be
  // fetched). Values edited in this window are given as edited.
  void ReadSeriesValues(int item, double* values, int count) override;

  const FREDSeriesBrowser& List() const { return list_; }

 private:
  FREDSeriesBrowser list_;
};
