#pragma once
// How numbered messages are shown: through a hook (the output unit by
// default, the alert box for work done on behalf of windows), or not at
// all in silent mode. Hook and mode belong to the thread that raises the
// message: a window's command on the GUI thread that shows its refusals
// in alerts never redirects what a program running on the interpreter's
// thread reports.
#include "core/text/format_arg.h"

using MessageHookFn = int (*)(const char* text);

enum MessageModeValue : int {
  kMessageNormal = 0,  // interpreter output, input markers, recovery
  kMessageAlert = 1,   // alert box; errors throw straight to the caller
  kMessageSilent = 2,  // nothing is shown
};

// Prints "## <text>" and a newline to the current output unit.
int DefaultMessageHook(const char* text);
// Shows the text through the framework's alert hook.
int AlertMessageHook(const char* text);

// The calling thread's hook and mode. A thread started through
// EThreadManager::StartThread begins with its starter's.
struct MessageChannel {
  MessageHookFn hook = DefaultMessageHook;
  int mode = kMessageNormal;
};
MessageChannel CurrentMessageChannel();
void SetMessageChannel(MessageChannel channel);

MessageHookFn SetMessageHook(MessageHookFn hook);  // returns the previous one
MessageHookFn CurrentMessageHook();
int SetMessageMode(int mode);  // returns the previous one
int MessageMode();
bool IsNormalMessageMode();

// The number of the most recent message, also of one raised silently
// (errors.h: LastMessageNumber).
void RecordMessageNumber(int number);

// Looks the number up, formats its text with the arguments, collapses runs
// of spaces and shows it. Returns the hook's result, or the number in
// silent mode.
int ExpandMessage(int number, FormatArgs arguments);

// Saves hook and mode around work done for a window or a dialog, where an
// error is shown in an alert box and thrown to the code that set it up.
class MessageModeSaver {
 public:
  void UseAlertBox();
  void Restore();

 private:
  MessageChannel saved_;
};
