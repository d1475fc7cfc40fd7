/*
 * Tracks live arrays so that a window's late write cannot land in storage that has gone.
 * WatchArray gives an array a serial, the Forget functions drop it when data is freed, and
 * WatchedMatrixArrays keeps the serials it got at construction and compares them before it writes.
 * All of them share one table behind one lock, so a check and the write that follows it cannot be
 * split by a release.
 */
#include "language/values/array_watch.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <mutex>

#include "language/values/matrix_value.h"

namespace {

struct ArrayWatches {
  // Recursive, so that code reached from a write, such as Dimension, can take the lock again on
  // the same thread without a deadlock.
  std::recursive_mutex lock;
  std::map<const MATRIX*, std::uint64_t> watches;
  // Not reset when watches are cleared: an array later made at the same address gets a higher
  // serial, and a window holding the old one no longer matches. Serials start at 1, which leaves 0
  // to mean no watch.
  std::uint64_t lastSerial = 0;
};

ArrayWatches& Watches() {
  static ArrayWatches watches;
  return watches;
}

// Call with the lock held.
bool WatchLive(ArrayWatches& w, const MATRIX* matrix, std::uint64_t serial) {
  const auto it = w.watches.find(matrix);
  return serial != 0 && it != w.watches.end() && it->second == serial;
}

}  // namespace

std::uint64_t WatchArray(MATRIX* matrix) {
  if (!matrix) return 0;
  ArrayWatches& w = Watches();
  std::lock_guard<std::recursive_mutex> hold(w.lock);
  // An array already watched keeps its serial, so two windows on it share one watch and lose it
  // together.
  auto [it, added] = w.watches.emplace(matrix, 0);
  if (added) it->second = ++w.lastSerial;
  return it->second;
}

void ForgetWatchedArray(const MATRIX* matrix) {
  ArrayWatches& w = Watches();
  std::lock_guard<std::recursive_mutex> hold(w.lock);
  w.watches.erase(matrix);
}

void ForgetWatchedArrays() {
  ArrayWatches& w = Watches();
  std::lock_guard<std::recursive_mutex> hold(w.lock);
  w.watches.clear();
}

namespace {

std::uint64_t WatchUnlessPassing(MATRIX* matrix, bool waits) {
  return matrix && (waits || !matrix->IsTemporary()) ? WatchArray(matrix) : 0;
}

}  // namespace

WatchedMatrixArrays::WatchedMatrixArrays(MATRIX* shown, MATRIX* target, bool waits)
    : shown_(shown),
      target_(target),
      shownWatch_(WatchUnlessPassing(shown, waits)),
      targetWatch_(WatchUnlessPassing(target, waits)) {}

bool WatchedMatrixArrays::StoreValues(std::int32_t rows, std::int32_t columns, const std::vector<double>& values) {
  ArrayWatches& w = Watches();
  std::lock_guard<std::recursive_mutex> hold(w.lock);
  if (!WatchLive(w, shown_, shownWatch_)) return false;
  // A symmetric or packed array is dimensioned by its rows alone.
  const std::int32_t cols = shown_->StorageMode() == storagemode::kRectangular ? columns : rows;
  // Dimensioned again only when the shape differs or there is no data; otherwise the values go
  // into the existing storage.
  if (shown_->Rows() != rows || shown_->Cols() != cols || !shown_->Data()) shown_->Dimension(rows, cols);
  // The shorter side decides: 6 values for an array of 4 elements copy 4, and a negative element
  // count copies none.
  const std::size_t n = std::min(values.size(), static_cast<std::size_t>(std::max(shown_->ElementCount(), 0)));
  if (n) std::memcpy(shown_->Data(), values.data(), n * sizeof(double));
  return true;
}

bool WatchedMatrixArrays::StorePicks(const std::vector<std::int32_t>& entries) {
  ArrayWatches& w = Watches();
  std::lock_guard<std::recursive_mutex> hold(w.lock);
  if (!WatchLive(w, target_, targetWatch_)) return false;
  const auto n = static_cast<std::int32_t>(entries.size());
  auto* data = static_cast<std::int32_t*>(target_->Dimension(n, 1));
  // A zero entry is not written, so its element keeps what Dimension left there.
  for (std::int32_t i = 0; i < n && data && i < target_->ElementCount(); ++i)
    if (entries[i] != 0) data[i] = entries[i];
  return true;
}
