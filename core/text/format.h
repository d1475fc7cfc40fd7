#pragma once
// The formatted-output engine: one process-wide formatter with its own
// printf dialect (column fills, nested formats, complex numbers, centring,
// automatic fixed/exponent notation, NA) writing into a 512-byte line
// buffer that goes to the current output sink line by line, or into a
// caller's buffer. Not re-entrant; it belongs to the interpreter's thread.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "core/text/format_arg.h"
#include "core/text/na_value.h"
#include "core/text/output_sink.h"

// Everything a caller must put back after borrowing the formatter
// (message expansion, formatting into a buffer while a line is pending).
struct FormatterState {
  char* buffer = nullptr;      // the line buffer, or a caller's buffer
  std::size_t capacity = 0;    // bytes of buffer, terminator included
  std::size_t position = 0;    // output position (offset in buffer)
  std::size_t lineStart = 0;   // where the current line began
  std::int32_t bufferMode = 0; // 1 while writing into a caller's buffer
  FormatArgs arguments;        // the current call's arguments
  std::size_t cursor = 0;      // next unread argument
};

FormatterState SaveFormatterState();
void RestoreFormatterState(const FormatterState& state);

// The engine: writes the format at the output position, taking arguments
// from the shared cursor, which is set to the start of `arguments`.
void FormatText(FormatArgs arguments, const char* format);

// Sends the pending line to the current sink (unit mode; blanks before a
// final newline are dropped; a refused line is error 1506), or only marks
// the line start (buffer mode).
void FlushOutputLine();

// Ends the output line being written when it holds text (an echoed
// statement, say), so that what is printed next starts a line of its own.
void EndPartialLine();

// Output that the sink refused: the sink's own error, printed to the output
// sink; 1506, which prints nothing, when the refusing sink is the output
// itself.
[[noreturn]] void RaiseRefusedOutput(OutputSink* sink);

// The sink that receives flushed lines (none: lines are dropped). The unit
// table sets it; PrintToUnit sets it for one call.
void SetOutputSink(OutputSink* sink);
// A sink that receives a copy of every line printed to the output sink
// (not of lines printed to other units); null stops the copies.
void SetCaptureSink(OutputSink* sink);
OutputSink* CurrentOutputSink();

void PrintOutputArgs(const char* format, FormatArgs arguments);
void PrintToUnitArgs(OutputSink* unit, const char* format, FormatArgs arguments);
std::size_t FormatToBufferArgs(char* buffer, std::size_t capacity, const char* format,
                               FormatArgs arguments);
void FormatAppendArgs(const char* format, FormatArgs arguments);

// Yields to the user interface, switches to unit output and formats.
template <class... A>
void PrintOutput(const char* format, const A&... a) {
  const std::array<FormatArg, sizeof...(A)> v{FormatArg(a)...};
  PrintOutputArgs(format, FormatArgs(v.data(), v.size()));
}

// PrintOutput with `unit` (its redirection target) current for the call.
// Text after the last newline stays pending for whichever sink is current
// at the next flush, so end the text with a newline.
template <class... A>
void PrintToUnit(OutputSink* unit, const char* format, const A&... a) {
  const std::array<FormatArg, sizeof...(A)> v{FormatArg(a)...};
  PrintToUnitArgs(unit, format, FormatArgs(v.data(), v.size()));
}

// Formats into buffer (at most capacity - 1 characters, always
// terminated) with the formatter state saved and restored around it.
// Returns the length written.
template <class... A>
std::size_t FormatToBuffer(char* buffer, std::size_t capacity, const char* format,
                           const A&... a) {
  const std::array<FormatArg, sizeof...(A)> v{FormatArg(a)...};
  return FormatToBufferArgs(buffer, capacity, format, FormatArgs(v.data(), v.size()));
}

// Formats at the current output position, keeping target and mode.
template <class... A>
void FormatAppend(const char* format, const A&... a) {
  const std::array<FormatArg, sizeof...(A)> v{FormatArg(a)...};
  FormatAppendArgs(format, FormatArgs(v.data(), v.size()));
}

// Picture codes ("###.##", "*.##", "####", "*") and printf number formats.
// PictureToFormat rewrites the picture as a format and sets width and
// decimals; 0 for a malformed picture (the text is still rewritten).
int PictureToFormat(std::string& picture, int& width, int& decimals);
// Rewrites a number format with the width and precision of another.
void CombineNumberFormats(std::string& format, const std::string& other);
// The picture of a printf number format.
std::string FormatToPicture(const std::string& format);
