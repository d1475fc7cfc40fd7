#pragma once
// Handlers of the time-series instructions built so far; they take no
// arguments and read the current option and parameter arrays.

// DLM: filter, smoother, simulation or control of a state-space model.
void ExecuteDLM();

// BOXJENK: ARIMA and transfer-function models, with an outlier search.
void ExecuteBOXJENK();

// Installs the handlers with the dispatcher.
void RegisterTimeseriesInstructions();
