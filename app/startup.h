#pragma once
// The start-up of zoltv9_pro without windows and its batch runs.
#include <string>
#include <vector>

// Exit statuses: every program ran to its end; one stopped on an error or
// could not be run; the command line was not usable.
inline constexpr int kExitCompleted = 0;
inline constexpr int kExitProgramFailed = 1;
inline constexpr int kExitBadCommandLine = 2;

// After the unit table: the report writers, the interpreter, the value
// kinds and every instruction's handler (what a batch run needs).
void InstallInterpreter();

// Start-up in order, after the application object (which measures the
// relative precision): random seed from the clock, message file, settings,
// unit table, interpreter, command line; then each program file in batch
// mode.
// Messages for the person go to standard error. Returns the exit status.
int RunProgram(const std::vector<std::string>& words);
