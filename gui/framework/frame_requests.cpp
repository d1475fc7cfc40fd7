/*
 * Passes each request to a message box or the file dialog and hands back its answer, except that
 * Alert gives a fixed 1.
 */
#include "gui/framework/frame_requests.h"

#include "gui/framework/file_dialogs.h"
#include "gui/framework/message_boxes.h"

int FrameRequests::Alert(const char* text) {
  ShowAlertBox(text);
  return 1;
}

// Without the leading :: the call would find this member again and never end.
int FrameRequests::AskYesNo(const char* text, int defaultYes) { return ::AskYesNo(text, defaultYes); }

int FrameRequests::AskOkCancel(const char* text) { return ::AskOkCancel(text); }

int FrameRequests::AskYesNoCancel(const char* text) { return ::AskYesNoCancel(text); }

int FrameRequests::AskFile(const char* name, char* pathBuffer, int pathBufferSize, int flags, int formatCode) {
  return QueryFileForFormat(name, pathBuffer, pathBufferSize, flags, formatCode);
}
