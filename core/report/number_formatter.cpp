/*
 * Chooses one printf format for a group of numbers, in two ways. NumberFormatter gathers state:
 * Init or InitFixed resets it, AddValue can only raise the digits, decimals and sign, and
 * BuildFormat fits the outcome to the maximum width. ChooseExactFormat runs that sequence, while
 * ChooseFixedFormat keeps no state between calls and works from the decimal exponents of the
 * values.
 */
#include "core/report/number_formatter.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "core/precision/relative_precision.h"
#include "core/text/na_value.h"

void NumberFormatter::Init(std::int32_t maximumWidth) {
  limit_ = scale_ = 1.0;
  digits_ = decimals_ = negative_ = 0;
  width_ = 1;
  maximumWidth_ = maximumWidth;
}

void NumberFormatter::InitFixed(std::int32_t decimals) {
  limit_ = scale_ = 1.0;
  digits_ = 0;
  decimals_ = decimals;
  negative_ = 1;
  width_ = decimals + 2;
  maximumWidth_ = kNoLimit;
}

int NumberFormatter::AddValue(double value) {
  if (IsNA(value) || value == 0.0) return 0;
  int changed = 0;
  if (value < 0.0 && !negative_) {
    negative_ = 1;
    changed = 1;
  }
  const double magnitude = std::fabs(value);
  while (magnitude > limit_) {
    limit_ *= 10.0;
    ++digits_;
    changed = 1;
  }
  // After InitFixed the decimals are given, so only the sign and the digits may change.
  if (maximumWidth_ == kNoLimit) return changed;
  // At full width: a width from an argument may be near the INTEGER limits.
  const std::int64_t room = std::min<std::int64_t>(std::int64_t{maximumWidth_} - (digits_ + 1), 12);
  while (decimals_ < room) {
    const double scaled = scale_ * magnitude;
    // The search stops once the scaled value is whole within a relative tolerance: 0.25 becomes
    // 2.5, then 25, giving 2 decimals.
    if (std::fabs(scaled - std::floor(scaled + 0.5)) <= std::fabs(scaled * 10000.0) * RelativePrecision)
      break;
    ++decimals_;
    scale_ *= 10.0;
    changed = 1;
  }
  return changed;
}

const char* NumberFormatter::BuildFormat(char* buffer) {
  const std::int32_t integerWidth = std::max(digits_, 1) + negative_;
  if (integerWidth + 1 > maximumWidth_) {
    width_ = maximumWidth_;
    std::snprintf(text_, sizeof text_, "%%%dlg", maximumWidth_);
  } else {
    // A later, larger value can leave less room than the decimals found earlier: at maximum width
    // 6, 0.125 asks for 3 decimals, then 1234.5 cuts them to 1, giving %6.1lf.
    if (integerWidth + 1 + decimals_ > maximumWidth_) decimals_ = maximumWidth_ - integerWidth - 1;
    width_ = integerWidth + 1 + decimals_;
    std::snprintf(text_, sizeof text_, "%%%d.%dlf", width_, decimals_);
  }
  if (!buffer) return text_;
  std::strcpy(buffer, text_);
  return buffer;
}

void ChooseExactFormat(const double* values, int count, int maximumWidth, char* buffer) {
  NumberFormatter formatter;
  formatter.Init(maximumWidth);
  for (int i = 0; i < count; ++i) formatter.AddValue(values[i]);
  formatter.BuildFormat(buffer);
}

void ChooseFixedFormat(const double* values, const double* references, int relative, int count,
                       int width, char* buffer) {
  int smallest = 1 << 30, largest = -(1 << 30), sign = 0;
  bool anyNonzero = false;
  for (int i = 0; i < count; ++i) {
    const double v = values[i];
    if (IsNA(v)) continue;
    const double reference = references ? references[i] : 0.0;
    if (references && reference != 0.0 && !IsNA(reference)) {
      const int r = static_cast<int>(std::floor(std::log10(std::fabs(reference))));
      smallest = std::min(smallest, r - 1);
      largest = std::max(largest, r);
    }
    if (v < 0.0) sign = 1;
    if (v != 0.0) {
      anyNonzero = true;
      const int o = static_cast<int>(std::floor(std::log10(std::fabs(v))));
      largest = std::max(largest, o);
      // A value without a sized reference sets its own decimals.
      if (!references || reference == 0.0) smallest = std::min(smallest, o - 1);
    }
  }
  const unsigned w = static_cast<unsigned>(width);
  const int n = 16;
  if (!anyNonzero) {
    std::snprintf(buffer, n, "%%%ulf", w);
    return;
  }
  // The power of ten of the last place that must show, one below the leading digit of the deciding
  // value.
  const int p = relative ? largest - 1 : smallest;
  if (largest < 0) {
    // For 0.05 alone, largest is -2 and p is -3, so width 8 is just enough and gives %8.6lf.
    if (width >= sign - p + 5) {
      std::snprintf(buffer, n, "%%%u.%ulf", w, static_cast<unsigned>(width - sign - 2));
      return;
    }
  } else if (width >= largest + sign + 2) {
    if (width < largest + sign - p + 2)
      std::snprintf(buffer, n, "%%%ulf", w);
    else
      std::snprintf(buffer, n, "%%%u.%ulf", w, static_cast<unsigned>(width - largest - sign - 2));
    return;
  }
  // Too narrow for fixed notation: 0.00005 at width 8 gives %8.1lg. A width under 7 is raised, so
  // the field can be wider than asked.
  const int general = std::max(width, sign + 7);
  std::snprintf(buffer, n, "%%%u.%ulg", static_cast<unsigned>(general),
                static_cast<unsigned>(general - sign - 7));
}
