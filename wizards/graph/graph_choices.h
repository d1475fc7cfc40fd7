#pragma once
// The choices of the graph wizard's drop-down lists: what each shows and
// the option word it writes.
#include <array>

struct GraphChoice {
  const char* text;
  const char* word;  // null: the choice writes nothing
};

// Base and overlay styles (STYLE= and OVERLAY=).
inline constexpr std::array<GraphChoice, 11> kGraphStyles = {{
    {"Line", "LINE"},
    {"Polygon (Filled)", "POLYGON"},
    {"Bar", "BAR"},
    {"Stacked Bar", "STACKED"},
    {"Overlapping Bar", "OVERLAP"},
    {"Vertical Connectors (High-Low)", "VERTICAL"},
    {"Step", "STEP"},
    {"Symbols", "SYMBOLS"},
    {"Fan", "FAN"},
    {"Dots (no lines)", "DOTS"},
    {"Spike", "SPIKE"},
}};

// Key positions (KEY=).
inline constexpr std::array<GraphChoice, 10> kGraphKeyPositions = {{
    {"None", nullptr},
    {"Upper Left (Inside)", "UPLEFT"},
    {"Upper Right (Inside)", "UPRIGHT"},
    {"Lower Left (Inside)", "LOLEFT"},
    {"Lower Right (Inside)", "LORIGHT"},
    {"Attached to Lines", "ATTACHED"},
    {"Above (Outside)", "ABOVE"},
    {"Below (Outside)", "BELOW"},
    {"Left (Outside)", "LEFT"},
    {"Right (Outside)", "RIGHT"},
}};

// Time-axis labels: "Dates", "Numbers" (NODATES), "None" (NOTICKS).
inline constexpr std::array<GraphChoice, 3> kGraphTimeLabels = {{
    {"Dates", nullptr},
    {"Numbers", "NODATES"},
    {"None", "NOTICKS"},
}};

// Value-label positions (SCALE=).
inline constexpr std::array<GraphChoice, 4> kGraphValueLabels = {{
    {"Left", nullptr},
    {"Right", "RIGHT"},
    {"Both", "BOTH"},
    {"None", "NONE"},
}};

// Value ticks: "Extended Across" writes EXTEND.
inline constexpr std::array<GraphChoice, 2> kGraphValueTicks = {{
    {"Outside", nullptr},
    {"Extended Across", "EXTEND"},
}};
