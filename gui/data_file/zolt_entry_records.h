#pragma once
// Between a data window's series entries and the directory entries of a
// native data file: what of an entry goes into the file's current entry,
// and what of the file's current entry makes an entry.
#include "dataio/zolt_core.h"
#include "gui/data/series_list_entry.h"

// The entry's name, comment count, comment lines and calendar into the
// engine's current entry; the observation count goes with the values.
void StoreEntryHeader(ZOLTCore& engine, const SeriesListEntry& entry);

// Appends the entry to the engine's file as a new series: a new directory
// record with the entry's header, its `values` (as many as it has
// observations) and the directory record written.
void AppendEntryToFile(ZOLTCore& engine, const SeriesListEntry& entry, const double* values);

// The engine's current entry as a series entry: the name without its
// trailing blanks, both comment lines, the comment count, the calendar and
// the observation count. The list's own fields are left as they are.
void LoadEntryHeader(const ZOLTCore& engine, SeriesListEntry& entry);
