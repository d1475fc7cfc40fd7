#pragma once
// The mapping of data values to positions along one value axis, linear
// or logarithmic, held to the axis's position range.
#include "core/text/na_value.h"

struct GraphAxisScale {
  double lowPosition = 0;
  double highPosition = 1;
  double minimum = 0;
  double maximum = 1;
  double origin = 0;
  double factor = 1;
  // Null for a linear axis.
  double (*transform)(const GraphAxisScale&, double) = nullptr;

  void Set(double low, double high, double min, double max, bool logarithmic);
  static double LogTransform(const GraphAxisScale& scale, double v);

  // Below the low position gives low, above the high one high. On a
  // logarithmic axis a value of 0 or below, which has no logarithm, maps
  // to the low position.
  double Map(double v) const {
    double p;
    if (transform) {
      if (!(v > 0)) return lowPosition;
      p = lowPosition + transform(*this, v);
    } else {
      p = lowPosition + (v - origin) * factor;
    }
    if (p < lowPosition) return lowPosition;
    if (p > highPosition) return highPosition;
    return p;
  }
  bool Contains(double v) const { return !IsNA(v) && minimum <= v && v <= maximum; }
};
