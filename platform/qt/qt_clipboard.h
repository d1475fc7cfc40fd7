#pragma once
// The desktop's clipboard through QClipboard: text as text/plain (UTF-8),
// the framework's formats under their MIME types, an offered format made
// when a program first asks for it.
#include "platform/clipboard.h"

namespace platform {

class QtClipboard : public Clipboard {
 public:
  bool Put(const std::vector<ClipboardItem>& items) override;
  bool Has(const std::string& format) override;
  bool Get(const std::string& format, std::string& bytes) override;
};

}  // namespace platform
