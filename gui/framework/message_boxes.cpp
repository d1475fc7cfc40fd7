/*
 * Puts modal boxes and the beep onto the GUI thread and turns a box's answer into the small
 * integers its callers test. The question functions all go through Box, which blocks until the GUI
 * thread has an answer. The owner window is shared state that any thread may read or set, hence
 * the atomic.
 */
#include "gui/framework/message_boxes.h"

#include <atomic>

#include "platform/gui_calls.h"

namespace {

std::atomic<platform::WindowId> currentDialogWindow{platform::kNoWindow};

platform::BoxAnswer Box(const char* text, const char* title, platform::BoxButtons buttons,
                        platform::BoxAnswer defaultButton) {
  platform::GuiCalls& calls = platform::GuiCalls::Instance();
  // Cancel stands unless the box sets an answer, so AskYesNo would give 0 and AskYesNoCancel -1.
  platform::BoxAnswer answer = platform::BoxAnswer::kCancel;
  calls.Call([&] {
    // The owner is read here, on the GUI thread, so it is the dialog current when the box opens.
    answer = calls.System()->MessageBox(CurrentDialogWindow(), text ? text : "", title, buttons, defaultButton);
  });
  // What a window threw while the box ran ends the caller's work here.
  if (calls.OnGuiThread()) calls.RethrowKept();
  return answer;
}

}  // namespace

platform::WindowId CurrentDialogWindow() { return currentDialogWindow.load(); }
void SetCurrentDialogWindow(platform::WindowId window) { currentDialogWindow.store(window); }

void ShowAlertBox(const char* text) {
  Box(text, "Alert", platform::BoxButtons::kOk, platform::BoxAnswer::kOk);
}

int AskYesNo(const char* text, int defaultYes) {
  return Box(text, "", platform::BoxButtons::kYesNo,
             defaultYes ? platform::BoxAnswer::kYes : platform::BoxAnswer::kNo) == platform::BoxAnswer::kYes;
}

int AskOkCancel(const char* text) {
  return Box(text, "", platform::BoxButtons::kOkCancel, platform::BoxAnswer::kOk) == platform::BoxAnswer::kOk;
}

int AskYesNoCancel(const char* text) {
  switch (Box(text, "", platform::BoxButtons::kYesNoCancel, platform::BoxAnswer::kYes)) {
    case platform::BoxAnswer::kYes: return 1;
    case platform::BoxAnswer::kNo: return 0;
    default: return -1;
  }
}

void Beep() {
  platform::GuiCalls& calls = platform::GuiCalls::Instance();
  calls.Call([&] { calls.System()->Beep(); });
}
