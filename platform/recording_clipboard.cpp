#include "platform/recording_clipboard.h"

namespace platform {

bool RecordingClipboard::Put(const std::vector<ClipboardItem>& items) {
  if (busy_) return false;
  items_.clear();
  for (const ClipboardItem& item : items)
    items_[item.format] = item.format == kTextFormat ? ClipboardText(item.bytes) : item.bytes;
  return true;
}

bool RecordingClipboard::Get(const std::string& format, std::string& bytes) {
  auto it = items_.find(format);
  if (busy_ || it == items_.end()) return false;
  bytes = it->second;
  return true;
}

}  // namespace platform
