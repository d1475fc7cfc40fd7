#include "dataio/xml_nesting.h"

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

}  // namespace

bool XmlNestingWithin(std::string_view text, int most) {
  int depth = 0;
  std::size_t at = text.find('<');
  while (at != kNone) {
    std::size_t next;
    if (StartsWith(text, at, "<!--")) {
      next = text.find("-->", at + 4);
      if (next != kNone) next += 3;
    } else if (StartsWith(text, at, "<![CDATA[")) {
      next = text.find("]]>", at + 9);
      if (next != kNone) next += 3;
    } else if (StartsWith(text, at, "<?") || StartsWith(text, at, "<!")) {
      next = text.find('>', at);
      if (next != kNone) ++next;
    } else if (StartsWith(text, at, "</")) {
      if (depth > 0) --depth;
      next = text.find('>', at);
      if (next != kNone) ++next;
    } else {
      bool empty = false;
      next = TagEnd(text, at, empty);
      // A start tag the text ends inside still opens its level.
      if (next == kNone || !empty) {
        if (++depth > most) return false;
      }
    }
    // Whatever the text ends inside holds no element the parser would open.
    if (next == kNone) return true;
    at = text.find('<', next);
  }
  return true;
}
