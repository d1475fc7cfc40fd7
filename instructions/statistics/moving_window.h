#pragma once
// The statistics of a window that moves along a series: running sums for
// the mean and variance, and a sorted copy of the window's valid values,
// updated one value out and one value in per step, for the order
// statistics.
#include <cstdint>

class SortedWindow {
 public:
  // Room for `capacity` values (the window's width), from the temporary
  // pool: a width beyond memory is error 1504 rather than a crash.
  explicit SortedWindow(std::int64_t capacity);
  // NA values are not held.
  void Insert(double x);
  void Remove(double x);
  std::int64_t Count() const { return count_; }
  double Minimum() const;
  double Maximum() const;
  // (k - 1) p + 1e-10 = i + g: x[i] interpolated towards x[i + 1] by g
  // when g > 0 and x[i + 1] exists. NA for an empty window.
  double Fractile(double p) const;

 private:
  double* values_;  // ascending
  std::int64_t count_ = 0;
  std::int64_t capacity_;
};

class RunningMoments {
 public:
  void Insert(double x);
  void Remove(double x);
  // NA with no value.
  double Mean() const;
  // NA with fewer than two values.
  double Variance() const;

 private:
  std::int64_t count_ = 0;
  double sum_ = 0.0;
  double squares_ = 0.0;
};
