#pragma once
// Alerts caught instead of shown: while the object lives, the alert hook
// keeps each text, in order.
#include <string>
#include <vector>

#include "core/app/framework_hooks.h"

namespace testsupport {

class AlertCapture {
 public:
  AlertCapture() : saved_(AlertHook) {
    Texts().clear();
    AlertHook = [](const char* text) {
      Texts().push_back(text);
      return 1;
    };
  }
  ~AlertCapture() { AlertHook = saved_; }
  AlertCapture(const AlertCapture&) = delete;
  AlertCapture& operator=(const AlertCapture&) = delete;

  static std::vector<std::string>& Texts() {
    static std::vector<std::string> texts;
    return texts;
  }

 private:
  AlertHookFn saved_;
};

}  // namespace testsupport
