#pragma once
// Arrays that a window writes into after the instruction that showed them
// has ended. A window's write reaches an array only while it is the same
// live array it was given: one whose data a release freed, or that END or
// Clear Memory swept away, is gone, and the write does nothing.
#include <cstdint>
#include <memory>

#include "core/app/matrix_window.h"

class MATRIX;

// Starts watching the array; the answer identifies this watch.
std::uint64_t WatchArray(MATRIX* matrix);
// The array's data is about to be freed (its watches end).
void ForgetWatchedArray(const MATRIX* matrix);
// Permanent memory is about to be freed: every watch ends.
void ForgetWatchedArrays();

// The arrays of a matrix window over language values: the shown REAL
// array and, for a picking window, its VECTOR[INTEGER] target. Writes run
// under the watch's lock, so a release waits for a write under way.
class WatchedMatrixArrays : public MatrixWindowArrays {
 public:
  // Null target for a display window. An array of a temporary level (a
  // procedure's local) is written only by a window that holds the program
  // until it closes: without the wait its level may be gone by then.
  WatchedMatrixArrays(MATRIX* shown, MATRIX* target, bool waits);
  bool StoreValues(std::int32_t rows, std::int32_t columns, const std::vector<double>& values) override;
  bool StorePicks(const std::vector<std::int32_t>& entries) override;

 private:
  MATRIX* shown_;
  MATRIX* target_;
  std::uint64_t shownWatch_ = 0;
  std::uint64_t targetWatch_ = 0;
};
