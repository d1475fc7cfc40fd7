/*
 * Supplies symbol figures and dash lengths from fixed tables. The compact byte strings are decoded
 * into points once, on the first SymbolShape call, and both functions return references that stay
 * valid for the rest of the process.
 */
#include "graphics/styles/symbol_shapes.h"

#include <array>
#include <cstdint>

namespace {

// Each shape as a byte string: 0x40 move, 0x41 vertex, 0x42 circle, 0x43
// nothing and 0x44 outline-move take the next byte as their angle; any
// other byte is an angle, a move first and a line after.
const std::vector<std::uint8_t> kShapeBytes[13] = {
    {0x41, 56, 0x42, 24},
    {8, 24, 40, 56, 8},
    {0, 16, 32, 48, 0},
    {16, 37, 59, 16},
    {5, 27, 48, 5},
    {11, 32, 53, 11},
    {0, 21, 43, 0},
    {0x44, 0, 32, 0x40, 8, 40, 0x40, 16, 48, 0x40, 24, 56},
    {16, 42, 3, 29, 54, 16},
    {0x44, 16, 48, 0x40, 0, 32},
    {0x44, 8, 40, 0x40, 24, 56},
    {16, 29, 42, 54, 3, 16},
    {0, 8, 16, 24, 32, 40, 48, 56, 0},
};

// Shape 9, {0x44, 16, 48, 0x40, 0, 32}, becomes an outline-move to 16, a line to 48, a move to 0
// and a line to 32: two crossing strokes.
std::vector<SymbolShapePoint> Decode(const std::vector<std::uint8_t>& bytes) {
  std::vector<SymbolShapePoint> points;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const std::uint8_t b = bytes[i];
    // Angles in the tables stay below 64 (0x40), so they cannot be mistaken for these codes.
    if (b >= 0x40 && b <= 0x44 && i + 1 < bytes.size()) {
      const int angle = bytes[++i];
      switch (b) {
        case 0x40: points.push_back({SymbolShapePoint::kMove, angle}); break;
        case 0x41: points.push_back({SymbolShapePoint::kVertex, angle}); break;
        case 0x42: points.push_back({SymbolShapePoint::kCircle, angle}); break;
        case 0x44: points.push_back({SymbolShapePoint::kOutlineMove, angle}); break;
        default: break;
      }
    } else {
      // Shape 1, {8, 24, 40, 56, 8}, gives one move and four lines, the last closing the figure.
      points.push_back({points.empty() ? SymbolShapePoint::kMove : SymbolShapePoint::kLine, b});
    }
  }
  return points;
}

}  // namespace

const std::vector<SymbolShapePoint>& SymbolShape(int shape) {
  static const std::array<std::vector<SymbolShapePoint>, 13> shapes = [] {
    std::array<std::vector<SymbolShapePoint>, 13> s;
    for (int i = 0; i < 13; ++i) s[i] = Decode(kShapeBytes[i]);
    return s;
  }();
  return shapes[shape >= 0 && shape <= 12 ? shape : 0];
}

// Lengths alternate dash and gap: {6, 2, 1, 2} repeats every 11 units.
const std::vector<double>& DashPattern(int pattern) {
  static const std::vector<double> patterns[8] = {
      {}, {1, 1}, {4, 4}, {5, 2, 1, 2, 5, 2}, {6, 2, 1, 2}, {6, 2, 1, 2, 1, 2}, {1, 3}, {1, 9},
  };
  return patterns[pattern >= 0 && pattern <= 7 ? pattern : 0];
}
