#include "estimation/seasonal/x11_engine.h"

#include <cmath>
#include <cstring>

#include "core/app/window_requests.h"
#include "core/memory/ememory.h"
#include "core/text/na_value.h"
#include "estimation/seasonal/x11_calendar.h"
#include "estimation/seasonal/x11_extremes.h"
#include "estimation/seasonal/x11_filters.h"
#include "estimation/seasonal/x11_state.h"
#include "estimation/seasonal/x11_table_printer.h"
#include "estimation/seasonal/x11_tests.h"

namespace {

double* X11EngineNewSeries(std::int32_t count) {
  auto* p = static_cast<double*>(MemAllocTemp(static_cast<std::size_t>(count), sizeof(double)));
  std::memset(p, 0, static_cast<std::size_t>(count) * sizeof(double));
  return p;
}

// exp() of the log-additive run's results, the trend corrected for the
// bias of the back-transformation and for the level of the factors.
void LogBackTransform(std::int32_t first, std::int32_t last) {
  X11State& g = X11Global();
  double q = 0;
  for (std::int32_t t = first; t <= last; ++t) q += g.I[t] * g.I[t];
  for (std::int32_t t = first; t <= last; ++t) {
    g.S[t] = std::exp(g.S[t]);
    g.SA[t] = std::exp(g.SA[t]);
    g.O[t] = std::exp(g.O[t]);
    if (g.PF) g.PF[t] = std::exp(g.PF[t]);
  }
  const double c = std::exp(0.5 * q / (last - first + 1));
  HendersonSmooth(g.S, g.R, first, last, 2 * g.periods - 1, true, 4.5);
  for (std::int32_t t = first; t <= last; ++t) g.T[t] = std::exp(g.T[t]) * c * g.R[t];
}

// The final adjusted series is taken from O, which still contains the prior factors, while the
// trend was estimated without them. Putting them back keeps the factors out of the irregular
// formed from the two.
void ReapplyPriorFactors(std::int32_t first, std::int32_t last) {
  X11State& g = X11Global();
  if (g.mode == kX11Mult)
    for (std::int32_t t = first; t <= last; ++t) g.T[t] *= g.PF[t];
  else if (g.mode == kX11Additive)
    for (std::int32_t t = first; t <= last; ++t) g.T[t] += g.PF[t];
}

void BeginPass(std::int32_t pass) {
  char text[] = "Part x";
  // Passes 1 to 3 become the letters B, C and D.
  text[5] = static_cast<char>('A' + pass);
  Requests().ProgressStep(pass);
  Requests().ProgressBegin("Pass");
  Requests().ProgressRange(1.0, 20.0);
  Requests().ProgressText(text);
}

void FinalPart() {
  X11State& g = X11Global();
  const std::int32_t K = 0, H = g.count - 1, L = g.LastReport();
  // A gives the unmodified ratios and W, further down, the ones cleaned of extremes; comparing the
  // two later shows which entries were replaced.
  X11Combine(g.A, g.T, g.D8, g.T, K, H, 4);
  X11PrintTable(3, 8, g.D8, 0, L);
  X11StableSeasonalityTest(g.D8, 0, L, false);
  X11KruskalWallisTest(g.D8, 0, L);
  X11MovingSeasonalityTest(g.D8, 0, L);
  X11Combine(g.W, g.T, g.SI, nullptr, K, H, 4);
  X11SeasonalFilter(g.SI, g.S, K, H, kX11Filter3x5);
  X11Combine(g.W, g.S, g.SA, g.T, K, H, 2);
  X11TrendCycle(g.SA, g.T, g.R, K, H, 3);
  // The adjustment from W served only to estimate the trend. The result itself starts again from
  // O, so extremes and calendar effects stay in it.
  X11Combine(g.O, g.S, g.SA, g.T, K, H, 2);
  for (std::int32_t t = K; t <= H; ++t) g.R[t] = g.SI[t] == g.D8[t] ? NAValue : g.SI[t];
  X11PrintTable(3, 9, g.R, 0, L);
  X11PrintTable(3, 10, g.S, 0, L);
  X11PrintTable(3, 11, g.SA, 0, L);
  X11StableSeasonalityTest(g.SA, 0, L, true);
  if (g.mode == kX11LogAdd) {
    LogBackTransform(K, H);
    // From here the series are levels, so the remaining steps must divide instead of subtract. The
    // mode stays changed after the run.
    g.mode = kX11Mult;
  }
  if (g.PF) ReapplyPriorFactors(0, L);
  X11PrintTable(3, 12, g.T, 0, L);
  X11Combine(g.SA, g.T, g.I, nullptr, 0, L, 5);
  X11PrintTable(3, 13, g.I, 0, L);
  X11Combine(g.O, g.SA, g.CF, g.T, K, H, 7);
  X11PrintTable(3, 16, g.CF, 0, L);
  Requests().ProgressEnd();
}

}  // namespace

void X11AllocateWork(bool withPriorFactors) {
  X11State& g = X11Global();
  const std::int32_t n = g.count;
  g.O = X11EngineNewSeries(n);
  g.PF = withPriorFactors ? X11EngineNewSeries(n) : nullptr;
  for (double** s : {&g.A, &g.W, &g.T, &g.SI, &g.S, &g.I, &g.Wt, &g.R, &g.SA, &g.TD, &g.D8, &g.CF, &g.scratch})
    *s = X11EngineNewSeries(n);
  // One period occurs at most n / p rounded up times, so the + 2 leaves room: 30 monthly values
  // allot 4 places and need 3.
  const std::int32_t years = n / g.periods + 2;
  g.yearValues = X11EngineNewSeries(years);
  g.yearSmooth = X11EngineNewSeries(years);
  g.firstPeriod = g.calendar.PeriodOfEntry(g.first) - 1;
}

void X11Run() {
  X11State& g = X11Global();
  X11PrepareRegression();
  if (g.mode == kX11LogAdd) {
    for (std::int32_t t = 0; t < g.count; ++t) {
      g.O[t] = std::log(g.O[t]);
      if (g.PF) g.PF[t] = std::log(g.PF[t]);
    }
  }
  X11Decompose();
}

void X11Decompose() {
  X11State& g = X11Global();
  const std::int32_t p = g.periods, h = p / 2;
  const std::int32_t K = 0, H = g.count - 1, L = g.LastReport();
  // The centred average has no value of its own for half a year at each end, so the first ratios
  // cover s..e. With 120 monthly values that is 6..113. Tables stop at L even where the filters
  // run on to H.
  const std::int32_t s = K + h, e = H - h, pe = std::min(L, e);
  if (g.PF) X11Combine(g.O, g.PF, g.A, nullptr, K, H, 8);
  else X11Combine(g.O, nullptr, g.A, nullptr, K, H, 9);
  X11Combine(g.A, nullptr, g.W, nullptr, K, H, 9);
  g.irregularScale = 1;
  if (g.mode == kX11Additive) {
    double sum = 0;
    for (std::int32_t t = K; t <= H; ++t) sum += std::fabs(g.A[t]);
    g.irregularScale = sum / g.count;
  }
  for (std::int32_t c = 1; c <= 3; ++c) {
    BeginPass(c);
    X11PrintTable(c, 1, g.W, 0, L);
    X11CentredAverage(g.W, g.T, K, H, p);
    X11Combine(g.W, g.T, g.SI, nullptr, s, e, 4);
    if (c == 1) X11StableSeasonalityTest(g.SI, s, pe, false);
    X11PrintTable(c, 2, g.T, s, pe);
    if (c == 1) {
      X11PrintTable(1, 3, g.SI, s, pe);
      X11SeasonalFilter(g.SI, g.S, s, e, kX11Filter3x3);
      X11Combine(g.SI, g.S, g.I, nullptr, s, e, 1);
      X11ExtremeWeights(g.I, s, e, g.Wt);
      // Overwrites SI as well as filling R, so the seasonal filter below works on cleaned ratios.
      // Later passes skip this because W was already modified for extremes at the end of the pass
      // before.
      X11ReplaceExtremes(g.SI, g.R, g.Wt, s, e);
      X11PrintTable(1, 4, g.R, s, pe);
    } else {
      X11PrintTable(c, 4, g.SI, s, pe);
    }
    X11SeasonalFilter(g.SI, g.S, s, e, kX11Filter3x3);
    // The lost half-years repeat the factors of the same period a year inside.
    for (std::int32_t k = 1; k <= h; ++k) {
      // With p = 12 and s = 6, entry 5 takes its factor from entry 17.
      g.S[s - k] = g.S[s - k + p];
      g.S[e + k] = g.S[e + k - p];
    }
    X11PrintTable(c, 5, g.S, 0, L);
    X11Combine(g.W, g.S, g.SA, g.T, K, H, 3);
    X11PrintTable(c, 6, g.SA, 0, L);
    X11TrendCycle(g.SA, g.T, g.R, K, H, c);
    X11RepairTrend(g.T, K, H);
    X11PrintTable(c, 7, g.T, 0, L);
    if (c == 3) break;
    X11Combine(g.W, g.T, g.SI, nullptr, K, H, 4);
    X11PrintTable(c, 8, g.SI, 0, L);
    if (c == 1) {
      X11SeasonalFilter(g.SI, g.S, K, H, kX11Filter3x5);
      X11Combine(g.SI, g.S, g.I, nullptr, K, H, 1);
      X11ExtremeWeights(g.I, K, H, g.Wt);
      X11ReplaceExtremes(g.SI, g.R, g.Wt, K, H);
      X11PrintTable(1, 9, g.R, 0, L);
    }
    X11SeasonalFilter(g.SI, g.S, K, H, kX11Filter3x5);
    X11PrintTable(c, 10, g.S, 0, L);
    // Uses A rather than W, so that the irregular regains the full extremes and calendar effects
    // that the next steps have to measure.
    X11Combine(g.A, g.S, g.SA, g.T, K, H, 2);
    X11PrintTable(c, 11, g.SA, 0, L);
    X11Combine(g.SA, g.T, g.I, nullptr, K, H, 5);
    X11PrintTable(c, 13, g.I, 0, L);
    // The pseudo-additive calendar removal below wants the irregular that
    // still holds the calendar effect: R, unused until the next trend, keeps it.
    const double* calendarIrregular = g.I;
    if (X11CalendarEffects(c)) {
      if (g.mode == kX11PseudoAdd) {
        X11Combine(g.I, nullptr, g.R, nullptr, K, H, 9);
        calendarIrregular = g.R;
      }
      // Division (subtraction when additive) in every mode: the irregular
      // of a pseudo-additive run is a ratio like the calendar factors.
      X11Combine(g.I, g.TD, g.I, nullptr, K, H, 4);
      X11PrintTable(c, 16, g.TD, 0, L);
    }
    // Weights come after the calendar factors are taken out, otherwise an unusual mix of weekdays
    // could be judged an extreme.
    X11ExtremeWeights(g.I, K, H, g.Wt);
    X11PrintTable(c, 17, g.Wt, 0, L);
    X11RemoveCalendarEffects(g.A, g.TD, g.W, g.T, g.S, calendarIrregular, 0, L);
    X11PrintTable(c, 19, g.W, 0, L);
    X11ModifyForExtremes(g.W, g.I, g.T, g.S, g.Wt, g.W, K, H);
    // Wt now changes meaning, from weights to the total adjustment between A and W. This has to
    // follow the step above, which still reads the weights.
    X11Combine(g.A, g.W, g.Wt, g.T, K, H, 7);
    X11PrintTable(c, 20, g.Wt, K, H);
    Requests().ProgressEnd();
  }
  FinalPart();
}
