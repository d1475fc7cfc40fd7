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

std::string ClipboardText(const std::string& text) {
  // Checked where it stands and copied once: a table's copy is megabytes.
  const std::string_view cut = std::string_view(text).substr(0, text.find('\0'));
  for (std::size_t i = 0; i < cut.size();) {
    char32_t cp;
    const std::size_t n = DecodeUtf8(cut, i, cp);
    if (n == 0) return Windows1252ToUtf8(cut);
    i += n;
  }
  return std::string(cut);
}

}  // namespace platform
