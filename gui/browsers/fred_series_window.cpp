#include "gui/browsers/fred_series_window.h"

#include <cstdio>

FREDSeriesWindow::FREDSeriesWindow(WindowHost& host, const std::string& kind, const std::string& id)
    : EWindow(host), EDocument(host), EDataDocument(host, nullptr), list_(kind, id) {
  RebuildList();
  RebuildRowList();
}

int FREDSeriesWindow::RebuildList() {
  ClearEntries();
  const int fetched = list_.LoadSeriesList();
  const auto& items = list_.Items();
  for (std::size_t i = 0; i < items.size(); ++i) {
    const FREDSeriesItem& series = items[i];
    SeriesListEntry entry;
    std::snprintf(entry.name, sizeof entry.name, "%s", series.name.c_str());
    entry.commentCount = 1;
    std::snprintf(entry.comment1, sizeof entry.comment1, "%s", series.title.c_str());
    entry.dates = series.calendar;
    entry.observations = series.count;
    // The source record is the series' place in the list: a line renamed
    // or redated here still fetches the series it was listed for.
    InsertEntry(entry, kEntryNew, static_cast<int>(i) + 1, nullptr);
  }
  SetSourceCount(EntryCount());
  return fetched;
}

void FREDSeriesWindow::ReadSeriesValues(int item, double* values, int count) {
  const SeriesListEntry* entry = Entry(item);
  const auto& items = list_.Items();
  // Values edited here, and series dropped or imported into the window,
  // are the window's own.
  if (count <= 0 || !entry || entry->newValues || entry->sourceRecord < 1 ||
      entry->sourceRecord > static_cast<int>(items.size())) {
    EDataDocument::ReadSeriesValues(item, values, count);
    return;
  }
  // The entry's own dates place the observations: Series Redate moves
  // them as it moves the series.
  FREDSeriesItem wanted = items[static_cast<std::size_t>(entry->sourceRecord - 1)];
  wanted.calendar = entry->dates;
  wanted.count = entry->observations;
  list_.ReadSeriesValues(wanted, values, count);
}
