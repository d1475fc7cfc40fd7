#pragma once
// The tables every graph device draws with: symbol shapes as strokes on
// the unit circle, dash patterns and hatch patterns.
#include <cstdint>

// Shape bytes: 0x40 move, 0x41 vertex without a line, 0x42 circle, 0x43
// nothing, 0x44 move and draw the whole symbol as outline, each followed
// by its angle; any other byte is an angle (move for the first point,
// line for the others). Angle k is k pi / 32.
enum SymbolCode : std::uint8_t {
  kSymbolMove = 0x40,
  kSymbolVertex = 0x41,
  kSymbolCircle = 0x42,
  kSymbolNothing = 0x43,
  kSymbolOutlineMove = 0x44,
  kSymbolLine = 0,  // as decoded: an angle byte after the first point
};

inline constexpr int kSymbolShapes = 13;
// Count first, then the bytes.
const std::uint8_t* SymbolShapeBytes(int shape);

inline constexpr int kDashPatterns = 8;
// Dash and gap lengths in dash units of pattern 1 to 7; count 0 for 0
// (solid) and for patterns outside 0..7.
int DashPattern(int pattern, const int** lengths);

// Fill patterns 0..6 are the painter's hatches in the same order.
