#pragma once
// Requests a test answers itself, one kind of call at a time: while the
// object lives, a call whose function is set goes to it, every other call
// to the requests in force before.
#include <functional>

#include "core/app/requests_override.h"

namespace testsupport {

class ScriptedRequests : public RequestsOverride {
 public:
  std::function<int(const char* text)> alert;
  std::function<int(const char* text, int defaultYes)> askYesNo;
  std::function<int(const char* name, char* pathBuffer, int pathBufferSize, int flags, int formatCode)> askFile;
  std::function<void(double value)> progressStep;
  std::function<void(const char* text)> progressText;

  int Alert(const char* text) override { return alert ? alert(text) : RequestsOverride::Alert(text); }
  int AskYesNo(const char* text, int defaultYes) override {
    return askYesNo ? askYesNo(text, defaultYes) : RequestsOverride::AskYesNo(text, defaultYes);
  }
  int AskFile(const char* name, char* pathBuffer, int pathBufferSize, int flags, int formatCode) override {
    return askFile ? askFile(name, pathBuffer, pathBufferSize, flags, formatCode)
                   : RequestsOverride::AskFile(name, pathBuffer, pathBufferSize, flags, formatCode);
  }
  void ProgressStep(double value) override {
    if (progressStep) return progressStep(value);
    RequestsOverride::ProgressStep(value);
  }
  void ProgressText(const char* text) override {
    if (progressText) return progressText(text);
    RequestsOverride::ProgressText(text);
  }
};

}  // namespace testsupport
