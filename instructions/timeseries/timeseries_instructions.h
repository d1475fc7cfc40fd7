#pragma once
// Handlers of the time-series instructions built so far; they take no
// arguments and read the current option and parameter arrays.

// DLM: filter, smoother, simulation or control of a state-space model.
void ExecuteDLM();

// FORECAST: forecasts of a model or of equations on cards.
void ExecuteFORECAST();
// ERRORS: forecast standard errors and variance decompositions.
void ExecuteERRORS();

// Installs the handlers with the dispatcher.
void RegisterTimeseriesInstructions();
