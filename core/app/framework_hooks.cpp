#include "core/app/framework_hooks.h"

#include <cstdio>

namespace {

int AlertToStderr(const char* text) {
  std::fprintf(stderr, "%s\n", text ? text : "");
  std::fflush(stderr);
  return 1;
}
int DefaultAnswer(const char*, int defaultYes) { return defaultYes ? 1 : 0; }
int Cancel(const char*) { return 0; }
int CancelOfThree(const char*) { return -1; }
int NoFile(const char*, char* pathBuffer, int pathBufferSize, int, int) {
  if (pathBuffer && pathBufferSize > 0) pathBuffer[0] = '\0';
  return 0;
}
void NoText(const char*) {}
void NoRange(double, double) {}
void NoStep(double) {}
int NoDepth() { return 0; }
void Nothing() {}
void NoCursor(int) {}

}  // namespace

AlertHookFn AlertHook;
YesNoHookFn YesNoHook;
OkCancelHookFn OkCancelHook;
YesNoCancelHookFn YesNoCancelHook;
FileQueryHookFn FileQueryHook;
ProgressTextHookFn ProgressBeginHook;
ProgressRangeHookFn ProgressRangeHook;
ProgressStepHookFn ProgressStepHook;
ProgressTextHookFn ProgressTextHook;
ProgressEndHookFn ProgressEndHook;
ProgressVoidHookFn ProgressResetHook;
ProgressVoidHookFn ProgressMarqueeHook;
ProgressVoidHookFn ProgressMarqueeStopHook;
BusyCursorHookFn BusyCursorHook;

void InstallWindowlessHooks() {
  AlertHook = AlertToStderr;
  YesNoHook = DefaultAnswer;
  OkCancelHook = Cancel;
  YesNoCancelHook = CancelOfThree;
  FileQueryHook = NoFile;
  ProgressBeginHook = NoText;
  ProgressRangeHook = NoRange;
  ProgressStepHook = NoStep;
  ProgressTextHook = NoText;
  ProgressEndHook = NoDepth;
  ProgressResetHook = Nothing;
  ProgressMarqueeHook = Nothing;
  ProgressMarqueeStopHook = Nothing;
  BusyCursorHook = NoCursor;
}

// Served from the start, before any application object installs its own.
static const bool windowlessHooksInstalled = (InstallWindowlessHooks(), true);
