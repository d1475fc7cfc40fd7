#pragma once
// Handlers of the regression instructions; they take no arguments and read
// the current option and parameter arrays.

// LINREG: least squares and the regression created from given values.
void ExecuteLINREG();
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
