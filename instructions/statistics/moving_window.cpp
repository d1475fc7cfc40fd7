/*
 * Keeps the statistics of a moving window up to date one value at a time, so a step need not
 * reread the whole window. The running sums serve the mean and variance, and the ascending array
 * serves the extremes and fractiles. Both ignore NA on the way in and on the way out, so a caller
 * can pass raw entries as long as each removal repeats a value inserted earlier.
 */
#include "instructions/statistics/moving_window.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "core/memory/ememory.h"
#include "core/text/na_value.h"

SortedWindow::SortedWindow(std::int64_t capacity)
    : values_(static_cast<double*>(MemAllocTemp(static_cast<std::size_t>(std::max<std::int64_t>(capacity, 1)),
                                                sizeof(double)))),
      capacity_(std::max<std::int64_t>(capacity, 1)) {}

void SortedWindow::Insert(double x) {
  // A full window drops the new value silently, so the caller must remove the old value first.
  if (IsNA(x) || count_ == capacity_) return;
  double* at = std::upper_bound(values_, values_ + count_, x);
  std::memmove(at + 1, at, static_cast<std::size_t>(values_ + count_ - at) * sizeof(double));
  *at = x;
  ++count_;
}

void SortedWindow::Remove(double x) {
  if (IsNA(x)) return;
  double* at = std::lower_bound(values_, values_ + count_, x);
  // The match is exact, so the value must be the very double that was inserted; one that is not
  // held changes nothing.
  if (at == values_ + count_ || *at != x) return;
  std::memmove(at, at + 1, static_cast<std::size_t>(values_ + count_ - at - 1) * sizeof(double));
  --count_;
}

double SortedWindow::Minimum() const { return count_ == 0 ? NAValue : values_[0]; }

double SortedWindow::Maximum() const { return count_ == 0 ? NAValue : values_[count_ - 1]; }

double SortedWindow::Fractile(double p) const {
  const std::int64_t k = count_;
  if (k == 0) return NAValue;
  // The 1e-10 lifts a product that rounding left just below a whole number, and is taken off again
  // in g. For four values and p = 0.25, w is about 0.75, so i = 0 and the result is 0.25 x[0] +
  // 0.75 x[1].
  const double w = static_cast<double>(k - 1) * p + 1e-10;
  const double floor = std::floor(w);
  const auto i = std::clamp<std::int64_t>(static_cast<std::int64_t>(floor), 0, k - 1);
  const double g = w - floor - 1e-10;
  const double low = values_[i];
  if (g > 0.0 && i + 1 < k) return (1.0 - g) * low + g * values_[i + 1];
  return low;
}

void RunningMoments::Insert(double x) {
  if (IsNA(x)) return;
  ++count_;
  sum_ += x;
  squares_ += x * x;
}

void RunningMoments::Remove(double x) {
  if (IsNA(x)) return;
  if (--count_ == 0) {
    // Start again from exact zeros rather than carry rounding forward.
    sum_ = squares_ = 0.0;
    return;
  }
  sum_ -= x;
  squares_ -= x * x;
}

double RunningMoments::Mean() const { return count_ < 1 ? NAValue : sum_ / static_cast<double>(count_); }

// Divides by n - 1: for 2, 4, 6 the sums are 12 and 56, giving (56 - 48) / 2 = 4.
double RunningMoments::Variance() const {
  if (count_ < 2) return NAValue;
  const double n = static_cast<double>(count_);
  // Rounding of the running sums must not make a variance negative.
  return std::max(0.0, (squares_ - sum_ * sum_ / n) / (n - 1.0));
}
