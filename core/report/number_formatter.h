#pragma once
// Choosers of one printf format for a group of numbers, so that a column of
// a report or the labels of an axis line up and show the decimals they need.
#include <cstdint>

// Finds the fewest decimals that show every value exactly within a maximum
// field width.
class NumberFormatter {
 public:
  static constexpr std::int32_t kNoLimit = 999;  // no limit and no decimal search

  void Init(std::int32_t maximumWidth);
  void InitFixed(std::int32_t decimals);
  // Takes a value into account; 1 when anything changed. NA and 0 are ignored.
  int AddValue(double value);
  // Writes the format into buffer (at least 16 bytes), or only into the
  // formatter's own text when buffer is null; returns the format.
  const char* BuildFormat(char* buffer);

  double Limit() const { return limit_; }
  std::int32_t Digits() const { return digits_; }
  std::int32_t Decimals() const { return decimals_; }
  std::int32_t Width() const { return width_; }
  bool Negative() const { return negative_ != 0; }

 private:
  double limit_ = 1.0;  // 10^digits, not below the largest magnitude seen
  double scale_ = 1.0;  // 10^decimals
  std::int32_t digits_ = 0;
  std::int32_t decimals_ = 0;
  std::int32_t maximumWidth_ = kNoLimit;
  std::int32_t width_ = 1;
  std::int32_t negative_ = 0;
  char text_[16] = {};
};

// Exact format of count values within maximumWidth, written into buffer.
void ChooseExactFormat(const double* values, int count, int maximumWidth, char* buffer);

// The same for at most 10 values given as arguments.
template <class... V>
void ChooseExactFormatV(int maximumWidth, char* buffer, V... values) {
  static_assert(sizeof...(V) <= 10, "at most 10 values");
  const double v[] = {static_cast<double>(values)...};
  ChooseExactFormat(v, static_cast<int>(sizeof...(V)), maximumWidth, buffer);
}

// A format of exactly `width` characters reasoning on powers of ten. With
// references (one per value, or null) a value's decimals follow the size
// of its reference; with the relative flag the decimals follow the largest
// value. buffer must hold 16 bytes.
void ChooseFixedFormat(const double* values, const double* references, int relative, int count,
                       int width, char* buffer);

template <class... V>
void ChooseFixedFormatV(int width, char* buffer, V... values) {
  static_assert(sizeof...(V) <= 10, "at most 10 values");
  const double v[] = {static_cast<double>(values)...};
  ChooseFixedFormat(v, nullptr, 1, static_cast<int>(sizeof...(V)), width, buffer);
}
