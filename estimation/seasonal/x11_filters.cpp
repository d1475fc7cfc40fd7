/*
 * Provides the arithmetic of the decomposition: combining two series according to the mode, and
 * smoothing them with moving averages. Seasonal smoothing runs over the same period of successive
 * years, trend smoothing over neighbouring entries, and both end in one routine that applies a
 * table of weights. That table holds one row for each position near an end and a last, central
 * row. The seasonal filter overwrites the year buffers and the scratch series of the shared state,
 * so none of these may hold anything still needed.
 */
#include "estimation/seasonal/x11_filters.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "core/text/na_value.h"
#include "estimation/filters/moving_average_weights.h"
#include "estimation/seasonal/x11_state.h"

// Multiplicative mode divides and the additive modes subtract whatever the kind, except for the
// plain copy of kind 9. Other kinds matter only in pseudo-additive mode, where 2, 3 and 7 also
// read r, so the caller must pass a series there. Entry t depends on index t alone, which allows
// out to be one of the inputs.
void X11Combine(const double* a, const double* b, double* out, const double* r, std::int32_t first,
                std::int32_t last, std::int32_t kind) {
  const X11State& g = X11Global();
  if (kind == 9) {
    for (std::int32_t t = first; t <= last; ++t) out[t] = a[t];
    return;
  }
  if (g.mode == kX11Mult) {
    for (std::int32_t t = first; t <= last; ++t) out[t] = a[t] / b[t];
    return;
  }
  if (g.mode != kX11PseudoAdd) {
    for (std::int32_t t = first; t <= last; ++t) out[t] = a[t] - b[t];
    return;
  }
  const std::int32_t h = g.periods / 2;
  for (std::int32_t t = first; t <= last; ++t) {
    switch (kind) {
      case 1: out[t] = a[t] - b[t] + 1.0; break;
      // The seasonal part is a share of the trend: a = 115, b = 1.10 and r = 100 give 115 - 10 =
      // 105.
      case 2: out[t] = a[t] - (b[t] - 1.0) * r[t]; break;
      // Half a year at each end uses a plain ratio, because the centred average only repeats its
      // nearest value there.
      case 3: out[t] = (t < first + h || t > last - h) ? a[t] / b[t] : a[t] - (b[t] - 1.0) * r[t]; break;
      case 7: out[t] = (a[t] - b[t]) / r[t]; break;
      default: out[t] = a[t] / b[t]; break;
    }
  }
}

void X11CentredAverage(const double* x, double* out, std::int32_t first, std::int32_t last, std::int32_t periods) {
  const std::int32_t h = periods / 2;
  for (std::int32_t t = first + h; t <= last - h; ++t) {
    double sum = 0;
    for (std::int32_t j = -h; j <= h; ++j) sum += x[t + j];
    // Both outer terms count half, so an even number of periods can be centred: 12 periods use 13
    // terms weighted 1/24, eleven times 1/12, and 1/24. The span must hold at least that many
    // entries, and out must not be x.
    out[t] = (2.0 * sum - x[t - h] - x[t + h]) / (2.0 * periods);
  }
  for (std::int32_t k = 0; k < h; ++k) {
    out[first + k] = out[first + h];
    out[last - k] = out[last - h];
  }
}

double X11PeriodMean(const double* x, std::int32_t firstOfPeriod, std::int32_t last, std::int32_t periods) {
  double sum = 0;
  std::int32_t n = 0;
  for (std::int32_t t = firstOfPeriod; t <= last; t += periods) {
    if (IsNA(x[t])) continue;
    sum += x[t];
    ++n;
  }
  return n ? sum / n : NAValue;
}

void X11ApplyWeights(const double* x, double* out, const double* table, std::int32_t first, std::int32_t last,
                     std::int32_t terms, std::int32_t endRows, std::int32_t periods) {
  const std::int32_t span = last - first + 1;
  if (span < 1) return;
  // Weights past the span are 0 in every end row the engine uses with a
  // short span; reads stop at the span.
  const std::int32_t reach = std::min(terms, span);
  // Limits terms to 23, the longest filter chosen here.
  double row[23];
  for (std::int32_t k = 0; k <= endRows; ++k) {
    const double* source = table + static_cast<std::ptrdiff_t>(k) * terms;
    double scale = 1.0;
    // For other than 12 periods each row is rescaled to sum to exactly 1; monthly weights are used
    // as they stand.
    if (periods != 12) {
      double sum = 0;
      for (std::int32_t j = 0; j < terms; ++j) sum += source[j];
      scale = 1.0 / sum;
    }
    for (std::int32_t j = 0; j < terms; ++j) row[j] = source[j] * scale;
    if (k < endRows) {
      double front = 0, back = 0;
      // Column 0 of an end row belongs to the outermost value. The same row therefore serves both
      // ends, read forwards from first and backwards from last.
      for (std::int32_t j = 0; j < reach; ++j) {
        front += row[j] * x[first + j];
        back += row[j] * x[last - j];
      }
      out[first + k] = front;
      out[last - k] = back;
      continue;
    }
    const std::int32_t half = terms / 2;
    // Does nothing when the span is shorter than the filter. With no end rows, the entries near
    // both ends of out remain untouched.
    for (std::int32_t c = first + half; c <= last - half; ++c) {
      double sum = 0;
      for (std::int32_t j = 0; j < terms; ++j) sum += row[j] * x[c - half + j];
      out[c] = sum;
    }
  }
}

namespace {

// Each row sums to 1. The last is a 3-term average of a 3-term average; those above it serve the
// outermost year and the one next to it.
constexpr double k3x3[] = {11.0 / 27, 11.0 / 27, 5.0 / 27, 0,        0,         //
                           7.0 / 27,  10.0 / 27, 7.0 / 27, 1.0 / 9,  0,         //
                           1.0 / 9,   2.0 / 9,   1.0 / 3,  2.0 / 9,  1.0 / 9};
constexpr double k3x5[] = {17.0 / 60, 17.0 / 60, 17.0 / 60, 3.0 / 20,  0,         0,         0,          //
                           1.0 / 4,   1.0 / 4,   1.0 / 4,   11.0 / 60, 1.0 / 15,  0,         0,          //
                           3.0 / 20,  13.0 / 60, 13.0 / 60, 13.0 / 60, 2.0 / 15,  1.0 / 15,  0,          //
                           1.0 / 15,  2.0 / 15,  1.0 / 5,   1.0 / 5,   1.0 / 5,   2.0 / 15,  1.0 / 15};
// The end rows equal the first two of the longer table without their trailing zeros, while the
// middle year gets a plain average of all five.
constexpr double k3x5FiveYears[] = {17.0 / 60, 17.0 / 60, 17.0 / 60, 3.0 / 20,  0,         //
                                    1.0 / 4,   1.0 / 4,   1.0 / 4,   11.0 / 60, 1.0 / 15,  //
                                    1.0 / 5,   1.0 / 5,   1.0 / 5,   1.0 / 5,   1.0 / 5};

}  // namespace

const double* X11SeasonalTable(std::int32_t kind, std::int32_t years, std::int32_t* terms, std::int32_t* endRows) {
  // Seven terms with three end rows need six years or more, so that the rows from both ends do not
  // overlap. Five years take two end rows each side and one central value.
  if (kind == kX11Filter3x5 && years > 5) {
    *terms = 7;
    *endRows = 3;
    return k3x5;
  }
  *terms = 5;
  *endRows = 2;
  return kind == kX11Filter3x3 ? k3x3 : k3x5FiveYears;
}

void X11SeasonalFilter(const double* si, double* out, std::int32_t first, std::int32_t last, std::int32_t kind) {
  X11State& g = X11Global();
  const std::int32_t p = g.periods;
  // Below five full years a moving filter has too few values per period, so each period gets one
  // constant factor, its mean.
  if (last - first + 1 < 5 * p) {
    for (std::int32_t i = 0; i < p && first + i <= last; ++i) {
      const double m = X11PeriodMean(si, first + i, last, p);
      for (std::int32_t t = first + i; t <= last; t += p) out[t] = m;
    }
  } else {
    double* years = g.yearValues;
    double* smooth = g.yearSmooth;
    for (std::int32_t i = 0; i < p; ++i) {
      std::int32_t n = 0;
      for (std::int32_t t = first + i; t <= last; t += p) years[n++] = si[t];
      std::int32_t terms, endRows;
      const double* table = X11SeasonalTable(kind, n, &terms, &endRows);
      X11ApplyWeights(years, smooth, table, 0, n - 1, terms, endRows, p);
      n = 0;
      for (std::int32_t t = first + i; t <= last; t += p) out[t] = smooth[n++];
    }
  }
  // Dividing by (or subtracting) the centred yearly average keeps the factors near their base over
  // a year, so that no level drifts from the trend into the seasonal.
  X11CentredAverage(out, g.scratch, first, last, p);
  X11Combine(out, g.scratch, out, nullptr, first, last, 6);
}

std::vector<double> HendersonWeights(std::int32_t length) { return HendersonFilterWeights(length).weights; }

void MusgraveEndWeights(const double* w, std::int32_t n, std::int32_t m, double d, double* row,
                        std::int32_t length) {
  const double c = (m - 1) / 2.0;
  double s = 0, t = 0;
  for (std::int32_t f = m; f < n; ++f) {
    s += w[f];
    t += (f - c) * w[f];
  }
  // (m - 1) * m * (m + 1) / 12 is the sum of squared distances of the m positions from their
  // centre; for m = 3 it is 2.
  const double e = 1.0 / (1.0 + d * (m - 1.0) * m * (m + 1.0) / 12.0);
  // The weights that fall past the end are shared out: s evenly, t along a slope. The slope part
  // sums to 0, so the row keeps the total of the full filter. Storing it reversed puts the
  // outermost value in column 0, as the routine applying the table expects.
  for (std::int32_t i = 0; i < m; ++i) row[m - 1 - i] = w[i] + s / m + (i - c) * d * e * t;
  for (std::int32_t i = m; i < length; ++i) row[i] = 0;
}

void HendersonSmooth(const double* x, double* out, std::int32_t first, std::int32_t last, std::int32_t length,
                     bool withEnds, double endRatio) {
  const std::int32_t half = (length - 1) / 2;
  const std::vector<double> w = HendersonWeights(length);
  if (!withEnds) {
    X11ApplyWeights(x, out, w.data(), first, last, length, 0, X11Global().periods);
    return;
  }
  std::vector<double> table(static_cast<std::size_t>(half + 1) * length);
  if (length == 7) {
    // The 7-term filter takes its end rows from the 5-term one.
    const std::vector<double> w5 = HendersonWeights(5);
    // Such a small ratio makes d huge, so d * e approaches 1 over the sum of squared distances and
    // the end rows follow a straight line almost fully.
    const double d = 4.0 / (std::numbers::pi * 0.001 * 0.001);
    for (std::int32_t k = 0; k < half; ++k) MusgraveEndWeights(w5.data(), 5, 3 + k, d, &table[k * length], length);
  } else {
    const double d = 4.0 / (std::numbers::pi * endRatio * endRatio);
    for (std::int32_t k = 0; k < half; ++k)
      MusgraveEndWeights(w.data(), length, half + 1 + k, d, &table[k * length], length);
  }
  std::copy(w.begin(), w.end(), table.begin() + static_cast<std::ptrdiff_t>(half) * length);
  X11ApplyWeights(x, out, table.data(), first, last, length, half, X11Global().periods);
}

void X11TrendCycle(const double* sa, double* trend, double* work, std::int32_t first, std::int32_t last,
                   std::int32_t pass) {
  const X11State& g = X11Global();
  const std::int32_t p = g.periods;
  // This first trend only serves to measure the noise and is overwritten by the last call. It has
  // no values near the ends, so the comparison runs over from..to.
  HendersonSmooth(sa, trend, first, last, p + 1, false, 0);
  const std::int32_t from = first + p / 2, to = last - p / 2;
  X11Combine(sa, trend, work, nullptr, from, to, 5);
  const bool relative = g.mode == kX11Mult || g.mode == kX11PseudoAdd;
  double irregular = 0, cycle = 0;
  for (std::int32_t t = from; t < to; ++t) {
    double di = std::fabs(work[t + 1] - work[t]), dc = std::fabs(trend[t + 1] - trend[t]);
    if (relative) {
      di /= work[t];
      dc /= trend[t];
    }
    irregular += di;
    cycle += dc;
  }
  // Both sums have the same number of terms, so their ratio equals that of the mean changes.
  // Quarterly data are scaled by 3 to fit the monthly limits. A completely flat trend counts as
  // very noisy.
  const double ratio = cycle == 0 ? 999.0 : irregular / cycle * 12.0 / p;
  std::int32_t length;
  double endRatio;
  // Must be tested first: comparisons with NaN are false and would fall through to the last
  // choice.
  if (std::isnan(ratio)) {
    length = p == 12 ? 23 : 7;
    endRatio = 4.5;
  } else if (p == 12) {
    // The longest filter is held back in the first pass, where extremes still inflate the ratio:
    // 4.0 selects 13 terms in pass 1 and 23 afterwards.
    if (pass > 1 && ratio >= 3.5) length = 23, endRatio = 4.5;
    else if (ratio < 1) length = 9, endRatio = 1.0;
    else length = 13, endRatio = 3.5;
  } else {
    if (pass > 1 && ratio >= 3.5) length = 7, endRatio = 4.5;
    else length = 5, endRatio = 0.001;
  }
  HendersonSmooth(sa, trend, first, last, length, true, endRatio);
}

void X11RepairTrend(double* trend, std::int32_t first, std::int32_t last) {
  // Only this mode requires a positive trend as divisor; in logs or additive data, values of 0 or
  // less are valid.
  if (X11Global().mode != kX11Mult) return;
  for (std::int32_t t = first; t <= last; ++t) {
    if (trend[t] > 0) continue;
    double before = 0, after = 0;
    bool hasBefore = false, hasAfter = false;
    for (std::int32_t d = 1; d <= last - first - 1 && !(hasBefore && hasAfter); ++d) {
      if (!hasBefore && t - d >= first && trend[t - d] > 0) before = trend[t - d], hasBefore = true;
      if (!hasAfter && t + d <= last && trend[t + d] > 0) after = trend[t + d], hasAfter = true;
    }
    // Repairs happen in place, so a repaired entry can serve the next one: 100, -3, -2, 104
    // becomes 100, 102, 103, 104. If no positive neighbour is found, the entry becomes 0.
    trend[t] = hasBefore && hasAfter ? (before + after) / 2 : hasBefore ? before : hasAfter ? after : 0;
  }
}
