#include <algorithm>
#include <cctype>

#include "core/text/text_encodings.h"
#include "platform/clipboard.h"

namespace platform {

std::string ClipboardMimeType(const std::string& format) {
  if (format == kTextFormat) return "text/plain";
  std::string mime = "application/x-zolt-";
  bool gap = false;
  for (unsigned char c : format) {
    if (std::isalnum(c)) {
      if (gap && mime.back() != '-') mime += '-';
      mime += static_cast<char>(std::tolower(c));
      gap = false;
    } else {
      gap = true;
    }
  }
  if (mime.back() == '-') mime += "format";  // a name of no letters or digits at all
  return mime;
}

bool ClipboardTextAsIs(std::string_view text) {
  if (text.find('\0') != std::string_view::npos) return false;
  for (std::size_t i = 0; i < text.size();) {
    char32_t cp;
    const std::size_t n = DecodeUtf8(text, i, cp);
    if (n == 0) return false;
    i += n;
  }
  return true;
}

std::string ClipboardText(const std::string& text) {
  const std::string_view cut(text.data(), std::min(text.find('\0'), text.size()));
  return ClipboardTextAsIs(cut) ? std::string(cut) : Windows1252ToUtf8(cut);
}

}  // namespace platform
