/*
 * Describes the known records in one table and turns it, at compile time, into an index from
 * opcode to table row. Both lookups go through that index, so classifying a byte and finding its
 * row cannot disagree. A new record needs only its row here, plus a case in the record walk if its
 * layout has a '*'.
 */
#include "graphics/stream/graph_opcodes.h"

namespace {

// The record walk addresses values by their position in these layouts, so inserting or moving an
// item shifts the field numbers it uses.
constexpr GraphOpcodeInfo kCatalogue[] = {
    {graphop::kMarker0, "MARKER0", ""},
    {graphop::kMarker1, "MARKER1", ""},
    {graphop::kPushTransform, "PUSH", ""},
    {graphop::kPopTransform, "POP", ""},
    {graphop::kTransform, "TRANSFORM", "xxxxxx"},
    {graphop::kRotation, "ROTATION", "s"},
    {graphop::kMoveTo, "MOVETO", "p"},
    {graphop::kLineTo, "LINETO", "p"},
    {graphop::kDot, "DOT", "p"},
    {graphop::kRectangle, "RECTANGLE", "pp"},
    {graphop::kPolygon, "POLYGON", "pppp"},
    {graphop::kFontSize, "FONTSIZE", "s"},
    {graphop::kFontStyle, "FONTSTYLE", "ss"},
    {graphop::kTextDirection, "TEXTANGLE", "s"},
    {graphop::kText, "TEXT", "sspt"},
    {graphop::kSymbol, "SYMBOL", "p"},
    {graphop::kLineThickness, "THICKNESS", "s"},
    {graphop::kBuildEnd, "BUILDEND", ""},
    {graphop::kValueAxisSpace, "AXISSPACE", "Fssstt"},
    {graphop::kVerticalAxis, "VAXIS", "Fssstt*"},
    {graphop::kHorizontalAxis, "HAXIS", "Fsssstt*"},
    {graphop::kDateAxis, "DATEAXIS", "Fsiiisisissss"},
    {graphop::kEnterPlotBox, "PLOTBOX", ""},
    {graphop::kEnterPlotBoxScaled, "PLOTBOXSCALED", ""},
    {graphop::kHeader, "HEADER", "Ft"},
    {graphop::kSubheader, "SUBHEADER", "Ft"},
    {graphop::kHorizontalTitle, "HTITLE", "Ft"},
    {graphop::kVerticalTitles, "VTITLES", "Fstt"},
    {graphop::kScatterSeries, "SCATTER", "ssis*"},
    {graphop::kLineSeries, "LINES", "siisssx*"},
    {graphop::kBarSeries, "BARS", "siisssx*"},
    {graphop::kFrame, "FRAME", "s"},
    {graphop::kKey, "KEY", "Fssssxx*"},
    {graphop::kPlacedLabel, "LABEL", "Fspt"},
    {graphop::kCategoryLabels, "CATEGORIES", "Fssssss*"},
    {graphop::kPageGridLabels, "PAGELABELS", "Fssssss*"},
    {graphop::kEntryShading, "SHADING", "*"},
    {graphop::kFooter, "FOOTER", "Ft"},
    {graphop::kStrokePath, "STROKE", ""},
    {graphop::kSymbolSize, "SYMBOLSIZE", "s"},
    {graphop::kShadeRectangle, "SHADEBOX", "pp"},
    {graphop::kGridLine, "GRIDLINE", "pp"},
    {graphop::kClearTitleFlags, "TITLESDONE", ""},
    {graphop::kVerticalValueLabels, "VVALUES", "Fss*"},
    {graphop::kHorizontalValueLabels, "HVALUES", "Fsss*"},
    {graphop::kEndPage, "ENDPAGE", "bbb"},
};

// Row of each opcode below 128 in the catalogue, -1 for none.
struct OpcodeIndex {
  // A signed type is needed for the -1 mark; it holds row numbers up to 127.
  signed char row[128];
  constexpr OpcodeIndex() : row() {
    // The value-initialised zeros would send every unlisted opcode to row 0, MARKER0, so the marks
    // go in before the rows.
    for (signed char& r : row) r = -1;
    for (int i = 0; i < static_cast<int>(sizeof kCatalogue / sizeof kCatalogue[0]); ++i)
      row[kCatalogue[i].opcode] = static_cast<signed char>(i);
  }
};
// Being constexpr, an opcode outside 0 to 127 in the table would stop the build instead of writing
// past the array.
constexpr OpcodeIndex kIndex;

}  // namespace

GraphOpcodeKind ClassifyGraphOpcode(int byte) {
  // The range test must come before the index, which has 128 entries.
  if (byte >= 128 || byte < 0) return GraphOpcodeKind::kEndsPage;
  // Opcode 13 finds row 9, RECTANGLE, and is a record; opcode 9 finds -1 and is ignored.
  return kIndex.row[byte] >= 0 ? GraphOpcodeKind::kRecord : GraphOpcodeKind::kIgnored;
}

const GraphOpcodeInfo* FindGraphOpcode(int byte) {
  if (byte < 0 || byte >= 128 || kIndex.row[byte] < 0) return nullptr;
  return &kCatalogue[kIndex.row[byte]];
}
