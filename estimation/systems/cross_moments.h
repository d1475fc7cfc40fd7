#pragma once
// Cross moments of a list of (series, lag) terms and the Kronecker product
// of packed matrices that system covariances are built from.
#include <cstdint>

#include "language/interpreter/entry_range.h"
#include "language/values/regressor_term.h"

// The mean cross-product matrix sum (w/s) x x' / sum w (packed n x n) of
// the terms over the range, about the weighted means when centred (the
// means then go to means, which may be null otherwise). Returns the rows.
std::int64_t CrossMomentsOfTerms(const RegressorTerm* terms, std::int32_t n, const EntryRange& range, bool centre,
                                 double* out, double* means);

// Packed (ab) x (ab) out = A (x) B for packed a x a A and b x b B: element
// ((i,k),(j,l)) = A(i,j) B(k,l).
void PackedKroneckerProduct(double* out, const double* A, const double* B, std::int32_t a, std::int32_t b);
