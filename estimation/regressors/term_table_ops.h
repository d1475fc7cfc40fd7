#pragma once
// Operations on terms and term tables that the cross-moment and
// instrumental-variable estimators share: terms from series numbers, tables
// an instruction keeps for itself (with the instruments and card lists
// added), and cross products of chosen terms read out of a larger matrix.
#include <cstdint>

#include "estimation/regressors/term_table.h"
#include "language/values/regressor_term.h"

class SERIES;

// New temporary terms (series, 0) of the series numbers (503/504 for a bad one).
RegressorTerm* TermsFromSeriesNumbers(const std::int32_t* numbers, std::int32_t n);
void CopyTerms(const RegressorTerm* source, RegressorTerm* destination, std::int32_t n);

// An empty table of the instruction's own.
TermTable CreateOwnTermTable();
// Every instrument of the current instrument list not yet in the table.
void AddInstrumentsToTable(TermTable& table);
// Every term of the array not yet in the table.
void AppendTermsToTable(TermTable& table, const RegressorTerm* terms, std::int32_t n);
// The terms a regressor list's tokens expand to, those not yet in the table.
void AppendListToTable(TermTable& table, const std::int32_t* tokens, std::int32_t n);
// For each instrument its index in the table, or -1; out holds one per instrument.
void InstrumentIndexesInTable(const TermTable& table, std::int32_t* out);

// Row `index` of the packed cross products of chosen terms, out of the
// packed matrix over the first `count` terms of the table: the position p
// of (series, lag) is found (first match; -1 when absent or beyond count);
// with `append` it becomes list[index]; then out[j] = S(list[j], p) for
// j = 0..index (the diagonal included once p is in the list, j < index
// otherwise). Called term after term it copies a sub-matrix in its order.
int ExtractTermCovariances(const double* packed, const TermTable& table, std::int32_t count, double* out,
                           std::int32_t index, std::int32_t* list, int append, SERIES* series, std::int32_t lag);
