// The forecasting engine's terms: which equations form the simultaneous
// block, the inverse of that block, the presample values of lags and
// moving-average terms, and the data array every term reads.
#include <algorithm>
#include <vector>

#include "core/memory/ememory.h"
#include "core/messages/errors.h"
#include "core/text/na_value.h"
#include "estimation/forecast/forecast_engine.h"
#include "language/values/equation_value.h"
#include "language/values/regressor_term.h"
#include "language/values/series_table.h"
#include "numerics/matrix/gauss_jordan.h"

namespace {

bool IsMovingAverageTerm(const SERIES* s) { return s && s == SeriesByNumber(kMovingAverageSeries); }
bool IsConstant(const SERIES* s) { return s && s->number == 0 && s == SeriesByNumber(0); }

}  // namespace

// Each termData pointer is already moved back by its term's lag, so data[t] is the variable at t -
// lag. Terms that BindTermData left null add nothing, among them current values of block members,
// which the block's inverse accounts for. One NA among the bound terms makes the whole value NA.
double ForecastEquationWork::LinearValue(std::int32_t t) const {
  double sum = 0;
  for (std::int32_t k = 0; k < termCount; ++k) {
    const double* data = termData[k];
    if (!data) continue;
    const double x = data[t];
    if (IsNA(x)) return NAValue;
    sum += coefficients[k] * x;
  }
  return sum;
}

void ForecastEngine::ScanTerms(int termMode) {
  const bool touchSeries = termMode != termmode::kResponse;
  if (touchSeries) constantData = NewArray(range.first, range.last, 1.0);
  recursiveCount = count;
  for (std::int32_t i = 0; i < count; ++i) {
    ForecastEquationWork& w = equations[i];
    if (w.IsFormula()) continue;
    if (touchSeries && periodCount > 0) w.dependent->MakeRangeAvailable({range.first, range.last}, "Using");
    for (std::int32_t k = 0; k < w.termCount; ++k) {
      SERIES* s = w.terms[k].variable;
      const std::int32_t lag = w.terms[k].lag;
      if (IsMovingAverageTerm(s)) {
        w.maxMALag = std::max(w.maxMALag, lag);
        if (touchSeries && (!w.residualSeries || !w.residualSeries->HasStorage()))
          RaiseError(810, w.equation->Name());
        continue;
      }
      if (!s || IsConstant(s)) continue;
      // Lagged dependents are read from the series too when the set has
      // formulas, so every series a term reads is made available.
      if (touchSeries && periodCount > 0 && (s->equationIndex < 0 || kind != 0))
        s->MakeRangeAvailable({range.first - lag, range.last - lag}, "Using");
      const std::int32_t j = s->equationIndex;
      if (j < 0) continue;
      ForecastEquationWork& target = equations[j];
      // The lag is recorded on the equation being read, not on the reader, because it sets how far
      // back that equation's solution array must reach.
      target.maxLagUsed = std::max(target.maxLagUsed, lag);
      if (lag != 0) continue;
      // An equation that uses the current value of a later one cannot be solved in order, so the
      // block starts no later than there. With four equations where number 1 uses number 3 at lag
      // 0, recursiveCount becomes 1 and equations 1 to 3 form the block. In static mode one
      // current-period link puts the whole set in the block.
      if (termMode == termmode::kStatic) recursiveCount = 0;
      else if (j > i) recursiveCount = std::min(recursiveCount, i);
    }
  }
  InvertSimultaneousBlock();
}

// Writes the block as A y = rhs, where A is the unit matrix less the coefficients on current
// values of block members. For y0 = 0.5 y1 + ... and y1 = 0.2 y0 + ..., A has rows (1, -0.5) and
// (-0.2, 1). A nonzero kind or an empty block returns before an inverse is built.
void ForecastEngine::InvertSimultaneousBlock() {
  blockSize = 0;
  if (kind != 0) return;
  blockSize = count - recursiveCount;
  if (blockSize == 0) return;
  const std::int32_t m = blockSize;
  // By columns, as the inversion wants: A(r, c) at r + c m.
  std::vector<double> a(static_cast<std::size_t>(m) * m, 0.0);
  for (std::int32_t r = 0; r < m; ++r) a[static_cast<std::size_t>(r) * m + r] = 1.0;
  for (std::int32_t r = 0; r < m; ++r) {
    const ForecastEquationWork& w = equations[recursiveCount + r];
    for (std::int32_t k = 0; k < w.termCount; ++k) {
      const SERIES* s = w.terms[k].variable;
      // Series outside the set have a negative index, so the last test drops them together with
      // the equations solved ahead of the block.
      if (w.terms[k].lag != 0 || !s || IsMovingAverageTerm(s) || s->equationIndex < recursiveCount) continue;
      // A variable listed twice adds both coefficients, as LinearValue does.
      const std::int32_t c = s->equationIndex - recursiveCount;
      a[static_cast<std::size_t>(c) * m + r] -= w.coefficients[k];
    }
  }
  std::vector<std::int32_t> perm(static_cast<std::size_t>(m));
  std::vector<double> work(2 * static_cast<std::size_t>(m));
  if (InvertGaussJordan(a.data(), m, perm.data(), work.data(), nullptr) != 0) RaiseError(1309);
  blockInverse = static_cast<double*>(MemAllocTemp(static_cast<std::size_t>(m) * m, sizeof(double)));
  for (std::int32_t r = 0; r < m; ++r)
    for (std::int32_t c = 0; c < m; ++c)
      blockInverse[static_cast<std::size_t>(r) * m + c] = a[static_cast<std::size_t>(c) * m + r];
  blockRhs = static_cast<double*>(MemAllocTemp(static_cast<std::size_t>(m), sizeof(double)));
}

// Needs the maximum lags from ScanTerms, which size the arrays. With range 101 to 110 and a
// moving-average lag of 2, shocks covers 99 to 110: entries 99 and 100 take past residuals and the
// rest stay zero.
void ForecastEngine::PrepareLagData(int termMode) {
  const bool touchSeries = termMode != termmode::kResponse;
  for (std::int32_t i = 0; i < count; ++i) {
    ForecastEquationWork& w = equations[i];
    if (w.IsFormula()) continue;
    if (w.maxMALag > 0) {
      const std::int32_t from = range.first - w.maxMALag;
      if (!w.shocks) w.shocks = NewArray(from, range.last, 0);
      std::fill(w.shocks + from, w.shocks + range.last + 1, 0.0);
      if (touchSeries) {
        w.residualSeries->MakeRangeAvailable({from, std::max(range.last, from)}, "Using");
        const double* r = w.residualSeries->RealData();
        for (std::int32_t t = from; t < range.first; ++t) w.shocks[t] = r[t];
      }
    }
    if (kind == 0) {
      const std::int32_t from = range.first - w.maxLagUsed;
      w.solution = NewArray(from, range.last, 0);
      if (touchSeries && w.maxLagUsed > 0) {
        w.dependent->MakeRangeAvailable({from, std::max(range.last, from)}, "Using");
        const double* d = w.dependent->RealData();
        for (std::int32_t t = from; t < range.first; ++t) w.solution[t] = d[t];
      }
    }
  }
}

// Comes after PrepareLagData, since it stores addresses inside the shocks and solution arrays; a
// new allocation of either calls for binding again.
void ForecastEngine::BindTermData(int termMode) {
  for (std::int32_t i = 0; i < count; ++i) {
    ForecastEquationWork& w = equations[i];
    // Earlier set-up steps may have moved the series' storage.
    w.dependentData = w.dependent->HasStorage() ? w.dependent->RealData() : nullptr;
    if (w.IsFormula()) continue;
    for (std::int32_t k = 0; k < w.termCount; ++k) {
      SERIES* s = w.terms[k].variable;
      const std::int32_t lag = w.terms[k].lag;
      const double*& data = w.termData[k];
      data = nullptr;
      if (IsMovingAverageTerm(s)) {
        data = w.shocks ? w.shocks - lag : nullptr;
      } else if (!s) {
        continue;
      } else if (s->equationIndex < 0 || kind != 0) {
        // In response mode the constant and outside series stay null, so only shocks and the set's
        // own values drive the result.
        if (termMode == termmode::kResponse) continue;
        // No lag shift here: the array of ones starts at range.first, and a shifted pointer would
        // read before it.
        if (IsConstant(s)) data = constantData;
        else if (s->HasStorage()) data = s->RealData() - lag;
      } else {
        const std::int32_t j = s->equationIndex;
        if (lag == 0 && j >= recursiveCount) continue;
        // Outside static mode lags read the values solved so far; static mode reads the actual
        // series instead.
        if (termMode != termmode::kStatic) data = equations[j].solution - lag;
        else if (s->HasStorage()) data = s->RealData() - lag;
      }
    }
  }
}
