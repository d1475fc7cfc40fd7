/*
 * Copies one attribute value and decodes its entities in a single pass, never writing beyond the
 * given size.
 */
#include "dataio/sources/quoted_xml_value.h"

#include <cstring>

namespace {

char EntityCharacter(const char* name, std::size_t length) {
  static constexpr struct {
    const char* name;
    char character;
  } kEntities[] = {{"quot", '"'}, {"amp", '&'}, {"apos", '\''}, {"lt", '<'}, {"gt", '>'}};
  // The name is followed by its semicolon, not a NUL, so the lengths are compared first; "l" and
  // "ltx" both miss "lt".
  for (const auto& e : kEntities)
    if (std::strlen(e.name) == length && std::strncmp(e.name, name, length) == 0) return e.character;
  return ' ';
}

}  // namespace

void CopyQuotedXmlValue(char* destination, const char* source, int size) {
  if (size <= 0) return;
  char quote = '\0';
  if (*source == '"' || *source == '\'') quote = *source++;
  const auto ends = [quote](char c) { return c == '\0' || (quote != '\0' && c == quote); };
  int stored = 0;
  // One byte is kept for the NUL. With size 4, the source "a&lt;bc" in quotes gives a<b.
  while (!ends(*source) && stored < size - 1) {
    if (*source == '&') {
      const char* semicolon = source + 1;
      while (!ends(*semicolon) && *semicolon != ';') ++semicolon;
      if (*semicolon == ';') {
        destination[stored++] = EntityCharacter(source + 1, static_cast<std::size_t>(semicolon - source - 1));
        source = semicolon + 1;
        continue;
      }
    }
    destination[stored++] = *source++;
  }
  destination[stored] = '\0';
}
