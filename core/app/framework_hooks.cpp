/*
 * Joins the plain function hooks to the window requests. A call goes through a hook to a
 * forwarding function here, which fetches the requests in force and hands on the arguments and the
 * answer unchanged. The hooks are first set by this file's static initialisation.
 */
#include "core/app/framework_hooks.h"

#include "core/app/window_requests.h"

namespace {

// Each forwarder calls Requests() anew, so an override or a later installation takes effect
// without touching the hooks.
int Alert(const char* text) { return Requests().Alert(text); }
int YesNo(const char* text, int defaultYes) { return Requests().AskYesNo(text, defaultYes); }
int OkCancel(const char* text) { return Requests().AskOkCancel(text); }
int YesNoCancel(const char* text) { return Requests().AskYesNoCancel(text); }
int FileQuery(const char* name, char* pathBuffer, int pathBufferSize, int flags, int formatCode) {
  return Requests().AskFile(name, pathBuffer, pathBufferSize, flags, formatCode);
}
void ProgressBegin(const char* text) { Requests().ProgressBegin(text); }
void ProgressRange(double low, double high) { Requests().ProgressRange(low, high); }
void ProgressStep(double value) { Requests().ProgressStep(value); }
void ProgressText(const char* text) { Requests().ProgressText(text); }
int ProgressEnd() { return Requests().ProgressEnd(); }
void ProgressReset() { Requests().ProgressReset(); }
void ProgressMarquee() { Requests().ProgressMarquee(); }
void ProgressMarqueeStop() { Requests().ProgressMarqueeStop(); }
void BusyCursor(int busy) { Requests().ShowBusyCursor(busy); }

}  // namespace

// These have no initialisers, so they are null from program load and no later initialisation can
// wipe what InstallRequestHooks stored. A static initialiser of another source file may run
// earlier and still find null.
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

// Sets every hook, so a repeated call also puts back one that was pointed elsewhere. A new hook
// needs its line here or it stays null.
void InstallRequestHooks() {
  AlertHook = Alert;
  YesNoHook = YesNo;
  OkCancelHook = OkCancel;
  YesNoCancelHook = YesNoCancel;
  FileQueryHook = FileQuery;
  ProgressBeginHook = ProgressBegin;
  ProgressRangeHook = ProgressRange;
  ProgressStepHook = ProgressStep;
  ProgressTextHook = ProgressText;
  ProgressEndHook = ProgressEnd;
  ProgressResetHook = ProgressReset;
  ProgressMarqueeHook = ProgressMarquee;
  ProgressMarqueeStopHook = ProgressMarqueeStop;
  BusyCursorHook = BusyCursor;
}

// Served from the start, before any application object exists.
static const bool requestHooksInstalled = (InstallRequestHooks(), true);
