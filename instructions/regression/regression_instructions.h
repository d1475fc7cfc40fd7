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
// Installs these handlers.
void RegisterRegressionInstructions();
