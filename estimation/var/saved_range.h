#pragma once
// The system's last estimation range, kept between instructions.
#include <cstdint>

#include "language/interpreter/entry_range.h"

struct SavedSystemRange;

// The saved range over [first, last]: its mask and weights where it had
// them, entries new to it included with weight 1 (temporary memory).
EntryRange RangeFromSaved(const SavedSystemRange& saved, std::int32_t first, std::int32_t last);
// Keeps the range, its mask and weights copied, as the system's range.
void SaveSystemRange(const EntryRange& range);
