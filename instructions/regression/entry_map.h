#pragma once
// The SHUFFLE-style entry map option of the regression instructions.
#include "language/interpreter/entry_range.h"

// With the map option of the slot written: the data index of each entry
// of the range; a map that leaves the range is refused (511), and entries
// whose data are masked are dropped.
void ApplyRegressionEntryMap(EntryRange& range, int slot);
