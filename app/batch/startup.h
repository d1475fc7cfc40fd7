#pragma once
// The start-up of zoltv9_pro that both modes share, and its batch runs.
#include <optional>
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

// Whether the command line asks for batch mode (-RUN or -MINIMIZED).
bool IsBatchCommandLine(const std::vector<std::string>& words);
// Start-up in order, after the application object (which measures the
// relative precision): a help switch or an unknown one answered, random
// seed from the clock, message file, settings, printers, unit table,
// interpreter, the command line's settings. Messages for the person go to
// standard error. The exit status when the run ends here (help, a bad
// switch), else none.
std::optional<int> StartUp(const std::vector<std::string>& words);
// The application object of a run without windows, start-up, then each
// program file in batch mode. Returns the exit status.
int RunBatch(const std::vector<std::string>& words);
