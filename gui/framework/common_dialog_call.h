#pragma once
// Runs one of the system's common dialogs on the GUI thread, the calling
// thread waiting for the answer; what a window threw meanwhile comes back
// to a caller on the GUI thread.
#include "platform/common_dialogs.h"
#include "platform/gui_calls.h"

template <class Answer, class Request>
Answer RunCommonDialog(Answer (platform::CommonDialogs::*choose)(const Request&), const Request& request) {
  platform::GuiCalls& calls = platform::GuiCalls::Instance();
  Answer answer;
  calls.Call([&] { answer = (calls.System()->Dialogs().*choose)(request); });
  if (calls.OnGuiThread()) calls.RethrowKept();
  return answer;
}
