#pragma once
// Handlers of the regression instructions; they take no arguments and read
// the current option and parameter arrays.

// LINREG: least squares and the regression created from given values.
void ExecuteLINREG();
// VCV: the covariance matrix of a list of series.
void ExecuteVCV();
// RATIO: the likelihood-ratio test of two covariance matrices.
void ExecuteRATIO();
// CMOM: the cross-product matrix of a list, saved for LINREG(CMO).
void ExecuteCMOM();
// MCO..: the robust middle matrix of regressors times residuals.
void ExecuteMCOV();
// RREG: least absolute deviations and quantile regression.
void ExecuteRREG();
// NPREG: nonparametric regression of one series on another.
void ExecuteNPREG();
// LQPROG: linear and quadratic programming.
void ExecuteLQPROG();
// NNL..: trains a neural network into a memory vector.
void ExecuteNNL();
// NNTEST: runs or validates a stored neural network.
void ExecuteNNTEST();
// Installs these handlers.
void RegisterRegressionInstructions();
