#pragma once
// Scales of graph axes and histograms: a unit of 1, 2 or 5 times a power
// of ten and a tick spacing chosen by a penalty table.
#include <cstdint>

struct AxisScale {
  static constexpr int kNoScale = 16000;  // cost when no tick spacing fits

  double unit = 1.0;
  std::int32_t start = 0;          // in units
  std::int32_t unitsPerTick = 1;
  std::int32_t intervals = 1;      // ticks minus one
  std::int32_t reserved = 0;
  double base = 0.0;               // above 1: logarithmic axis of that base

  // Best scale over smallest..largest intervals for low..high; returns the
  // cost of the last interval count tried.
  static int Choose(AxisScale& scale, int smallestIntervals, int largestIntervals, int integerUnits,
                    double low, double high);
  // Best scale with exactly n intervals; the scale is untouched when none fits.
  static int ChooseForIntervals(AxisScale& scale, int n, int integerUnits, double low, double high);
  // First and last values of the axis (raised to powers of the base on a
  // logarithmic axis).
  static void Range(const AxisScale& scale, double& first, double& last);
  // Format of the axis labels, into buffer (at least 16 bytes).
  static void LabelFormat(const AxisScale& scale, char* buffer);
  // Counts values per interval; returns the largest count. Values outside
  // the scale are not counted; a value on the top edge falls in the last bin.
  static std::int32_t Histogram(const AxisScale& scale, const double* values, int count,
                                std::int32_t* counts);
};
