#include "app/input_hand_off.h"

#include "core/messages/errors.h"
#include "language/interpreter/run_state.h"
#include "platform/gui_calls.h"

bool InputHandOff::Queue(ProgramTextDocument& window, std::deque<InputLine> lines, bool block) {
  {
    std::lock_guard lock(mutex_);
    if (lineMode_ || blockMode_) return false;
    window_ = &window;
    queued_ = std::move(lines);
    // A selection counts as handed over until the interpreter asks for
    // input after its last line; a single line until its newline went, so
    // that Enter may queue the next line while its instruction computes.
    blockMode_ = block;
    lineMode_ = !block;
    errorWindow_ = nullptr;
  }
  changed_.notify_all();
  return true;
}

bool InputHandOff::Feeding() const {
  std::lock_guard lock(mutex_);
  return lineMode_ || blockMode_;
}

void InputHandOff::Drop() {
  std::lock_guard lock(mutex_);
  queued_.clear();
  blockMode_ = false;
  lineMode_ = false;
  at_ = line_.size();
}

bool InputHandOff::RunOnReader(std::function<void()> work) {
  {
    std::lock_guard lock(mutex_);
    if (readerWork_) return false;
    readerWork_ = std::move(work);
  }
  changed_.notify_all();
  return true;
}

bool InputHandOff::ReaderWorkPending() const {
  std::lock_guard lock(mutex_);
  return static_cast<bool>(readerWork_);
}

void InputHandOff::RunUnlocked(std::unique_lock<std::mutex>& lock, const std::function<void()>& work) {
  lock.unlock();
  work();
  lock.lock();
}

int InputHandOff::ReadChar() {
  InterpreterRunState& run = RunState();
  std::unique_lock lock(mutex_);
  for (;;) {
    if (discard_) {
      // What remains of the line and of the selection is not run; the
      // newline ends the interpreter's skip of the line at once.
      discard_ = false;
      queued_.clear();
      if (runOpen_) {
        errorWindow_ = window_;
        errorPosition_ = lineStartPosition_;
      }
      loaded_ = lineMode_ = blockMode_ = false;
      return '\n';
    }
    if (loaded_) {
      if (at_ < line_.size()) {
        const char c = line_[at_++];
        // A NUL in the line ends it, as its line end would.
        if (c != '\0') return static_cast<unsigned char>(c);
        at_ = line_.size();
      }
      loaded_ = false;
      lineMode_ = false;
      return '\n';
    }
    if (!queued_.empty()) {
      InputLine next = std::move(queued_.front());
      queued_.pop_front();
      line_ = std::move(next.text);
      at_ = 0;
      lineStartPosition_ = next.start;
      loaded_ = true;
      runOpen_ = true;
      if (lineStart_ && window_) {
        ProgramTextDocument& window = *window_;
        RunUnlocked(lock, [&] { lineStart_(window, next); });
      }
      continue;
    }
    blockMode_ = false;
    if (readerWork_ && !run.betweenStatements) {
      // A read inside an instruction (INPUT from the keyboard, a card) or a
      // block being typed: the work would free what they use. The read
      // ends as a break ends it, quietly; the work runs when the loop next
      // waits for a statement.
      lock.unlock();
      throw InterruptException{0};
    }
    if (readerWork_) {
      // A copy runs: the member stays set until the work has ended (or
      // thrown), so the GUI thread waits for all of it.
      const std::function<void()> work = readerWork_;
      struct Done {
        std::unique_lock<std::mutex>& lock;
        std::function<void()>& pending;
        ~Done() {
          if (!lock.owns_lock()) lock.lock();
          pending = nullptr;
          platform::GuiCalls::Instance().Notify();
        }
      } done{lock, readerWork_};
      RunUnlocked(lock, work);
      continue;
    }
    if (stopping_ || run.stopFlag.load()) return -1;
    if (runOpen_) {
      // The lines have run and nothing more is queued.
      runOpen_ = false;
      if (runEnd_) RunUnlocked(lock, runEnd_);
      continue;
    }
    changed_.wait(lock, [&] {
      return !queued_.empty() || discard_ || readerWork_ || stopping_ || run.stopFlag.load();
    });
  }
}

void InputHandOff::DiscardAfterError() {
  {
    std::lock_guard lock(mutex_);
    discard_ = true;
  }
  changed_.notify_all();
}

void InputHandOff::Wake() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  changed_.notify_all();
}

void InputHandOff::Reopen() {
  std::lock_guard lock(mutex_);
  stopping_ = false;
  discard_ = false;
}

ProgramTextDocument* InputHandOff::LastErrorWindow() const {
  std::lock_guard lock(mutex_);
  return errorWindow_;
}

TextPosition InputHandOff::LastErrorPosition() const {
  std::lock_guard lock(mutex_);
  return errorPosition_;
}

void InputHandOff::ClearLastError() {
  std::lock_guard lock(mutex_);
  errorWindow_ = nullptr;
}

void InputHandOff::ForgetWindow(ProgramTextDocument& window) {
  std::lock_guard lock(mutex_);
  if (errorWindow_ == &window) errorWindow_ = nullptr;
  if (window_ == &window) {
    window_ = nullptr;
    queued_.clear();
    at_ = line_.size();
  }
}
