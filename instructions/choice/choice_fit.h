#pragma once
// The fit rows of the discrete-choice estimates and the observation rows
// of the conditional logit.
#include <cstdint>
#include <vector>

class REGOUT;
struct RegWork;
struct LdvWork;

// One distinct prepared value of the dependent variable and the summed
// weight of its observations; its category number is its place in the
// table sorted by value.
struct ChoiceCategory {
  double value;
  double weight;
};

// Log likelihood, average likelihood and, with J > 0 categories, the
// pseudo R^2, base log likelihood and LR test; each of the `blocks`
// coefficient blocks of k regressors adds k degrees of freedom with
// includesAll and k - 1 (its constant is in the base model) without.
// Publishes %RSQUARED, %CDSTAT, %SIGNIF and %NDFTEST (the reals NA and
// %NDFTEST 0 with J = 0).
void WriteDiscreteChoiceFit(REGOUT* report, RegWork& reg, const std::vector<ChoiceCategory>& table,
                            std::int32_t J, bool includesAll, std::int32_t blocks, double totalWeight);
// The Poisson fit rows at the final coefficients; the log likelihood in
// the record gains its -log(y!) terms.
void WriteCountModelFit(REGOUT* report, RegWork& reg, LdvWork& w, double totalWeight);
// Usable Observations / Degrees of Freedom / Skipped counted in choice
// sets; the record's observation count is the used sets.
void WriteChoiceSetObservationLines(REGOUT* report, const LdvWork& w, RegWork& reg);
