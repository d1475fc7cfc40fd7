/*
 * Keeps one width for the whole program, clamped whenever it is set.
 */
#include "core/text/output_width.h"

#include <algorithm>

namespace {
int width = kWidestOutput;
}  // namespace

int OutputWidth() { return width; }

void SetOutputWidth(int columns) { width = std::clamp(columns, kNarrowestOutput, kWidestOutput); }
