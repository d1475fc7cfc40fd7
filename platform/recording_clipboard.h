#pragma once
// An in-memory clipboard for tests, with the system's rules for text; a
// test may make it busy, as when another program holds it. An offered
// format is made when first read, as a desktop's clipboard makes it when
// a program pastes it.
#include <functional>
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
  // Offered formats whose bytes were made so far.
  int Rendered() const { return rendered_; }

 private:
  struct Held {
    std::string bytes;
    std::function<std::string()> render;  // until the bytes are made
  };
  std::map<std::string, Held> items_;
  bool busy_ = false;
  int rendered_ = 0;
};

}  // namespace platform
