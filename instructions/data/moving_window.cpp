/*
 * Keeps statistics of a window up to date as values enter and leave it, one class with a sorted
 * vector and the other with running sums. NA is skipped on both ways, so it never counts; a caller
 * must remove exactly the values it inserted.
 */
#include "instructions/data/moving_window.h"

#include <algorithm>
#include <cmath>

#include "core/text/na_value.h"

void SortedWindow::Insert(double x) {
  if (IsNA(x)) return;
  values_.insert(std::upper_bound(values_.begin(), values_.end(), x), x);
}

void SortedWindow::Remove(double x) {
  if (IsNA(x)) return;
  // One copy of x is erased, so its duplicates stay in the window.
  const auto at = std::lower_bound(values_.begin(), values_.end(), x);
  if (at != values_.end() && *at == x) values_.erase(at);
}

double SortedWindow::Minimum() const { return values_.empty() ? NAValue : values_.front(); }

double SortedWindow::Maximum() const { return values_.empty() ? NAValue : values_.back(); }

double SortedWindow::Fractile(double p) const {
  const std::int64_t k = Count();
  if (k == 0) return NAValue;
  // For 1, 2, 3, 4 and p = 0.5, w is 1.5, i is 1 and g is 0.5, which gives 2.5. The 1e-10 lifts a
  // product that rounding left just under a whole number, and g takes it off again.
  const double w = static_cast<double>(k - 1) * p + 1e-10;
  const double floor = std::floor(w);
  const auto i = std::clamp<std::int64_t>(static_cast<std::int64_t>(floor), 0, k - 1);
  const double g = w - floor - 1e-10;
  const double low = values_[static_cast<std::size_t>(i)];
  if (g > 0.0 && i + 1 < k) return (1.0 - g) * low + g * values_[static_cast<std::size_t>(i + 1)];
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

double RunningMoments::Variance() const {
  if (count_ < 2) return NAValue;
  const double n = static_cast<double>(count_);
  // Rounding of the running sums must not make a variance negative.
  return std::max(0.0, (squares_ - sum_ * sum_ / n) / (n - 1.0));
}
