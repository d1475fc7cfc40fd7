/*
 * Steps an open reader through its series and appends one window entry per header, then sets the
 * window's source count.
 */
#include "gui/browsers/vendor_series_list.h"

#include <cstdio>

#include "dataio/read_records.h"
#include "dataio/series_read.h"
#include "gui/data/data_document.h"

int ListReaderSeries(EDataDocument& window, ESeriesRead& reader) {
  SeriesHeader header;
  // The entry's source record is its place in the listing.
  for (int listed = 1; reader.NextSeries(header); ++listed) {
    // One header serves the whole loop: without this reset, a series whose header cannot be read
    // could show the comment of the series before it.
    header.commentCount = 0;
    const bool read = reader.ReadHeader(header) != 0;
    SeriesListEntry entry;
    // Names longer than an entry's are cut.
    std::snprintf(entry.name, sizeof entry.name, "%.*s", kEntryNameSize - 1, header.name);
    entry.commentCount = 1;
    std::snprintf(entry.comment1, sizeof entry.comment1, "%s", header.commentCount > 0 ? header.comments[0] : "");
    if (read) entry.dates = reader.fileDates;
    entry.observations = read ? reader.observations : 0;
    window.InsertEntry(entry, 0, listed, nullptr);
  }
  window.SetSourceCount(window.EntryCount());
  return window.EntryCount();
}
