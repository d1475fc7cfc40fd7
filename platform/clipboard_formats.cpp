/*
 * Maps format names to MIME types and prepares texts as UTF-8. ClipboardText tries
 * ClipboardTextAsItStands first and converts from Windows-1252 when some sequence does not decode.
 */
#include <cctype>

#include "core/text/text_encodings.h"
#include "platform/clipboard.h"

namespace platform {

std::string ClipboardMimeType(const std::string& format) {
  if (format == kTextFormat) return "text/plain";
  if (format == kPngImageFormat) return "image/png";
  std::string mime = "application/x-zolt-";
  bool gap = false;
  for (unsigned char c : format) {
    if (std::isalnum(c)) {
      // A gap is written just before the next letter or digit, so trailing characters add no '-',
      // and the prefix's own '-' absorbs a leading gap.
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

// The view points into text and must not outlive it.
std::optional<std::string_view> ClipboardTextAsItStands(const std::string& text) {
  const std::string_view cut = std::string_view(text).substr(0, text.find('\0'));
  for (std::size_t i = 0; i < cut.size();) {
    char32_t cp;
    const std::size_t n = DecodeUtf8(cut, i, cp);
    if (n == 0) return std::nullopt;
    i += n;
  }
  return cut;
}

std::string ClipboardText(const std::string& text) {
  if (const auto cut = ClipboardTextAsItStands(text)) return std::string(*cut);
  return Windows1252ToUtf8(std::string_view(text).substr(0, text.find('\0')));
}

}  // namespace platform
