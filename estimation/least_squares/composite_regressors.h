#pragma once
// Restating a regression on encoded series (series that keep the linear
// combination of series and lags they were made from) in terms of those
// underlying series and lags.
#include "estimation/output/reg_work.h"

// When any of the record's regressors carries an encoding: the regressors
// become the distinct plain regressors and encoding components (a
// component's lag added to the regressor's), in order of first appearance;
// with A the map from old to new terms, the coefficients become A b and the
// covariance A V A'. The record's extra rows after the regressors (AR1's
// rho) pass through unchanged. The arrays are reallocated in temporary
// memory; terms, labels and column data are rebuilt (extra rows keep their
// labels). Returns whether anything changed; the degrees-of-freedom counts
// are the caller's business.
bool ExpandCompositeRegressors(RegWork& w);
