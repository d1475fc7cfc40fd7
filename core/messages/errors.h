#pragma once
// Numbered errors and warnings. An error prints its message, then unwinds
// the running instruction with an InterruptException; the interpreter loop
// catches it. The texts live in the message file "zolterrs.msg".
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

template <class... A>
[[noreturn]] void RaiseError(int number, const A&... a) {
  const std::array<FormatArg, sizeof...(A)> v{FormatArg(a)...};
  RaiseErrorArgs(number, FormatArgs(v.data(), v.size()));
}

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

// The final step of every error: throws InterruptException{0} through the
// application object.
[[noreturn]] void AbortInstruction();

// Number of the most recently expanded message (0 before any).
int LastMessageNumber();

// Internal consistency failure: shows "Program Bug:\<source> Line <line>"
// through the alert hook and ends the process with a non-zero status.
[[noreturn]] void ProgramBug(const char* source, int line);
