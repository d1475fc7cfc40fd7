#pragma once
// The solution of the canonical form by the generalised Schur (QZ)
// decomposition: y(t) = A y(t-1) + Z + F z(t), stable roots kept, the
// unstable block set to its expected value and the expectational errors
// projected out.
#include <cstdint>
#include <vector>

struct DsgeSolution {
  std::int32_t states = 0;
  std::int32_t shocks = 0;
  std::vector<double> A;      // d x d, by columns
  std::vector<double> F;      // d x shocks
  std::vector<double> Z;      // d
  std::vector<double> roots;  // |alpha| / beta, NA for beta = 0
  std::int32_t unstable = 0;  // roots of modulus at or above the cut-off (infinite ones too)
  // The forward-looking part, when the unstable block has as many roots
  // as there are expectational errors (k): the negated loadings of the
  // unstable block on the state (d x k), its transition (k x k) and its
  // loading on the shocks (k x shocks).
  bool forward = false;
  std::vector<double> loadings, transition, shockLoadings;
};

// Gamma0, Gamma1 (d x d), Pi (d x errors), Psi (d x shocks), kappa (d), by
// columns. A root is stable when |alpha| < (cut + 1e-7) beta. With `trace`,
// "Root %ld %lg %lg" per root. Error 1317 when the unstable block cannot
// absorb the shocks through the expectational errors.
void SolveDsgeQZ(std::int32_t d, std::int32_t errors, std::int32_t shocks, const double* gamma0, const double* gamma1,
                 const double* pi, const double* psi, const double* kappa, double cut, bool trace, DsgeSolution& out);
