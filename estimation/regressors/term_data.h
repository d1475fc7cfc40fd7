#pragma once
// The terms an estimation works on (from an equation or from the card)
// and the data pointers that read them by entry.
#include <cstdint>

#include "language/values/regressor_term.h"

class EQUATION;
class SERIES;

// The terms of the equation (803 when it is undefined), with its dependent
// variable at lag 0 appended when asked; without an equation the regressor
// list of the next supplementary card (its first entryLimit items when
// that is above 0). A temporary array; count receives the number of terms.
RegressorTerm* GetRegressorTerms(const EQUATION* equation, bool appendDependent, std::int32_t entryLimit,
                                 std::int32_t& count);

// out[i][t] is term i's value at entry t (its series at t - lag); null for
// the constant. A series without storage also gives null: callers mask
// such a term's entries (MaskMissingOfTerms) before reading.
void TermDataPointers(const RegressorTerm* terms, std::int32_t n, const double** out);

// Error 1442 for the constant series as a dependent variable: it has no
// data of its own and nothing in it to explain.
void RefuseConstantDependent(const SERIES* dependent, const char* instruction);

// The value of series s at an entry as a regressor reads it: 1 for the
// constant series, NA outside its data.
double TermValueAt(SERIES* s, std::int32_t entry);
// The same, with the moving-average and GARCH-variance pseudo-series read
// from the caller's arrays (indexed by entry) in place of their own data.
void TermDataPointersSpecial(const RegressorTerm* terms, std::int32_t n, const double** out,
                             const double* movingAverage, const double* garchVariance);
