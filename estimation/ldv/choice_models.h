#pragma once
// The discrete-choice models on the likelihood loop: binary probit, logit
// and extreme value, their ordered versions with estimated cut points, the
// Poisson count model, and the multinomial and conditional logits with
// loops of their own. Prepared dependent values: 0/1 (binary), category
// numbers 0 .. J-1 (ordered, multinomial), counts (Poisson), 1 for a
// chosen entry (conditional).
#include "estimation/ldv/ldv_work.h"

enum class ChoiceDistribution { kProbit, kLogit, kExtremeValue };

// The binary and Poisson callbacks (value, derivatives, residual).
void UseBinaryModel(LdvWork& w, ChoiceDistribution d);
void UsePoissonModel(LdvWork& w);
// Ordered models with J = w.categories: the J - 1 cut points follow the k
// coefficients; the cut array is loaded before each row. Their Newton
// curvature is the outer product of the scores; the analytic Hessian is
// their hessian callback.
void UseOrderedModel(LdvWork& w, ChoiceDistribution d);
// Multinomial logit with J = w.categories (category 0 the base): J - 1
// blocks of k coefficients; each row counts with its weight. Curvature and
// Hessian as for the ordered models.
void UseMultinomialLogit(LdvWork& w);
// Conditional logit: consecutive rows with the same w.sets value form a
// choice set; y is 1 on the chosen rows. Its curvature is the Hessian; the
// generalized residual of a row is the derivative of its set's log
// likelihood with respect to the row's index, and a set's score is kept on
// the row of its chosen entry.
void UseConditionalLogit(LdvWork& w);

// The probability that y = 1 at the index (binary models).
double BinaryProbability(ChoiceDistribution d, double index);
