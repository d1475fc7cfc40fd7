#pragma once
// Handlers of the regression instructions; they take no arguments and read
// the current option and parameter arrays.

// LINREG: least squares and the regression created from given values.
void ExecuteLINREG();
// Installs these handlers.
void RegisterRegressionInstructions();
