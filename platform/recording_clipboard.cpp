/*
 * Keeps one entry per format, each holding bytes or a function that makes them, which the first
 * Get runs and then drops.
 */
#include "platform/recording_clipboard.h"

namespace platform {

bool RecordingClipboard::Put(const std::vector<ClipboardItem>& items) {
  // A busy clipboard refuses before clearing, so the earlier items survive.
  if (busy_) return false;
  items_.clear();
  rendered_ = 0;
  for (const ClipboardItem& item : items)
    items_[item.format] = {item.format == kTextFormat && !item.render ? ClipboardText(item.bytes) : item.bytes,
                           item.render};
  return true;
}

bool RecordingClipboard::Get(const std::string& format, std::string& bytes) {
  auto it = items_.find(format);
  if (busy_ || it == items_.end()) return false;
  Held& held = it->second;
  if (held.render) {
    held.bytes = held.render();
    if (format == kTextFormat) held.bytes = ClipboardText(held.bytes);
    // Cleared so that later reads return the stored bytes and the count rises once per format.
    held.render = nullptr;
    ++rendered_;
  }
  bytes = held.bytes;
  return true;
}

}  // namespace platform
