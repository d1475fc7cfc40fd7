#pragma once
// The system clipboard by format name. Text (kTextFormat) is UTF-8 on the
// clipboard: texts that are not valid UTF-8 are taken as Windows-1252 and
// converted, and a text ends at its first NUL, as the framework's texts
// do. Any other name is one of the framework's own formats ("Csv", "Wk1",
// "XML Spreadsheet"): bytes kept exactly, which other programs see under
// the MIME type ClipboardMimeType gives. An image (kPngImageFormat) is a
// PNG file's bytes, which other programs see as "image/png" and as a
// picture. GUI thread only.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

inline constexpr const char* kTextFormat = "Text";
inline constexpr const char* kPngImageFormat = "PNG Image";
// A graph's enhanced metafile records.
inline constexpr const char* kMetafileFormat = "Enhanced Metafile";

struct ClipboardItem {
  std::string format;
  std::string bytes;
  // When set, the format is offered at once and its bytes are made by it
  // the first time a program asks for them (then kept): a large copy
  // writes only what is pasted. It must not throw.
  std::function<std::string()> render = nullptr;
};

class Clipboard {
 public:
  virtual ~Clipboard() = default;
  // Replaces what the clipboard holds with these formats together; false
  // when the clipboard cannot be had. Has and Get answer an offered format
  // as they answer one put whole (Get makes its bytes).
  virtual bool Put(const std::vector<ClipboardItem>& items) = 0;
  virtual bool Has(const std::string& format) = 0;
  // The format's bytes (text as UTF-8); false when the clipboard has none.
  virtual bool Get(const std::string& format, std::string& bytes) = 0;
};

// "application/x-zolt-" and the name in lower case, runs of other
// characters than letters and digits as one '-': "XML Spreadsheet" gives
// "application/x-zolt-xml-spreadsheet". Text is "text/plain", the image
// "image/png".
std::string ClipboardMimeType(const std::string& format);
// A text as it goes onto the clipboard: cut at its first NUL, UTF-8.
std::string ClipboardText(const std::string& text);
// The part of a text that goes onto the clipboard (up to its first NUL),
// as it stands when it is UTF-8 already; nothing otherwise (ClipboardText
// then converts it). Large texts go on without a copy.
std::optional<std::string_view> ClipboardTextAsItStands(const std::string& text);

}  // namespace platform
