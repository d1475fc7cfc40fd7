/*
 * Holds the built-in line, fill and symbol styles as three constant tables and copies them into
 * the one GraphStyleTables object the process shares. Lookups and changes both work on that copy,
 * so a change made through Line, Fill or Symbol shows in later lookups while the constants stay as
 * they are.
 */
#include "graphics/styles/graph_style_tables.h"

#include <algorithm>
#include <iterator>

namespace {

// The row position is the style number, from 0. Row 8, {0, 1, 0x808080, 0, 2.5, 0.5}, makes style
// 8 a gray line of pattern 0 and thickness 1 in colour, and pattern 0, thickness 2.5 and gray
// level 0.5 in black and white.
constexpr GraphLineStyle kDefaultLines[] = {
    {0, 0, 0x000000, 0, 0, 0},      {0, 1, 0x000000, 0, 1, 0},      {0, 1, 0x0000FF, 1, 1, 0},
    {0, 1, 0x00FF00, 2, 1, 0},      {0, 1, 0xFF0000, 4, 1, 0},      {0, 1, 0x00FFFF, 3, 1, 0},
    {0, 1, 0xFF00FF, 5, 1, 0},      {0, 1, 0xFFFF00, 6, 1, 0},      {0, 1, 0x808080, 0, 2.5, 0.5},
    {0, 1, 0xFF8000, 0, 2.5, 0.7},  {0, 1, 0x804000, 0, 2.5, 0.9},  {1, 1, 0x000000, 0, 2.5, 0},
    {1, 1, 0x0000FF, 1, 2.5, 0},    {1, 1, 0x00FF00, 2, 2.5, 0},    {1, 1, 0xFF0000, 4, 2.5, 0},
    {1, 1, 0x00FFFF, 3, 2.5, 0},    {1, 1, 0xFF00FF, 5, 2.5, 0},    {1, 1, 0xFFFF00, 6, 2.5, 0},
    {1, 1, 0x808080, 1, 2.5, 0.5},  {1, 1, 0xFF8000, 2, 2.5, 0.5},  {1, 1, 0x804000, 4, 2.5, 0.5},
    {3, 1, 0x000000, 3, 2.5, 0.5},  {3, 1, 0x0000FF, 5, 2.5, 0.5},  {3, 1, 0x00FF00, 6, 2.5, 0.5},
    {3, 1, 0xFF0000, 1, 2.5, 0.7},  {3, 1, 0x00FFFF, 2, 2.5, 0.7},  {3, 1, 0xFF00FF, 4, 2.5, 0.7},
    {3, 1, 0xFFFF00, 3, 2.5, 0.7},  {3, 1, 0x808080, 5, 2.5, 0.7},  {3, 1, 0xFF8000, 6, 2.5, 0.7},
    {3, 1, 0x804000, 1, 2.5, 0.9},
};

// Numbered from 0 like the lines. Style 5 is pattern 0 in 0x00FFFF in colour, but pattern 1 in
// black (gray 0) in black and white.
constexpr GraphFillStyle kDefaultFills[] = {
    {0, 0xF0F0F0, 0, 0.9},  {0, 0x000000, 0, 0},    {0, 0x0000FF, 0, 0.85}, {0, 0x00FF00, 0, 0.5},
    {0, 0xFF0000, 0, 0.75}, {0, 0x00FFFF, 1, 0},    {0, 0xFF00FF, 2, 0},    {0, 0xFFFF00, 3, 0},
    {0, 0x808080, 4, 0},    {0, 0xFF8000, 5, 0},    {0, 0x804000, 6, 0},    {1, 0x000000, 1, 0.7},
    {1, 0x0000FF, 2, 0.7},  {1, 0x00FF00, 3, 0.7},  {1, 0xFF0000, 4, 0.7},  {1, 0x00FFFF, 5, 0.7},
    {1, 0xFF00FF, 6, 0.7},  {1, 0xFFFF00, 1, 0.85}, {1, 0x808080, 2, 0.85}, {1, 0xFF8000, 3, 0.85},
    {1, 0x804000, 4, 0.85}, {2, 0x000000, 5, 0.85}, {2, 0x0000FF, 6, 0.85}, {2, 0x00FF00, 1, 0.5},
    {2, 0xFF0000, 2, 0.5},  {2, 0x00FFFF, 3, 0.5},  {2, 0xFF00FF, 4, 0.5},  {2, 0xFFFF00, 5, 0.5},
    {2, 0x808080, 6, 0.5},  {2, 0xFF8000, 0, 1},    {2, 0x804000, 1, 0.9},
};

// Symbol numbers start at 1, so row i holds style i + 1 and the lookups subtract 1; inserting a
// row renumbers the styles after it.
constexpr GraphSymbolStyle kDefaultSymbols[] = {
    {1, 0x000000, 0, 1, 0, 0},    {1, 0x0000FF, 0, 2, 0, 0},    {1, 0x00FF00, 0, 3, 0, 0},
    {1, 0xFF0000, 0, 4, 0, 0},    {1, 0x00FFFF, 0, 5, 0, 0},    {1, 0xFF00FF, 0, 6, 0, 0},
    {1, 0xFFFF00, 0, 7, 0, 0},    {1, 0xFF8000, 0, 8, 0, 0},    {1, 0x804000, 0, 9, 0, 0},
    {1, 0x000000, 1, 10, 0, 0},   {1, 0x0000FF, 1, 11, 0, 0},   {1, 0x00FF00, 1, 12, 0, 0},
    {1, 0xFF0000, 1, 1, 0, 1},    {1, 0x00FFFF, 1, 2, 0, 1},    {1, 0xFF00FF, 1, 3, 0, 1},
    {1, 0xFFFF00, 1, 4, 0, 1},    {1, 0xFF8000, 1, 5, 0, 1},    {1, 0x804000, 1, 6, 0, 1},
    {2, 0x000000, 0, 1, 0.5, 1},  {2, 0x0000FF, 0, 2, 0.5, 1},  {2, 0x00FF00, 0, 3, 0.5, 1},
    {2, 0xFF0000, 0, 4, 0.5, 1},  {2, 0x00FFFF, 0, 5, 0.5, 1},  {2, 0xFF00FF, 0, 6, 0.5, 1},
    {2, 0xFFFF00, 0, 7, 0.5, 0},  {2, 0xFF8000, 0, 9, 0.5, 0},  {2, 0x804000, 0, 10, 0.5, 0},
    {2, 0x000000, 1, 11, 0, 1},   {2, 0x0000FF, 1, 12, 0, 1},
};

// The table lengths come from their rows, so a row added or dropped without changing the constant
// stops the build here rather than overrunning or part-filling a member array.
static_assert(std::size(kDefaultLines) == GraphStyleTables::kLineStyles);
static_assert(std::size(kDefaultFills) == GraphStyleTables::kFillStyles);
static_assert(std::size(kDefaultSymbols) == GraphStyleTables::kSymbolStyles);

}  // namespace

// The member arrays have no initial values of their own; these unchecked copies fill them
// completely because the lengths were asserted equal.
GraphStyleTables::GraphStyleTables() {
  std::copy(std::begin(kDefaultLines), std::end(kDefaultLines), lines_);
  std::copy(std::begin(kDefaultFills), std::end(kDefaultFills), fills_);
  std::copy(std::begin(kDefaultSymbols), std::end(kDefaultSymbols), symbols_);
}

// Built on the first call, so it does not depend on the order in which other files' globals are
// set up.
GraphStyleTables& TheGraphStyleTables() {
  static GraphStyleTables tables;
  return tables;
}
