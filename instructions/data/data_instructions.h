#pragma once
// Handlers of the data and output instructions built so far; they take no
// arguments and read the current option and parameter arrays.

// DIS.. (and ?): prints a line of values, texts and positions.
void ExecuteDISPLAY();
// WRI..: writes scalars, one a row, in free format.
void ExecuteWRITE();
// ENV..: environment settings from the rest of the statement.
void ExecuteENV();
// Makes the dispatcher run these handlers.
void RegisterDataInstructions();
