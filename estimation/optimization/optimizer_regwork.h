#pragma once
// Handing an optimiser's result to an estimate's record.
struct OptimizerState;
struct RegWork;

// The state's x into the record's coefficients; with `covariance`, its
// inverse Hessian into the record's covariance (marked present), else the
// covariance is marked absent. A null record is left alone.
void CopyOptimizerResult(RegWork* w, const OptimizerState* state, int covariance);
// RunVariableMetric, then its coefficients and inverse Hessian into w.
int RunVariableMetricIntoRegWork(RegWork* w, OptimizerState* state, void* user);
