// xl/styles.xml: the number formats, fonts, fills, borders and cell formats
// the style manager has registered.
#include "xlsx/package_names.h"
#include "xlsx/workbook.h"
#include "xlsx/xml_writer.h"

namespace {

// Only formats with an id of 164 or more are defined here; lower ids are built in, and a cell
// format just refers to them. With ids 0, 1 and 164 the count is 1 and one numFmt follows.
void WriteNumberFormats(XmlWriter& x, const std::vector<StyleNumFormat>& formats) {
  // The count belongs in the start tag, so the custom formats are counted in a pass of their own
  // before any element is written. Without one, the whole numFmts element is left out.
  std::int32_t custom = 0;
  for (const StyleNumFormat& f : formats)
    if (f.id >= StyleNumFormat::kFirstCustomId) ++custom;
  if (custom == 0) return;
  x.Open("numFmts").Attribute("count", custom).EndStart();
  for (const StyleNumFormat& f : formats)
    if (f.id >= StyleNumFormat::kFirstCustomId)
      x.Open("numFmt").Attribute("numFmtId", f.id).Attribute("formatCode", BuildFormatCode(f)).Close();
  x.Close();
}

// A cell format refers to a font by its position in this list, so the elements must keep the order
// of the vector. The same holds for fills and borders.
void WriteFonts(XmlWriter& x, const std::vector<StyleFont>& fonts) {
  static const char* const kBitElements[] = {"b", "i", "u", "strike", "outline", "shadow", "condense", "extend"};
  x.Open("fonts").Attribute("count", static_cast<std::int32_t>(fonts.size())).EndStart();
  for (const StyleFont& font : fonts) {
    x.Open("font").EndStart();
    // Bit n selects entry n of kBitElements, so that array must follow the order of
    // StyleFont::Bits. A value of 0x05 writes b and u.
    for (int bit = 0; bit < 8; ++bit)
      if (font.bits & (1 << bit)) x.Open(kBitElements[bit]).Close();
    x.Open("sz").Attribute("val", font.size).Close();
    x.Open("name").Attribute("val", font.name).Close();
    x.Open("charset").Attribute("val", 204).Close();
    x.Open("color");
    // A font that asks for its own colour but has none falls back to the theme colour, so an empty
    // rgb value is not written.
    if (font.themeColour || font.colour.empty()) x.Attribute("theme", 1);
    else x.Attribute("rgb", font.colour);
    x.Close().Close();
  }
  x.Close();
}

void WriteFills(XmlWriter& x, const std::vector<StyleFill>& fills) {
  x.Open("fills").Attribute("count", static_cast<std::int32_t>(fills.size())).EndStart();
  for (const StyleFill& fill : fills) {
    x.Open("fill").EndStart().Open("patternFill").Attribute("patternType", FillPatternName(fill.pattern));
    if (!fill.foreground.empty()) x.Open("fgColor").Attribute("rgb", fill.foreground).Close();
    if (!fill.background.empty()) x.Open("bgColor").Attribute("rgb", fill.background).Close();
    x.Close().Close();
  }
  x.Close();
}

// The element is written even for a side without a line; it is then empty, because BorderStyleName
// gives null for 0 and for values outside its table. A line without a colour takes indexed colour
// 64.
void WriteBorderSide(XmlWriter& x, const char* name, const BorderSide& side) {
  x.Open(name);
  if (const char* style = BorderStyleName(side.lineStyle)) {
    x.Attribute("style", style).Open("color");
    if (!side.colour.empty()) x.Attribute("rgb", side.colour);
    else x.Attribute("indexed", 64);
    x.Close();
  }
  x.Close();
}

void WriteBorders(XmlWriter& x, const std::vector<StyleBorder>& borders) {
  x.Open("borders").Attribute("count", static_cast<std::int32_t>(borders.size())).EndStart();
  for (const StyleBorder& b : borders) {
    x.Open("border");
    if (b.diagonalUp) x.Attribute("diagonalUp", 1);
    if (b.diagonalDown) x.Attribute("diagonalDown", 1);
    // The schema wants top before bottom while the Side enum has kBottom before kTop, so the sides
    // are named one by one instead of looped over. The diagonal flags are attributes and must come
    // before these children.
    WriteBorderSide(x, "left", b.sides[StyleBorder::kLeft]);
    WriteBorderSide(x, "right", b.sides[StyleBorder::kRight]);
    WriteBorderSide(x, "top", b.sides[StyleBorder::kTop]);
    WriteBorderSide(x, "bottom", b.sides[StyleBorder::kBottom]);
    WriteBorderSide(x, "diagonal", b.sides[StyleBorder::kDiagonal]);
    x.Close();
  }
  x.Close();
}

// The position of an xf is the style index that cells carry in their s attribute. `ids` and
// `aligns` run in parallel, so `aligns` must have an entry for each cell format.
void WriteCellFormats(XmlWriter& x, const std::vector<CellFormatIds>& ids, const std::vector<StyleAlignment>& aligns) {
  static const char* const kHorizontal[] = {nullptr, "left", "center", "right"};
  static const char* const kVertical[] = {nullptr, "top", "center", "bottom"};
  x.Open("cellXfs").EndStart();
  for (std::size_t i = 0; i < ids.size(); ++i) {
    const CellFormatIds& f = ids[i];
    x.Open("xf");
    x.Write(XmlItem::InitAttribute("numFmtId")).WriteUnsigned(f.numFormat);
    x.Write(XmlItem::InitAttribute("fontId")).WriteUnsigned(f.font);
    x.Write(XmlItem::InitAttribute("fillId")).WriteUnsigned(f.fill);
    x.Write(XmlItem::InitAttribute("borderId")).WriteUnsigned(f.border);
    // Entry 0 of a list is the default, so only a reference to another entry is marked as applied.
    if (f.font != 0) x.Attribute("applyFont", 1);
    if (f.fill != 0) x.Attribute("applyFill", 1);
    if (f.border != 0) x.Attribute("applyBorder", 1);
    if (f.numFormat != 0) x.Attribute("applyNumberFormat", 1);
    const StyleAlignment& a = aligns[i];
    if (a.horizontal != 0 || a.vertical != 0 || a.wrap != 0) {
      x.Open("alignment");
      // The range check keeps the index inside the table and off its null entry 0. A value outside
      // 1 to 3 just drops its attribute.
      if (a.horizontal >= 1 && a.horizontal <= 3) x.Attribute("horizontal", kHorizontal[a.horizontal]);
      if (a.vertical >= 1 && a.vertical <= 3) x.Attribute("vertical", kVertical[a.vertical]);
      if (a.wrap == 1) x.Attribute("wrapText", 1);
      x.Close();
    }
    x.Close();
  }
  x.Close();
}

}  // namespace

bool CWorkbook::WriteStyles() {
  return WritePart(kFixedPartNames[part::kStyles], [&](XmlWriter& x) {
    x.Write(XmlItem::InitDeclaration());
    // mc:Ignorable names a namespace prefix, so x14ac has to be declared although nothing else in
    // this part uses it. The child elements below follow the fixed order of the schema.
    x.Open("styleSheet")
        .Attribute("xmlns", ns::kSpreadsheetMain)
        .Attribute("xmlns:mc", ns::kMarkupCompatibility)
        .Attribute("mc:Ignorable", "x14ac")
        .Attribute("xmlns:x14ac", ns::kSpreadsheet2009Ac)
        .EndStart();
    WriteNumberFormats(x, styles_.GetNumFormats());
    WriteFonts(x, styles_.GetFonts());
    WriteFills(x, styles_.GetFills());
    WriteBorders(x, styles_.GetBorders());
    // The single base format, which the "Normal" cell style below refers to with xfId 0.
    x.Open("cellStyleXfs").Attribute("count", 1).EndStart();
    x.Open("xf").Attribute("numFmtId", 0).Attribute("fontId", 0).Attribute("fillId", 0).Attribute("borderId", 0).Close();
    x.Close();
    WriteCellFormats(x, styles_.GetFormatIds(), styles_.GetAlignments());
    x.Open("cellStyles").Attribute("count", 1).EndStart();
    x.Open("cellStyle").Attribute("name", "Normal").Attribute("xfId", 0).Attribute("builtinId", 0).Close();
    x.Close();
    x.Open("dxfs").Attribute("count", 0).Close();
    x.Open("tableStyles").Attribute("count", 0).Attribute("defaultTableStyle", "TableStyleMedium2")
        .Attribute("defaultPivotStyle", "PivotStyleLight16").Close();
    x.Open("extLst").EndStart();
    x.Open("ext").Attribute("uri", "{EB79DEF2-80B8-43e5-95BD-54CBDDF9020C}").Attribute("xmlns:x14", ns::kSpreadsheet2009Main)
        .EndStart();
    // ext, extLst and styleSheet are still open here; they end with the writer, which WritePart
    // destroys before it closes the file.
    x.Open("x14:slicerStyles").Attribute("defaultSlicerStyle", "SlicerStyleLight1").Close();
  });
}
