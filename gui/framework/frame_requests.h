#pragma once
// The window requests the framework serves itself: alerts and questions
// are message boxes, a unit's file comes from the file dialog. The
// requests for a kind of window are served by that kind's mixin
// (report_window_requests.h and the like), which a program stacks on
// this class for the kinds it shows; the rest take the batch path.
#include "core/app/batch_requests.h"
#include "gui/framework/window_host.h"

class FrameRequests : public BatchRequests {
 public:
  explicit FrameRequests(WindowHost& host) : host_(host) {}

  int Alert(const char* text) override;
  int AskYesNo(const char* text, int defaultYes) override;
  int AskOkCancel(const char* text) override;
  int AskYesNoCancel(const char* text) override;
  // The Open or Save dialog on the unit's format (QueryFileForFormat).
  int AskFile(const char* name, char* pathBuffer, int pathBufferSize, int flags, int formatCode) override;

 protected:
  WindowHost& Host() const { return host_; }

 private:
  WindowHost& host_;
};
