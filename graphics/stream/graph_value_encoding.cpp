#include "graphics/stream/graph_value_encoding.h"

namespace graphstream {

std::string_view StreamText(std::string_view text) {
  // A NUL inside the text would end it early for every reader.
  const std::size_t nul = text.find('\0');
  if (nul != std::string_view::npos) text = text.substr(0, nul);
  // The writer's buffer holds 255 characters and the NUL; the blanks are
  // trimmed from what it holds.
  if (text.size() > static_cast<std::size_t>(kMaxTextLength)) text = text.substr(0, kMaxTextLength);
  std::size_t first = 0;
  while (first < text.size() && text[first] == ' ') ++first;
  std::size_t last = text.size();
  while (last > first && text[last - 1] == ' ') --last;
  return text.substr(first, last - first);
}

}  // namespace graphstream
