/*
 * Two passes over the same usable entries: the first gives count and mean, the second averages the
 * squares about that mean or about 0.
 */
#include "estimation/correlation/range_moments.h"

#include "core/text/na_value.h"

RangeMoment RangeMoments(const double* data, const SampleRange& range, bool aboutMean) {
  RangeMoment m;
  double sum = 0.0;
  for (std::int64_t t = range.first; t <= range.last; ++t) {
    const auto e = static_cast<std::int32_t>(t);
    if ((range.mask && !range.Flag(e)) || IsNA(data[e])) continue;
    sum += data[e];
    ++m.count;
  }
  if (m.count == 0) {
    m.mean = NAValue;
    return m;
  }
  m.mean = sum / m.count;
  const double centre = aboutMean ? m.mean : 0.0;
  double squares = 0.0;
  for (std::int64_t t = range.first; t <= range.last; ++t) {
    const auto e = static_cast<std::int32_t>(t);
    if ((range.mask && !range.Flag(e)) || IsNA(data[e])) continue;
    const double d = data[e] - centre;
    squares += d * d;
  }
  // The divisor is the count itself: 1, 2, 3 about their mean give 2/3.
  m.second = squares / m.count;
  return m;
}
