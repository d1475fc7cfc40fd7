/*
 * Gathers a fetched page in memory and parses it as XML, with small helpers for service addresses
 * and child text.
 */
#include "gui/online/url_xml_document.h"

#include <algorithm>

#include "dataio/xml_nesting.h"

namespace {

constexpr long kUrlXmlPiece = 31999;

}  // namespace

int TiXmlURLDocument::LoadFromPage(long most) {
  std::string text;
  char piece[kUrlXmlPiece];
  for (;;) {
    // With most 40000 and full reads, the pieces are 31999 and 8001 bytes; then room is 0 and the
    // loop ends.
    const long room = most < 0 ? kUrlXmlPiece : std::min(kUrlXmlPiece, most - static_cast<long>(text.size()));
    if (room <= 0) break;
    const long got = page_.Read(piece, room);
    if (got <= 0) break;
    text.append(piece, static_cast<std::size_t>(got));
  }
  return ParseXmlWithin(*this, text) && !Error();
}

std::string ServiceAddress(std::string base, const std::string& path) {
  while (!base.empty() && base.back() == '/') base.pop_back();
  return base + path;
}

std::string ChildText(const TiXmlElement& parent, const char* name) {
  const TiXmlElement* child = parent.FirstChildElement(name);
  // GetText is null for an element whose first child is not text, such as an empty one.
  const char* text = child ? child->GetText() : nullptr;
  return text ? text : "";
}
