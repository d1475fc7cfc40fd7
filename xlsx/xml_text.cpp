/*
 * Turns arbitrary bytes into text an XML part can carry. Plain ASCII without markup is copied as
 * it stands; other text is brought to UTF-8, stripped of forbidden characters and then escaped.
 */
#include "xlsx/xml_text.h"

#include <cstdint>

#include "core/text/string_helpers.h"
#include "core/text/text_encodings.h"

namespace {

// A carriage return goes as a reference: parsers would fold it into the
// line feed after it.
const CharReplacement kMarkup[] = {{'&', "&amp;"}, {'<', "&lt;"},   {'>', "&gt;"},
                                   {'"', "&quot;"}, {'\r', "&#13;"}, {0, nullptr}};

bool XmlAllows(char32_t cp) {
  if (cp < 0x20) return cp == '\t' || cp == '\n' || cp == '\r';
  return cp != 0xFFFE && cp != 0xFFFF;
}

}  // namespace

bool IsPlainXmlText(std::string_view text) {
  for (const char ch : text) {
    const auto c = static_cast<unsigned char>(ch);
    // Tab and line feed are refused here too, so text with them takes the longer path, where
    // XmlAllows keeps them.
    if (c < 0x20 || c >= 0x80 || c == '&' || c == '<' || c == '>' || c == '"') return false;
  }
  return true;
}

std::string XmlCharacters(std::string_view text) {
  const std::string utf8 = ValidUtf8(text);
  std::string out;
  out.reserve(utf8.size());
  for (std::size_t i = 0; i < utf8.size();) {
    char32_t cp = 0;
    const std::size_t n = DecodeUtf8(utf8, i, cp);
    if (XmlAllows(cp)) out.append(utf8, i, n);
    i += n;
  }
  return out;
}

std::string EscapeXmlText(std::string_view text) {
  if (IsPlainXmlText(text)) return std::string(text);
  const std::string characters = XmlCharacters(text);
  // XmlAllows has already dropped any zero character, so the C string ends where the text does.
  return ReplaceChars(characters.c_str(), kMarkup);
}
