/*
 * Walks the bytes one code point at a time; the first sequence DecodeUtf8 rejects makes the whole
 * text Windows-1252, never a mix.
 */
#include "platform/qt/qt_text.h"

#include "core/text/text_encodings.h"

namespace platform {

QString FromText(const std::string& text) {
  for (std::size_t i = 0; i < text.size();) {
    char32_t cp;
    const std::size_t n = DecodeUtf8(text, i, cp);
    if (n == 0) return QString::fromStdString(Windows1252ToUtf8(text));
    i += n;
  }
  return QString::fromStdString(text);
}

std::string ToText(const QString& text) { return text.toUtf8().toStdString(); }

}  // namespace platform
