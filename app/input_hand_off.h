#pragma once
// The hand-off of executed lines from the GUI thread to the interpreter's
// worker. Lines are copied with their positions when they are queued, so
// edits during a run change nothing that runs, and a line of any length
// runs whole. The worker reads them a character at a time through the
// KEYBOARD unit (WINDOWDEVICE::ReadChar) and waits on a condition
// variable while nothing is queued; when the last queued line has ended
// and nothing more is queued, the end-of-run work runs on the GUI thread.
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <string>

#include "gui/text/edit_document.h"

class ProgramTextDocument;

// One executed line as it stood when it was queued.
struct InputLine {
  std::string text;         // without its line end and trailing blanks
  TextPosition start = 0;   // where the line starts in its window
  TextPosition line = 0;    // its line number in the window, from 0
};

class InputHandOff {
 public:
  // GUI thread. The lines of one Enter or Execute, from the window. False
  // (nothing queued) while lines are still being fed.
  bool Queue(ProgramTextDocument& window, std::deque<InputLine> lines, bool block);
  // Lines are being fed: a line is in the buffer or lines of a selection
  // remain (ExecuteInputLines refuses, the Execute button breaks).
  bool Feeding() const;
  // Drops what is queued and the rest of the line being fed (closing the
  // input window; a reset).
  void Drop();

  // GUI thread. The work runs on the worker, the thread that owns the
  // sources, when it next waits for lines between statements (at once
  // while it is idle); a read the worker waits on inside an instruction or
  // a block being typed ends first, as a break ends it. False when work
  // handed over before has not run yet.
  bool RunOnReader(std::function<void()> work);
  bool ReaderWorkPending() const;

  // Worker thread: the next character of the lines fed, a newline after
  // each; waits while nothing is queued and ends the run then. -1 once the
  // interpreter is asked to stop.
  int ReadChar();
  // The interpreter recovered from an error or a break: the rest of the
  // line and the lines after it are thrown away, and Show Last Error can
  // go to the line.
  void DiscardAfterError();
  // The interpreter is asked to stop: a reader waiting for lines, or the
  // next one, gets -1. Reopen lets a new worker read again.
  void Wake();
  void Reopen();

  // Where the last run stopped on an error: its window (none when the last
  // run ended without one, or the window has closed) and the start of the
  // line that was executing.
  ProgramTextDocument* LastErrorWindow() const;
  TextPosition LastErrorPosition() const;
  // After a batch file, new lines, or the window's closing.
  void ClearLastError();
  void ForgetWindow(ProgramTextDocument& window);

  // Runs on the GUI thread, the worker waiting, when the lines fed have
  // run and nothing more is queued (InputIdleStep's work); and when the
  // line the worker takes starts (its window and line), for the error
  // position of the unit source.
  void SetRunEndWork(std::function<void()> work) { runEnd_ = std::move(work); }
  void SetLineStartWork(std::function<void(ProgramTextDocument&, const InputLine&)> work) {
    lineStart_ = std::move(work);
  }

 private:
  // Called with the lock held, which they let go while the work runs.
  void RunUnlocked(std::unique_lock<std::mutex>& lock, const std::function<void()>& work);

  mutable std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<InputLine> queued_;
  ProgramTextDocument* window_ = nullptr;  // whose lines are queued or fed
  std::string line_;                        // the line being fed
  std::size_t at_ = 0;
  TextPosition lineStartPosition_ = 0;      // of the line being fed
  bool loaded_ = false;                     // line_ is being fed
  bool lineMode_ = false;                   // a single line is handed over
  bool blockMode_ = false;                  // a selection is handed over
  bool runOpen_ = false;                    // lines were fed since the run began
  bool discard_ = false;
  bool stopping_ = false;
  ProgramTextDocument* errorWindow_ = nullptr;
  TextPosition errorPosition_ = 0;
  std::function<void()> runEnd_;
  std::function<void()> readerWork_;
  std::function<void(ProgramTextDocument&, const InputLine&)> lineStart_;
};
