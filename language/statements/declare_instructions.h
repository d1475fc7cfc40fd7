#pragma once
// The declaration instructions run as they are read: DEC.. (global typed
// variables, dimensioned when written with subscripts), DIM.. (dimensions
// of arrays) and NEW.. (a new name for a type). Each reads the rest of its
// line from the interpreter's current source.

// DEC.. type name name(rows) name(rows,cols) ...
void ExecuteDECLARE();
// DIM.. name(rows) name(rows,cols) ...
void ExecuteDIMENSION();
// NEW.. name type
void ExecuteNEW();
// OVERLAY address WITH array(m,n)
void ExecuteOVERLAY();

// Installs the array, list and hash values and the handlers above.
void RegisterDeclarationInstructions();
