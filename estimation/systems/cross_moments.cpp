/*
 * Builds the packed matrices from which system covariances are assembled: the weighted cross
 * moments of a list of terms, and the Kronecker product of two symmetric matrices.
 */
#include "estimation/systems/cross_moments.h"

#include <vector>

#include "estimation/least_squares/cross_products.h"
#include "estimation/regressors/obs_row.h"
#include "estimation/regressors/term_data.h"
#include "numerics/matrix/sym_packed.h"

std::int64_t CrossMomentsOfTerms(const RegressorTerm* terms, std::int32_t n, const EntryRange& range, bool centre,
                                 double* out, double* means) {
  std::vector<const double*> pointers(static_cast<std::size_t>(n) + 1, nullptr);
  TermDataPointers(terms, n, pointers.data());
  ObsRowSource source = StandardRowSource(pointers.data(), n);
  InstallMaskSkip(source, range);
  std::vector<double> row(static_cast<std::size_t>(n) + 1), ownMeans;
  // Centring needs somewhere to put the means, so a local array stands in when the caller wants
  // none.
  if (centre && !means) {
    ownMeans.resize(static_cast<std::size_t>(n) + 1);
    means = ownMeans.data();
  }
  const std::int32_t flags = xxflags::kDivideWeight | (centre ? xxflags::kCentre : 0);
  return AccumulateXX(out, centre ? means : nullptr, source, n, row.data(), range, flags);
}

void PackedKroneckerProduct(double* out, const double* A, const double* B, std::int32_t a, std::int32_t b) {
  for (std::int32_t i = 0; i < a; ++i)
    for (std::int32_t k = 0; k < b; ++k) {
      const std::ptrdiff_t r = static_cast<std::ptrdiff_t>(i) * b + k;
      for (std::int32_t j = 0; j <= i; ++j)
        for (std::int32_t l = 0; l < b; ++l) {
          const std::ptrdiff_t c = static_cast<std::ptrdiff_t>(j) * b + l;
          // Stops at the diagonal, which can happen only in the block j = i. With a = b = 2, row 2
          // gets columns 0, 1, 2. In earlier blocks l may exceed k, so PackedIndex must accept its
          // indexes in either order.
          if (c > r) break;
          out[PackedRow(r) + c] = A[PackedIndex(i, j)] * B[PackedIndex(k, l)];
        }
    }
}
