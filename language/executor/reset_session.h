#pragma once
// The full reset of the language state: END(RESET) and the application's
// Clear Memory command.

// fromInstruction: 1 for END(RESET), which is error 1026 while compiled
// code is running (raised before anything is released); 0 for the
// application's commands, which first pop the sources to the base entry.
void ResetSession(int fromInstruction);

// The application's Clear Memory, run by the thread that reads the
// sources: the full reset, then the current unit source drops the
// characters pushed back onto it.
void ClearMemoryOnReader();

// State kept outside the language tables (series, equations, models, the
// instructions' own state) registers its reset here; each runs once per
// reset, after the permanent memory has been released.
void AddSessionResetHook(void (*hook)());

// END(RESET).
void ExecuteEndReset();
