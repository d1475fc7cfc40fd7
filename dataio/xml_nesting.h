#pragma once
// tinyxml parses each element inside its parent's parse: every level of
// nesting takes stack, and a document nested 100,000 deep overflows it.
// Every XML text is measured before it is parsed; no workbook part or web
// service reply comes near the limit.
#include <string_view>

class TiXmlDocument;

inline constexpr int kMostXmlDepth = 256;

// True when no element of the text lies more than `most` levels deep.
// Levels are counted as the parser nests them: comments, CDATA sections,
// declarations and quoted attribute values open none, an empty-element tag
// closes its own. A text that is no sound XML may count deeper than the
// parser would go, never shallower.
bool XmlNestingWithin(std::string_view text, int most = kMostXmlDepth);

// Parses the text into the document unless it nests deeper than the limit
// (false, the document left empty). tinyxml takes a UTF-8 lead byte's whole
// sequence without looking for the end of the text, so a text that stops
// inside a character would be read past its end: the parse reads a copy
// followed by enough zero bytes to end any sequence.
bool ParseXmlWithin(TiXmlDocument& document, std::string_view text, int most = kMostXmlDepth);
