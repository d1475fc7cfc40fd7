#pragma once
// What a data window shows of a series: its line of five tab-separated
// columns under the heading line, and the same columns in the file
// catalog that Export Catalog and Print write.
#include <string>

#include "gui/data/series_list_entry.h"

inline constexpr const char* kSeriesListHeading = "Name\tObs\tF\tDates\tComments";

// The columns of a line and of the catalog, in order.
enum SeriesColumn : int { kColumnName = 0, kColumnObs = 1, kColumnFrequency = 2, kColumnDates = 3, kColumnComments = 4 };
inline constexpr int kSeriesColumnCount = 5;

// One column of the catalog: title, width in characters, sample
// character and kind (1 numeric); the same widths make the list's tab
// stops.
struct CatalogColumn {
  const char* title;
  int width;
  char sample;
  int kind;
};
inline constexpr CatalogColumn kCatalogColumns[kSeriesColumnCount] = {
    {"Name", 16, '0', 0}, {"Obs", 6, '0', 1}, {"F", 1, 'W', 0}, {"Dates", 23, '0', 0}, {"Comments", 80, '0', 0},
};

// "No Data" without observations; else the first and last dates, two
// blanks apart when the first takes at most seven characters, else one.
std::string SeriesDatesText(const SeriesListEntry& entry);
// The frequency's one-letter code.
std::string SeriesFrequencyCode(const SeriesListEntry& entry);
// Comment line 1, empty without comments.
const char* SeriesFirstComment(const SeriesListEntry& entry);
// "name\tobs\tF\tdates\tcomment".
std::string SeriesLineText(const SeriesListEntry& entry);
