/*
 * Derives the origin and factor with which Map turns values into positions.
 */
#include "graphics/transforms/graph_axis_scale.h"

#include <cmath>

void GraphAxisScale::Set(double low, double high, double min, double max, bool logarithmic) {
  lowPosition = low;
  highPosition = high;
  minimum = min;
  maximum = max;
  if (logarithmic) {
    transform = &GraphAxisScale::LogTransform;
    origin = std::log(min);
    // Needs min above 0 and max different from min. With positions 0 to 1 and values 1 to 100, the
    // value 10 maps to 0.5.
    factor = (high - low) / (std::log(max) - std::log(min));
  } else {
    transform = nullptr;
    origin = min;
    factor = (high - low) / (max - min);
  }
}

double GraphAxisScale::LogTransform(const GraphAxisScale& scale, double v) {
  return (std::log(v) - scale.origin) * scale.factor;
}
