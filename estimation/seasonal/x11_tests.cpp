/*
 * Computes three seasonality statistics over an inclusive span of a working series and prints them
 * when the print level is above none. Two are analyses of variance, by period and by year with
 * periods, and the third compares mean ranks between periods. Each test fills and returns its
 * result whether or not it prints. Period count, mode and print level come from the engine's
 * global record, and the last two tests also write to its series R.
 */
#include "estimation/seasonal/x11_tests.h"

#include <cmath>
#include <vector>

#include "core/text/format.h"
#include "estimation/seasonal/x11_state.h"
#include "numerics/distributions/chi_squared.h"
#include "numerics/distributions/f_distribution.h"
#include "numerics/order/ranks.h"

namespace {

bool Printing() { return X11Global().printLevel > kX11None; }

// The title must bring its own line end, as none is added here.
void PrintHeading(const char* title) {
  PrintOutput("%s", title);
  PrintOutput("                        Sum of        Degrees of          Mean\n");
  PrintOutput("                       Squares          Freedom          Square\n");
}

// The line ends before the form feed that ends the test: a printer breaks
// the page there, and a file or window starts the next table on its own
// line.
void PrintF(const X11TestResult& r) {
  PrintOutput("\nF-Ratio %15.5lf    Significance Level (P) %10.7lf\n\f", r.f, r.significance);
}

}  // namespace

// One-way analysis of variance with the periods as groups. The span must give every period a
// value, since each squared sum is divided by its count, and more than p values in all for the
// residual to have degrees of freedom.
X11TestResult X11StableSeasonalityTest(const double* x, std::int32_t start, std::int32_t end, bool differenced) {
  const std::int32_t p = X11Global().periods;
  // Differences reach back a quarter of a year: 3 entries for monthly data, 1 for quarterly.
  const std::int32_t lag = p / 4;
  std::vector<double> sums(p, 0.0);
  std::vector<std::int64_t> counts(p, 0);
  double squares = 0;
  for (std::int32_t j = 0; j < p; ++j) {
    // Groups are counted from `start`, not from calendar period 0; F does not depend on which
    // period comes first.
    for (std::int32_t t = start + j; t <= end; t += p) {
      // The first `lag` entries have no predecessor within the span. Two quarterly years give 7
      // differences, hence 3 and 3 degrees of freedom instead of 3 and 4.
      if (differenced && t < start + lag) continue;
      const double v = differenced ? x[t] - x[t - lag] : x[t];
      sums[j] += v;
      squares += v * v;
      ++counts[j];
    }
  }
  double total = 0, between = 0;
  std::int64_t n = 0;
  for (std::int32_t j = 0; j < p; ++j) {
    total += sums[j];
    n += counts[j];
    between += sums[j] * sums[j] / counts[j];
  }
  // The correction for the mean, taken from both raw sums of squares to centre them.
  const double g = total * total / n;
  X11TestResult r;
  r.between = between - g;
  r.total = squares - g;
  r.residual = r.total - r.between;
  r.betweenDf = p - 1;
  r.residualDf = n - p;
  r.totalDf = n - 1;
  r.f = (r.between / r.betweenDf) / (r.residual / r.residualDf);
  r.significance = FTestTail(r.f, static_cast<double>(r.betweenDf), static_cast<double>(r.residualDf));
  if (!Printing()) return r;
  PrintHeading("                             Stable Seasonality Test\n");
  PrintOutput("Between Periods %16.6lf %15u %18.6lf\n", r.between, r.betweenDf, r.between / r.betweenDf);
  PrintOutput("Residual %23.6lf %15u %18.6lf\n", r.residual, r.residualDf, r.residual / r.residualDf);
  PrintOutput("Total%27.6lf %15u\n", r.total, r.totalDf);
  PrintF(r);
  return r;
}

// Two-way analysis with one value per year and period: the period effect is removed from the
// residual, and only the year effect is tested. The ratio needs at least two complete years.
X11TestResult X11MovingSeasonalityTest(const double* x, std::int32_t start, std::int32_t end) {
  X11State& g = X11Global();
  const std::int32_t p = g.periods;
  // Trims the span to whole calendar years so that every year and period mean has equal weight.
  // With index 0 in March, a monthly span 0..40 becomes 10..33, two years. Without a complete year
  // the zero result is returned and nothing is printed.
  std::int32_t a = start;
  while (a <= end && g.PeriodOf(a) != 0) ++a;
  std::int32_t b = end;
  while (b >= a && g.PeriodOf(b) != p - 1) --b;
  X11TestResult r;
  if (b < a) return r;
  const std::int32_t years = (b - a) / p + 1;
  const std::int32_t n = b - a + 1;
  double* d = g.R;
  const double base = g.Base();
  double mean = 0;
  for (std::int32_t t = a; t <= b; ++t) {
    // Distance from the neutral value, regardless of sign, so a year with a wider seasonal swing
    // gets a higher mean.
    d[t] = std::fabs(x[t] - base);
    mean += d[t];
  }
  mean /= n;
  double periodsSS = 0, yearsSS = 0, total = 0;
  for (std::int32_t j = 0; j < p; ++j) {
    double m = 0;
    for (std::int32_t t = a + j; t <= b; t += p) m += d[t];
    m /= years;
    periodsSS += (m - mean) * (m - mean);
  }
  periodsSS *= years;
  for (std::int32_t y = 0; y < years; ++y) {
    double m = 0;
    for (std::int32_t t = a + y * p; t < a + (y + 1) * p; ++t) m += d[t];
    m /= p;
    yearsSS += (m - mean) * (m - mean);
  }
  yearsSS *= p;
  for (std::int32_t t = a; t <= b; ++t) total += (d[t] - mean) * (d[t] - mean);
  r.between = yearsSS;
  // What neither the period means nor the year means explain.
  r.residual = total - periodsSS - yearsSS;
  r.total = total;
  r.betweenDf = years - 1;
  r.residualDf = static_cast<std::int64_t>(years - 1) * (p - 1);
  r.f = (r.between / r.betweenDf) / (r.residual / r.residualDf);
  r.significance = FTestTail(r.f, static_cast<double>(r.betweenDf), static_cast<double>(r.residualDf));
  if (!Printing()) return r;
  PrintHeading("                             Moving Seasonality Test\n");
  PrintOutput("Between Years %16.6lf %15u %18.6lf\n", r.between, r.betweenDf, r.between / r.betweenDf);
  PrintOutput("Error         %16.6lf %15u %18.6lf\n", r.residual, r.residualDf, r.residual / r.residualDf);
  PrintF(r);
  return r;
}

// Compares each period's mean rank with the overall mean rank (n + 1) / 2. Quarterly ranks {1,2},
// {3,4}, {5,6}, {7,8} lie -3, -1, 1 and 3 from 4.5, so the weighted sum is 40 and the statistic 40
// * 12 / 72 = 6.67. The formula has no term for ties.
X11TestResult X11KruskalWallisTest(const double* x, std::int32_t start, std::int32_t end) {
  X11State& g = X11Global();
  const std::int32_t p = g.periods;
  SampleRange range;
  range.first = start;
  range.last = end;
  std::int64_t included = 0, valid = 0;
  const double** sorted = SortEntryPointers(x, range, 1, &included, &valid);
  RanksFromSorted(g.R, sorted, x, included, valid);
  const double n = static_cast<double>(valid);
  double statistic = 0;
  for (std::int32_t j = 0; j < p; ++j) {
    double rankSum = 0;
    std::int32_t count = 0;
    for (std::int32_t t = start + j; t <= end; t += p) {
      rankSum += g.R[t];
      ++count;
    }
    // A span shorter than p leaves some periods empty; they add nothing, though the degrees of
    // freedom stay p - 1.
    if (count == 0) continue;
    const double d = rankSum / count - (n + 1) / 2;
    statistic += count * d * d;
  }
  X11TestResult r;
  // The field f carries the rank statistic here, not an F ratio; the sums of squares stay 0.
  r.f = statistic * 12.0 / (n * (n + 1));
  r.betweenDf = p - 1;
  r.significance = ChiSquaredTail(r.f, static_cast<double>(p - 1));
  if (!Printing()) return r;
  PrintOutput("\nNonparametric Test for the Presence of Seasonality Assuming Stability\n");
  // No form feed follows, unlike the F tests, so later output continues on this page.
  PrintOutput("KW Statistic %lf DOF %ld P-level %lf\n", r.f, static_cast<long>(p - 1), r.significance);
  return r;
}
