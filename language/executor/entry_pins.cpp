#include "language/executor/entry_pins.h"

#include "language/values/series_value.h"

EntryPins::~EntryPins() {
  for (SERIES* series : pinned_) series->Unpin();
}

void EntryPins::Add(SERIES* series) {
  // Room first, so a failed allocation cannot leave a pin unrecorded.
  pinned_.reserve(pinned_.size() + 1);
  series->Pin();
  pinned_.push_back(series);
}
