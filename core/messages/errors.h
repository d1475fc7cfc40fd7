#pragma once
// Numbered errors and warnings. An error prints its message, runs the
// registered clean-ups, lets the interpreter recover, then unwinds the
// running instruction with an InterruptException; the interpreter loop
// catches it. The texts live in the message file "zolterrs.msg"
// (message_file.h); how they are shown is set in message_mode.h.
#include <array>

#include "core/text/format_arg.h"

// The integer that an error or a user break throws (0 for an error, 1 for a
// break request). Our own type, so nothing else is caught by mistake.
struct InterruptException {
  int code;
};

[[noreturn]] void RaiseErrorArgs(int number, FormatArgs args);
void ReportWarningArgs(int number, FormatArgs args);
[[noreturn]] void RaiseInputErrorArgs(int number, FormatArgs args);
void ReportInputMessageArgs(int number, FormatArgs args);

template <class... A>
[[noreturn]] void RaiseError(int number, const A&... a) {
  const std::array<FormatArg, sizeof...(A)> v{FormatArg(a)...};
  RaiseErrorArgs(number, FormatArgs(v.data(), v.size()));
}

// Error 615: an object that is missing or has been freed is used.
[[noreturn]] void RaiseMissingObject();

// While one lives, warnings print no place in compiled code: an instruction
// that runs its own block (FIND) warns of its results after the block has
// run, where no statement of it is at fault.
class WarningsWithoutLocation {
 public:
  WarningsWithoutLocation();
  ~WarningsWithoutLocation();
  WarningsWithoutLocation(const WarningsWithoutLocation&) = delete;
  WarningsWithoutLocation& operator=(const WarningsWithoutLocation&) = delete;

 private:
  bool before_;
};

template <class... A>
void ReportWarning(int number, const A&... a) {
  const std::array<FormatArg, sizeof...(A)> v{FormatArg(a)...};
  ReportWarningArgs(number, FormatArgs(v.data(), v.size()));
}

template <class... A>
[[noreturn]] void RaiseInputError(int number, const A&... a) {
  const std::array<FormatArg, sizeof...(A)> v{FormatArg(a)...};
  RaiseInputErrorArgs(number, FormatArgs(v.data(), v.size()));
}

// A message about the input being read, without abort: the input marker,
// the message, then the recent input.
template <class... A>
void ReportInputMessage(int number, const A&... a) {
  const std::array<FormatArg, sizeof...(A)> v{FormatArg(a)...};
  ReportInputMessageArgs(number, FormatArgs(v.data(), v.size()));
}

// The final step of every error: throws InterruptException{0} through the
// application object.
[[noreturn]] void AbortInstruction();
// Recovery by the interpreter (in normal message mode only, or in any
// mode), then AbortInstruction.
[[noreturn]] void AbortAfterError();
[[noreturn]] void AbortWithRecovery();

// Number of the most recently raised or expanded message (0 before any).
int LastMessageNumber();

// Internal consistency failure: shows "Program Bug:\<source> Line <line>"
// through the alert hook whatever the message mode and ends the process
// with a non-zero status.
[[noreturn]] void ProgramBug(const char* source, int line);
