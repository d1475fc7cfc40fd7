/*
 * Estimates trading-day and holiday effects by regressing the irregular series on calendar
 * columns. X11PrepareRegression builds columns and buffers once; each X11CalendarEffects pass then
 * forms the dependent variable, calls X11CalendarRegression and turns the coefficients into
 * factors in g.TD. Extreme entries are either screened out before a single fit or given outlier
 * columns that are added and dropped one at a time. The steps share one X11CalendarWork, whose
 * list, inclusion flags and inverted matrix reflect the latest step, so their order matters.
 */
#include "estimation/seasonal/x11_calendar.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "core/app/window_requests.h"
#include "core/memory/ememory.h"
#include "core/text/format.h"
#include "core/text/na_value.h"
#include "estimation/least_squares/cross_products.h"
#include "estimation/regressors/obs_row.h"
#include "estimation/seasonal/x11_calendar_regressors.h"
#include "estimation/seasonal/x11_state.h"
#include "estimation/seasonal/x11_table_printer.h"
#include "numerics/matrix/sym_packed.h"
#include "numerics/matrix/sym_packed_factor.h"
#include "numerics/matrix/sym_packed_products.h"
#include "numerics/order/outlier_critical_value.h"
#include "numerics/order/quantiles.h"

namespace {

// 365.25 / 12; the default mode scales by it in place of the entry's own length.
constexpr double kAverageMonth = 30.4375;
constexpr const char* kTradingDayNames[] = {"Monday", "Tuesday", "Wednesday", "Thursday",
                                            "Friday", "Saturday", "Leap Year"};

double* NewSeries(std::int32_t count) {
  auto* p = static_cast<double*>(MemAllocTemp(static_cast<std::size_t>(count), sizeof(double)));
  std::memset(p, 0, static_cast<std::size_t>(count) * sizeof(double));
  return p;
}

bool TradingDayLeapColumn() { return X11Global().mode == kX11Additive; }

double ColumnValue(std::int32_t entry, std::int32_t column, const void*, const void*) {
  return X11RegressorValue(entry, column);
}

int ExcludedSkip(std::int32_t entry, const void* data) {
  return static_cast<const std::int32_t*>(data)[entry] == 0;
}

// Days of the entry and the length the trading-day factors are relative to.
double LengthOf(double days) { return days < 30 ? 28.25 : days; }

struct Fit {
  double sigma = 0;
};

// X'X and X'y of the base regressors over the admitted entries of the
// report span, through the observation loop; y'y and the count beside.
void AccumulateBase(X11CalendarWork& w, std::int32_t start, std::int32_t end) {
  const std::int32_t k0 = w.baseCount;
  ObsRowSource source;
  source.columnCount = k0;
  // ColumnValue goes through the list in the global state, so that list must already hold the base
  // regressors.
  source.column = ColumnValue;
  source.skipTest = ExcludedSkip;
  source.skipData = w.include.data();
  EntryRange range;
  range.first = start;
  range.last = end;
  AccumulateXX(w.baseXX.data(), nullptr, source, k0, w.row.data(), range, 0);
  AccumulateXy(w.baseXy.data(), source, k0, w.row.data(), range, w.y);
  w.yy = 0;
  w.used = 0;
  // Must admit the same entries as the skip test above, or y'y and the count would not match X'X
  // and X'y.
  for (std::int32_t t = start; t <= end; ++t) {
    if (!w.include[t]) continue;
    w.yy += w.y[t] * w.y[t];
    ++w.used;
  }
}

// The fit with the current outliers. An outlier's column is 1 at its entry
// and 0 elsewhere, so its cross products are that entry's base row, 1 and
// y: the base sums are accumulated once and the outliers' rows added here.
// X'X is left inverted.
Fit FitRegression(X11CalendarWork& w, std::int32_t start, std::int32_t end) {
  const std::int32_t k0 = w.baseCount;
  const std::int32_t k = static_cast<std::int32_t>(w.list.size());
  std::copy(w.baseXX.begin(), w.baseXX.begin() + PackedSize(k0), w.xx.begin());
  std::copy(w.baseXy.begin(), w.baseXy.begin() + k0, w.xy.begin());
  // With two base columns, the second outlier at entry 40 gets the row {columns[0][40],
  // columns[1][40], 0, 1}; the 0 holds because two outliers never share an entry.
  for (std::int32_t a = k0; a < k; ++a) {
    const std::int32_t t = w.list[a].index;
    double* row = &w.xx[PackedRow(a)];
    for (std::int32_t i = 0; i < k0; ++i) row[i] = w.columns[i][t];
    for (std::int32_t b = k0; b <= a; ++b) row[b] = b == a ? 1.0 : 0.0;
    w.xy[a] = w.y[t];
  }
  // The coefficients are the inverse times X'y, so the inversion comes first. The inverse stays in
  // w.xx for the leverages and standard errors computed later.
  SymPackedFactor(w.xx.data(), k, kPackedInverse, nullptr, nullptr);
  SymPackedTimesVector(w.xx.data(), w.xy.data(), w.beta.data(), k);
  double explained = 0;
  for (std::int32_t j = 0; j < k; ++j) explained += w.beta[j] * w.xy[j];
  Fit fit;
  // The residual sum of squares is y'y less beta'X'y, divided by the number of used entries and
  // not by degrees of freedom; without used entries sigma is 0.
  fit.sigma = w.used ? std::sqrt((w.yy - explained) / w.used) : 0;
  for (std::int32_t t = start; t <= end; ++t) {
    double fitted = 0;
    for (std::int32_t j = 0; j < k0; ++j) fitted += w.beta[j] * w.columns[j][t];
    w.residuals[t] = w.y[t] - fitted;
  }
  // The base part is already off; subtracting the outlier's own coefficient brings its residual to
  // zero apart from rounding.
  for (std::int32_t a = k0; a < k; ++a) w.residuals[w.list[a].index] -= w.beta[a];
  return fit;
}

// The entry of the largest studentised residual above cv, -1 when none.
// Outside the outliers' entries the outlier columns are 0, so the leverage
// is the base block's quadratic form; at them it is 1 and they are passed.
std::int32_t LargestOutlier(X11CalendarWork& w, std::int32_t start, std::int32_t end, double cv) {
  const std::int32_t k0 = w.baseCount;
  SampleRange range;
  range.first = start;
  range.last = end;
  const double scale = MadScale(w.residuals, w.absolute.data(), w.pointers.data(), range);
  // These marks last for this search alone and are cleared below, so the flags are all 0 between
  // calls.
  for (std::size_t a = k0; a < w.list.size(); ++a) w.isOutlier[w.list[a].index] = 1;
  std::int32_t best = -1;
  // Starting at cv builds the threshold into the search; on a tie the earlier entry stays.
  double largest = cv;
  for (std::int32_t t = start; t <= end; ++t) {
    if (w.isOutlier[t]) continue;
    for (std::int32_t i = 0; i < k0; ++i) w.row[i] = w.columns[i][t];
    const double h = SymPackedQuadForm(w.xx.data(), w.row.data(), k0);
    // A leverage of 1 would make the division below one by zero.
    if (std::fabs(1 - h) <= 1e-12) continue;
    // A residual of 3 with leverage 0.19 and scale 1 gives 3 / 0.9 = 3.33.
    const double z = std::sqrt(w.residuals[t] * w.residuals[t] / (1 - h)) / scale;
    if (z > largest) {
      largest = z;
      best = t;
    }
  }
  for (std::size_t a = k0; a < w.list.size(); ++a) w.isOutlier[w.list[a].index] = 0;
  return best;
}

// The outlier with the smallest t statistic below cv, -1 when none.
std::int32_t WeakestOutlier(const X11CalendarWork& w, double sigma, double cv) {
  std::int32_t weakest = -1;
  double smallest = cv;
  for (std::size_t j = w.baseCount; j < w.list.size(); ++j) {
    // The standard error comes from the diagonal of the inverse left by the last FitRegression, so
    // sigma must belong to that same fit.
    const double t = std::fabs(w.beta[j]) / (std::sqrt(w.xx[PackedIndex(j, j)]) * sigma);
    if (t < smallest) {
      smallest = t;
      weakest = static_cast<std::int32_t>(j);
    }
  }
  return weakest;
}

void PrintListing(const X11CalendarWork& w, double sigma) {
  const X11State& g = X11Global();
  for (std::size_t j = 0; j < w.list.size(); ++j) {
    std::string name;
    if (w.list[j].kind == 0) {
      name = w.names[w.list[j].index];
    } else {
      if (j == static_cast<std::size_t>(w.baseCount)) PrintOutput("******************************************\n");
      // Outlier positions count from 0; adding g.first gives the entry number the calendar
      // expects.
      name = "AO[" + g.calendar.EntryToText(g.first + w.list[j].index, true) + "]";
    }
    PrintOutput("%s%20t%10.6lf%35t%10.6lf\n", name, w.beta[j], sigma * std::sqrt(w.xx[PackedIndex(j, j)]));
  }
}

}  // namespace

void X11PrepareRegression() {
  X11State& g = X11Global();
  // Cleared first, so that without any calendar regressor the early return leaves it null;
  // X11CalendarEffects then writes neutral factors and returns 0.
  g.calendarWork = nullptr;
  const std::int32_t holidays =
      (g.thanksgivingWindow != 0) + (g.laborDayWindow != 0) + (g.easterWindow != 0);
  const std::int32_t tradingDays = g.tradingDay ? (TradingDayLeapColumn() ? 7 : 6) : 0;
  const std::int32_t k0 = holidays + tradingDays;
  if (k0 == 0) return;
  static X11CalendarWork work;
  // One static object serves the whole program, so a new preparation discards the state of the one
  // before.
  work = X11CalendarWork{};
  X11CalendarWork* w = &work;
  w->baseCount = k0;
  // Any holiday regressor, with or without trading days, selects the outlier search; trading days
  // alone select the screening in X11TradingDayExtremes.
  w->outlierMode = holidays ? 1 : 3;
  const std::int32_t n = g.count;
  for (std::int32_t k = 0; k < k0; ++k) w->columns.push_back(NewSeries(n));
  // Names follow the order in which the columns are filled further down, holidays before trading
  // days, because both are looked up by the same index.
  if (g.thanksgivingWindow) w->names.push_back("Thanksgiving[" + std::to_string(g.thanksgivingWindow) + "]");
  if (g.laborDayWindow) w->names.push_back("Labor Day[" + std::to_string(g.laborDayWindow) + "]");
  if (g.easterWindow) w->names.push_back("Easter[" + std::to_string(g.easterWindow) + "]");
  for (std::int32_t k = 0; k < tradingDays; ++k) w->names.push_back(kTradingDayNames[k]);
  w->residuals = NewSeries(n);
  w->days = NewSeries(n);
  w->y = NewSeries(n);
  w->previousFactors = NewSeries(n);
  w->screenTable = NewSeries(n);
  // Screening in later passes compares against these factors, so they start at the neutral value.
  for (std::int32_t t = 0; t < n; ++t) w->previousFactors[t] = g.Base();
  w->monthType.assign(n, 0);
  w->include.assign(n, 1);
  // Room for the base columns plus the largest permitted number of outliers, so FitRegression can
  // write its rows without resizing.
  const std::size_t slots = static_cast<std::size_t>(k0) + kX11MaxOutliers;
  w->list.reserve(slots);
  w->xx.assign(slots * (slots + 1) / 2, 0.0);
  w->xy.assign(slots, 0.0);
  w->beta.assign(slots, 0.0);
  w->row.assign(slots, 0.0);
  w->baseXX.assign(static_cast<std::size_t>(k0) * (k0 + 1) / 2, 0.0);
  w->baseXy.assign(k0, 0.0);
  w->isOutlier.assign(n, 0);
  w->absolute.assign(n, 0.0);
  w->pointers.assign(n, nullptr);
  g.calendarWork = w;
  // The regressors depend on the calendar alone: built once for the passes.
  const std::int32_t last = n - 1;
  std::int32_t c = 0;
  if (g.thanksgivingWindow) X11HolidayRegressor(w->columns[c++], 0, last, 11, 4, 4, g.thanksgivingWindow, 12, 24);
  if (g.laborDayWindow) X11HolidayRegressor(w->columns[c++], 0, last, 9, 1, 1, g.laborDayWindow, 8, 0);
  if (g.easterWindow) X11EasterRegressor(w->columns[c++], 0, last, g.easterWindow);
  if (g.tradingDay) X11TradingDayRegressors(&w->columns[c], TradingDayLeapColumn(), 0, last, w->days);
  else
    for (std::int32_t t = 0; t <= last; ++t) w->days[t] = g.calendar.DayCount(g.first + t);
}

double X11RegressorValue(std::int32_t t, std::int32_t k) {
  const X11CalendarWork& w = *X11Global().calendarWork;
  const X11Regressor& r = w.list[k];
  // For kind 0 the index is a column number; for an outlier it is the entry where its column is 1.
  if (r.kind == 0) return w.columns[r.index][t];
  return t == r.index ? 1.0 : 0.0;
}


int X11CalendarEffects(std::int32_t pass) {
  X11State& g = X11Global();
  const std::int32_t last = g.count - 1;
  const double base = g.Base();
  for (std::int32_t t = 0; t <= last; ++t) g.TD[t] = base;
  X11CalendarWork* w = g.calendarWork;
  if (!w) return 0;
  for (std::int32_t t = 0; t <= last; ++t) {
    // LengthOf gives 28.25 below 30 days, so with i = 1 the multiplicative y is 0.25 for 28 days
    // and -0.75 for 29.
    const double h = w->days[t], l = LengthOf(h), i = g.I[t];
    double y = i - base;
    if (g.tradingDay) {
      // The matching case after the fit undoes each of these. Multiplicative with 31 days and i =
      // 1.02: y = 31.62 - 31 = 0.62, and an effect of 0.62 gives back (31 + 0.62) / 31 = 1.02.
      switch (g.mode) {
        case kX11Mult: y = i * l - h; break;
        case kX11Additive: y = i; break;
        case kX11LogAdd: y = i * l + (l - h); break;
        default: y = (i - 1) * kAverageMonth - (h - l); break;
      }
    }
    w->y[t] = y;
  }
  X11CalendarRegression(pass);
  // Factors are computed for all g.count entries, while the fit stops at the report span. Outlier
  // coefficients are left out, so an outlier shapes the fit but not the factor.
  for (std::int32_t t = 0; t <= last; ++t) {
    double e = 0;
    for (std::int32_t k = 0; k < w->baseCount; ++k) e += w->beta[k] * w->columns[k][t];
    const double h = w->days[t], l = LengthOf(h);
    double factor = base + e;
    if (g.tradingDay) {
      switch (g.mode) {
        case kX11Mult: factor = (h + e) / l; break;
        case kX11Additive: factor = e; break;
        case kX11LogAdd: factor = (h - l + e) / l; break;
        default: factor = (h - l + e) / kAverageMonth + 1; break;
      }
      // Kept for the next pass, where X11TradingDayExtremes measures the irregular against it.
      w->previousFactors[t] = factor;
    }
    g.TD[t] = factor;
  }
  return 1;
}

void X11TradingDayExtremes(const double* irregular, std::int32_t start, std::int32_t end, std::int32_t pass) {
  X11State& g = X11Global();
  X11CalendarWork& w = *g.calendarWork;
  const double base = g.Base();
  const double limit = g.tdSigmaLimit;
  for (std::int32_t t = start; t <= end; ++t) {
    w.screenTable[t] = NAValue;
    const std::int32_t entry = g.first + t;
    double from, to;
    g.calendar.DateSpan(g.calendar.EntryToDate(entry), from, to);
    const std::int32_t startDay = (static_cast<std::int32_t>(from) + 6) % 7;  // 0 = Monday
    const std::int32_t days = static_cast<std::int32_t>(to - from);
    // Types 0 to 6 are 30-day months by starting weekday, 7 to 13 longer ones, 14 those under 29
    // days and 15 to 21 those of 29 days. Adding 22 marks an extreme: a 31-day month starting on a
    // Wednesday is 7 + 2 = 9, and 31 once marked.
    w.monthType[t] = days < 29 ? 14 : days == 29 ? 15 + startDay : days == 30 ? startDay : 7 + startDay;
  }
  // The second sweep estimates sigma again without the entries marked in the first, since extremes
  // inflate it and can hide smaller ones.
  for (int sweep = 0; sweep < 2; ++sweep) {
    if (pass == 1) {
      double sums[15] = {}, means[22];
      std::int32_t counts[15] = {};
      for (std::int32_t t = start; t <= end; ++t)
        if (w.monthType[t] < 15) sums[w.monthType[t]] += irregular[t], ++counts[w.monthType[t]];
      // Months of 29 days, and types with no unmarked entry, are judged against the neutral value
      // instead of a mean of their own.
      for (std::int32_t k = 0; k < 22; ++k) means[k] = k < 15 && counts[k] ? sums[k] / counts[k] : base;
      double squares = 0;
      std::int32_t n = 0;
      for (std::int32_t t = start; t <= end; ++t) {
        if (w.monthType[t] >= 15) continue;
        const double d = irregular[t] - means[w.monthType[t]];
        squares += d * d;
        ++n;
      }
      const double sigma = n ? std::sqrt(squares / n) : 0;
      for (std::int32_t t = start; t <= end; ++t) {
        if (w.monthType[t] >= 22) continue;
        if (std::fabs(irregular[t] - means[w.monthType[t]]) > sigma * limit) {
          w.monthType[t] += 22;
          w.screenTable[t] = irregular[t];
        }
      }
    } else {
      // Emptied in each sweep, so the final table rests on the second sigma; marks from the first
      // sweep decide just which entries enter that sigma.
      for (std::int32_t t = start; t <= end; ++t) w.screenTable[t] = NAValue;
      double squares = 0;
      std::int32_t n = 0;
      for (std::int32_t t = start; t <= end; ++t) {
        if (w.monthType[t] >= 22) continue;
        const double d = irregular[t] - w.previousFactors[t];
        squares += d * d;
        ++n;
      }
      const double sigma = n ? std::sqrt(squares / n) : 0;
      for (std::int32_t t = start; t <= end; ++t) {
        if (std::fabs(irregular[t] - w.previousFactors[t]) < sigma * limit) continue;
        if (w.monthType[t] < 22) w.monthType[t] += 22;
        w.screenTable[t] = irregular[t];
      }
    }
  }
  // The table doubles as the mask: NA keeps the entry, a stored irregular excludes it from the
  // sums.
  for (std::int32_t t = start; t <= end; ++t) w.include[t] = IsNA(w.screenTable[t]) ? 1 : 0;
  Requests().ProgressStep(14);
  X11PrintTable(pass, 14, w.screenTable, start, end);
}

void X11CalendarRegression(std::int32_t pass) {
  X11State& g = X11Global();
  X11CalendarWork& w = *g.calendarWork;
  const std::int32_t start = 0, end = g.LastReport();
  // Outliers of an earlier pass are dropped. Base regressors fill the first baseCount places, and
  // code elsewhere relies on outliers following them.
  w.list.clear();
  for (std::int32_t k = 0; k < w.baseCount; ++k) w.list.push_back({0, k});
  for (std::int32_t t = start; t <= end; ++t) w.include[t] = 1;
  Fit fit;
  if (w.outlierMode == 3) {
    // This sets w.include, so it has to run before the sums are accumulated.
    X11TradingDayExtremes(g.I, start, end, pass);
    AccumulateBase(w, start, end);
    fit = FitRegression(w, start, end);
  } else {
    // Stored in the global state, so later passes reuse the value computed first.
    if (IsNA(g.criticalValue)) g.criticalValue = OutlierCriticalValue(end - start + 1);
    const double cv = g.criticalValue;
    AccumulateBase(w, start, end);
    fit = FitRegression(w, start, end);
    // Adds the most extreme entry, refits and searches again, because each addition changes the
    // residuals and their scale. It ends when nothing exceeds cv or the limit on outliers is
    // reached.
    for (;;) {
      const std::int32_t t = static_cast<std::int32_t>(w.list.size()) < w.baseCount + kX11MaxOutliers
                                 ? LargestOutlier(w, start, end, cv)
                                 : -1;
      if (t < 0) break;
      w.list.push_back({1, t});
      fit = FitRegression(w, start, end);
    }
    // An outlier that passed on entry can fall below cv once others have joined. One is removed
    // per refit, as a removal changes the remaining t statistics; base regressors are not
    // candidates.
    for (;;) {
      const std::int32_t j = WeakestOutlier(w, fit.sigma, cv);
      if (j < 0) break;
      w.list.erase(w.list.begin() + j);
      fit = FitRegression(w, start, end);
    }
  }
  if (g.printLevel >= kX11Standard) PrintListing(w, fit.sigma);
}
