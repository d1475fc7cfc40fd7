/*
 * Turns (series, lag) terms into pointers that a loop can index by entry without any lag
 * arithmetic of its own. GetRegressorTerms supplies the terms from an equation or a card; the
 * pointer functions then look up the data of a series and shift its base by the lag. A null
 * pointer stands both for the constant and for a series without storage.
 */
#include "estimation/regressors/term_data.h"

#include <cstddef>

#include "core/memory/ememory.h"
#include "core/messages/errors.h"
#include "core/text/na_value.h"
#include "language/values/equation_value.h"
#include "language/values/regressor_list.h"
#include "language/values/series_table.h"
#include "language/values/series_value.h"

namespace {

// A base pointer moved by the lag, so that p[t] reads entry t - lag.
const double* Shifted(const double* base, std::int32_t lag) {
  if (!base) return nullptr;
  // With lag 2, p[5] is base[3]; with a lead, lag -1, it is base[6].
  return base - static_cast<std::ptrdiff_t>(lag);
}

const double* SeriesData(const SERIES* s) {
  if (!s || SeriesNumber(s) == 0 || !s->HasStorage()) return nullptr;
  return s->RealData();
}

}  // namespace

RegressorTerm* GetRegressorTerms(const EQUATION* equation, bool appendDependent, std::int32_t entryLimit,
                                 std::int32_t& count) {
  if (!equation) return ReadRegressorCard(count, entryLimit);
  equation->CheckDefined(false);
  const std::int32_t n = equation->termCount;
  const bool withDependent = appendDependent && equation->dependent;
  count = n + (withDependent ? 1 : 0);
  // The extra element keeps the request above zero when the equation has no terms.
  auto* terms = static_cast<RegressorTerm*>(MemAllocTemp(static_cast<std::size_t>(count) + 1, sizeof(RegressorTerm)));
  for (std::int32_t i = 0; i < n; ++i) terms[i] = equation->terms[i];
  if (withDependent) terms[n] = {equation->dependent, 0};
  return terms;
}

void TermDataPointers(const RegressorTerm* terms, std::int32_t n, const double** out) {
  for (std::int32_t i = 0; i < n; ++i) out[i] = Shifted(SeriesData(terms[i].variable), terms[i].lag);
}

void TermDataPointersSpecial(const RegressorTerm* terms, std::int32_t n, const double** out,
                             const double* movingAverage, const double* garchVariance) {
  for (std::int32_t i = 0; i < n; ++i) {
    const SERIES* s = terms[i].variable;
    const double* base = SeriesData(s);
    // A pseudo-series other than the moving average reads the variance array; the lag shift below
    // applies to both.
    if (s && IsPseudoSeries(s)) base = s->number == kMovingAverageSeries ? movingAverage : garchVariance;
    out[i] = Shifted(base, terms[i].lag);
  }
}

void RefuseConstantDependent(const SERIES* dependent, const char* instruction) {
  if (dependent && SeriesNumber(dependent) == 0) RaiseError(1442, instruction);
}

double TermValueAt(SERIES* s, std::int32_t entry) {
  if (SeriesNumber(s) == 0) return 1.0;
  // An entry without an address gives NA instead of being read.
  const auto* v = s ? static_cast<const double*>(s->EntryAddress(entry)) : nullptr;
  return v ? *v : NAValue;
}
