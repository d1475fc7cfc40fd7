// A box plot of sorted values: box from the first to the third quartile,
// the median, caps at the extremes, whiskers and outliers beyond 1.5
// inter-quartile ranges.
#include "graphics/builder/graph_builder.h"
#include "graphics/transforms/graph_axis_scale.h"
#include "numerics/order/quantiles.h"

void GraphBuilder::WriteBoxPlot(const double* x, int n, double x0, double x1, const GraphAxisScale& scale) {
  const double first = QuantileOfSortedValues(x, n, 0.25);
  const double median = QuantileOfSortedValues(x, n, 0.5);
  const double third = QuantileOfSortedValues(x, n, 0.75);
  WriteSymbolSize();
  SetThickLines();
  if (n < 1) return;
  const double q1 = scale.Map(first), md = scale.Map(median), q3 = scale.Map(third);
  const double lo = scale.Map(x[0]), hi = scale.Map(x[n - 1]);
  WriteBoxOutline(x1, q3, x0, q1);
  WriteSegment(x0, md, x1, md);
  const double capLeft = 0.625 * x0 + 0.375 * x1, capRight = 0.375 * x0 + 0.625 * x1;
  WriteSegment(capLeft, hi, capRight, hi);
  WriteSegment(capLeft, lo, capRight, lo);
  const double centre = (x0 + x1) / 2, fence = 1.5 * (third - first);
  // The extremes themselves carry the caps: the walks start inside them.
  for (int i = 1; i < n - 1; ++i) {
    if (x[i] < first - fence) {
      Symbol(centre, scale.Map(x[i]));
      continue;
    }
    if (x[i] < first) WriteSegment(centre, scale.Map(x[i]), centre, q1);
    break;
  }
  for (int i = n - 2; i > 0; --i) {
    if (x[i] > third + fence) {
      Symbol(centre, scale.Map(x[i]));
      continue;
    }
    if (x[i] > third) WriteSegment(centre, scale.Map(x[i]), centre, q3);
    break;
  }
}
