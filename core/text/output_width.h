#pragma once
// The width of output lines in columns, which instructions that print
// tables fit their columns to: 135 at start-up, set by the environment
// instruction within 80 to 135.

inline constexpr int kNarrowestOutput = 80;
inline constexpr int kWidestOutput = 135;

int OutputWidth();
// Below 80 gives 80, above 135 gives 135.
void SetOutputWidth(int columns);
