#pragma once
// The panel structure the panel instructions share: a grouping series
// (GRO, with BY its periods), blocks of a fixed length (BLO with ORG), or
// the workspace's panel calendar.
#include <cstdint>

#include "estimation/panel/panel_work.h"
#include "language/interpreter/entry_range.h"

struct PanelDimensionSlots {
  int org = -1;
  int block = -1;
  int group = -1;
  int by = -1;  // -1: the instruction has no BY
};

// Sets up work over the range: grouping values missing are masked out of
// the range. 1502 for a block length below 1; 210 with the instruction's
// name and `needs` when no structure is given.
void SetupPanelDimensions(PanelWork& work, EntryRange& range, const PanelDimensionSlots& slots,
                          const char* instruction, const char* needs);
