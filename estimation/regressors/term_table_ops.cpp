/*
 * Builds terms and term tables for an estimator and reads chosen cross products out of a larger
 * packed matrix. Terms from instruments, arrays or list tokens enter a table through AddAbsent, so
 * a repeated term keeps its first index. Those indexes also serve as the row numbers of the matrix
 * that ExtractTermCovariances reads.
 */
#include "estimation/regressors/term_table_ops.h"

#include <cstddef>
#include <vector>

#include "core/memory/ememory.h"
#include "language/values/instrument_list.h"
#include "language/values/regressor_list.h"
#include "language/values/series_table.h"

RegressorTerm* TermsFromSeriesNumbers(const std::int32_t* numbers, std::int32_t n) {
  // A zero or negative n still asks for one element, and the loop below does not run.
  auto* terms = static_cast<RegressorTerm*>(MemAllocTemp(static_cast<std::size_t>(n > 0 ? n : 0) + 1, sizeof(RegressorTerm)));
  for (std::int32_t i = 0; i < n; ++i) {
    // The list's own check raises 503/504 for a number without a series.
    const std::int32_t one[1] = {numbers[i]};
    CountRegressorList(one, 1);
    terms[i] = {SeriesByNumber(numbers[i]), 0};
  }
  return terms;
}

void CopyTerms(const RegressorTerm* source, RegressorTerm* destination, std::int32_t n) {
  for (std::int32_t i = 0; i < n; ++i) destination[i] = source[i];
}

TermTable CreateOwnTermTable() { return TermTable(); }

void AddInstrumentsToTable(TermTable& table) {
  const std::vector<RegressorTerm>& instruments = InstrumentList();
  table.AddAbsent(instruments.data(), static_cast<std::int32_t>(instruments.size()));
}

void AppendTermsToTable(TermTable& table, const RegressorTerm* terms, std::int32_t n) { table.AddAbsent(terms, n); }

void AppendListToTable(TermTable& table, const std::int32_t* tokens, std::int32_t n) {
  // The count has to come first, as it sizes the buffer that ExpandRegressorList writes into.
  const std::int32_t count = CountRegressorList(tokens, n);
  std::vector<RegressorTerm> terms(static_cast<std::size_t>(count) + 1);
  ExpandRegressorList(tokens, n, terms.data());
  table.AddAbsent(terms.data(), count);
}

void InstrumentIndexesInTable(const TermTable& table, std::int32_t* out) {
  const std::vector<RegressorTerm>& instruments = InstrumentList();
  for (std::size_t i = 0; i < instruments.size(); ++i) out[i] = table.Find(instruments[i]);
}

int ExtractTermCovariances(const double* packed, const TermTable& table, std::int32_t count, double* out,
                           std::int32_t index, std::int32_t* list, int append, SERIES* series, std::int32_t lag) {
  const std::int32_t p = table.Find({series, lag});
  // The table may hold more terms than the matrix covers; a position at or past count has no row
  // there.
  if (p < 0 || p >= count) return -1;
  if (append) list[index] = p;
  // Without append, list[index] is neither written nor read.
  const std::int32_t last = append ? index : index - 1;
  for (std::int32_t j = 0; j <= last; ++j) {
    const std::int32_t q = list[j];
    // The matrix stores its lower triangle row by row, so the larger index must be the row: terms
    // 1 and 3 are read at 3 * 4 / 2 + 1 = 7.
    const std::int32_t hi = q > p ? q : p, lo = q > p ? p : q;
    out[j] = packed[static_cast<std::size_t>(hi) * (hi + 1) / 2 + lo];
  }
  return 0;
}
