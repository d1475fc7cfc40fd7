#pragma once
// Where the formatter's finished lines go. I/O units implement it; tests
// capture lines with their own sink.
#include <string_view>

class OutputSink {
 public:
  virtual ~OutputSink() = default;
  // One output request: a line of text (normally ending in a newline; a
  // line longer than the formatter's threshold comes in several). The bytes
  // are NUL-terminated just after the view. False when the device refused
  // it.
  virtual bool PutLine(std::string_view text) = 0;
  // The sink that really receives output: a unit redirected elsewhere
  // answers with its target.
  virtual OutputSink* Target() { return this; }
  // Raises the numbered error that says why the sink refused output:
  // 1506 unless the sink knows more.
  [[noreturn]] virtual void RaiseWriteFailure();
};
