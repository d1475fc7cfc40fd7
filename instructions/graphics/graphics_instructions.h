#pragma once
// The graphics instructions.

// Adds them to the instruction table; GRPARM runs, the others' handlers
// are not built yet.
void RegisterGraphicsInstructions();

// GRPARM's row and handler; END(RESET) clears the month labels it sets.
void RegisterGrparmInstruction();
void ExecuteGRPARM();
