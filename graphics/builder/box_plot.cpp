// A box plot of sorted values: box from the first to the third quartile,
// the median, caps at the minimum and the maximum, whiskers from the box to
// the furthest values inside the fences (1.5 inter-quartile ranges beyond
// the box), and the values between a fence and a cap as symbols.
#include <algorithm>
#include <cmath>

#include "graphics/builder/graph_builder.h"
#include "graphics/transforms/graph_axis_scale.h"
#include "numerics/order/quantiles.h"

void GraphBuilder::WidenForBoxCaps(double& low, double& high) {
  if (!(low <= high)) return;  // no values (or missing ends)
  const double span = high - low;
  const double room = span > 0 ? 0.02 * span : std::max(0.02 * std::fabs(low), 0.5);
  low = low > 0 ? std::max(low - room, low / 2) : low - room;
  high += room;
}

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
  // The minimum and the maximum are always marked by their caps, never by
  // a symbol, however far out they lie.
  const double capLeft = 0.625 * x0 + 0.375 * x1, capRight = 0.375 * x0 + 0.625 * x1;
  const double hi = scale.Map(x[n - 1]), lo = scale.Map(x[0]);
  WriteSegment(capLeft, hi, capRight, hi);
  WriteSegment(capLeft, lo, capRight, lo);
  // From the second value up and from the last but one down: values beyond
  // a fence are symbols; the first inside it ends the walk and, outside the
  // box, draws the whisker to the box.
  const double centre = (x0 + x1) / 2, fence = 1.5 * (third - first);
  int i = 1;
  for (; i < n && x[i] < first - fence; ++i) Symbol(centre, scale.Map(x[i]));
  if (i < n && x[i] < first) WriteSegment(centre, scale.Map(x[i]), centre, q1);
  i = n - 2;
  for (; i >= 0 && x[i] > third + fence; --i) Symbol(centre, scale.Map(x[i]));
  if (i >= 0 && x[i] > third) WriteSegment(centre, scale.Map(x[i]), centre, q3);
}
