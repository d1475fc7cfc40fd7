#pragma once
// Process-wide hooks through which code without a window shows alerts,
// asks questions, requests files and reports progress. They pass each call
// to the window requests in force (core/app/window_requests.h), so a run
// without windows answers them without waiting for anybody.

// Shows a text in an alert; returns the box's result (1 for OK).
using AlertHookFn = int (*)(const char* text);
// Yes/No question; 1 for Yes. No is the default unless defaultYes.
using YesNoHookFn = int (*)(const char* text, int defaultYes);
using OkCancelHookFn = int (*)(const char* text);             // 1 for OK
using YesNoCancelHookFn = int (*)(const char* text);          // 1 Yes, 0 No, -1 Cancel
// Asks for a file for the named unit; on a result above 0 the chosen path
// is in pathBuffer (pathBufferSize bytes). 0 cancelled, -1 failure.
using FileQueryHookFn = int (*)(const char* name, char* pathBuffer, int pathBufferSize, int flags,
                                int formatCode);
using ProgressTextHookFn = void (*)(const char* text);
using ProgressRangeHookFn = void (*)(double low, double high);
using ProgressStepHookFn = void (*)(double value);
using ProgressEndHookFn = int (*)();
using ProgressVoidHookFn = void (*)();
using BusyCursorHookFn = void (*)(int busy);

extern AlertHookFn AlertHook;
extern YesNoHookFn YesNoHook;
extern OkCancelHookFn OkCancelHook;
extern YesNoCancelHookFn YesNoCancelHook;
extern FileQueryHookFn FileQueryHook;
extern ProgressTextHookFn ProgressBeginHook;
extern ProgressRangeHookFn ProgressRangeHook;
extern ProgressStepHookFn ProgressStepHook;
extern ProgressTextHookFn ProgressTextHook;
extern ProgressEndHookFn ProgressEndHook;
extern ProgressVoidHookFn ProgressResetHook;
extern ProgressVoidHookFn ProgressMarqueeHook;
extern ProgressVoidHookFn ProgressMarqueeStopHook;
extern BusyCursorHookFn BusyCursorHook;

// Points every hook at the window requests in force.
void InstallRequestHooks();
