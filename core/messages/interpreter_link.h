#pragma once
// What the message system asks of the interpreter when it reports an
// error. The language core installs its own link; without one (a program
// with no interpreter) there is no source to trace, echo or recover.
class MessageInterpreterLink {
 public:
  virtual ~MessageInterpreterLink() = default;
  // Compiled code is running (a traceback of the sources is wanted).
  virtual bool RunningCompiledCode() { return false; }
  // Where an error stopped the code, or where a warning arose in it (the
  // code goes on: the first line does not call it an error).
  virtual void PrintSourceTraceback(bool /*warning*/) {}
  // Pops the input sources back to the interactive one and resets the
  // interpreter's error state.
  virtual void RecoverFromError() {}
  // Input echo is on and the current source is not quiet: the offending
  // line is on the output and a marker goes under it.
  virtual bool InputMarkerWanted() { return false; }
  // Prints the recent input between ">>>>" and "<<<<".
  virtual void EchoRecentInput() {}
};

// Installs a link (none: the windowless default above).
void SetMessageInterpreterLink(MessageInterpreterLink* link);
MessageInterpreterLink& CurrentMessageInterpreterLink();
