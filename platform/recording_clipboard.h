#pragma once
// An in-memory clipboard for tests, with the system's rules for text; a
// test may make it busy, as when another program holds it.
#include <map>
#include <string>

#include "platform/clipboard.h"

namespace platform {

class RecordingClipboard : public Clipboard {
 public:
  bool Put(const std::vector<ClipboardItem>& items) override;
  bool Has(const std::string& format) override { return !busy_ && items_.count(format) != 0; }
  bool Get(const std::string& format, std::string& bytes) override;

  // Test side.
  void SetBusy(bool busy) { busy_ = busy; }

 private:
  std::map<std::string, std::string> items_;
  bool busy_ = false;
};

}  // namespace platform
