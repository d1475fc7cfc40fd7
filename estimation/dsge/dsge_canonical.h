#pragma once
// The linearised DSGE model in the canonical form
//   Gamma0 y(t) = Gamma1 y(t-1) + kappa + Psi z(t) + Pi eta(t)
// (form SIM; forms SEC and FIR carry a third matrix of expected next-period
// states in place of Pi), with y the state vector, z one shock per
// non-identity equation and eta the expectational errors.
#include <cstdint>
#include <vector>

#include "estimation/dsge/dsge_model.h"

enum class DsgeForm : int { kSim = 1, kSecond = 2, kFirst = 3 };

// Matrices by columns.
struct DsgeCanonical {
  std::int32_t states = 0;    // d
  std::int32_t errors = 0;    // expectational errors (form SIM)
  std::int32_t shocks = 0;
  std::vector<double> gamma0;  // d x d
  std::vector<double> gamma1;  // d x d
  std::vector<double> third;   // Pi (d x errors) in form SIM, else d x d
  std::vector<double> psi;     // d x shocks
  std::vector<double> kappa;   // d
  std::vector<double> steady;  // steady value of each state element
  std::int32_t ThirdColumns() const { return third.empty() ? 0 : static_cast<std::int32_t>(third.size()) / states; }
};

struct DsgeLinearOptions {
  DsgeForm form = DsgeForm::kSim;
  std::int32_t trailing = 0;  // variables placed after the auxiliary states
  bool logs = false;          // in the logs of the variables
};

// Linearises every equation around x (the steady state or the given
// values). An equation with a dependent variable reads
// dependent = formula + shock, one without reads 0 = formula + shock.
// Error 1313 for a missing value or derivative.
void BuildDsgeCanonical(const DsgeModel& model, const std::vector<double>& x, const DsgeLinearOptions& options,
                        DsgeCanonical& out);
