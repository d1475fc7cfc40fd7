#pragma once
// What the series statistics instructions read of their fields: the series
// and values of parameters and options, and the range set-up they share.
#include <cstdint>

#include "language/interpreter/entry_range.h"

class SERIES;

// The series parameter k gives; null when it was left out.
SERIES* SeriesParameter(int k);
// The series an option names; null when the option was not written.
SERIES* OptionSeries(int index);

// A choice option's number (0 when its default is "not given").
int ChoiceOption(int index);
// True when the option was written in the statement.
bool OptionWritten(int index);

// The range of parameters k and k + 1 completed from the series' data,
// its SMPL option (index smplOption) applied as the mask; 510 when the
// series leaves nothing to use.
EntryRange SeriesRange(SERIES* series, int k, int smplOption);
// With an entry-map option (SERIES of INTEGER): the map over the range,
// after making it available ("Using"); entries whose data index the data
// series does not store, or (with weights, which are indexed by entry) that
// lies outside the range, are masked, so nothing is read outside them.
void ApplyEntryMap(EntryRange& range, int mapOption, SERIES* data);
