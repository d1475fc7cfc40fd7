#include "core/messages/errors.h"

#include <cstdio>
#include <cstdlib>

#include "core/app/eapplication.h"
#include "core/app/framework_hooks.h"

namespace {

int lastMessageNumber = 0;

// Expands a message and shows it. Until the message file is read every
// number reads as "Unassigned" with the number.
void ShowMessage(int number, FormatArgs) {
  char text[64];
  std::snprintf(text, sizeof text, "Unassigned %d", number);
  lastMessageNumber = number;
  std::printf("## %s\n", text);
  std::fflush(stdout);
}

}  // namespace

int LastMessageNumber() { return lastMessageNumber; }

void AbortInstruction() {
  if (EApplication* app = EApplication::Instance()) app->RaiseInterrupt(0);
  throw InterruptException{0};
}

void RaiseErrorArgs(int number, FormatArgs args) {
  // 1506 is a failure of the output itself: nothing more is printed.
  if (number != 1506) ShowMessage(number, args);
  else lastMessageNumber = number;
  AbortInstruction();
}

void ReportWarningArgs(int number, FormatArgs args) { ShowMessage(number, args); }

void RaiseInputErrorArgs(int number, FormatArgs args) {
  ShowMessage(number, args);
  AbortInstruction();
}

void ProgramBug(const char* source, int line) {
  char text[100];
  std::snprintf(text, sizeof text, "Program Bug:\\%s Line %d", source, line);
  AlertHook(text);
  // The design exits with 0 here; a failure must not look like success.
  std::exit(3);
}
