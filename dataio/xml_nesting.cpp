#include "dataio/xml_nesting.h"

#include <cctype>
#include <string>

#include <tinyxml.h>

namespace {

constexpr std::size_t kNone = std::string_view::npos;

bool StartsWith(std::string_view text, std::size_t at, std::string_view what) {
  return text.compare(at, what.size(), what) == 0;
}

// Past the end of the tag that starts at `at`: its '>' outside quotes.
// `empty` tells whether it closed as "/>". kNone when the text ends first.
std::size_t TagEnd(std::string_view text, std::size_t at, bool& empty) {
  for (std::size_t i = at + 1; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '"' || c == '\'') {
      i = text.find(c, i + 1);
      if (i == kNone) return kNone;
    } else if (c == '>') {
      empty = text[i - 1] == '/';
      return i + 1;
    }
  }
  return kNone;
}

// Bytes the parser takes as one character of text: a UTF-8 lead byte
// takes its whole sequence, whatever follows, so a '<' right after one is
// no tag to it.
std::size_t CharacterBytes(unsigned char c) {
  if (c >= 0xC2 && c <= 0xDF) return 2;
  if (c >= 0xE0 && c <= 0xEF) return 3;
  if (c >= 0xF0 && c <= 0xF4) return 4;
  return 1;
}

// The next '<' of text from `at` on, stepping as the parser steps.
std::size_t NextTag(std::string_view text, std::size_t at) {
  while (at < text.size() && text[at] != '<') at += CharacterBytes(static_cast<unsigned char>(text[at]));
  return at < text.size() ? at : kNone;
}

// An element starts where '<' is followed by a letter or '_' (any byte
// from 127 up counts as a letter, as the parser takes it); "</" ends one.
bool OpensElement(std::string_view text, std::size_t at) {
  if (at + 1 >= text.size()) return true;
  const unsigned char c = static_cast<unsigned char>(text[at + 1]);
  return c == '/' || c == '_' || c >= 127 || std::isalpha(c);
}

}  // namespace

bool XmlNestingWithin(std::string_view text, int most) {
  int depth = 0;
  std::size_t at = NextTag(text, 0);
  while (at != kNone) {
    std::size_t next;
    if (StartsWith(text, at, "<!--")) {
      next = text.find("-->", at + 4);
      if (next != kNone) next += 3;
    } else if (StartsWith(text, at, "<![CDATA[")) {
      next = text.find("]]>", at + 9);
      if (next != kNone) next += 3;
    } else if (!OpensElement(text, at)) {
      // Declarations and anything else the parser takes for an unknown
      // node reach to the next '>'.
      next = text.find('>', at);
      if (next != kNone) ++next;
    } else if (StartsWith(text, at, "</")) {
      if (depth > 0) --depth;
      next = text.find('>', at);
      if (next != kNone) ++next;
    } else {
      // The element lies one level below the open ones, empty or not; a
      // tag the text ends inside is entered all the same.
      if (depth + 1 > most) return false;
      bool empty = false;
      next = TagEnd(text, at, empty);
      if (next == kNone || !empty) ++depth;
    }
    // Whatever the text ends inside holds no element the parser would open.
    if (next == kNone) return true;
    at = NextTag(text, next);
  }
  return true;
}

bool ParseXmlWithin(TiXmlDocument& document, std::string_view text, int most) {
  if (!XmlNestingWithin(text, most)) return false;
  std::string padded;
  padded.reserve(text.size() + 4);
  padded.append(text).append(4, '\0');
  document.Parse(padded.c_str(), nullptr, TIXML_ENCODING_UTF8);
  return true;
}
