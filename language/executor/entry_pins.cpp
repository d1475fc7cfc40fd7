/*
 * Records a pin on each holder added and releases it on destruction, one Unpin for each Pin, so a
 * holder added twice gets two of both.
 */
#include "language/executor/entry_pins.h"

#include "language/values/hash_value.h"
#include "language/values/list_value.h"
#include "language/values/matrix_value.h"
#include "language/values/series_value.h"

EntryPins::~EntryPins() {
  for (SERIES* series : series_) series->Unpin();
  for (MATRIX* array : arrays_) array->Unpin();
  for (LIST* list : lists_) list->Unpin();
  for (HASH* hash : hashes_) hash->Unpin();
}

// Room first, so a failed allocation cannot leave a pin unrecorded.
void EntryPins::Add(SERIES* series) {
  series_.reserve(series_.size() + 1);
  series->Pin();
  series_.push_back(series);
}

void EntryPins::Add(MATRIX* array) {
  arrays_.reserve(arrays_.size() + 1);
  array->Pin();
  arrays_.push_back(array);
}

void EntryPins::Add(LIST* list) {
  lists_.reserve(lists_.size() + 1);
  list->Pin();
  lists_.push_back(list);
}

void EntryPins::Add(HASH* hash) {
  hashes_.reserve(hashes_.size() + 1);
  hash->Pin();
  hashes_.push_back(hash);
}

// Drops the records without unpinning, so the destructor then touches none of the holders; an
// abandoned loop relies on this.
void EntryPins::Forget() {
  series_.clear();
  arrays_.clear();
  lists_.clear();
  hashes_.clear();
}
