/*
 * Finds the line holding a position from the nearest line feeds around it.
 */
#include "gui/text/text_lines.h"

TextLineBounds LineHolding(std::string_view text, long pos) {
  TextLineBounds l;
  const std::size_t before =
      pos > 0 ? text.rfind('\n', static_cast<std::size_t>(pos - 1)) : std::string_view::npos;
  l.start = before == std::string_view::npos ? 0 : static_cast<long>(before) + 1;
  const std::size_t lf = text.find('\n', static_cast<std::size_t>(l.start));
  l.contentEnd = lf == std::string_view::npos ? static_cast<long>(text.size()) : static_cast<long>(lf);
  l.next = l.contentEnd + 1;
  // Only contentEnd steps back over the CR: in "ab\r\ncd" at pos 1 it becomes 2 while next stays
  // 4.
  if (lf != std::string_view::npos && l.contentEnd > l.start && text[l.contentEnd - 1] == '\r') --l.contentEnd;
  return l;
}
