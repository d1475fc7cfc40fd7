#include "core/messages/errors.h"

#include <cstdio>
#include <cstdlib>

#include "core/app/eapplication.h"
#include "core/app/window_requests.h"
#include "core/messages/error_cleanup.h"
#include "core/messages/interpreter_link.h"
#include "core/messages/message_mode.h"
#include "core/text/format.h"

namespace {

// Marks the input line under which an input message stands.
void PrintInputMarker() {
  if (IsNormalMessageMode() && CurrentMessageInterpreterLink().InputMarkerWanted())
    PrintOutput("<<<<\n");
}

// Set while a WarningsWithoutLocation lives (interpreter thread only).
bool warningsWithoutLocation = false;

}  // namespace

WarningsWithoutLocation::WarningsWithoutLocation() : before_(warningsWithoutLocation) { warningsWithoutLocation = true; }

WarningsWithoutLocation::~WarningsWithoutLocation() { warningsWithoutLocation = before_; }

void RaiseMissingObject() { RaiseError(615, "missing or freed object is used"); }

void AbortInstruction() {
  // Alert mode: the code that set it up catches the error directly.
  if (CurrentMessageHook() != AlertMessageHook) {
    if (EApplication* app = EApplication::Instance()) app->RaiseInterrupt(0);
  }
  // Also when an application's RaiseInterrupt only flagged another
  // thread: an error never returns to the code that raised it.
  throw InterruptException{0};
}

void AbortAfterError() {
  if (IsNormalMessageMode()) CurrentMessageInterpreterLink().RecoverFromError();
  AbortInstruction();
}

void AbortWithRecovery() {
  CurrentMessageInterpreterLink().RecoverFromError();
  AbortInstruction();
}

void RaiseErrorArgs(int number, FormatArgs args) {
  // 1506 is a failure of the output itself: nothing more is printed.
  if (MessageMode() != kMessageSilent && number != 1506) {
    ExpandMessage(number, args);
    if (IsNormalMessageMode()) {
      RunErrorCleanups();
      MessageInterpreterLink& link = CurrentMessageInterpreterLink();
      if (link.RunningCompiledCode()) link.PrintSourceTraceback(false);
      link.RecoverFromError();
    }
  } else {
    RecordMessageNumber(number);
  }
  AbortInstruction();
}

void ReportWarningArgs(int number, FormatArgs args) {
  // As for an error: the message first, then where it arose, so that a
  // location line never stands above a message it does not belong to.
  ExpandMessage(number, args);
  MessageInterpreterLink& link = CurrentMessageInterpreterLink();
  if (IsNormalMessageMode() && !warningsWithoutLocation && link.RunningCompiledCode()) link.PrintSourceTraceback(true);
}

void ReportInputMessageArgs(int number, FormatArgs args) {
  if (MessageMode() == kMessageSilent) {
    RecordMessageNumber(number);
    return;
  }
  PrintInputMarker();
  ExpandMessage(number, args);
  if (IsNormalMessageMode()) CurrentMessageInterpreterLink().EchoRecentInput();
}

void RaiseInputErrorArgs(int number, FormatArgs args) {
  if (MessageMode() == kMessageSilent) {
    RecordMessageNumber(number);
    AbortInstruction();
  }
  PrintInputMarker();
  ExpandMessage(number, args);
  if (IsNormalMessageMode()) {
    MessageInterpreterLink& link = CurrentMessageInterpreterLink();
    link.EchoRecentInput();
    link.RecoverFromError();
  }
  AbortInstruction();
}

void ProgramBug(const char* source, int line) {
  char text[100];
  std::snprintf(text, sizeof text, "Program Bug:\\%s Line %d", source, line);
  Requests().Alert(text);
  // A non-zero status: an internal failure must not look like success.
  std::exit(3);
}
