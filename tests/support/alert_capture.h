#pragma once
// Alerts caught instead of shown: while the object lives, the requests in
// force keep each alert's text, in order.
#include <string>
#include <vector>

#include "tests/support/scripted_requests.h"

namespace testsupport {

class AlertCapture {
 public:
  AlertCapture() {
    Texts().clear();
    requests_.alert = [](const char* text) {
      Texts().push_back(text);
      return 1;
    };
  }

  static std::vector<std::string>& Texts() {
    static std::vector<std::string> texts;
    return texts;
  }

 private:
  ScriptedRequests requests_;
};

}  // namespace testsupport
