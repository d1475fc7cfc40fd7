/*
 * Spells a packed font as text: 0x118 gives "Helvetica,24,Bold", from face 0, size 0x18 and bit 8.
 */
#include "graphics/styles/graph_font_spec.h"

#include "graphics/styles/font_faces.h"

void GraphFontSpec::Describe(std::int32_t spec, std::string& text) {
  const GraphFontSpec f(spec);
  text += GetFontFaceNameByIndex(f.FaceIndex());
  text += "," + std::to_string(f.Size());
  if (f.Bold()) text += ",Bold";
  if (f.Italic()) text += ",Italic";
}
