#pragma once
// Range options shared by the regression instructions: spread and weights,
// and the SHUFFLE-style entry map.
#include "language/interpreter/entry_range.h"

// The spread and weight formulas of the slots, when written, evaluated
// over the range; entries with a non-positive spread or a negative weight
// are dropped.
void ApplyRegressionSpreadAndWeights(EntryRange& range, int spreadSlot, int weightSlot);

// With the map option of the slot written: the data index of each entry
// of the range; a map that leaves the range is refused (511), and entries
// whose data are masked are dropped.
void ApplyRegressionEntryMap(EntryRange& range, int slot);
