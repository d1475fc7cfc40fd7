#pragma once
// Writing a data window's series into native data files: the changes of
// its entries into the file it is on, or chosen entries into a new file.
// Neither leaves a file half written: a failure raises a numbered error
// and the file holds what it held before.
#include <functional>
#include <string>
#include <vector>

#include "gui/data/series_list_entry.h"

class ZOLTCore;

// Fills `values` (the entry's observation count of them) with an entry's
// values, wherever they are kept.
using EntryValueSource = std::function<void(const SeriesListEntry& entry, double* values)>;

// Writes what changed in `entries`, in list order, into the file the
// engine is attached to: a deleted entry's series leaves the directory
// (its records freed), a changed header or new values are written over
// the entry's own record and a new entry is appended; unchanged entries
// are not touched. The records are held until all are made and then
// committed at once through the file's journal. On failure the engine is
// back where it stood and the file unchanged (error 1811, or 1834 for a
// file of an older version, which only a new file can replace).
void SaveEntryChanges(ZOLTCore& engine, const std::vector<const SeriesListEntry*>& entries);

// Writes `entries` as a new native file that takes the place of `path`
// only once it is whole and synced: it is made beside `path`, so the file
// being replaced may be the one the values are read from. One progress
// step per series under `progressText`. Error 1803 when the new file
// cannot be made, 1811 or 1954 when it cannot be written; `path` is then
// as it was and nothing is left beside it.
void WriteEntriesReplacing(const std::string& path, const std::vector<const SeriesListEntry*>& entries,
                           const EntryValueSource& values, const char* progressText);
