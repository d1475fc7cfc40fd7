#pragma once
// A fixture that captures printed lines and leaves the message system as
// a fresh program has it: no message file, default hook, normal mode, no
// clean-ups, no interpreter.
#include <functional>
#include <string>

#include "core/messages/error_cleanup.h"
#include "core/messages/errors.h"
#include "core/messages/interpreter_link.h"
#include "core/messages/message_file.h"
#include "core/messages/message_mode.h"
#include "tests/core/text/capture_sink.h"

// The number of the error a call raises (0 when it raises none).
template <class F>
int RaisedNumber(F call) {
  try {
    call();
  } catch (const InterruptException&) {
    return LastMessageNumber();
  }
  return 0;
}

class MessageTest : public CapturedOutput {
 protected:
  void SetUp() override {
    CapturedOutput::SetUp();
    Fresh();
  }
  void TearDown() override {
    Fresh();
    CapturedOutput::TearDown();
  }
  static void Fresh() {
    CloseMessageFile();
    SetMessageHook(DefaultMessageHook);
    SetMessageMode(kMessageNormal);
    ClearErrorCleanups();
    SetMessageInterpreterLink(nullptr);
  }
  // Runs a call that must unwind with the error code 0; false otherwise.
  static bool Unwinds(const std::function<void()>& call) {
    try {
      call();
    } catch (const InterruptException& e) {
      return e.code == 0;
    }
    return false;
  }
};
