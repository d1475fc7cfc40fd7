// A box plot of sorted values: box from the first to the third quartile,
// the median, whiskers with their caps, and outliers beyond 1.5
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
  WriteBoxOutline(x1, q3, x0, q1);
  WriteSegment(x0, md, x1, md);
  // Whiskers reach the furthest values inside the fences, 1.5
  // inter-quartile ranges beyond the box, and end in caps there; values
  // beyond the fences are outliers, drawn as symbols.
  const double capLeft = 0.625 * x0 + 0.375 * x1, capRight = 0.375 * x0 + 0.625 * x1;
  const double centre = (x0 + x1) / 2, fence = 1.5 * (third - first);
  int low = 0, high = n - 1;
  while (low < n - 1 && x[low] < first - fence) ++low;
  while (high > 0 && x[high] > third + fence) --high;
  const double lo = scale.Map(x[low]), hi = scale.Map(x[high]);
  WriteSegment(capLeft, lo, capRight, lo);
  if (x[low] < first) WriteSegment(centre, lo, centre, q1);
  WriteSegment(capLeft, hi, capRight, hi);
  if (x[high] > third) WriteSegment(centre, hi, centre, q3);
  for (int i = 0; i < low; ++i) Symbol(centre, scale.Map(x[i]));
  for (int i = high + 1; i < n; ++i) Symbol(centre, scale.Map(x[i]));
}
