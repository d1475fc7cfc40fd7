#pragma once
// The records of a graph stream: an opcode byte, then a payload that the
// opcode fixes (streams carry no record lengths). Payload items, in the
// catalogue's layouts: s short, i int32, f fraction, p point (two
// fractions), x fixed, t string, F font, b one raw byte; a '*' ends the
// part every record of the opcode shares, and what follows it depends on
// the values read (described beside each opcode).
#include <cstdint>

namespace graphop {

inline constexpr int kMarker0 = 0;
inline constexpr int kMarker1 = 1;            // last record of every built graph
inline constexpr int kPushTransform = 2;
inline constexpr int kPopTransform = 3;
inline constexpr int kTransform = 4;          // six fixed a..f, concatenated
inline constexpr int kRotation = 5;           // short rotated
inline constexpr int kMoveTo = 6;
inline constexpr int kLineTo = 7;
inline constexpr int kDot = 8;
inline constexpr int kRectangle = 13;         // two corners, not filled
inline constexpr int kPolygon = 14;           // four points
inline constexpr int kFontSize = 15;
inline constexpr int kFontStyle = 16;         // short bold, short italic
inline constexpr int kTextDirection = 17;
inline constexpr int kText = 19;              // alignments, point, string
inline constexpr int kSymbol = 20;
inline constexpr int kLineThickness = 24;
inline constexpr int kBuildEnd = 25;          // before record 1; no action
// Font; sides; tick mode; wide flag; lowest and highest label.
inline constexpr int kValueAxisSpace = 26;
// Font; intervals n; sides; tick mode; first and last label; * for sides
// 257 and 258 a fixed start and a fixed extent; n + 1 tick labels; then
// the short -1, or a zero-line style and the fraction of the value 0.
inline constexpr int kVerticalAxis = 27;
// Font; inset mode; then record 27's payload from the intervals on.
inline constexpr int kHorizontalAxis = 28;
// Font; label flag; first and last entry; the calendar (base day, panel
// kind, panel size, scheme, periods, panel digits, start year, start
// period, start day).
inline constexpr int kDateAxis = 29;
inline constexpr int kEnterPlotBox = 30;
inline constexpr int kEnterPlotBoxScaled = 31;
inline constexpr int kHeader = 32;
inline constexpr int kSubheader = 33;
inline constexpr int kHorizontalTitle = 34;
inline constexpr int kVerticalTitles = 35;    // font, sides, left, right
// Style; colour flag; point count; pairs n; * a fixed base for styles 4
// to 7; n times a style number, then per entry the short 1 and a point or
// the short -1 (missing), ended by the short 0.
inline constexpr int kScatterSeries = 36;
// Series n; first and last entry; style; colour flag; bar layout; base;
// * n times a style number, then (int32 entry, fraction) pairs ended by
// the int32 -1.
inline constexpr int kLineSeries = 37;
// Record 37's shared part; * n style numbers; then for every entry from
// first to last (short series index, fraction) pairs ended by the short -1.
inline constexpr int kBarSeries = 38;
inline constexpr int kFrame = 39;
// Font; labels n; placement; colour flag; box flag; height and width
// limits (fixed); * n times style number, sample kind, string.
inline constexpr int kKey = 40;
inline constexpr int kPlacedLabel = 41;       // font, placement code, point, string
// Font; mode; sides; tick mode; centred flag; cell count; labels n; * n
// strings.
inline constexpr int kCategoryLabels = 42;
// Font; row labels; row cells; row flags; column labels; column cells;
// column sides; * the row labels' and the column labels' strings.
inline constexpr int kPageGridLabels = 43;
// * int32 (start, end) pairs ended by the int32 -1, then int32 entry
// offsets ended by the int32 -1.
inline constexpr int kEntryShading = 44;
inline constexpr int kFooter = 45;
inline constexpr int kStrokePath = 48;
inline constexpr int kSymbolSize = 49;
inline constexpr int kShadeRectangle = 50;
inline constexpr int kGridLine = 51;
inline constexpr int kClearTitleFlags = 52;
// Font; sides; tick mode; * for sides 257 and 258 a fixed start and a
// fixed extent; per label the short 1, a fraction and a string; ended by
// the short -1.
inline constexpr int kVerticalValueLabels = 53;
// Font; inset mode; then record 53's payload from the sides on.
inline constexpr int kHorizontalValueLabels = 54;
inline constexpr int kEndPage = 86;           // three raw bytes; ends the page

// Sides of an overlay scale, which announce an explicit span.
inline constexpr int kOverlayLeft = 257;
inline constexpr int kOverlayRight = 258;

}  // namespace graphop

struct GraphOpcodeInfo {
  int opcode;
  const char* name;
  const char* layout;  // payload items as above
};

enum class GraphOpcodeKind {
  kRecord,    // in the catalogue
  kIgnored,   // an unlisted opcode below 128: no payload, no action
  kEndsPage,  // 128 to 255: read as a negative byte, it ends the page
};

GraphOpcodeKind ClassifyGraphOpcode(int byte);
// The catalogue's row of a listed opcode; null for any other byte.
const GraphOpcodeInfo* FindGraphOpcode(int byte);
